// Full repaints of the document window's drawing surface: 500 mixed figures at 100 % zoom on
// a 1600 x 1000 pixel surface, into the off-screen bitmap and through the paint event.

#include <QApplication>
#include <benchmark/benchmark.h>

#include "BenchKeep.h"
#include "document/TEinzelEtikett.h"
#include "document/TLabelDocument.h"
#include "editor/windows/TChild.h"
#include "editor/windows/TMMWindow.h"
#include "figures/Ellipse.h"
#include "figures/Linie.h"
#include "figures/Rechteck.h"

namespace {

struct TBenchWindow {
    TChild Child;

    explicit TBenchWindow(int figures)
    {
        Child.show();
        Child.resize(1700, 1100);
        QCoreApplication::processEvents();
        TMMWindow& s = Child.Surface();
        Child.resize(1700 + 1600 - s.ClientWidth(), 1100 + 1000 - s.ClientHeight());
        QCoreApplication::processEvents();
        Child.ZoomLevel(1);
        // The same mix every run.
        unsigned seed = 12345;
        auto next = [&seed](double lo, double hi) {
            seed = seed * 1103515245u + 12345u;
            return lo + (hi - lo) * double((seed >> 8) & 0xFFFF) / 65535.0;
        };
        TEinzelEtikett& design = Child.Design();
        for (int i = 0; i < figures; ++i) {
            std::unique_ptr<TFigure> f;
            switch (i % 3) {
            case 0: f = MakeFigure<TRechteck>(&Child.Document()); break;
            case 1: f = MakeFigure<TEllipse>(&Child.Document()); break;
            default: f = MakeFigure<TLinie>(&Child.Document()); break;
            }
            f->SetCenterX(next(10, 200));
            f->SetCenterY(next(10, 287));
            f->SetWidth(next(2, 40));
            f->SetHeight(next(2, 30));
            if (i % 5 == 0)
                f->SetAngle(next(0, 360));
            f->SetPenColor(RGB(int(next(0, 255)), int(next(0, 255)), int(next(0, 255))));
            f->SetPenWidth(float(next(0.1, 1.0)));
            if (i % 2 == 0)
                f->SetFillColor(RGB(int(next(128, 255)), int(next(128, 255)), int(next(128, 255))));
            design.AddFigure(std::move(f), false);
        }
        QCoreApplication::processEvents();
    }
};

TBenchWindow& Window()
{
    static TBenchWindow* window = nullptr;
    return Kept(window, 500);
}

// The label, its background and the surface without figures, for comparison.
void BM_DocumentWindowRepaintEmpty(benchmark::State& state)
{
    static TBenchWindow* empty = nullptr;
    TMMWindow& surface = Kept(empty, 0).Child.Surface();
    surface.SetAntialiased(state.range(0) != 0);
    const TRect all{0, 0, surface.ClientWidth(), surface.ClientHeight()};
    for (auto _ : state)
        surface.PaintOffscreen(all);
}
BENCHMARK(BM_DocumentWindowRepaintEmpty)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Argument 1: antialiased (the default), 0: plain pixels.
void BM_DocumentWindowRepaintOffscreen(benchmark::State& state)
{
    TMMWindow& surface = Window().Child.Surface();
    surface.SetAntialiased(state.range(0) != 0);
    const TRect all{0, 0, surface.ClientWidth(), surface.ClientHeight()};
    for (auto _ : state)
        surface.PaintOffscreen(all);
    state.counters["width"] = all.Right;
    state.counters["height"] = all.Bottom;
}
BENCHMARK(BM_DocumentWindowRepaintOffscreen)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_DocumentWindowRepaintEvent(benchmark::State& state)
{
    TMMWindow& surface = Window().Child.Surface();
    surface.SetAntialiased(true);
    for (auto _ : state)
        surface.viewport()->repaint();
}
BENCHMARK(BM_DocumentWindowRepaintEvent)->Unit(benchmark::kMillisecond);

} // namespace
