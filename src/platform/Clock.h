#pragma once

#include <QDateTime>

namespace zt {

// Every "now" of the program goes through this, so tests can set and advance time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // The same instant as milliseconds since the epoch, without the local-time conversion that
    // now() pays for.
    virtual qint64 msecsSinceEpoch() const { return now().toMSecsSinceEpoch(); }
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 msecsSinceEpoch() const override { return QDateTime::currentMSecsSinceEpoch(); }
};

// Milliseconds from `now` until a few past the next turn of the second: where the once-a-second
// timers aim, so the shown second follows the real one and the timers wake the program together.
// A little past the turn, so a timer firing a hair early still reads the new second.
int msToNextSecond(const QDateTime &now);
// The same from the program's clock. Time zones are whole seconds away from UTC, so the
// milliseconds are read without converting to local time.
int msToNextSecond();

// The clock the program reads; tests install their own (not owned; nullptr restores the system clock).
Clock &clock();
void setClock(Clock *clock);

} // namespace zt
