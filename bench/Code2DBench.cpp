// 2D codes on label sheets: 10,000 QR codes of 40 characters each, every one encoded afresh
// and drawn as vector modules into a PDF file, 40 labels to an A4 page.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QTemporaryDir>
#include <vector>

#include "barcodes/Barcode2D.h"
#include "figures/RegionScaleCanvas.h"
#include "platform/PainterCanvas.h"

namespace {

constexpr int kCodes = 10'000;
constexpr int kColumns = 5;
constexpr int kRows = 8;
constexpr int kDpi = 1200;

std::vector<QString> Texts()
{
    std::vector<QString> texts;
    texts.reserve(kCodes);
    for (int i = 0; i < kCodes; ++i) {
        // 40 characters: a web address with a running serial number.
        texts.push_back(QStringLiteral("https://example.org/p/%1?s=ABCDEFGHIJK").arg(i, 6, 10, QLatin1Char('0')));
    }
    return texts;
}

void BM_QrCodesToPdf(benchmark::State& state)
{
    static const std::vector<QString> texts = Texts();
    QTemporaryDir dir;
    for (auto _ : state) {
        QPdfWriter pdf(dir.filePath(QStringLiteral("codes.pdf")));
        pdf.setResolution(kDpi);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&pdf);
        TPainterCanvas device(&painter, TDeviceKind::Printer);
        TRegionScaleCanvas canvas(device);
        canvas.SetPixelsPerMMX(float(kDpi / 25.4));
        canvas.SetPixelsPerMMY(float(kDpi / 25.4));
        auto figure = MakeFigure<TBarcode2D>(nullptr);
        figure->SetWidth(25);
        figure->SetHeight(25);
        for (int i = 0; i < kCodes; ++i) {
            const int place = i % (kColumns * kRows);
            if (place == 0 && i > 0)
                pdf.newPage();
            figure->SetCenterX(20 + 40 * (place % kColumns));
            figure->SetCenterY(20 + 35 * (place / kColumns));
            figure->Code().SetData(texts[std::size_t(i)]);
            figure->Print(canvas);
        }
        painter.end();
    }
    state.SetItemsProcessed(state.iterations() * kCodes);
}
BENCHMARK(BM_QrCodesToPdf)->Unit(benchmark::kMillisecond);

} // namespace
