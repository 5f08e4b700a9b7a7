#pragma once

#include <QDateTime>

namespace zt {

// Every "now" of the program goes through this, so tests can set and advance time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// Milliseconds from `now` until a few past the next turn of the second: where the once-a-second
// timers aim, so the shown second follows the real one and the timers wake the program together.
// A little past the turn, so a timer firing a hair early still reads the new second.
int msToNextSecond(const QDateTime &now);

// The clock the program reads; tests install their own (not owned; nullptr restores the system clock).
Clock &clock();
void setClock(Clock *clock);

} // namespace zt
