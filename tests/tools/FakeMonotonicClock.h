#pragma once

#include "tools/StopWatch.h"

namespace zt::test {

// A monotonic clock that stands still until the test moves it; installed while it lives.
class FakeMonotonicClock final : public MonotonicClock {
public:
    FakeMonotonicClock() { setMonotonicClock(this); }
    ~FakeMonotonicClock() override { setMonotonicClock(nullptr); }
    qint64 msecs() const override { return m_now; }
    void advance(qint64 ms) { m_now += ms; }

private:
    qint64 m_now = 1000000;
};

} // namespace zt::test
