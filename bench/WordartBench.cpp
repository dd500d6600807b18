// Text effects: a 20-character word, already turned into contours, rendered through curved
// effects into a box the size of a wordart printed at 600 dpi (about 10 x 5 cm), where bent
// straight edges are subdivided into curves; and the same word through a plain matrix.

#include <benchmark/benchmark.h>

#include <QStringList>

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

} // namespace
