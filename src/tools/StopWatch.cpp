/*
 * Keeps the stopwatch's start and formats its readings. TStopWatch stores one reading of the
 * monotonic clock and subtracts it from a later one, so both must come from the same clock: after
 * setMonotonicClock the stopwatch has to be started again.
 */
#include "tools/StopWatch.h"

#include "platform/Clock.h"
#include "tools/DatesDifference.h"

namespace zt {

namespace {
constexpr qint64 kMsPerDay = 24 * 3600 * 1000;

ElapsedTimerClock &realClock()
{
    // Counts from its first use; only differences between its readings matter.
    static ElapsedTimerClock c;
    return c;
}
MonotonicClock *g_monotonic = nullptr;
} // namespace

MonotonicClock &monotonicClock()
{
    return g_monotonic ? *g_monotonic : realClock();
}

void setMonotonicClock(MonotonicClock *c)
{
    g_monotonic = c;
}

void TStopWatch::start()
{
    m_start = monotonicClock().msecs();
}

qint64 TStopWatch::elapsedMs() const
{
    if (!m_start)
        return clock().now().time().msecsSinceStartOfDay();
    return monotonicClock().msecs() - *m_start;
}

TStopWatch &StopWatch()
{
    static TStopWatch s;
    return s;
}

QString StopWatchText(qint64 elapsedMs)
{
    qint64 ms = elapsedMs % kMsPerDay;
    // The remainder of a negative number is negative in C++, so a day is added: -1 ms shows as
    // 23:59:59:999.
    if (ms < 0)
        ms += kMsPerDay;
    const auto field = [](qint64 value, int digits) {
        return QStringLiteral("%1").arg(value, digits, 10, QLatin1Char('0'));
    };
    return field(ms / 3600000, 2) + QLatin1Char(':') + field(ms / 60000 % 60, 2) + QLatin1Char(':')
        + field(ms / 1000 % 60, 2) + QLatin1Char(':') + field(ms % 1000, 3);
}

QString SnapLine(const QDateTime &moment, const QString &text, const QLocale &locale)
{
    return locale.toLower(
        QLatin1Char('[') + ShortDateLongTime(moment, locale) + QStringLiteral("] : ") + text);
}

} // namespace zt
