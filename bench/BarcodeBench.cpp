// Barcodes on a sheet of labels: each label's symbol is encoded (text set, validated, check
// digit and bar pattern) and laid out (module size, fitted font, region) before it is
// drawn. 100,000 EAN 13 and Code 128 symbols per round, and drawing for comparison.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QPrinter>
#include <QString>
#include <vector>

#include "barcodes/KtBarcode.h"
#include "figures/BmpScaleCanvas.h"
#include "platform/PrinterDevice.h"

namespace {

constexpr int kSymbols = 100'000;
constexpr int kDrawn = 500;

// A fixed 600-dpi printer, so that figures do not depend on the machine's printers.
void UseBenchPrinter()
{
    static const bool done = [] {
        auto printer = TPrinterDevice::ForPdf(QDir::temp().filePath(QStringLiteral("vornix-barcode-bench.pdf")));
        printer->Printer().setResolution(600);
        SetCurrentPrinter(std::move(printer));
        return true;
    }();
    (void)done;
}

std::vector<QString> Ean13Texts()
{
    std::vector<QString> texts;
    texts.reserve(kSymbols);
    for (int i = 0; i < kSymbols; ++i)
        texts.push_back(QStringLiteral("400638%1").arg(i, 6, 10, QLatin1Char('0')));
    return texts;
}

std::vector<QString> Code128Texts()
{
    std::vector<QString> texts;
    texts.reserve(kSymbols);
    for (int i = 0; i < kSymbols; ++i)
        texts.push_back(QStringLiteral("LOT %1-%2/B").arg(i % 977).arg(i, 7, 10, QLatin1Char('0')));
    return texts;
}

void EncodeAndLayOut(benchmark::State& state, int kind, const std::vector<QString>& texts)
{
    UseBenchPrinter();
    TBmpScaleCanvas canvas(64, 64);
    canvas.SetMode(TScaler::smScreen);
    TKtBarcode barcode;
    barcode.SetKind(std::uint8_t(kind));
    barcode.SetCenterX(40);
    barcode.SetCenterY(20);
    barcode.SetWidth(40);
    barcode.SetHeight(20);
    for (auto _ : state) {
        long long sum = 0;
        for (const QString& text : texts) {
            barcode.SetText(text);
            sum += barcode.GetBounds(canvas).Width();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(texts.size()));
}

void BM_Ean13EncodeLayout(benchmark::State& state)
{
    static const std::vector<QString> texts = Ean13Texts();
    EncodeAndLayOut(state, bkEAN13, texts);
}
BENCHMARK(BM_Ean13EncodeLayout)->Unit(benchmark::kMillisecond);

void BM_Code128EncodeLayout(benchmark::State& state)
{
    static const std::vector<QString> texts = Code128Texts();
    EncodeAndLayOut(state, bkCode128, texts);
}
BENCHMARK(BM_Code128EncodeLayout)->Unit(benchmark::kMillisecond);

// Encoding alone: validation, check digits and the bar pattern.
void Encode(benchmark::State& state, int kind, const std::vector<QString>& texts)
{
    UseBenchPrinter();
    TKtBarcode barcode;
    barcode.SetKind(std::uint8_t(kind));
    for (auto _ : state) {
        long long sum = 0;
        for (const QString& text : texts) {
            barcode.SetText(text);
            sum += barcode.BarPattern().size();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(texts.size()));
}

void BM_Ean13Encode(benchmark::State& state)
{
    static const std::vector<QString> texts = Ean13Texts();
    Encode(state, bkEAN13, texts);
}
BENCHMARK(BM_Ean13Encode)->Unit(benchmark::kMillisecond);

void BM_Code128Encode(benchmark::State& state)
{
    static const std::vector<QString> texts = Code128Texts();
    Encode(state, bkCode128, texts);
}
BENCHMARK(BM_Code128Encode)->Unit(benchmark::kMillisecond);

// Drawing onto a 600-dpi bitmap, for comparison: angle and text line as arguments.
void BM_Ean13Draw(benchmark::State& state)
{
    UseBenchPrinter();
    static const std::vector<QString> texts = Ean13Texts();
    TBmpScaleCanvas canvas(1000, 1000);
    canvas.SetMode(TScaler::smScreen);
    canvas.SetZoom(float(600.0 / ScreenPixelsPerInchX()));
    TKtBarcode barcode;
    barcode.SetKind(bkEAN13);
    barcode.SetCenterX(21);
    barcode.SetCenterY(21);
    barcode.SetWidth(30);
    barcode.SetHeight(20);
    barcode.SetAngle(float(state.range(0)));
    barcode.SetShowText(state.range(1) != 0);
    for (auto _ : state) {
        for (int i = 0; i < kDrawn; ++i) {
            barcode.SetText(texts[size_t(i)]);
            barcode.Draw(canvas);
        }
    }
    state.SetItemsProcessed(state.iterations() * kDrawn);
}
BENCHMARK(BM_Ean13Draw)
    ->ArgNames({"angle", "text"})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({30, 1})
    ->Args({30, 0})
    ->Unit(benchmark::kMillisecond);

} // namespace
