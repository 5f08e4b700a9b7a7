#include "controls/CalendarGrid.h"

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::CalendarGrid;

namespace {

constexpr int kSunday = 1, kMonday = 2, kSaturday = 7;

TEST(CalendarGrid, LeadingDaysAndGridEnds)
{
    const struct {
        int year, month, first, leading;
        QDate firstCell, lastCell;
    } cases[] = {
        {2021, 5, kMonday, 5, {2021, 4, 26}, {2021, 6, 6}}, // 1 May is a Saturday
        {2021, 2, kMonday, 7, {2021, 1, 25}, {2021, 3, 7}}, // starts on the first day: a whole row before
        {2021, 5, kSunday, 6, {2021, 4, 25}, {2021, 6, 5}},
        {2021, 5, kSaturday, 7, {2021, 4, 24}, {2021, 6, 4}},
        {2021, 8, kSunday, 7, {2021, 7, 25}, {2021, 9, 4}}, // 1 August 2021 is a Sunday
        {2024, 3, kSaturday, 6, {2024, 2, 24}, {2024, 4, 5}}, // leap February before
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1-%2 first %3").arg(c.year).arg(c.month).arg(c.first).toStdString());
        EXPECT_EQ(LeadingDays(c.year, c.month, c.first), c.leading);
        EXPECT_EQ(CellDate(c.year, c.month, c.first, 0), c.firstCell);
        EXPECT_EQ(CellDate(c.year, c.month, c.first, kCells - 1), c.lastCell);
    }
}

TEST(CalendarGrid, WeekNumbersAroundYearEnds)
{
    EXPECT_EQ(WeekNumber(QDate(2020, 12, 28), kMonday), 53);
    EXPECT_EQ(WeekNumber(QDate(2019, 12, 30), kMonday), 1);
    EXPECT_EQ(WeekNumber(QDate(2021, 1, 4), kMonday), 1);
    EXPECT_EQ(WeekNumber(QDate(2014, 12, 29), kMonday), 1);
    // With Monday first the rule is ISO 8601: every row of forty years agrees with Qt.
    for (int year = 1995; year < 2035; ++year)
        for (int month = 1; month <= 12; ++month)
            for (int row = 0; row < 6; ++row) {
                const QDate start = CellDate(year, month, kMonday, 7 * row);
                ASSERT_EQ(RowWeekNumber(year, month, kMonday, row), start.weekNumber())
                    << qPrintable(start.toString());
            }
}

TEST(CalendarGrid, WeekNumbersWithOtherFirstDays)
{
    // Sunday first: 1 January 2017 is a Sunday, so its row is week 1 and the year before ends
    // with week 52 (1 January 2016 was a Friday, three days in its week).
    EXPECT_EQ(WeekNumber(QDate(2017, 1, 1), kSunday), 1);
    EXPECT_EQ(WeekNumber(QDate(2016, 12, 25), kSunday), 52);
    // Saturday first: 1 January 2022 is a Saturday.
    EXPECT_EQ(WeekNumber(QDate(2022, 1, 1), kSaturday), 1);
    EXPECT_EQ(WeekNumber(QDate(2021, 12, 25), kSaturday), 52);
    // Four days of the new year make the row week 1 (Sat 29 Dec 2018 .. Fri 4 Jan 2019), three
    // do not (Sat 28 Dec 2019 .. Fri 3 Jan 2020).
    EXPECT_EQ(WeekNumber(QDate(2018, 12, 29), kSaturday), 1);
    EXPECT_EQ(WeekNumber(QDate(2019, 12, 28), kSaturday), 53);
}

TEST(CalendarGrid, FirstDayOfWeekMapping)
{
    EXPECT_EQ(LocaleFirstWeekday(QLocale(QLocale::German, QLocale::Germany)), kMonday);
    EXPECT_EQ(LocaleFirstWeekday(QLocale(QLocale::English, QLocale::UnitedStates)), kSunday);
    EXPECT_EQ(LocaleFirstWeekday(QLocale(QLocale::Arabic, QLocale::Egypt)), kSaturday);
    for (int d = dwMonday; d <= dwSunday; ++d)
        EXPECT_EQ(DayOfWeekOf(WeekdayNumberOf(TDayOfWeek(d))), TDayOfWeek(d));
    EXPECT_EQ(WeekdayNumberOf(dwSunday), 1);
    EXPECT_EQ(WeekdayNumberOf(dwSaturday), 7);
    EXPECT_EQ(WeekdayNumber(QDate(2021, 5, 1)), 7); // Saturday
}

} // namespace
