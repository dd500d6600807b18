// The shape catalogue: all 75 shapes as autoforms of 40 x 25 mm, printed one after the other
// onto a 600 dpi bitmap of that box (outline rebuilt, filled, outlined); and the outlines
// alone, rebuilt at that size without drawing.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "figures/AutoForm.h"
#include "figures/BmpScaleCanvas.h"
#include "shapes/AutoShape.h"
#include "shapes/ShapeCatalogue.h"

namespace {

constexpr float kDotsPerMM = 600 / 25.4f;

void BM_PrintAllShapes600dpi(benchmark::State& state)
{
    TBmpScaleCanvas canvas(int(40 * kDotsPerMM), int(25 * kDotsPerMM));
    canvas.SetPixelsPerMMX(kDotsPerMM);
    canvas.SetPixelsPerMMY(kDotsPerMM);
    std::vector<std::unique_ptr<TAutoForm>> forms;
    for (const QString& name : CatalogueShapeClasses()) {
        auto f = MakeFigure<TAutoForm>(nullptr);
        f->SetCenterX(20);
        f->SetCenterY(12.5);
        f->SetWidth(36);
        f->SetHeight(21);
        f->SetAngle(forms.size() % 2 ? 30 : 0);
        f->SetFillColor(RGB(120, 170, 230));
        f->SetShapeClass(name);
        forms.push_back(std::move(f));
    }
    for (auto _ : state)
        for (auto& f : forms) {
            // Without a window the shape keeps the print geometry; moving it away makes every
            // print rebuild the outline, as the return to window pixels does in the program.
            f->Shape().SetCenterX(0);
            f->Print(canvas);
        }
    state.SetItemsProcessed(state.iterations() * std::int64_t(forms.size()));
}
BENCHMARK(BM_PrintAllShapes600dpi)->Unit(benchmark::kMillisecond);

void BM_BuildAllShapeOutlines600dpi(benchmark::State& state)
{
    std::vector<std::unique_ptr<TAbstractAutoShape>> shapes;
    for (const QString& name : CatalogueShapeClasses())
        shapes.push_back(CreateAutoShape(name));
    const int w = int(36 * kDotsPerMM), h = int(21 * kDotsPerMM);
    int turn = 0;
    for (auto _ : state) {
        turn = 1 - turn;
        for (auto& s : shapes) {
            s->SetGeometry(w / 2 + 20, h / 2 + 20, w + turn, h, 30);
            benchmark::DoNotOptimize(s->GetBounds());
        }
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(shapes.size()));
}
BENCHMARK(BM_BuildAllShapeOutlines600dpi)->Unit(benchmark::kMicrosecond);

} // namespace
