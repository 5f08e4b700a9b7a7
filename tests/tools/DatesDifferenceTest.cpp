/*
 * Tests the arithmetic behind the dates window: the rows that describe the distance between two
 * moments, the calendar difference in years, months and days, and the adding of offsets. Dates are
 * written as text and turned into wall times by at(). The row tests pick out the seven measures by
 * position and the difference lines by their image, because the number of those lines varies. Sums
 * that leave the supported calendar or exceed the offset limits are expected to give no value.
 */
#include "tools/DatesDifference.h"

#include <gtest/gtest.h>
#include <vector>

namespace zt {
namespace {

// "yyyy-MM-dd HH:mm:ss" as the window's controls give it.
QDateTime at(const char *text)
{
    const QString t = QString::fromLatin1(text);
    return WallTime(QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd")),
        QTime::fromString(t.mid(11), QStringLiteral("HH:mm:ss")));
}

// The range from .. from + count - 1 must lie inside the list, since at() does not allow an index
// past the end.
QStringList values(const QList<TDifferenceRow> &rows, int from, int count)
{
    QStringList v;
    for (int i = from; i < from + count; ++i)
        v << rows.at(i).value;
    return v;
}

QStringList differenceLines(const QList<TDifferenceRow> &rows)
{
    QStringList lines;
    for (const TDifferenceRow &row : rows) {
        if (row.image == TDifferenceRow::DifferenceLine)
            lines << row.text;
    }
    return lines;
}

// Rows 0 to 3 are the two dates, a blank row and the heading, so the measures take rows 4 to 10,
// from years to seconds.
constexpr int kFirstMeasure = 4;
constexpr int kMeasures = 7;

} // namespace

TEST(DatesDifference, FillsTheInformationListInTheWindowsOrder)
{
    using R = TDifferenceRow;
    // The numbers in brackets are each date's own parts, and the values are the whole distance.
    // From 31 January to 1 March 2020 is 30 calendar days, but the clock time is 29 min 45 s
    // earlier, which leaves 719 h 30 min 15 s: 719 hours, 43170 minutes or 2590215 seconds. The
    // texts are compared exactly, including the blank that ends the weeks row.
    const QList<R> expected {
        {"Date 1  ( Friday , January )", "1/31/20 10:00:00 AM", R::DateImage},
        {"Date 2  ( Sunday , March )", "3/1/20 9:30:15 AM", R::DateImage},
        {},
        {"Total:", ""},
        {"Years ( 2020 - 2020 )", "0", R::Measure},
        {"Months ( January - March )", "1", R::Measure},
        {"Weeks ( 5 - 9 ) ", "4", R::Measure},
        {"Days ( 31 - 01 )", "30", R::Measure},
        {"Hours ( 10 - 09 )", "719", R::Measure},
        {"Minutes ( 00 - 30 )", "43170", R::Measure},
        {"Seconds ( 00 - 15 )", "2590215", R::Measure},
        {},
        {"Time Difference:", ""},
        {"1 months 1 days", "", R::DifferenceLine},
        {"1 hours 30 minutes 15 seconds", "", R::DifferenceLine},
    };
    const QList<R> rows = DifferenceRows(at("2020-01-31 10:00:00"), at("2020-03-01 09:30:15"));
    // Stops on a different number of rows, so that the loop does not read past the end of
    // expected.
    ASSERT_EQ(rows.size(), expected.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].text, expected[i].text);
        EXPECT_EQ(rows[i].value, expected[i].value);
        EXPECT_EQ(rows[i].image, expected[i].image);
    }
    EXPECT_EQ(DifferenceTitle(at("2020-01-31 10:00:00"), at("2020-03-01 09:30:15")),
        QStringLiteral("Time Difference : 1/31/20 10:00:00 AM - 3/1/20 9:30:15 AM"));
}

// Years, months, weeks, days, hours, minutes, seconds, and the difference lines.
TEST(DatesDifference, MeasuresTheDistanceInEveryUnit)
{
    struct Case {
        const char *date1, *date2;
        QStringList measures, lines;
    };
    // The measures and the lines follow different rules. In the last case the moments are 2 s
    // apart, yet the date changes, so the days are 1 while hours and minutes are 0. The line
    // compares the clock parts singly: 23 - 0 hours, 59 - 0 minutes and 59 - 1 = 58 seconds.
    const std::vector<Case> cases {
        {"2020-01-31 10:00:00", "2020-03-01 09:30:15", {"0", "1", "4", "30", "719", "43170", "2590215"},
            {"1 months 1 days", "1 hours 30 minutes 15 seconds"}},
        // 1096 days are 3.0007 average years.
        {"2021-05-10 12:00:00", "2024-05-10 12:00:00",
            {"3", "36", "156", "1096", "26304", "1578240", "94694400"}, {"3 years"}},
        // Date 2 first: every measure, the days too, is the distance.
        {"2024-05-10 12:00:00", "2021-05-10 12:00:00",
            {"3", "36", "156", "1096", "26304", "1578240", "94694400"}, {"3 years"}},
        {"2024-05-10 12:00:00", "2024-05-10 12:00:00", {"0", "0", "0", "0", "0", "0", "0"}, {}},
        // More than 20 days count as a month more.
        {"2024-03-01 00:00:00", "2024-03-21 00:00:00", {"0", "0", "2", "20", "480", "28800", "1728000"},
            {"20 days"}},
        {"2024-03-01 00:00:00", "2024-03-22 00:00:00", {"0", "1", "3", "21", "504", "30240", "1814400"},
            {"21 days"}},
        // Whole days count by the calendar; the clock parts are compared one by one.
        {"2024-03-01 23:59:59", "2024-03-02 00:00:01", {"0", "0", "0", "1", "0", "0", "2"},
            {"1 days", "23 hours 59 minutes 58 seconds"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.date1) + " -> " + c.date2);
        const QList<TDifferenceRow> rows = DifferenceRows(at(c.date1), at(c.date2));
        EXPECT_EQ(values(rows, kFirstMeasure, kMeasures), c.measures);
        EXPECT_EQ(differenceLines(rows), c.lines);
        // Equal moments give 12 rows, ending with the blank one after the measures. The heading at
        // row 12 must appear exactly when difference lines follow it, and the size is checked
        // first because row 12 may not exist.
        const bool heading = rows.size() > 12 && rows.at(12).text == QLatin1String("Time Difference:");
        EXPECT_EQ(heading, !c.lines.isEmpty());
    }
}

TEST(DatesDifference, CalendarDifferenceBorrowsAMonthOrAYear)
{
    struct Case {
        QDate early, late;
        TCalendarDifference expected;
    };
    // When the day of the later date is smaller, the length of the earlier date's month is added
    // and a month is taken off. For 20 May 2020 to 10 May 2021 that is 10 - 20 + 31 = 21 days; the
    // months become -1, so a year is borrowed too, giving 11 months and 0 years.
    const Case cases[] = {
        {{2020, 1, 31}, {2020, 3, 1}, {0, 1, 1}}, // January's 31 days are borrowed
        {{2020, 5, 20}, {2021, 5, 10}, {0, 11, 21}},
        {{2020, 12, 31}, {2021, 1, 1}, {0, 0, 1}},
        {{2021, 5, 10}, {2024, 5, 10}, {3, 0, 0}},
        {{2024, 2, 29}, {2025, 2, 28}, {0, 11, 28}}, // 29 + 28 - 29
        {{2024, 5, 10}, {2024, 5, 10}, {0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(
            c.early.toString(Qt::ISODate).toStdString() + " " + c.late.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(CalendarDifference(c.early, c.late), c.expected);
        // The order of the arguments must not matter; the result is a distance without a sign.
        EXPECT_EQ(CalendarDifference(c.late, c.early), c.expected);
    }
}

TEST(DatesDifference, AddsTheSpansThenTheDaysMonthsAndYears)
{
    struct Case {
        const char *date1;
        TDateOffset offset;
        const char *expected; // nullptr: refused
    };
    // Hours, minutes and seconds are added first, then days, then months and years. Twelve o'clock
    // on 2024-05-10 less 36 hours is midnight on 2024-05-09, and three years less is 2021-05-09. A
    // day that the target month lacks becomes its last day, so 31 January plus a month is 29
    // February 2024.
    const Case cases[] = {
        {"2024-01-31 10:00:00", {.months = 1}, "2024-02-29 10:00:00"},
        {"2024-03-31 10:00:00", {.months = -1}, "2024-02-29 10:00:00"},
        {"2024-02-29 08:00:00", {.years = 1}, "2025-02-28 08:00:00"},
        // The second first takes the moment into February, then the month is added.
        {"2024-01-31 23:59:59", {.months = 1, .seconds = 1}, "2024-03-01 00:00:00"},
        // The day first, then the month: 31 January plus a month.
        {"2024-01-30 12:00:00", {.months = 1, .days = 1}, "2024-02-29 12:00:00"},
        {"2024-03-10 01:30:00", {.hours = 2, .minutes = -30}, "2024-03-10 03:00:00"},
        {"2024-05-10 12:00:00", {.years = -3, .hours = -36}, "2021-05-09 00:00:00"},
        {"9999-12-31 23:59:59", {.seconds = 1}, nullptr},
        {"0001-01-01 00:00:00", {.days = -1}, nullptr},
        {"2024-01-01 00:00:00", {.years = OffsetLimit::Years + 1}, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date1);
        const std::optional<QDateTime> sum = AddDateOffset(at(c.date1), c.offset);
        // Checks refusal as well as success, and ends the test on a mismatch before the sum is
        // read.
        ASSERT_EQ(sum.has_value(), c.expected != nullptr);
        if (sum) {
            EXPECT_EQ(*sum, at(c.expected));
        }
    }
    // Weeks are plain steps of 7 days, so 2 weeks after 31 January is 14 February. A result past
    // the year 9999 or an amount over the limit gives no value.
    EXPECT_EQ(AddWeeks(at("2024-01-31 10:00:00"), 2), at("2024-02-14 10:00:00"));
    EXPECT_EQ(AddWeeks(at("2024-01-31 10:00:00"), -5), at("2023-12-27 10:00:00"));
    EXPECT_FALSE(AddWeeks(at("9999-12-30 00:00:00"), 1));
    EXPECT_FALSE(AddWeeks(at("2024-01-31 10:00:00"), OffsetLimit::Weeks + 1));
}

} // namespace zt
