// Text effects: a 20-character word, already turned into contours, rendered through curved
// effects into a box the size of a wordart printed at 600 dpi (about 10 x 5 cm), where bent
// straight edges are subdivided into curves; and the same word through a plain matrix. Then
// the wordart figure's line through each of the 32 effects: rendered again from its cached
// contours (as zooming, moving or a parameter drag does), and printed whole at 600 dpi.

#include <benchmark/benchmark.h>

#include <QStringList>
#include <memory>
#include <vector>

#include "figures/BmpScaleCanvas.h"
#include "figures/FillData.h"
#include "figures/Wordart.h"
#include "shapes/PixelWordart.h"
#include "shapes/RenderMan.h"
#include "shapes/TTTFConverter.h"
#include "shapes/WATransformFactory.h"

namespace {

const QStringList kWord{QStringLiteral("Labels for every box")};
constexpr float kBoxWidth = 2400;
constexpr float kBoxHeight = 1200;

TKonturList Contours()
{
    TTTFConverter converter;
    TKonturList list;
    converter.TextToContours(list, kWord);
    return list;
}

void RenderThrough(benchmark::State& state, const char* effect)
{
    const TKonturList list = Contours();
    const auto transform = CreateWATransform(effect);
    TRenderMan renderer;
    renderer.SetBox(kBoxWidth / 2, kBoxHeight / 2, kBoxWidth, kBoxHeight, 0);
    TPolyPolygonData polygons;
    for (auto _ : state) {
        renderer.Render(list, polygons, transform.get());
        benchmark::DoNotOptimize(polygons.Points().data());
    }
    state.counters["points"] = double(polygons.Points().size());
    state.SetItemsProcessed(state.iterations() * kWord[0].size());
}

void BM_RenderArch(benchmark::State& state)
{
    RenderThrough(state, "TWAKreisRingOben");
}
BENCHMARK(BM_RenderArch)->Unit(benchmark::kMicrosecond);

void BM_RenderDoubleWave(benchmark::State& state)
{
    RenderThrough(state, "TWASinusDoppeltOben");
}
BENCHMARK(BM_RenderDoubleWave)->Unit(benchmark::kMicrosecond);

void BM_RenderWithMatrix(benchmark::State& state)
{
    const TKonturList list = Contours();
    TAffineMatrix m;
    MatIdentity(m);
    MatScale(m, kBoxWidth, kBoxHeight);
    MatRotate(m, 15);
    TRenderMan renderer;
    TPolyPolygonData polygons;
    for (auto _ : state) {
        renderer.RenderWithMatrix(list, polygons, m);
        benchmark::DoNotOptimize(polygons.Points().data());
    }
    state.counters["points"] = double(polygons.Points().size());
    state.SetItemsProcessed(state.iterations() * kWord[0].size());
}
BENCHMARK(BM_RenderWithMatrix)->Unit(benchmark::kMicrosecond);

// Effect number state.range(0) of the registry (1 ... 32; 0 is the identity).
void BM_WordartEffectRender(benchmark::State& state)
{
    const QString effect = TWATransformFactory::Instance().ClassNames().at(int(state.range(0)));
    TPixelWordart wordart;
    wordart.SetLines(kWord);
    wordart.SetTransformName(effect);
    wordart.SetCenterX(int(kBoxWidth / 2));
    wordart.SetCenterY(int(kBoxHeight / 2));
    wordart.SetWidth(int(kBoxWidth));
    wordart.SetHeight(int(kBoxHeight));
    wordart.Rebuild(); // the contours, once
    int shift = 0;
    for (auto _ : state) {
        wordart.SetCenterX(int(kBoxWidth / 2) + (shift ^= 1));
        wordart.Rebuild();
        benchmark::DoNotOptimize(wordart.Polygons().Points().data());
    }
    state.SetLabel(effect.toStdString());
    state.counters["points"] = double(wordart.Polygons().Points().size());
}
BENCHMARK(BM_WordartEffectRender)->DenseRange(1, 32)->Unit(benchmark::kMicrosecond);

// The figure printed through all 32 effects onto a 600 dpi bitmap of its 100 x 50 mm box:
// render, fill and outline.
void BM_WordartFigurePrintAllEffects(benchmark::State& state)
{
    const QStringList effects = TWATransformFactory::Instance().ClassNames().mid(1);
    constexpr float kDotsPerMM = 600 / 25.4f;
    TBmpScaleCanvas canvas(int(100 * kDotsPerMM), int(50 * kDotsPerMM));
    canvas.SetPixelsPerMMX(kDotsPerMM);
    canvas.SetPixelsPerMMY(kDotsPerMM);
    std::vector<std::unique_ptr<TWordart>> figures;
    for (const QString& effect : effects) {
        auto f = MakeFigure<TWordart>(nullptr);
        f->SetCenterX(50);
        f->SetCenterY(25);
        f->SetWidth(96);
        f->SetHeight(46);
        f->SetFillColor(RGB(0, 0, 160));
        f->Wordart().SetLines(kWord);
        f->Wordart().SetTransformName(effect);
        figures.push_back(std::move(f));
    }
    for (auto& f : figures)
        f->Print(canvas); // the contours, once
    for (auto _ : state)
        for (auto& f : figures) {
            // In the program the text goes back to window pixels after every print; without
            // a window, moving it away does the same, so each print renders again.
            f->Wordart().SetCenterX(0);
            f->Print(canvas);
        }
    state.SetItemsProcessed(state.iterations() * std::int64_t(figures.size()));
}
BENCHMARK(BM_WordartFigurePrintAllEffects)->Unit(benchmark::kMillisecond);

} // namespace
