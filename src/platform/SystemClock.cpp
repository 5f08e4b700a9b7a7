#include "platform/SystemClock.h"

#include "core/Error.h"

#include <cerrno>
#include <cstring>
#include <ctime>

namespace zt {

void PosixClockSetter::setTime(const QDateTime &moment)
{
    if (!moment.isValid())
        throw Error(QStringLiteral("Invalid time for the system clock"));
    const qint64 ms = moment.toMSecsSinceEpoch();
    timespec ts {};
    ts.tv_sec = time_t(ms / 1000);
    ts.tv_nsec = long(ms % 1000) * 1000000L;
    if (ts.tv_nsec < 0) {
        ts.tv_sec -= 1;
        ts.tv_nsec += 1000000000L;
    }
    if (clock_settime(CLOCK_REALTIME, &ts) == 0)
        return;
    const int err = errno;
    const QString reason = QString::fromLocal8Bit(std::strerror(err));
    if (err == EPERM)
        throw Error(QStringLiteral("Setting the system clock needs administrator rights (%1)").arg(reason));
    throw Error(QStringLiteral("The system clock could not be set (%1)").arg(reason));
}

namespace {
PosixClockSetter g_posixClockSetter;
ClockSetter *g_clockSetter = &g_posixClockSetter;
} // namespace

ClockSetter &clockSetter()
{
    return *g_clockSetter;
}

void setClockSetter(ClockSetter *setter)
{
    g_clockSetter = setter ? setter : &g_posixClockSetter;
}

} // namespace zt
