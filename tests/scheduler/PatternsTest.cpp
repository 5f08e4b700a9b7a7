/*
 * Checks the pattern language of event schedules from the single component up to whole events. The
 * first tests match one component or one weekday pattern against a number; the next combine all
 * eight patterns of an event into a due test and a search for the last due moment in a gap. The
 * remaining ones go the other way, writing patterns from schedule inputs and reading a time or
 * date back from them. Most tests are tables of patterns and expected results, and a fake clock is
 * set only where the current moment enters the result.
 */
#include "scheduler/Patterns.h"
#include "scheduler/EventSchedule.h"
#include "scheduler/MyEvent.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

using namespace zt;

namespace {

// The text must be complete, as in "2024-01-31 10:00:00"; anything else gives an invalid
// QDateTime.
QDateTime at(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Year, Month, Week, Day, Hour, Minute, Second, Days.
TMyEvent eventWith(const char *y, const char *mo, const char *w, const char *d, const char *h, const char *mi,
    const char *s, const char *days)
{
    // Sets all eight patterns, so no default of the event enters a result.
    TMyEvent e;
    e.Year = QString::fromLatin1(y);
    e.Month = QString::fromLatin1(mo);
    e.Week = QString::fromLatin1(w);
    e.Day = QString::fromLatin1(d);
    e.Hour = QString::fromLatin1(h);
    e.Minute = QString::fromLatin1(mi);
    e.Second = QString::fromLatin1(s);
    e.Days = QString::fromLatin1(days);
    return e;
}

} // namespace

TEST(Patterns, ComponentLanguage)
{
    struct Case {
        const char *pattern;
        int value;
        bool match;
    };
    // Malformed patterns match nothing instead of raising an error: a step of 0 must not lead to a
    // division, "7,8" is no list, "-1" must not wrap round to 65535, and a number too large for an
    // int is no number. A negative step still divides: 10 is a multiple of -5.
    const Case cases[] = {
        {"*/15", 0, true},
        {"*/15", 15, true},
        {"*/15", 30, true},
        {"*/15", 45, true},
        {"*/15", 5, false},
        {"*/15", 59, false},
        {"*/1", 37, true},
        {"*/0", 0, false},
        {"*/x", 0, false},
        {"*/", 0, false},
        {"5/15", 30, true},
        {"5/15", 5, false},
        {"a/b/2", 4, false},
        {" 7 ", 7, true},
        {"07", 7, true},
        {"7,8", 7, false},
        {"7,8", 8, false},
        {"", 0, false},
        {"  ", 0, false},
        {"*", 0, true},
        {" * ", 65535, true},
        {"x", 0, false},
        {"2024", 2024, true},
        {"-1", 65535, false},
        {"99999999999", 0, false},
        {"*/-5", 10, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PatternMatches(QString::fromLatin1(c.pattern), c.value), c.match)
            << '"' << c.pattern << "\" against " << c.value;
}

TEST(Patterns, DayOfWeekPattern)
{
    struct Case {
        const char *pattern;
        const char *days; // the days 1..7 that match
    };
    const Case cases[] = {
        {"*", "1234567"},
        {"67", "67"},
        {"135", "135"},
        {"", ""},
        {" *", ""},
        {"*/2", "2"},
        {"x9", ""},
        {"7,1", "17"},
    };
    // Builds the digit for day d, '0' + 3 giving '3', and looks it up in the expected ones.
    for (const Case &c : cases)
        for (int d = 1; d <= 7; ++d)
            EXPECT_EQ(
                DaysMatch(QString::fromLatin1(c.pattern), d), QByteArray(c.days).contains(char('0' + d)))
                << '"' << c.pattern << "\" on day " << d;
}

// An event is due only if all its patterns match the moment. Weeks are ISO weeks while the year is
// that of the calendar, which makes a difference around New Year.
TEST(Patterns, DueTestUsesEveryComponentWithIsoWeeks)
{
    struct Case {
        TMyEvent event;
        const char *moment;
        bool due;
    };
    // A day that a month lacks is skipped, not moved to the month's last day: nothing is due on 29
    // February.
    const TMyEvent monthly31 = eventWith("*", "*", "*", "31", "10", "0", "0", "*");
    const TMyEvent annual = eventWith("*", "3", "*", "5", "9", "0", "0", "*");
    const TMyEvent leap = eventWith("*", "2", "*", "29", "9", "0", "0", "*");
    // Multiples of 2, so week 53 doesn't count, and neither does week 1 after it: two odd weeks in
    // a row.
    const TMyEvent evenWeeks = eventWith("*", "*", "*/2", "*", "*", "*", "*", "*");
    const TMyEvent weekend = eventWith("*", "*", "*", "*", "*", "*", "*", "67");
    const TMyEvent once = eventWith("2005", "4", "*", "1", "8", "30", "0", "*");
    // Matches at both ends of 2024: 30 December lies in ISO week 1 of the next year but still in
    // calendar year 2024.
    const TMyEvent week1 = eventWith("2024", "*", "1", "*", "*", "*", "*", "*");
    const Case cases[] = {
        {monthly31, "2024-01-31 10:00:00", true},
        {monthly31, "2024-01-31 10:00:01", false},
        {monthly31, "2024-02-29 10:00:00", false},
        {monthly31, "2024-03-31 10:00:00", true},
        {annual, "2005-03-05 09:00:00", true},
        {annual, "2031-03-05 09:00:00", true},
        {annual, "2031-03-06 09:00:00", false},
        {leap, "2024-02-29 09:00:00", true},
        {leap, "2023-02-28 09:00:00", false},
        {leap, "2023-03-01 09:00:00", false},
        {evenWeeks, "2024-01-08 12:00:00", true}, // week 2
        {evenWeeks, "2024-01-07 12:00:00", false}, // Sunday of week 1
        {evenWeeks, "2020-12-31 12:00:00", false}, // week 53 of 2020
        {evenWeeks, "2021-01-10 12:00:00", false}, // still week 1 of 2021
        {weekend, "2024-05-10 12:00:00", false}, // Friday
        {weekend, "2024-05-11 12:00:00", true},
        {weekend, "2024-05-12 12:00:00", true},
        {once, "2005-04-01 08:30:00", true},
        {once, "2024-04-01 08:30:00", false},
        {week1, "2024-12-30 12:00:00", true}, // ISO week 1 of 2025, calendar year 2024
        {week1, "2024-12-29 12:00:00", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsDue(c.event, at(c.moment)), c.due) << c.moment;
}

// The search for a missed moment over a long gap: an event that can never fall due is known
// from its patterns and not searched at all; any other costs a bounded number of tests a day.
TEST(Patterns, SearchForTheLastDueMomentIsBoundedWhateverThePatterns)
{
    struct Case {
        TMyEvent event;
        bool possible;
        const char *last; // the latest due moment in the gap; nullptr: none
    };
    // The first ten can never match: a value out of range, a step without a multiple in range (32
    // is no day), or a pair such as 30 February. Week 1 in June never occurs either, yet it counts
    // as possible; there the search itself finds nothing.
    const Case cases[] = {
        {eventWith("*", "*", "*", "*", "*", "*", "60", "*"), false, nullptr},
        {eventWith("*", "*", "*", "*", "*", "60", "0", "*"), false, nullptr},
        {eventWith("*", "*", "*", "*", "24", "0", "0", "*"), false, nullptr},
        {eventWith("*", "*", "*", "0", "*", "0", "0", "*"), false, nullptr},
        {eventWith("*", "*", "*", "*/32", "*", "0", "0", "*"), false, nullptr},
        {eventWith("*", "13", "*", "*", "*", "0", "0", "*"), false, nullptr},
        {eventWith("*", "*", "54", "*", "*", "0", "0", "*"), false, nullptr},
        {eventWith("*", "2", "*", "30", "*", "0", "0", "*"), false, nullptr},
        {eventWith("*", "*", "*", "*", "*", "0", "0", "89"), false, nullptr},
        {eventWith("*", "*", "*", "*", "*", "-5", "x", "*"), false, nullptr},
        // Possible, but not within the gap.
        {eventWith("1999", "*", "*", "*", "*", "*", "*", "*"), true, nullptr},
        {eventWith("*", "2", "*", "29", "*", "*", "59", "*"), true, nullptr},
        {eventWith("*", "6", "1", "*", "*", "*", "*", "*"), true, nullptr},
        {eventWith("*", "*", "*", "*", "*", "*/1", "59", "*"), true, "2026-05-06 09:59:59"},
        {eventWith("*", "*", "*", "31", "23", "59", "59", "*"), true, "2026-03-31 23:59:59"},
        {eventWith("2025", "*", "*", "*", "*", "*", "*", "*"), true, "2025-12-31 23:59:59"},
        {eventWith("*", "5", "*", "6", "10", "0", "*/2", "3"), true,
            nullptr}, // due only at the end, which is outside
    };
    // The end of the gap is excluded. The last case would be due at exactly 10:00:00 on 6 May
    // 2026, a Wednesday; the same date in 2025 was a Tuesday and doesn't match day 3.
    const QDateTime after = at("2025-05-06 10:00:00"), before = at("2026-05-06 10:00:00");
    // The ends are 365 days apart and so touch 366 dates.
    constexpr int kDays = 366;
    for (const Case &c : cases) {
        SCOPED_TRACE((c.event.Year + u' ' + c.event.Month + u' ' + c.event.Week + u' ' + c.event.Day + u' '
            + c.event.Hour + u' ' + c.event.Minute + u' ' + c.event.Second + u' ' + c.event.Days)
                         .toStdString());
        EXPECT_EQ(c.event.compiledSchedule().possible, c.possible);
        qint64 tests = 0;
        const QDateTime last = LastDueBetween(c.event, after, before, kDays, &tests);
        EXPECT_EQ(last, c.last ? at(c.last) : QDateTime());
        if (!c.possible) {
            // An impossible event must be turned away before the first date is tested.
            EXPECT_EQ(tests, 0);
        }
        // Five date tests a day, and on the last matching day a few hundred for the time.
        EXPECT_LE(tests, (kDays + 1) * 5 + 24 + 4 * 60);
    }
}

// The patterns are plain strings that can be changed at any time, so nothing worked out from an
// earlier text may be used after a change. The first check matters for this: it has the event
// evaluated with the old text.
TEST(Patterns, ChangedPatternsAreTestedAfresh)
{
    TMyEvent e = eventWith("*", "*", "*", "*", "*", "*", "5", "*");
    EXPECT_TRUE(IsDue(e, at("2024-05-06 10:00:05")));
    e.Second.append(QLatin1Char('1')); // "51", changed in place
    EXPECT_FALSE(IsDue(e, at("2024-05-06 10:00:05")));
    EXPECT_TRUE(IsDue(e, at("2024-05-06 10:00:51")));
    e.Days = QStringLiteral("2");
    EXPECT_FALSE(IsDue(e, at("2024-05-06 10:00:51"))); // a Monday
    // The copy must go by the changed patterns as well: second 51 and day 2, a Tuesday.
    const TMyEvent copy = e;
    EXPECT_TRUE(IsDue(copy, at("2024-05-07 10:00:51")));
}

TEST(Patterns, EncodeScheduleWritesTheEightPatterns)
{
    TScheduleInputs in;
    in.date = QDate(2005, 3, 5);
    in.time = QTime(9, 0, 7);
    in.every = 15;
    in.minute = 30;
    in.weekday = 6;
    in.monthDay = 31;
    TScheduleInputs some = in, all = in;
    // The first entry is Monday, so the three set here give "135".
    some.dailyDays = {true, false, true, false, true, false, false};
    all.dailyDays.fill(true);
    struct Case {
        int type;
        // A reference, so the inputs above must outlive the table.
        const TScheduleInputs &in;
        const char *patterns; // Year Month Day Hour Minute Second Week Days
    };
    // Each type uses only some of the inputs and leaves "*" elsewhere: hourly takes `every` for
    // the hours and `minute` for the minute. Daily gives "*" both for all days and for none, so an
    // empty choice doesn't make an event that never runs. Numbers carry no leading zeros.
    const Case cases[] = {
        {stOnce, in, "2005 3 5 9 0 7 * *"},
        {stMinutely, in, "* * * * */15 * * *"},
        {stHourly, in, "* * * */15 30 * * *"},
        {stDaily, some, "* * * 9 0 7 * 135"},
        {stDaily, all, "* * * 9 0 7 * *"},
        {stDaily, in, "* * * 9 0 7 * *"},
        {stWeekly, in, "* * * 9 0 7 * 6"},
        {stMonthly, in, "* * 31 9 0 7 * *"},
        {stAnnually, in, "* 3 5 9 0 7 * *"},
    };
    for (const Case &c : cases) {
        TMyEvent e;
        EncodeSchedule(e, c.type, c.in);
        // Week comes seventh here, not third as in eventWith().
        const QStringList got = {e.Year, e.Month, e.Day, e.Hour, e.Minute, e.Second, e.Week, e.Days};
        EXPECT_EQ(got.join(QLatin1Char(' ')), QString::fromLatin1(c.patterns)) << "type " << c.type;
        EXPECT_EQ(e.EventSchIndex, c.type);
    }
}

// Reads patterns back as a time or a date. Unusable ones give the whole current moment, date and
// time together, so the clock is fixed first.
TEST(Patterns, ReadingTimeAndDateBack)
{
    const QDateTime now(QDate(2024, 5, 6), QTime(13, 14, 15, 500));
    test::FakeClock clock(now);
    const TDateTime nowValue = DateTimeFromQ(now);
    auto s = [](const char *t) { return QString::fromLatin1(t); };

    EXPECT_EQ(TimeOfValue(PatternTime(s("10"), s(" 5 "), s("07"))), QTime(10, 5, 7));
    // A time alone is a value on 30 December 1899, the zero day of TDateTime; a time of only "*"
    // or blank parts is therefore 0.
    EXPECT_EQ(PatternTime(s("10"), s("5"), s("7")), EncodeDateTime(QDate(1899, 12, 30), QTime(10, 5, 7)));
    EXPECT_EQ(PatternTime(s("*"), s(""), s("*")), 0);
    for (const auto &bad : {std::array {"24", "0", "0"}, std::array {"1", "60", "0"},
             std::array {"*/2", "0", "0"}, std::array {"x", "0", "0"}, std::array {"1", "0", "-1"}})
        EXPECT_EQ(PatternTime(s(bad[0]), s(bad[1]), s(bad[2])), nowValue) << bad[0] << ' ' << bad[1];

    EXPECT_EQ(DateOfValue(PatternDate(s("2005"), s("3"), s("5"))), QDate(2005, 3, 5));
    // Unlike the time, blank or "*" parts of a date are filled from today: with only month 2 and
    // day 1 given, the result is 1 February 2024.
    EXPECT_EQ(PatternDate(s("*"), s(""), s("*")), EncodeDateTime(QDate(2024, 5, 6)));
    EXPECT_EQ(PatternDate(s("*"), s("2"), s("1")), EncodeDateTime(QDate(2024, 2, 1)));
    // Each part may be in range and the date still not exist, as 29 February 2023; steps can't be
    // read back either.
    for (const auto &bad : {std::array {"2023", "2", "29"}, std::array {"2024", "13", "1"},
             std::array {"2024", "*/2", "1"}, std::array {"2024", "1", "0"}})
        EXPECT_EQ(PatternDate(s(bad[0]), s(bad[1]), s(bad[2])), nowValue) << bad[1] << ' ' << bad[2];
}
