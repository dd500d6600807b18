#include "printing/PrintJob.h"

#include <QPageLayout>
#include <QPrinter>
#include <algorithm>
#include <climits>

#include "data/DataTable.h"
#include "platform/PrinterDevice.h"
#include "printing/TDruckPositionData.h"
#include "printing/TPrinterSupport.h"

void TPrintJobOptions::SetMissing(int position, bool missing)
{
    if (position < 1)
        return;
    if (FreeMask.size() < position)
        FreeMask.append(QString(position - FreeMask.size(), QLatin1Char('1')));
    FreeMask[position - 1] = missing ? QLatin1Char('0') : QLatin1Char('1');
}

bool TPrintJobOptions::Missing(int position) const
{
    return position >= 1 && position <= FreeMask.size() && FreeMask[position - 1] == QLatin1Char('0');
}

int TPrintJobOptions::CountFree(int n) const
{
    int free = 0;
    for (int p = 1; p <= n; ++p)
        if (!Missing(p))
            ++free;
    return free;
}

bool TPrintJobOptions::DesignSelected(int index) const
{
    if (SelectedDesigns.empty())
        return true;
    return index >= 0 && index < int(SelectedDesigns.size()) && SelectedDesigns[std::size_t(index)];
}

int TPrintJobOptions::SelectedDesignCount(int designCount) const
{
    int count = 0;
    for (int i = 0; i < designCount; ++i)
        if (DesignSelected(i))
            ++count;
    return count;
}

std::vector<int> TPrintJobOptions::DataLabels(int times) const
{
    if (!Data)
        return {};
    const std::vector<int> rows = DataLabelRows(*Data, DataRows, CopiesColumn);
    if (times <= 1)
        return rows;
    if ((long long)rows.size() * times > INT_MAX)
        return {};
    std::vector<int> labels;
    labels.reserve(rows.size() * std::size_t(times));
    for (int row : rows)
        labels.insert(labels.end(), std::size_t(times), row);
    return labels;
}

long long SheetJobLabelCount(const TPrintJobOptions& options, int designCount, int freeOnFirst, int perSheet)
{
    if (designCount <= 0 || perSheet <= 0)
        return 0;
    long long total = 0;
    if (options.Data) {
        // One label per row (and repeat) for each design; sheets follow from the data.
        if (options.LabelCount <= 0)
            return 0;
        std::vector<int> rows;
        try {
            rows = DataLabelRows(*options.Data, options.DataRows, options.CopiesColumn);
        } catch (const EDataError&) {
            return 0;
        }
        total = (long long)designCount * (long long)rows.size() * options.LabelCount;
    } else if (!options.BySheets) {
        if (options.LabelCount <= 0)
            return 0;
        total = (long long)designCount * options.LabelCount;
    } else {
        if (options.SheetCount <= 0)
            return 0;
        const long long positions = freeOnFirst + (long long)(options.SheetCount - 1) * perSheet;
        total = options.KeepTogether ? positions / designCount * designCount : positions;
    }
    return total > INT_MAX ? -1 : total;
}

QString SheetJobProblem(const TPrintJobOptions& options, int designCount, int perSheet)
{
    const int selected = options.SelectedDesignCount(designCount);
    if (selected == 0)
        return QStringLiteral("IDS_PRINTNODESIGN");
    int free = options.CountFree(perSheet);
    if (free == 0)
        free = perSheet;
    if (SheetJobLabelCount(options, selected, free, perSheet) < 0)
        return QStringLiteral("IDS_PRINTTOOMANY");
    return {};
}

bool TCurrentPrinterOutput::BeginDoc(const QString& title)
{
    return CurrentPrinter().BeginDoc(title);
}

bool TCurrentPrinterOutput::NewPage()
{
    return CurrentPrinter().NewPage();
}

bool TCurrentPrinterOutput::EndDoc()
{
    return CurrentPrinter().EndDoc();
}

void TCurrentPrinterOutput::Abort()
{
    CurrentPrinter().Abort();
}

bool TCurrentPrinterOutput::Aborted() const
{
    return CurrentPrinter().Aborted();
}

TCanvas* TCurrentPrinterOutput::Canvas()
{
    return CurrentPrinter().Canvas();
}

int TCurrentPrinterOutput::ResolutionX() const
{
    return CurrentPrinter().ResolutionX();
}

int TCurrentPrinterOutput::ResolutionY() const
{
    return CurrentPrinter().ResolutionY();
}

TPoint TCurrentPrinterOutput::PhysicalOffset() const
{
    return CurrentPrinter().PhysicalOffset();
}

TSize TCurrentPrinterOutput::PageSizePixels() const
{
    return CurrentPrinter().PrintableSizePixels();
}

void TCurrentPrinterOutput::SetPaperSize(double widthMM, double heightMM)
{
    PrinterSupport().SetPaperSize(widthMM, heightMM);
}

void TCurrentPrinterOutput::SetPortrait()
{
    CurrentPrinter().Printer().setPageOrientation(QPageLayout::Portrait);
}

void TCurrentPrinterOutput::SetCopies(int copies)
{
    CurrentPrinter().Printer().setCopyCount(std::max(1, copies));
}

int TCurrentPrinterOutput::MaxCopies() const
{
    return PrinterSupport().MaxCopies();
}

bool TCurrentPrinterOutput::IsColor() const
{
    return PrinterSupport().IsColorPrinter();
}

TFloatPoint TCurrentPrinterOutput::PrintOffset() const
{
    const TDruckPositionData offset;
    return {offset.FOffsetX, offset.FOffsetY};
}

bool TPresetPrintDialogs::ExecuteSheet(const TSheetDialogInput&, TPrintJobOptions& options)
{
    options = FOptions;
    return true;
}

bool TPresetPrintDialogs::ExecuteSingle(const TSingleDialogInput&, TPrintJobOptions& options)
{
    options = FOptions;
    return true;
}

bool TPresetPrintDialogs::ExecuteDisc(const TDiscDialogInput&, TPrintJobOptions& options)
{
    options = FOptions;
    return true;
}
