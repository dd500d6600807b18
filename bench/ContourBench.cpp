// Text outlines: turning a 40-character line into glyph contours at the conversion size,
// flattening those contours into device polygons for a box the size of a wordart printed at
// 600 dpi (about 10 x 1.3 cm), and both in a row.

#include <benchmark/benchmark.h>

#include <QStringList>

#include "shapes/TFloatKontur.h"
#include "shapes/TPolyPolygonData.h"
#include "shapes/TTTFConverter.h"

namespace {

const QStringList kText{QStringLiteral("Pack my box with five dozen liquor jugs!")};
constexpr float kBoxWidth = 2400;
constexpr float kBoxHeight = 300;

TKonturList Contours()
{
    TTTFConverter converter;
    TKonturList list;
    converter.TextToContours(list, kText);
    return list;
}

// Flattens normalised contours scaled onto the box, one polygon per contour.
void Flatten(const TKonturList& list, TPolyPolygonData& polygons)
{
    polygons.Clear();
    TFloatKontur k(0, 0, kBoxWidth, kBoxHeight);
    for (int c = 0; c < list.Count(); ++c) {
        const TKontur& contour = list.Contour(c);
        k.Clear();
        for (const TStroke& s : contour.Strokes()) {
            const TSinglePoint p1{s.FX1 * kBoxWidth, s.FY1 * kBoxHeight};
            const TSinglePoint p2{s.FX2 * kBoxWidth, s.FY2 * kBoxHeight};
            switch (s.FKind) {
            case TStroke::skMoveTo:
            case TStroke::skLineTo:
                k.LineTo(p1.X, p1.Y);
                break;
            case TStroke::skQuadTo: {
                const TSinglePoint curve[] = {k.Point(k.Count() - 1), p1, p2};
                k.BezierTo(curve);
                break;
            }
            default:
                k.CubicTo(p1.X, p1.Y, p2.X, p2.Y, s.FX3 * kBoxWidth, s.FY3 * kBoxHeight);
                break;
            }
        }
        for (const TSinglePoint& p : k.Points())
            polygons.AddPointF(p.X, p.Y);
        polygons.ClosePolygon();
    }
}

void BM_TextToContours(benchmark::State& state)
{
    TTTFConverter converter;
    TKonturList list;
    for (auto _ : state) {
        converter.TextToContours(list, kText);
        benchmark::DoNotOptimize(list.Count());
    }
    state.counters["contours"] = double(list.Count());
    state.SetItemsProcessed(state.iterations() * kText[0].size());
}
BENCHMARK(BM_TextToContours)->Unit(benchmark::kMicrosecond);

void BM_FlattenContours(benchmark::State& state)
{
    const TKonturList list = Contours();
    TPolyPolygonData polygons;
    for (auto _ : state) {
        Flatten(list, polygons);
        benchmark::DoNotOptimize(polygons.Points().data());
    }
    state.counters["points"] = double(polygons.Points().size());
    state.SetItemsProcessed(state.iterations() * kText[0].size());
}
BENCHMARK(BM_FlattenContours)->Unit(benchmark::kMicrosecond);

void BM_TextToPolygons(benchmark::State& state)
{
    TTTFConverter converter;
    TKonturList list;
    TPolyPolygonData polygons;
    for (auto _ : state) {
        converter.TextToContours(list, kText);
        Flatten(list, polygons);
        benchmark::DoNotOptimize(polygons.Points().data());
    }
    state.SetItemsProcessed(state.iterations() * kText[0].size());
}
BENCHMARK(BM_TextToPolygons)->Unit(benchmark::kMicrosecond);

} // namespace
