// The two hot paths of drawing: turning mm into pixels, and drawing turned rectangles (the
// outline of every rectangle-based figure) onto an off-screen bitmap.

#include <benchmark/benchmark.h>

#include <vector>

#include "figures/BmpScaleCanvas.h"
#include "figures/Scaler.h"

namespace {

constexpr int kPoints = 1'000'000;
constexpr int kRectangles = 10'000;

void BM_MMToPixel(benchmark::State& state)
{
    TScaler scaler(TScaler::smScreen);
    scaler.SetZoom(1.5f);
    scaler.SetOriginPixelX(120);
    scaler.SetOriginPixelY(-40);
    scaler.SetOriginMMX(12.5f);
    std::vector<double> xs(kPoints), ys(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        xs[i] = (i % 2100) * 0.1 - 5;
        ys[i] = (i % 2970) * 0.1 - 5;
    }
    for (auto _ : state) {
        long long sum = 0;
        for (int i = 0; i < kPoints; ++i)
            sum += scaler.XToPixel(xs[i]) + scaler.YToPixel(ys[i]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_MMToPixel)->Unit(benchmark::kMillisecond);

void BM_RotatedRectangles(benchmark::State& state)
{
    TBmpScaleCanvas canvas(800, 1130);
    canvas.SetMode(TScaler::smScreen);
    canvas.Brush().Color = RGB(200, 220, 255);
    for (auto _ : state) {
        for (int i = 0; i < kRectangles; ++i) {
            const double x = (i % 19) * 10.0;
            const double y = (i / 19 % 28) * 10.0;
            canvas.RotatedRectangle(i * 7.5, x, y, x + 12, y + 7);
        }
    }
    state.SetItemsProcessed(state.iterations() * kRectangles);
}
BENCHMARK(BM_RotatedRectangles)->Unit(benchmark::kMillisecond);

} // namespace
