#include "tools/StopWatch.h"
#include "support/Fakes.h"

#include "FakeMonotonicClock.h"

#include <gtest/gtest.h>

namespace zt {

TEST(StopWatch, ShowsHoursMinutesSecondsAndMillisecondsWrappingAt24Hours)
{
    const struct {
        qint64 ms;
        const char *text;
    } cases[] = {
        {0, "00:00:00:000"},
        {90500, "00:01:30:500"},
        {25LL * 3600 * 1000, "01:00:00:000"},
        {24LL * 3600 * 1000 - 1, "23:59:59:999"},
        {3LL * 24 * 3600 * 1000 + 7, "00:00:00:007"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StopWatchText(c.ms), QLatin1String(c.text)) << c.ms;
}

// The date part follows the locale's format; the whole line is lower case, month names too.
TEST(StopWatch, SnapLineIsLowerCase)
{
    const QDateTime moment(QDate(2026, 12, 15), QTime(18, 5, 9));
    EXPECT_EQ(SnapLine(moment, QStringLiteral("Start Stop Watch"),
                  QLocale(QLocale::English, QLocale::UnitedStates)),
        QStringLiteral("[12/15/26 6:05:09 pm] : start stop watch"));
    EXPECT_EQ(SnapLine(moment, QStringLiteral("00:01:30:500"), QLocale::c()),
        QStringLiteral("[15 dec 2026 18:05:09] : 00:01:30:500"));
}

TEST(StopWatch, CountsOnTheMonotonicClockFromItsStart)
{
    test::FakeClock wall(QDateTime(QDate(2026, 12, 15), QTime(10, 11, 12, 250)));
    test::FakeMonotonicClock ticks;
    TStopWatch watch;
    // Never started in this run: the count runs from midnight.
    EXPECT_EQ(StopWatchText(watch.elapsedMs()), QLatin1String("10:11:12:250"));
    watch.start();
    ticks.advance(90500);
    EXPECT_EQ(watch.elapsedMs(), 90500);
    // Moving the wall clock does not move the count.
    wall.set(wall.now().addSecs(-3600));
    EXPECT_EQ(watch.elapsedMs(), 90500);
    watch.start();
    ticks.advance(1);
    EXPECT_EQ(watch.elapsedMs(), 1);
}

} // namespace zt
