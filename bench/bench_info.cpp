// The moon block of one tooltip repaint: everything the control computes once a second.
#include "info/Astronomy.h"
#include "info/CalendarInfo.h"

#include "platform/Clock.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

// A clock that stands still until moved on.
class StepClock final : public zt::Clock {
public:
    QDateTime now() const override { return at; }
    QDateTime at {QDate(2024, 1, 1), QTime(12, 0)};
};

void MoonBlockOfOneRepaint(benchmark::State &state)
{
    zt::TDateTime t = zt::ToDateTimeValue(QDateTime(QDate(2024, 1, 1), QTime(12, 0)));
    const zt::TTavrelCalendarInfoStrings strings;
    for (auto _ : state) {
        const zt::TMoonInfo moon = zt::ComputeMoonInfo(t);
        QStringList texts = zt::MoonValueTexts(moon, strings);
        benchmark::DoNotOptimize(texts);
        t += 1.0 / 86400; // the next second
    }
}
BENCHMARK(MoonBlockOfOneRepaint)->Unit(benchmark::kMicrosecond);

void MoonComputationsOnly(benchmark::State &state)
{
    zt::TDateTime t = zt::ToDateTimeValue(QDateTime(QDate(2024, 1, 1), QTime(12, 0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(zt::ComputeMoonInfo(t));
        t += 1.0 / 86400;
    }
}
BENCHMARK(MoonComputationsOnly)->Unit(benchmark::kMicrosecond);

// As the tooltip asks: each second from the one before, its phase instants carried over.
void MoonComputationsFromThePreviousSecond(benchmark::State &state)
{
    zt::TDateTime t = zt::ToDateTimeValue(QDateTime(QDate(2024, 1, 1), QTime(12, 0)));
    zt::TMoonInfo moon = zt::ComputeMoonInfo(t);
    for (auto _ : state) {
        moon = zt::ComputeMoonInfo(t, moon);
        benchmark::DoNotOptimize(moon);
        t += 1.0 / 86400;
    }
}
BENCHMARK(MoonComputationsFromThePreviousSecond)->Unit(benchmark::kMicrosecond);

} // namespace

// One second of the open tooltip: head lines, moon block and calendar, as shown by default and
// with everything shown. Only the lines that changed are drawn again.
void TooltipRepaintEachSecond(benchmark::State &state)
{
    static int argc = 1;
    static char name[] = "bench_info";
    static char *argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv); // kept to the end of the process
    }
    StepClock clock;
    zt::setClock(&clock);
    {
        zt::TTavrelCalendarInfo info;
        info.setupAsTooltip();
        info.headValues.version = QStringLiteral("Debian GNU/Linux 12");
        info.headValues.cpuMhz = 2400;
        const bool all = state.range(0) != 0;
        info.setShowMoon(true);
        info.setShowCalendar(all);
        info.setShowDevLines(all);
        info.setShowFoot(all);
        info.UpdateLayout();
        info.Redraw();
        for (auto _ : state) {
            clock.at = clock.at.addSecs(1);
            benchmark::DoNotOptimize(info.Redraw());
        }
    }
    zt::setClock(nullptr);
}
BENCHMARK(TooltipRepaintEachSecond)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
