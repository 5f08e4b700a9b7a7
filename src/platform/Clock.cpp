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
constexpr int kPastTheTurn = 3;
}

int msToNextSecond(const QDateTime &now)
{
    return 1000 - now.time().msec() + kPastTheTurn;
}

int msToNextSecond()
{
    const qint64 ms = clock().msecsSinceEpoch() % 1000;
    return 1000 - int(ms < 0 ? ms + 1000 : ms) + kPastTheTurn;
}

void setClock(Clock *c)
{
    g_clock = c ? c : &g_systemClock;
}

} // namespace zt
