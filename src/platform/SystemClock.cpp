#include "platform/SystemClock.h"

#include "platform/Error.h"

#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QEventLoop>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace zt {

namespace {

// __DATE__ is "Mmm dd yyyy", the day the compiler ran (SOURCE_DATE_EPOCH when set).
constexpr char kBuilt[] = __DATE__;

constexpr int builtMonth()
{
    constexpr char names[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    for (int m = 0; m < 12; ++m) {
        if (names[3 * m] == kBuilt[0] && names[3 * m + 1] == kBuilt[1] && names[3 * m + 2] == kBuilt[2])
            return m + 1;
    }
    return 0;
}

constexpr int digit(char c)
{
    return c == ' ' ? 0 : c - '0';
}

constexpr int kBuildYear
    = digit(kBuilt[7]) * 1000 + digit(kBuilt[8]) * 100 + digit(kBuilt[9]) * 10 + digit(kBuilt[10]);
constexpr int kBuildMonth = builtMonth();
constexpr int kBuildDay = digit(kBuilt[4]) * 10 + digit(kBuilt[5]);
static_assert(kBuildYear >= 2024 && kBuildMonth >= 1 && kBuildDay >= 1 && kBuildDay <= 31);

const QString kTimedated = QStringLiteral("org.freedesktop.timedate1");
const QString kTimedatedPath = QStringLiteral("/org/freedesktop/timedate1");

// Waits for the answer in a local event loop, so the clock keeps ticking while polkit asks.
QDBusMessage callAndWait(const QDBusConnection &bus, const QDBusMessage &call, int timeoutMs)
{
    QDBusPendingCallWatcher watcher(bus.asyncCall(call, timeoutMs));
    if (!watcher.isFinished()) {
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        loop.exec();
        // Only exit() ends the loop early: the program is closing.
        if (!watcher.isFinished())
            throw Error(QStringLiteral("The clock was not set: the program is closing"));
    }
    return watcher.reply();
}

// Errors that mean nobody answers for timedated (as opposed to timedated saying no).
bool unreachable(const QString &errorName)
{
    static const QStringList names {QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"),
        QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"),
        QStringLiteral("org.freedesktop.DBus.Error.NoServer"),
        QStringLiteral("org.freedesktop.DBus.Error.Disconnected")};
    // Activation failures: dbus-daemon's own, or systemd's for a missing or masked unit.
    return names.contains(errorName)
        || errorName.startsWith(QLatin1String("org.freedesktop.DBus.Error.Spawn."))
        || errorName.startsWith(QLatin1String("org.freedesktop.systemd1."));
}

Error automaticSync()
{
    return Error(QStringLiteral("The clock was not set: automatic time synchronisation is enabled"));
}

} // namespace

QDate ProgramBuildDate()
{
    return QDate(kBuildYear, kBuildMonth, kBuildDay);
}

void CheckClockMoment(const QDateTime &moment)
{
    if (!moment.isValid())
        throw Error(QStringLiteral("Invalid time for the system clock"));
    const QDate built = ProgramBuildDate();
    if (moment < QDateTime(built.addDays(-1), QTime(0, 0), Qt::UTC))
        throw Error(QStringLiteral("The clock was not set: %1 is before this program was built (%2)")
                        .arg(moment.toUTC().toString(Qt::ISODate), built.toString(Qt::ISODate)));
}

void PosixClockSetter::setTime(const QDateTime &moment)
{
    CheckClockMoment(moment);
    const qint64 ms = moment.toMSecsSinceEpoch();
    timespec ts {};
    ts.tv_sec = time_t(ms / 1000);
    ts.tv_nsec = long(ms % 1000) * 1000000L;
    if (clock_settime(CLOCK_REALTIME, &ts) == 0)
        return;
    const int err = errno;
    const QString reason = QString::fromLocal8Bit(std::strerror(err));
    if (err == EPERM)
        throw Error(QStringLiteral("Setting the system clock needs administrator rights (%1)").arg(reason));
    throw Error(QStringLiteral("The system clock could not be set (%1)").arg(reason));
}

bool PosixClockSetter::privileged() const
{
    __user_cap_header_struct header {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return ::geteuid() == 0;
    return (data[CAP_TO_INDEX(CAP_SYS_TIME)].effective & CAP_TO_MASK(CAP_SYS_TIME)) != 0;
}

TimedatedClockSetter::TimedatedClockSetter(const QDBusConnection &bus, DirectClockSetter &direct)
    : m_bus(bus)
    , m_direct(direct)
{
}

void TimedatedClockSetter::setTime(const QDateTime &moment)
{
    CheckClockMoment(moment);
    QString missing;
    if (!m_bus.isConnected()) {
        missing = m_bus.lastError().message();
    } else {
        // Asked first, so the user hears why even from a timedated that would not say.
        QDBusMessage get = QDBusMessage::createMethodCall(kTimedated, kTimedatedPath,
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get.setArguments({kTimedated, QStringLiteral("NTP")});
        const QDBusMessage ntp = callAndWait(m_bus, get, 10'000);
        if (ntp.type() == QDBusMessage::ErrorMessage && unreachable(ntp.errorName()))
            missing = ntp.errorMessage();
        else if (ntp.type() == QDBusMessage::ReplyMessage
            && qvariant_cast<QDBusVariant>(ntp.arguments().value(0)).variant().toBool())
            throw automaticSync();
    }
    if (missing.isEmpty()) {
        QDBusMessage set = QDBusMessage::createMethodCall(
            kTimedated, kTimedatedPath, kTimedated, QStringLiteral("SetTime"));
        // Microseconds since 1970 UTC, absolute (timedated adds the time polkit took), interactive.
        set.setArguments({qlonglong(moment.toMSecsSinceEpoch()) * 1000, false, true});
        set.setInteractiveAuthorizationAllowed(true);
        const QDBusMessage reply = callAndWait(m_bus, set, replyTimeoutMs);
        if (reply.type() != QDBusMessage::ErrorMessage)
            return;
        if (reply.errorName() == QLatin1String("org.freedesktop.timedate1.AutomaticTimeSyncEnabled"))
            throw automaticSync();
        if (!unreachable(reply.errorName()))
            throw Error(QStringLiteral("The clock was not set: %1").arg(reply.errorMessage()));
        missing = reply.errorMessage();
    }
    // Without timedated, a process that already holds the privilege may still do it itself;
    // nothing here ever asks for more rights than the user has.
    if (!m_direct.privileged())
        throw Error(
            QStringLiteral("The clock was not set: systemd-timedated cannot be reached (%1)").arg(missing));
    m_direct.setTime(moment);
}

namespace {
ClockSetter *g_clockSetter = nullptr;

ClockSetter &systemSetter()
{
    // Created on first use: the system bus needs the application object.
    static PosixClockSetter direct;
    static TimedatedClockSetter timedated(QDBusConnection::systemBus(), direct);
    return timedated;
}
} // namespace

ClockSetter &clockSetter()
{
    return g_clockSetter ? *g_clockSetter : systemSetter();
}

void setClockSetter(ClockSetter *setter)
{
    g_clockSetter = setter;
}

} // namespace zt
