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

// The clock the program reads; tests install their own (not owned; nullptr restores the system clock).
Clock &clock();
void setClock(Clock *clock);

} // namespace zt
