// The clock's background layer rebuilt the way BuildLayers does it: the shape filled with
// the light colour, then shaded pixel by pixel, on a face as wide as a full-HD screen.
#include "controls/Blend.h"

#include <benchmark/benchmark.h>

namespace {

constexpr QRgb kKey = 0xFF101010;
constexpr zt::TColor kLight = 0xC6FFFF;
constexpr zt::TColor kShadow = 0x402010;

void BM_LayerGradient(benchmark::State &state)
{
    const int direction = int(state.range(0));
    const bool rounded = state.range(1) != 0;
    QImage layer(1920, 200, QImage::Format_RGB32);
    for (auto _ : state) {
        layer.fill(kKey);
        zt::FillShape(layer, layer.rect(), rounded ? 40 : 0, rounded ? 40 : 0, zt::ToQColor(kLight).rgb());
        zt::GradientFillMatching(layer, direction, kLight, kShadow, kKey);
        benchmark::DoNotOptimize(layer.constBits());
    }
    state.SetItemsProcessed(state.iterations() * 1920 * 200);
}
BENCHMARK(BM_LayerGradient)
    ->ArgsProduct(
        {{zt::gdLeftRight, zt::gdTopBottom, zt::gdCircle, zt::gdHorizontal, zt::gdVertical, zt::gdSquare},
            {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The panel's way: the whole image, no shape.
void BM_PanelGradient(benchmark::State &state)
{
    QImage image(1920, 200, state.range(1) ? QImage::Format_RGB888 : QImage::Format_RGB32);
    for (auto _ : state) {
        zt::GradientFill(image, int(state.range(0)), kLight, kShadow);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * 1920 * 200);
}
BENCHMARK(BM_PanelGradient)
    ->ArgsProduct({{zt::gdLeftRight, zt::gdSquare}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

} // namespace
