// The moon block of one tooltip repaint: everything the control computes once a second.
#include "info/Astronomy.h"
#include "info/CalendarInfo.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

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
