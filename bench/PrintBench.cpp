// Printing: sheets of 3 x 8 labels of a design with ten figures, and 2000 labels of a design
// with a counter and a Code 128, to a PDF file, through the print engine. Counters: peak
// resident memory of the process after the run (MB).

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <memory>
#include <sys/resource.h>

#include "barcodes/Barcode.h"
#include "document/TEinzelEtikett.h"
#include "document/TLabelDocument.h"
#include "fields/Zaehlerfeld.h"
#include "figures/Ellipse.h"
#include "figures/Figures.h"
#include "figures/Linie.h"
#include "figures/Rechteck.h"
#include "platform/PrinterDevice.h"
#include "printing/DocumentPrintSource.h"
#include "printing/TEtikettPrinter.h"

namespace {

void FillDesign(TLabelDocument& doc)
{
    TEinzelEtikett& design = doc.Design(0);
    design.SetUndoSuspended(true);
    for (int i = 0; i < 10; ++i) {
        std::unique_ptr<TFigure> figure;
        if (i % 3 == 0)
            figure = MakeFigure<TRechteck>(&doc);
        else if (i % 3 == 1)
            figure = MakeFigure<TEllipse>(&doc);
        else
            figure = MakeFigure<TLinie>(&doc);
        figure->SetCenterX(10 + i * 5.0);
        figure->SetCenterY(8 + (i % 4) * 6.0);
        figure->SetWidth(12);
        figure->SetHeight(6);
        figure->SetAngle(i * 15.0);
        figure->SetFillColor(RGB(40 + i * 20, 120, 200));
        design.AddFigure(std::move(figure), false);
    }
}

double PeakMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void BM_PrintSheetsToPdf(benchmark::State& state)
{
    QTemporaryDir dir;
    TLabelDocument doc;
    TEtikett& sheet = doc.Sheet();
    sheet.SetLabelWidth(70);
    sheet.SetLabelHeight(37);
    sheet.SetColumns(3);
    sheet.SetRows(8);
    sheet.SetPaperWidth(210);
    sheet.SetPaperHeight(297);
    FillDesign(doc);
    TPrintJobOptions options;
    options.BySheets = true;
    options.SheetCount = int(state.range(0));
    for (auto _ : state) {
        SetCurrentPrinter(TPrinterDevice::ForPdf(dir.filePath("bench.pdf")));
        TDocumentPrintSource source(doc);
        TPresetPrintDialogs dialogs(options);
        TCurrentPrinterOutput output;
        TEtikettPrinter printer(source.Source(), output, dialogs);
        if (printer.Print() != TEtikettPrinter::TResult::Printed)
            state.SkipWithError("the job did not print");
    }
    SetCurrentPrinter(nullptr);
    state.SetItemsProcessed(state.iterations() * state.range(0) * 24);
    state.counters["peak_MB"] = PeakMB();
}
BENCHMARK(BM_PrintSheetsToPdf)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// A numbered label: the counter's text changes on every label, the barcode stays.
void BM_PrintCountedLabelsToPdf(benchmark::State& state)
{
    QTemporaryDir dir;
    TLabelDocument doc;
    TEtikett& sheet = doc.Sheet();
    sheet.SetLabelWidth(70);
    sheet.SetLabelHeight(37);
    sheet.SetColumns(3);
    sheet.SetRows(8);
    sheet.SetPaperWidth(210);
    sheet.SetPaperHeight(297);
    TEinzelEtikett& design = doc.Design(0);
    design.SetUndoSuspended(true);
    auto counter = MakeFigure<TZaehlerfeld>(&doc);
    counter->SetCenterX(35);
    counter->SetCenterY(8);
    counter->SetWidth(60);
    counter->SetHeight(10);
    counter->SetSettings({"Nr. ", "", 1, 1, 5, false});
    design.AddFigure(std::move(counter), false);
    auto barcode = MakeFigure<TBarcode>(&doc);
    barcode->SetCenterX(35);
    barcode->SetCenterY(25);
    barcode->SetWidth(60);
    barcode->SetHeight(18);
    barcode->Barcode().SetKind(bkCode128);
    barcode->Barcode().SetText(QStringLiteral("VORNIX-2024-0815"));
    design.AddFigure(std::move(barcode), false);
    TPrintJobOptions options;
    options.LabelCount = int(state.range(0));
    for (auto _ : state) {
        SetCurrentPrinter(TPrinterDevice::ForPdf(dir.filePath("counted.pdf")));
        TDocumentPrintSource source(doc);
        TPresetPrintDialogs dialogs(options);
        TCurrentPrinterOutput output;
        TEtikettPrinter printer(source.Source(), output, dialogs);
        if (printer.Print() != TEtikettPrinter::TResult::Printed)
            state.SkipWithError("the job did not print");
    }
    SetCurrentPrinter(nullptr);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["peak_MB"] = PeakMB();
}
BENCHMARK(BM_PrintCountedLabelsToPdf)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
