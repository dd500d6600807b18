// Whole label files: loading and saving a document of 10,000 mixed figures, and printing a
// design of 500 figures into a 300-dpi bitmap.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <memory>

#include "barcodes/Barcode.h"
#include "document/Etifiler.h"
#include "document/TEinzelEtikett.h"
#include "document/TLabelDocument.h"
#include "figures/Ellipse.h"
#include "figures/FigureGroup.h"
#include "figures/Linie.h"
#include "figures/Rechteck.h"
#include "figures/RegionScaleCanvas.h"
#include "platform/Canvas.h"

namespace {
// Lines, rectangles, ellipses, groups of two and now and then a barcode, spread over the label.
void FillDesign(TLabelDocument& doc, TEinzelEtikett& design, int count)
{
    for (int i = 0; i < count; ++i) {
        const double cx = 5 + (i * 7) % 70;
        const double cy = 5 + (i * 3) % 40;
        std::unique_ptr<TFigure> f;
        switch (i % 10) {
        case 0: case 1: case 2: f = MakeFigure<TLinie>(&doc); break;
        case 3: case 4: case 5: {
            auto r = MakeFigure<TRechteck>(&doc);
            r->SetFillColor(RGB(i % 256, 80, 160));
            f = std::move(r);
            break;
        }
        case 6: case 7: f = MakeFigure<TEllipse>(&doc); break;
        case 8: {
            auto g = MakeFigure<TFigureGroup>(&doc);
            g->SetCenterX(cx);
            g->SetCenterY(cy);
            g->SetWidth(6);
            g->SetHeight(4);
            g->AddMember(MakeFigure<TRechteck>(&doc));
            g->AddMember(MakeFigure<TEllipse>(&doc));
            f = std::move(g);
            break;
        }
        default: {
            auto b = MakeFigure<TBarcode>(&doc);
            b->Barcode().SetKind(bkEAN13);
            b->Barcode().SetText("400638133393");
            f = std::move(b);
            break;
        }
        }
        f->SetCenterX(cx);
        f->SetCenterY(cy);
        f->SetWidth(6);
        f->SetHeight(4);
        design.AddFigure(std::move(f), false);
    }
}

void MakeDocument(TLabelDocument& doc, int count)
{
    doc.Sheet().SetLabelWidth(80);
    doc.Sheet().SetLabelHeight(50);
    doc.Design(0).SetUndoSuspended(true);
    FillDesign(doc, doc.Design(0), count);
    doc.Design(0).SetUndoSuspended(false);
}

void BM_LoadLabelFile10000(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("big.lab");
    {
        TLabelDocument doc;
        MakeDocument(doc, 10000);
        TEtikettFiler(&doc).SaveToFile(name);
    }
    for (auto _ : state) {
        auto doc = std::make_unique<TLabelDocument>();
        TEtikettFiler(doc.get()).LoadFromFile(name);
        benchmark::DoNotOptimize(doc->Design(0).FigureCount());
        state.PauseTiming(); // freeing the figures is not loading
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadLabelFile10000)->Unit(benchmark::kMillisecond);

// The whole save: building the bytes, writing, flushing to disk and renaming.
void BM_SaveLabelFile10000(benchmark::State& state)
{
    QTemporaryDir dir;
    TLabelDocument doc;
    MakeDocument(doc, 10000);
    const QString name = dir.filePath("big.lab");
    for (auto _ : state)
        TEtikettFiler(&doc).SaveToFile(name);
}
BENCHMARK(BM_SaveLabelFile10000)->Unit(benchmark::kMillisecond);

// The same without the disk: only building the file's bytes.
void BM_LabelFileBytes10000(benchmark::State& state)
{
    TLabelDocument doc;
    MakeDocument(doc, 10000);
    for (auto _ : state)
        benchmark::DoNotOptimize(TEtikettFiler(&doc).DocumentBytes());
}
BENCHMARK(BM_LabelFileBytes10000)->Unit(benchmark::kMillisecond);

void BM_RenderDesign500At300Dpi(benchmark::State& state)
{
    TLabelDocument doc;
    MakeDocument(doc, 500);
    const double ppmm = 300 / 25.4;
    QImage image(int(80 * ppmm + 0.5), int(50 * ppmm + 0.5), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        std::unique_ptr<TCanvas> device = CreatePainterCanvas(&image, TDeviceKind::Bitmap);
        TRegionScaleCanvas canvas(*device);
        canvas.SetPixelsPerMMX(float(ppmm));
        canvas.SetPixelsPerMMY(float(ppmm));
        doc.Design(0).PrintAll(canvas);
    }
}
BENCHMARK(BM_RenderDesign500At300Dpi)->Unit(benchmark::kMillisecond);
} // namespace
