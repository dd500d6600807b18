// Printing to a PDF file through the print engine: sheets of a design with ten figures, the
// barcode label job, numbered labels and labels from the rows of a table file. Counters: peak resident memory of the run (MB) and,
// for the label jobs, the size of the PDF.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <sys/resource.h>

#include "barcodes/Barcode.h"
#include "data/CsvReader.h"
#include "document/Etifiler.h"
#include "document/TEinzelEtikett.h"
#include "document/TLabelDocument.h"
#include "fields/Zaehlerfeld.h"
#include "figures/Ellipse.h"
#include "figures/Figures.h"
#include "figures/Linie.h"
#include "figures/Rechteck.h"
#include "figures/Text.h"
#include "platform/PrinterDevice.h"
#include "printing/DocumentPrintSource.h"
#include "printing/TEtikettPrinter.h"

namespace {

void SetA4Sheet(TLabelDocument& doc)
{
    TEtikett& sheet = doc.Sheet();
    sheet.SetLabelWidth(70);
    sheet.SetLabelHeight(37);
    sheet.SetColumns(3);
    sheet.SetRows(8);
    sheet.SetPaperWidth(210);
    sheet.SetPaperHeight(297);
}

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

// A filled rectangle with a 0.5 mm outline and an EAN-13 with its digits.
void FillBarcodeDesign(TLabelDocument& doc)
{
    TEinzelEtikett& design = doc.Design(0);
    design.SetUndoSuspended(true);
    auto box = MakeFigure<TRechteck>(&doc);
    box->SetCenterX(35);
    box->SetCenterY(18.5);
    box->SetWidth(64);
    box->SetHeight(31);
    box->SetFillColor(RGB(255, 240, 200));
    box->SetPenColor(clBlack);
    box->SetPenWidth(0.5f);
    design.AddFigure(std::move(box), false);
    auto barcode = MakeFigure<TBarcode>(&doc);
    barcode->SetCenterX(35);
    barcode->SetCenterY(18.5);
    barcode->SetWidth(40);
    barcode->SetHeight(22);
    barcode->Barcode().SetKind(bkEAN13);
    barcode->Barcode().SetText("400638133393");
    design.AddFigure(std::move(barcode), false);
}

// The peak resident memory since the last reset, MB. Writing 5 to clear_refs resets the
// process's peak so that each run reports its own; without it the process's peak stands.
void ResetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

double PeakMB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

bool PrintToPdf(TLabelDocument& doc, const TPrintJobOptions& options, const QString& file)
{
    SetCurrentPrinter(TPrinterDevice::ForPdf(file));
    TDocumentPrintSource source(doc);
    TPresetPrintDialogs dialogs(options);
    TCurrentPrinterOutput output;
    TEtikettPrinter printer(source.Source(), output, dialogs);
    const bool printed = printer.Print() == TEtikettPrinter::TResult::Printed;
    SetCurrentPrinter(nullptr);
    return printed;
}

// Prints range(0) labels of the document per run; counters: peak memory and PDF size.
void PrintLabelJob(benchmark::State& state, TLabelDocument& doc, const QString& file)
{
    TPrintJobOptions options;
    options.LabelCount = int(state.range(0));
    double peak = 0;
    for (auto _ : state) {
        ResetPeak();
        if (!PrintToPdf(doc, options, file))
            state.SkipWithError("the job did not print");
        peak = std::max(peak, PeakMB());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["peak_MB"] = peak;
    state.counters["pdf_MB"] = QFileInfo(file).size() / 1e6;
}

void BM_PrintSheetsToPdf(benchmark::State& state)
{
    QTemporaryDir dir;
    TLabelDocument doc;
    SetA4Sheet(doc);
    FillDesign(doc);
    TPrintJobOptions options;
    options.BySheets = true;
    options.SheetCount = int(state.range(0));
    double peak = 0;
    for (auto _ : state) {
        ResetPeak();
        if (!PrintToPdf(doc, options, dir.filePath("bench.pdf")))
            state.SkipWithError("the job did not print");
        peak = std::max(peak, PeakMB());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 24);
    state.counters["peak_MB"] = peak;
}
BENCHMARK(BM_PrintSheetsToPdf)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// The label job: range(0) labels of the barcode design on A4 sheets of 3 x 8.
void BM_PrintBarcodeLabelsToPdf(benchmark::State& state)
{
    QTemporaryDir dir;
    TLabelDocument doc;
    SetA4Sheet(doc);
    FillBarcodeDesign(doc);
    PrintLabelJob(state, doc, dir.filePath("labels.pdf"));
}
BENCHMARK(BM_PrintBarcodeLabelsToPdf)->Arg(2016)->Arg(20000)->Unit(benchmark::kMillisecond);

// A numbered label: the counter's text changes on every label, the Code 128 stays.
void BM_PrintCountedLabelsToPdf(benchmark::State& state)
{
    QTemporaryDir dir;
    TLabelDocument doc;
    SetA4Sheet(doc);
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
    PrintLabelJob(state, doc, dir.filePath("counted.pdf"));
}
BENCHMARK(BM_PrintCountedLabelsToPdf)->Arg(2000)->Unit(benchmark::kMillisecond);

// Printing from data: range(0) rows of a CSV file (name, a quoted two-line address with a
// comma, town, code) read and printed, each on a label of three text lines and a Code 128.
// The design goes through a label file, so its texts are rich texts as in the program.
void BM_PrintCsvRowsToPdf(benchmark::State& state)
{
    QTemporaryDir dir;
    {
        TLabelDocument doc;
        SetA4Sheet(doc);
        doc.Sheet().SetMarginTop(0.5f);
        TEinzelEtikett& design = doc.Design(0);
        design.SetUndoSuspended(true);
        const struct {
            const char* text;
            double top, height;
        } lines[] = {{"{Name}", 1, 6}, {"{Address}", 7, 11}, {"{Town}", 18, 6}};
        for (const auto& l : lines) {
            auto text = MakeFigure<TText>(&doc);
            text->SetCenterX(35);
            text->SetCenterY(l.top + l.height / 2);
            text->SetWidth(66);
            text->SetHeight(l.height);
            text->SetFontSize(9);
            text->SetText(QString::fromLatin1(l.text));
            design.AddFigure(std::move(text), false);
        }
        auto code = MakeFigure<TBarcode>(&doc);
        code->SetCenterX(35);
        code->SetCenterY(30);
        code->SetWidth(50);
        code->SetHeight(11);
        code->Barcode().SetKind(bkCode128);
        code->Barcode().SetText(QStringLiteral("{Code}"));
        design.AddFigure(std::move(code), false);
        TEtikettFiler(&doc).SaveToFile(dir.filePath("rows.lab"));
    }
    TLabelDocument doc;
    TEtikettFiler(&doc).LoadFromFile(dir.filePath("rows.lab"));
    QByteArray csv = "Name,Address,Town,Code\r\n";
    for (int i = 1; i <= state.range(0); ++i)
        csv += QStringLiteral("Name%1 Surname,\"Street %1, Flat %2\r\nSuite %1\",Town%1,C%1X\r\n")
                   .arg(i)
                   .arg(i % 7)
                   .toUtf8();
    const QString file = dir.filePath("rows.pdf");
    double peak = 0;
    for (auto _ : state) {
        ResetPeak();
        TPrintJobOptions options;
        options.Data = std::make_shared<TDataTable>(ReadCsv(csv, QStringLiteral("rows.csv")));
        options.SetMissing(1, true);
        if (!PrintToPdf(doc, options, file))
            state.SkipWithError("the job did not print");
        peak = std::max(peak, PeakMB());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["peak_MB"] = peak;
    state.counters["pdf_MB"] = QFileInfo(file).size() / 1e6;
}
BENCHMARK(BM_PrintCsvRowsToPdf)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
