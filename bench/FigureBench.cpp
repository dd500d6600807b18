// Drawing figures: 1000 turned, filled ellipses onto a bitmap at screen resolution.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "figures/BmpScaleCanvas.h"
#include "figures/Ellipse.h"
#include "figures/Figures.h"

namespace {
void BM_DrawRotatedEllipses(benchmark::State& state)
{
    std::vector<std::unique_ptr<TEllipse>> ellipses;
    for (int i = 0; i < 1000; ++i) {
        auto e = MakeFigure<TEllipse>(nullptr);
        e->SetCenterX(10 + (i % 40) * 5.0);
        e->SetCenterY(10 + (i / 40) * 11.0);
        e->SetWidth(12);
        e->SetHeight(6);
        e->SetAngle(i * 7.0);
        e->SetFillColor(RGB(40 + i % 200, 120, 200));
        ellipses.push_back(std::move(e));
    }
    TBmpScaleCanvas canvas(800, 1100);
    canvas.SetMode(TCustomScaler::smScreen);
    for (auto _ : state) {
        for (auto& e : ellipses)
            e->PaintTo(canvas);
        benchmark::DoNotOptimize(canvas.Bitmap().constBits());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(ellipses.size()));
}
BENCHMARK(BM_DrawRotatedEllipses)->Unit(benchmark::kMillisecond);
} // namespace
