#pragma once

#include <QDBusConnection>
#include <QDate>
#include <QDateTime>

namespace zt {

// Sets the machine's clock. Kept apart from Clock (which only reads "now") because setting it
// changes the whole system; tests always install a fake.
class ClockSetter {
public:
    virtual ~ClockSetter() = default;
    // Sets the system clock to the moment. Throws zt::Error when the moment is refused (see
    // CheckClockMoment) or the system refuses.
    virtual void setTime(const QDateTime &moment) = 0;
};

// The day this program was built (a compile-time constant). No clock it sets can be earlier.
QDate ProgramBuildDate();

// Throws zt::Error for a moment no clock should be set to: an invalid one, or one before the
// program was built (a server that answers nonsense). A day of slack allows for the build
// machine's time zone.
void CheckClockMoment(const QDateTime &moment);

// Setting the clock without asking anyone, which only a privileged process may do.
class DirectClockSetter : public ClockSetter {
public:
    // Whether this process holds the privilege (CAP_SYS_TIME, as root has).
    virtual bool privileged() const = 0;
};

// clock_settime(CLOCK_REALTIME).
class PosixClockSetter final : public DirectClockSetter {
public:
    void setTime(const QDateTime &moment) override;
    bool privileged() const override;
};

// Asks systemd-timedated (org.freedesktop.timedate1) on the bus, as the desktop's own date
// settings do: SetTime with interactive set, so polkit may ask the user for a password instead
// of the program needing rights of its own. The wait runs a local event loop, so callers must
// allow for being entered again. With automatic time synchronisation on, timedated refuses
// and the error says so. Only when timedated cannot be reached and `direct` is privileged does
// `direct` set the clock.
class TimedatedClockSetter final : public ClockSetter {
public:
    TimedatedClockSetter(const QDBusConnection &bus, DirectClockSetter &direct);
    void setTime(const QDateTime &moment) override;

    // How long polkit's question may stay unanswered.
    int replyTimeoutMs = 120'000;

private:
    QDBusConnection m_bus;
    DirectClockSetter &m_direct;
};

// The clock setter the program uses: timedated on the system bus with clock_settime as the
// fallback, unless a test installs its own (not owned; nullptr restores the system one).
ClockSetter &clockSetter();
void setClockSetter(ClockSetter *setter);

} // namespace zt
