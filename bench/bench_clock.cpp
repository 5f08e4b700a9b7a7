// The clock repaints once a second; a paint must stay far below a millisecond.
#include "clock/ClockRenderer.h"
#include "clock/FormatString.h"
#include "clock/Theme.h"
#include "core/Options.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

using namespace zt;

// Run before a clock is built in each benchmark here; the first call creates the application
// object and later calls find it in place.
void ensureApp()
{
    // QGuiApplication keeps a reference to argc and uses the argv pointers later, so they must
    // outlive it. As locals they would dangle once this function returns.
    static int argc = 1;
    static char name[] = "bench_clock";
    static char *argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        // The platform plugin is picked while the application object is constructed, so this has
        // to be set first. "offscreen" needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Kept to the end of the process: tearing it down in the exit handlers races the
        // platform's own statics.
        new QGuiApplication(argc, argv);
    }
}

// Wraps within one minute, because QTime rejects a second of 60: 59 gives 14:05:59, 60 gives
// 14:05:00 and 61 gives 14:05:01.
QDateTime moment(int second)
{
    return QDateTime(QDate(2010, 6, 7), QTime(14, 5, second % 60));
}

void BM_PaintDefaultDigital(benchmark::State &state)
{
    ensureApp();
    TTavrelGrfxClock clock;
    clock.timer().stop();
    ApplyThemeValues(TThemeValues(), clock);
    clock.setCInfo(RemoveLineSeparators(QString::fromLatin1(kDefaultFormatString)));
    // Painted once at second 0 before timing, so what a first paint sets up is left out and the
    // first timed paint, at second 1, already shows a changed time.
    clock.paintAt(moment(0));
    int s = 0;
    for (auto _ : state) {
        clock.paintAt(moment(++s));
        benchmark::DoNotOptimize(clock.face().constBits());
    }
}
BENCHMARK(BM_PaintDefaultDigital)->Unit(benchmark::kMicrosecond);

void BM_PaintAnalog400Gradient(benchmark::State &state)
{
    ensureApp();
    TThemeValues v;
    v.clocktype = false;
    v.canvaswidth = v.canvasheight = 400;
    v.bkgtype = 5;
    v.brdtype = 1;
    v.brdround = true;
    v.brdX = v.brdY = 400;
    v.brdwidth = 4;
    v.AClockShowDots = true;
    v.AClockShowSeconds = true;
    v.AClockHrsLength = 50, v.AClockHrsTailPlace = 4, v.AClockHrsTailWidth = 3, v.AClockHrsBkg = true;
    v.AClockMinLength = 75, v.AClockMinTailPlace = 4, v.AClockMinTailWidth = 2, v.AClockMinBkg = true;
    v.AClockSecLength = 85, v.AClockSecTailPlace = 0;
    TTavrelGrfxClock clock;
    clock.timer().stop();
    ApplyThemeValues(v, clock);
    clock.setAntialiased(state.range(0) != 0);
    clock.paintAt(moment(0));
    int s = 0;
    for (auto _ : state) {
        clock.paintAt(moment(++s));
        benchmark::DoNotOptimize(clock.faceWithAlpha().constBits());
    }
}
// 0: hard edges for a window mask, 1: smoothed for a window with per-pixel alpha; both with
// the face the window shows.
BENCHMARK(BM_PaintAnalog400Gradient)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Times BuildLayers alone, without the painting of hands or text that paintAt adds, with
// state.range(0) cast straight to the gradient direction.
void BM_BuildLayers1920x200Gradient(benchmark::State &state)
{
    ensureApp();
    TTavrelGrfxClock clock;
    clock.timer().stop();
    clock.setAppearance(TClockAppearance::Analog);
    clock.setWidth(1920);
    clock.setHeight(200);
    clock.Background().Kind = TBackgroundKind::Gradient;
    clock.Background().Direction = GradientDirection(state.range(0));
    clock.Border().Kind = TBorderKind::Round;
    clock.Border().XRound = clock.Border().YRound = 40;
    clock.paintAt(moment(0));
    for (auto _ : state) {
        // Requested again in each pass, so no iteration relies on the request having outlived the
        // BuildLayers before it.
        clock.setRebuild();
        clock.BuildLayers();
    }
}
// DenseRange includes both ends, so this registers six runs, 0 to 5.
BENCHMARK(BM_BuildLayers1920x200Gradient)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

} // namespace
