/*
 * Holds the replaceable clock behind clock() and works out how long a timer waits for the next
 * second.
 */
#include "platform/Clock.h"

namespace zt {

namespace {
SystemClock g_systemClock;
Clock *g_clock = &g_systemClock;
} // namespace

Clock &clock()
{
    return *g_clock;
}

namespace {

int msToNextSecondFrom(qint64 msecsSinceEpoch)
{
    constexpr int kPastTheTurn = 3;
    const qint64 ms = msecsSinceEpoch % 1000; // counts backwards before the epoch
    // At 250 ms this gives 753; before the epoch, -250 becomes 750 and gives 253.
    return 1000 - int(ms < 0 ? ms + 1000 : ms) + kPastTheTurn;
}

} // namespace

int msToNextSecond(const QDateTime &now)
{
    return msToNextSecondFrom(now.toMSecsSinceEpoch());
}

int msToNextSecond()
{
    return msToNextSecondFrom(clock().msecsSinceEpoch());
}

void setClock(Clock *c)
{
    g_clock = c ? c : &g_systemClock;
}

} // namespace zt
