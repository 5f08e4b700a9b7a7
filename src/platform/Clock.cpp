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

int msToNextSecond(const QDateTime &now)
{
    constexpr int kPastTheTurn = 3;
    return 1000 - now.time().msec() + kPastTheTurn;
}

void setClock(Clock *c)
{
    g_clock = c ? c : &g_systemClock;
}

} // namespace zt
