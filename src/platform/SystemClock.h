#pragma once

#include <QDateTime>

namespace zt {

// Sets the machine's clock. Kept apart from Clock (which only reads "now") because setting it
// changes the whole system and needs a privilege; tests always install a fake.
class ClockSetter {
public:
    virtual ~ClockSetter() = default;
    // Sets the system clock to the moment. Throws zt::Error when the system refuses.
    virtual void setTime(const QDateTime &moment) = 0;
};

// clock_settime(CLOCK_REALTIME); needs root or the CAP_SYS_TIME capability.
class PosixClockSetter final : public ClockSetter {
public:
    void setTime(const QDateTime &moment) override;
};

// The clock setter the program uses (not owned; nullptr restores the system one).
ClockSetter &clockSetter();
void setClockSetter(ClockSetter *setter);

} // namespace zt
