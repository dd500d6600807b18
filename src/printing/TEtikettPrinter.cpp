#include "printing/TEtikettPrinter.h"

#include <QCoreApplication>
#include <QPainter>
#include <QtDebug>
#include <algorithm>
#include <cmath>

#include "document/TEtikett.h"
#include "fields/TSuchTabelle.h"
#include "locale/Localizer.h"
#include "platform/Canvas.h"
#include "platform/Rounding.h"
#include "platform/UiServices.h"

namespace {

constexpr double kMMPerInch = 25.4;

QString Msg1(int page)
{
    return Localizer().FormatText(QStringLiteral("IDS_DLGDRUCKABBRECHENMSG1"), {page});
}

QString Msg2(int position, int page)
{
    return Localizer().FormatText(QStringLiteral("IDS_DLGDRUCKABBRECHENMSG2"), {position, page});
}

QString Msg3()
{
    return Localizer().GetText(QStringLiteral("IDS_DLGDRUCKABBRECHENMSG3"));
}

} // namespace

// The engine's scaled canvas: printer setup from the job's own printer metrics, so that the
// page canvas and the scaling always describe the same device.
class TEtikettPrinter::TPrinterCanvas : public TRegionScaleCanvas {
public:
    using TRegionScaleCanvas::TRegionScaleCanvas;

    void SetPrinterSetup(int resX, int resY, int offsetX, int offsetY)
    {
        TCustomScaler::SetMode(smAbstract);
        FPrinterPixelsPerInch = 0;
        if (resX <= 0 || resY <= 0)
            return;
        if (resX == resY) {
            FCanvas->SetMapping(1, 1, 1, 1);
            FPixelsPerMMX = FPixelsPerMMY = float(resX / kMMPerInch);
            FExtraPixelX = offsetX;
            FExtraPixelY = offsetY;
        } else {
            // One logical unit is one pixel of the finer axis; offsets are device pixels.
            const int m = std::max(resX, resY);
            FCanvas->SetMapping(m, m, resX, resY);
            FPixelsPerMMX = FPixelsPerMMY = float(m / kMMPerInch);
            FExtraPixelX = RoundToInt(double(offsetX) * m / resX);
            FExtraPixelY = RoundToInt(double(offsetY) * m / resY);
            if (resX > resY)
                FPrinterPixelsPerInch = resX;
        }
        Recalc();
    }

    void SetBitmapSetup(int pixelsPerInch)
    {
        TCustomScaler::SetMode(smAbstract);
        FPrinterPixelsPerInch = 0;
        FPixelsPerMMX = FPixelsPerMMY = float(pixelsPerInch / kMMPerInch);
        Recalc();
    }
};

TPrintBitmap& TPrintBitmap::Instance()
{
    static TPrintBitmap bitmap;
    return bitmap;
}

TPrintBitmap::TPrintBitmap() : FImage(kSize, kSize, QImage::Format_RGB888)
{
    FImage.setDotsPerMeterX(RoundToInt(kPixelsPerInch / 0.0254));
    FImage.setDotsPerMeterY(RoundToInt(kPixelsPerInch / 0.0254));
}

TEtikettPrinter::TEtikettPrinter(const TPrintSource& source, TPrintOutput& output, TPrintDialogs& dialogs,
                                 TPrintProgress* progress)
    : FSource(source), FOutput(output), FDialogs(dialogs), FProgress(progress), FSheet(source.Sheet),
      FDesigns(source.Designs)
{
    ReadPrinterMetrics();
    FPage = 1;
    FPosition = 1;
}

TEtikettPrinter::~TEtikettPrinter()
{
    if (FJobBegun) {
        FJobBegun = false;
        FCanvas.reset();
        FOutput.Abort();
    }
}

TRegionScaleCanvas* TEtikettPrinter::ScaleCanvas() const
{
    return FCanvas.get();
}

TEinzelEtikett* TEtikettPrinter::Design() const
{
    return FDesign != nullptr ? FDesign->Design() : nullptr;
}

bool TEtikettPrinter::Aborted() const
{
    return FCancelled || FOutput.Aborted();
}

TEtikettPrinter::TResult TEtikettPrinter::Print()
{
    FErrorText.clear();
    FCancelled = false;
    if (FSheet == nullptr || FDesigns.empty())
        return TResult::NotPrinted;
    TResult result = TResult::NotPrinted;
    try {
        const int n = FSheet->Columns() * FSheet->Rows();
        // Disc stocks lay out the whole page; sheets of shaped labels keep the sheet path.
        if (ClipsToRegions() && n == 1)
            PrintDisc();
        else if (n == 1)
            PrintSingle();
        else
            PrintSheets();
        if (!FDesignsPrinted)
            result = TResult::NotPrinted;
        else
            result = Aborted() ? TResult::Cancelled : TResult::Printed;
    } catch (const EPrinterError& e) {
        const bool cancelled = Aborted();
        AbandonJob();
        if (cancelled)
            return TResult::Cancelled;
        FErrorText = QString::fromUtf8(e.what());
        UiServices().ShowError(Localizer().GetText(QStringLiteral("IDS_PRINTERERROR")) + QLatin1Char(' ')
                               + FErrorText);
        return TResult::Failed;
    } catch (...) {
        AbandonJob();
        throw;
    }
    return result;
}

void TEtikettPrinter::AbandonJob()
{
    if (!FJobBegun)
        return;
    FJobBegun = false;
    try {
        EndPrintJob(true);
    } catch (...) {
    }
    FActiveCanvas = nullptr;
    FCanvas.reset();
    FOutput.Abort();
    RestoreDataPlaceholders();
    ResetPlaceholders();
    if (FProgress)
        FProgress->Finish();
}

void TEtikettPrinter::ReadPrinterMetrics()
{
    FResX = FOutput.ResolutionX();
    FResY = FOutput.ResolutionY();
    const TPoint offset = FOutput.PhysicalOffset();
    FPhysOffsetX = offset.X;
    FPhysOffsetY = offset.Y;
    const TFloatPoint printOffset = FOutput.PrintOffset();
    FOffsetX = printOffset.X;
    FOffsetY = printOffset.Y;
}

void TEtikettPrinter::SetText(const QString& text)
{
    if (FProgress)
        FProgress->SetText(text);
}

void TEtikettPrinter::CheckCancel()
{
    // The page canvas stays valid until the job ends: the printer is aborted only then.
    if (!FCancelled && FProgress != nullptr && FProgress->Cancelled())
        FCancelled = true;
}

void TEtikettPrinter::StartPrintJob()
{
    for (const auto& entry : FDesigns) {
        try {
            entry.Design->StartPrintJob(false);
        } catch (...) {
            qWarning("Fehler in TEtikettPrinter.StartPrintJob");
        }
    }
}

void TEtikettPrinter::EndPrintJob(bool restore)
{
    // A job that did not reach its end takes the counters back to where they started.
    for (const auto& entry : FDesigns) {
        try {
            entry.Design->EndPrintJob(restore);
        } catch (...) {
            qWarning("Fehler in TEtikettPrinter.EndPrintJob");
        }
    }
}

void TEtikettPrinter::ResetPlaceholders()
{
    for (const auto& entry : FSource.Designs)
        entry.Design->Placeholders().ResetRunningNumbers();
}

void TEtikettPrinter::BeginJob(const QString& firstText)
{
    if (FProgress) {
        FProgress->Start();
        FProgress->SetText(firstText);
    }
    QString title = QCoreApplication::applicationName();
    if (title.isEmpty())
        title = QStringLiteral("VornixLabel");
    if (!FOutput.BeginDoc(title))
        throw EPrinterError("the printer did not start the job");
    FJobBegun = true;
    FDesignsPrinted = true;
    TCanvas* page = FOutput.Canvas();
    if (page == nullptr)
        throw EPrinterError("the printer has no page");
    FCanvas = std::make_unique<TPrinterCanvas>(*page);
    FCanvas->SetPrinter(this);
    FCanvas->SetRotated(FSheet->Orientation() == 1);
    FActiveCanvas = FCanvas.get();
    SaveDataPlaceholders();
    StartPrintJob();
    ReadPrinterMetrics();
    ApplyOrigin();
}

void TEtikettPrinter::FinishJob()
{
    SetText(Msg3());
    const bool aborted = Aborted();
    bool ended = false;
    if (!aborted) {
        FinishPage();
        FActiveCanvas = nullptr;
        FCanvas.reset();
        ended = FOutput.EndDoc();
    } else {
        FActiveCanvas = nullptr;
        FCanvas.reset();
        FOutput.Abort();
    }
    FJobBegun = false;
    EndPrintJob(aborted || !ended);
    RestoreDataPlaceholders();
    ResetPlaceholders();
    if (FProgress)
        FProgress->Finish();
    if (!aborted && !ended)
        throw EPrinterError("the printer did not finish the job");
}

void TEtikettPrinter::ApplyOrigin()
{
    if (!FCanvas)
        return;
    FCanvas->SetPrinterSetup(FResX, FResY, FPhysOffsetX, FPhysOffsetY);
    FCanvas->SetOriginMMX(float(FOffsetX + FLabelLeft));
    FCanvas->SetOriginMMY(float(FOffsetY + FLabelTop));
}

void TEtikettPrinter::PlaceLabel(int position)
{
    const int columns = std::max(1, FSheet->Columns());
    const int rows = std::max(1, FSheet->Rows());
    const int k = position - 1;
    const int c = k % columns;
    const int r = k / columns;
    const double width = FSheet->LabelWidth();
    const double height = FSheet->LabelHeight();
    const double marginLeft = FSheet->MarginLeft();
    const double marginTop = FSheet->MarginTop();
    const double gapX = FSheet->GapX();
    const double gapY = FSheet->GapY();
    FLabelLeft = marginLeft + c * (width + gapX);
    FLabelTop = marginTop + r * (height + gapY);
    ApplyOrigin();

    double left = -gapX / 2, right = width + gapX / 2;
    double top = -gapY / 2, bottom = height + gapY / 2;
    if (columns == 1) {
        left = -marginLeft / 2;
        right = width + marginLeft / 2;
    }
    if (rows == 1) {
        top = -marginTop / 2;
        bottom = height + marginTop / 2;
    }
    // The margins serve for the outer edges on all four sides.
    if (c == 0)
        left = -marginLeft / 2;
    if (c == columns - 1)
        right = width + marginLeft / 2;
    if (r == 0)
        top = -marginTop / 2;
    if (r == rows - 1)
        bottom = height + marginTop / 2;

    TPoint topLeft{FCanvas->XToPixel(left), FCanvas->YToPixel(top)};
    TPoint bottomRight{FCanvas->XToPixel(right), FCanvas->YToPixel(bottom)};
    if (FResX != FResY) {
        topLeft = FCanvas->LogicalToDevice(topLeft);
        bottomRight = FCanvas->LogicalToDevice(bottomRight);
    }
    const TRegion clip = TRegion::Rect(topLeft.X, topLeft.Y, bottomRight.X + 1, bottomRight.Y + 1);
    FCanvas->Canvas()->SelectClipRegion(&clip);

    if (FSheet->Orientation() == 1) {
        // The turned design's origin is the label's bottom-left corner.
        FLabelTop += height;
        ApplyOrigin();
    }
}

int TEtikettPrinter::NextPosition() const
{
    const int n = FSheet->Columns() * FSheet->Rows();
    if (FPage == 1) {
        for (int p = FPosition + 1; p <= n; ++p)
            if (p - 1 < FFreeMask.size() && FFreeMask[p - 1] == QLatin1Char('1'))
                return p;
        return 1;
    }
    return FPosition + 1 > n ? 1 : FPosition + 1;
}

int TEtikettPrinter::CountFreePositions() const
{
    const int n = FSheet->Columns() * FSheet->Rows();
    int count = 0;
    for (int p = 0; p < n && p < FFreeMask.size(); ++p)
        if (FFreeMask[p] == QLatin1Char('1'))
            ++count;
    return count;
}

void TEtikettPrinter::PrintDesign(int index, bool withPlaceholders)
{
    FDesign = FDesigns[std::size_t(index)].Design;
    if (withPlaceholders) {
        FDesign->Placeholders().SetValue(QStringLiteral("GesNr"), QString::number(FTotal));
        // The row's columns come after the running numbers, so a column of their name wins.
        if (FDataRow >= 0)
            ApplyDataRow();
        FDesign->BeforeLabel(false);
    }
    TRegionScaleCanvas& canvas = *FActiveCanvas;
    const int count = FDesign->PrintCount(FSelectionOnly);
    for (int i = 0; i < count; ++i) {
        FDesign->PrintFigure(i, FSelectionOnly, canvas);
        CheckCancel();
        if (Aborted())
            break;
    }
    canvas.Pen().Color = clBlack;
    canvas.Brush().Color = clWhite;
    if (withPlaceholders) {
        FDesign->AfterLabel(false);
        FDesign->Placeholders().IncrementValue(QStringLiteral("lfdNr"));
    }
}

void TEtikettPrinter::FinishPage()
{
    FLabelLeft = FLabelTop = 0;
    ApplyOrigin();
    FSheet->PaintCutMarks(*FCanvas);
}

void TEtikettPrinter::StartNewPage()
{
    TCanvas& page = *FCanvas->Canvas();
    page.SelectClipRegion(nullptr);
    SetText(Msg3());
    if (!FOutput.NewPage())
        throw EPrinterError("the printer did not start a new page");
    page.SelectClipRegion(nullptr);
}

void TEtikettPrinter::PageBreak()
{
    FinishPage();
    StartNewPage();
    ++FPage;
}

void TEtikettPrinter::SetupCopies(int& copies)
{
    FOutput.SetCopies(1);
    if (copies > 1 && copies < FOutput.MaxCopies()) {
        FOutput.SetCopies(copies);
        copies = 1;
    }
}

// Sheets of several labels.
void TEtikettPrinter::PrintSheets()
{
    FOutput.SetPaperSize(FSheet->PaperWidth(), FSheet->PaperHeight());
    TSheetDialogInput input;
    input.Sheet = FSheet;
    for (const auto& entry : FDesigns)
        input.DesignNames << entry.Name;
    FOptions = TPrintJobOptions();
    if (!FDialogs.ExecuteSheet(input, FOptions))
        return;

    for (int i = int(FDesigns.size()) - 1; i >= 0; --i)
        if (!FOptions.DesignSelected(i))
            FDesigns.erase(FDesigns.begin() + i);
    FBySheets = FOptions.BySheets;
    FLabelCount = FOptions.LabelCount;
    FSheetCount = FOptions.SheetCount;
    FKeepTogether = FOptions.KeepTogether;
    const int n = FSheet->Columns() * FSheet->Rows();
    FFreeMask = FOptions.FreeMask;
    if (FFreeMask.size() < n)
        FFreeMask.append(QString(n - FFreeMask.size(), QLatin1Char('1')));
    // A first sheet without a free label is no first sheet: the job starts on a fresh one.
    if (CountFreePositions() == 0)
        FFreeMask.fill(QLatin1Char('1'));

    const int designs = int(FDesigns.size());
    if (FOptions.Data && !PrepareData(FOptions.LabelCount))
        return;
    const long long total = SheetJobLabelCount(FOptions, designs, CountFreePositions(), n);
    if (total < 0)
        UiServices().ShowWarning(Localizer().GetText(QStringLiteral("IDS_PRINTTOOMANY")));
    if (total <= 0)
        return;
    FLabelsTotal = int(total);

    for (const auto& entry : FDesigns)
        entry.Design->Placeholders().SetValue(QStringLiteral("lfdNr"), QStringLiteral("1"));
    ReadPrinterMetrics();
    FOutput.SetPortrait();
    FOutput.SetCopies(1);
    BeginJob(Msg1(1));
    RunSheetLabels();
    FinishJob();
}

void TEtikettPrinter::RunSheetLabels()
{
    const int designs = int(FDesigns.size());
    const int total = FLabelsTotal;
    // Keep together: each design's labels in one run; otherwise the designs take turns.
    const int perDesign = FKeepTogether ? total / designs : 0;
    const auto designOf = [&](int label) { return FKeepTogether ? label / perDesign : label % designs; };
    FTotals.assign(std::size_t(designs), 0);
    for (int d = 0; d < designs; ++d)
        FTotals[std::size_t(d)] = FKeepTogether ? perDesign : total / designs + (d < total % designs ? 1 : 0);

    FPage = 1;
    FPosition = 0;
    for (int label = 0; label < total; ++label) {
        CheckCancel();
        if (Aborted())
            return;
        const int p = NextPosition();
        if (p == 1 && label > 0)
            PageBreak();
        FPosition = p;
        PlaceLabel(p);
        SetText(Msg2(FPosition, FPage));
        if (FProgress)
            FProgress->SetProgress(label, total);
        const int d = designOf(label);
        FTotal = FTotals[std::size_t(d)];
        SelectDataLabel(FKeepTogether ? label % perDesign : label / designs);
        if (ClipsToRegions()) {
            const TRegion labelClip = FCanvas->Canvas()->ClipRegion();
            PrintDesignInRegions(d, &labelClip);
        } else {
            PrintDesign(d, true);
        }
        if (!Aborted())
            FCanvas->Canvas()->SelectClipRegion(nullptr);
    }
    if (FProgress)
        FProgress->SetProgress(total, total);
}

// One label per page.
void TEtikettPrinter::PrintSingle()
{
    const int current = std::clamp(FSource.CurrentIndex, 0, int(FDesigns.size()) - 1);
    TSingleDialogInput input;
    input.SelectionEnabled = FDesigns[std::size_t(current)].Design->HasSelection();
    input.DesignCount = int(FDesigns.size());
    input.PagesShown = FDesigns.size() > 1;
    FOutput.SetPaperSize(FSheet->PaperWidth(), FSheet->PaperHeight());
    FOptions = TPrintJobOptions();
    FOptions.From = 1;
    FOptions.To = input.DesignCount;
    if (!FDialogs.ExecuteSingle(input, FOptions))
        return;
    FSelectionOnly = FOptions.Range == prSelection;
    int first = 0, last = int(FDesigns.size()) - 1;
    if (FOptions.Range == prPages) {
        first = std::max(1, FOptions.From) - 1;
        last = std::min(int(FDesigns.size()), FOptions.To) - 1;
    }
    int copies = FOptions.Copies;
    if (copies < 1 || (!FSelectionOnly && first > last))
        return;
    // Only the dialog's enabled choice can be the selection; others could print blank pages.
    if (FSelectionOnly && !FDesigns[std::size_t(current)].Design->HasSelection())
        return;
    if (FOptions.Data) {
        // A page per row and copy: the pages differ, so the printer makes no copies.
        if (!PrepareData(copies))
            return;
        copies = int(FDataLabels.size());
        FOutput.SetCopies(1);
    } else {
        SetupCopies(copies);
    }

    BeginJob(Msg1(1));
    PlaceLabel(1);
    FTotal = copies;
    if (FSelectionOnly) {
        PrintCopies(copies, [this, current] { PrintDesign(current, true); });
    } else {
        FLabelsTotal = copies * (last - first + 1);
        for (int i = 1; i <= copies && !Aborted(); ++i) {
            SelectDataLabel(i - 1);
            for (int j = first; j <= last; ++j) {
                CheckCancel();
                if (Aborted())
                    break;
                PrintDesign(j, true);
                if (FProgress)
                    FProgress->SetProgress((i - 1) * (last - first + 1) + j - first + 1, FLabelsTotal);
                if ((i < copies || j < last) && !Aborted()) {
                    PageBreak();
                    // A break puts the origin on the paper's corner; the next page's label
                    // needs its own place and clip again.
                    PlaceLabel(1);
                }
            }
            SetText(Msg1(i));
        }
    }
    FinishJob();
}

// Disc labels printed into their regions.
void TEtikettPrinter::PrintDisc()
{
    TDiscDialogInput input;
    input.SelectionEnabled = FDesigns.front().Design->HasSelection();
    FOutput.SetPaperSize(FSheet->PaperWidth(), FSheet->PaperHeight());
    FOptions = TPrintJobOptions();
    if (!FDialogs.ExecuteDisc(input, FOptions))
        return;
    FAsBitmap = FOptions.AsBitmap;
    FSelectionOnly = FOptions.Range == prSelection;
    int copies = FOptions.Copies;
    if (copies < 1 || (FSelectionOnly && !FDesigns.front().Design->HasSelection()))
        return;
    if (FOptions.Data) {
        if (!PrepareData(copies))
            return;
        copies = int(FDataLabels.size());
        FOutput.SetCopies(1);
    } else {
        SetupCopies(copies);
    }

    BeginJob(Msg1(1));
    PlaceLabel(1);
    FTotal = copies;
    PrintCopies(copies, [this] {
        if (FAsBitmap)
            PrintDiscAsBitmap();
        else
            PrintDiscRegions();
    });
    FinishJob();
}

// One label per page, copies times.
void TEtikettPrinter::PrintCopies(int copies, const std::function<void()>& printLabel)
{
    FLabelsTotal = copies;
    for (int i = 1; i <= copies; ++i) {
        CheckCancel();
        if (Aborted())
            break;
        SelectDataLabel(i - 1);
        printLabel();
        SetText(Msg1(i));
        if (FProgress)
            FProgress->SetProgress(i, copies);
        if (i < copies && !Aborted()) {
            PageBreak();
            PlaceLabel(1);
        }
    }
}

bool TEtikettPrinter::PrepareData(int times)
{
    FDataLabels.clear();
    try {
        FDataLabels = FOptions.DataLabels(std::max(1, times));
    } catch (const EDataError& e) {
        UiServices().ShowError(e.Message());
        return false;
    }
    if (FDataLabels.empty()) {
        UiServices().ShowWarning(Localizer().GetText(QStringLiteral("IDS_DATANOROWS")));
        return false;
    }
    return true;
}

int TEtikettPrinter::DataRowOf(int label) const
{
    return label >= 0 && label < int(FDataLabels.size()) ? FDataLabels[std::size_t(label)] : -1;
}

void TEtikettPrinter::SelectDataLabel(int label)
{
    FDataRow = DataRowOf(label);
}

void TEtikettPrinter::ApplyDataRow()
{
    const TDataTable& table = *FOptions.Data;
    const QStringList& fields = table.Rows[std::size_t(FDataRow)];
    TSuchTabelle& placeholders = FDesign->Placeholders();
    for (int c = int(table.Columns.size()) - 1; c >= 0; --c)
        placeholders.SetValue(table.Columns.at(c), fields.value(c));
    FRecord = TDataRecord{&table, FDataRow};
    FDesign->BindData(&FRecord);
}

void TEtikettPrinter::SaveDataPlaceholders()
{
    FSavedTables.clear();
    if (!FOptions.Data)
        return;
    for (const auto& entry : FSource.Designs)
        FSavedTables.push_back(entry.Design->Placeholders());
}

void TEtikettPrinter::RestoreDataPlaceholders()
{
    // Column values and overridden dates leave with the job; figures let go of the row.
    if (FSavedTables.size() != FSource.Designs.size())
        return;
    for (std::size_t i = 0; i < FSavedTables.size(); ++i) {
        FSource.Designs[i].Design->Placeholders() = FSavedTables[i];
        FSource.Designs[i].Design->BindData(nullptr);
    }
    FSavedTables.clear();
    FDataRow = -1;
}

bool TEtikettPrinter::ClipsToRegions() const
{
    return FSource.ClipToRegions && FSheet->Regions().HasClipRegions();
}

void TEtikettPrinter::PrintDesignInRegions(int index, const TRegion* within)
{
    const TMMRgnList& regions = FSheet->Regions();
    TCanvas& page = *FCanvas->Canvas();
    for (int i = 0; i < regions.Count() && !Aborted(); ++i) {
        const TMMRgn* region = regions.Items(i);
        if (!region->Clips())
            continue;
        FCanvas->ClearRegions();
        FCanvas->Regions().push_back(region->CreateLabelRegion(*FCanvas));
        const TRegion clip = within ? FCanvas->Regions().back().Clip.Intersected(*within)
                                    : FCanvas->Regions().back().Clip;
        page.SelectClipRegion(&clip);
        PrintDesign(index, true);
    }
    FCanvas->ClearRegions();
}

void TEtikettPrinter::PrintDiscRegions()
{
    PrintDesignInRegions(0, nullptr);
    if (!Aborted())
        FCanvas->Canvas()->SelectClipRegion(nullptr);
}

void TEtikettPrinter::PrintDiscAsBitmap()
{
    const TMMRgnList& regions = FSheet->Regions();
    QImage& bitmap = TPrintBitmap::Instance().Image();
    for (int i = 0; i < regions.Count() && !Aborted(); ++i) {
        const TMMRgn* region = regions.Items(i);
        if (!region->Clips())
            continue;
        const double left = region->Left() - region->Margin();
        const double top = region->Top() - region->Margin();
        const double right = region->Right() + region->Margin();
        const double bottom = region->Bottom() + region->Margin();
        TRect source;
        {
            std::unique_ptr<TCanvas> device = CreatePainterCanvas(&bitmap, TDeviceKind::Bitmap);
            TPrinterCanvas canvas(*device);
            canvas.SetPrinter(this);
            canvas.SetRotated(FCanvas->Rotated());
            canvas.SetBitmapSetup(TPrintBitmap::kPixelsPerInch);
            device->Brush = TBrush{clWhite, TBrushStyle::bsSolid};
            device->FillRect(TRect{0, 0, TPrintBitmap::kSize, TPrintBitmap::kSize});
            canvas.SetOriginMMX(float(-(left - 1)));
            canvas.SetOriginMMY(float(-(top - 1)));
            // The figures draw on the bitmap's canvas until this region is rendered.
            FActiveCanvas = &canvas;
            try {
                for (int k = 0; k < regions.Count() && !Aborted(); ++k) {
                    const TMMRgn* clip = regions.Items(k);
                    if (!clip->Clips())
                        continue;
                    canvas.ClearRegions();
                    canvas.Regions().push_back(clip->CreateLabelRegion(canvas));
                    device->SelectClipRegion(&canvas.Regions().back().Clip);
                    PrintDesign(0, true);
                    device->SelectClipRegion(nullptr);
                }
            } catch (...) {
                FActiveCanvas = FCanvas.get();
                throw;
            }
            FActiveCanvas = FCanvas.get();
            const double s = canvas.ScaleY();
            source = TRect{0, 0, RoundToInt((right + 1 - (left - 1)) * s), RoundToInt((bottom + 1 - (top - 1)) * s)};
        }
        if (Aborted())
            return;
        const TRect dest = FCanvas->RectToPixel(left - 1, top - 1, right + 1, bottom + 1);
        CopyBitmapToPrinter(bitmap, source, dest);
    }
}

void TEtikettPrinter::CopyBitmapToPrinter(const QImage& bitmap, TRect source, TRect dest)
{
    if (source.Width() <= 0 || source.Height() <= 0 || dest.Width() <= 0 || dest.Height() <= 0)
        return;
    // Cuts dest and source in proportion so that dest lies within limit.
    const auto cut = [](TRect& d, TRect& s, const TRect& limit) {
        const double fx = double(s.Width()) / d.Width();
        const double fy = double(s.Height()) / d.Height();
        if (d.Left < limit.Left) {
            s.Left += RoundToInt((limit.Left - d.Left) * fx);
            d.Left = limit.Left;
        }
        if (d.Top < limit.Top) {
            s.Top += RoundToInt((limit.Top - d.Top) * fy);
            d.Top = limit.Top;
        }
        if (d.Right > limit.Right) {
            s.Right -= RoundToInt((d.Right - limit.Right) * fx);
            d.Right = limit.Right;
        }
        if (d.Bottom > limit.Bottom) {
            s.Bottom -= RoundToInt((d.Bottom - limit.Bottom) * fy);
            d.Bottom = limit.Bottom;
        }
    };
    // A region larger than the bitmap: only what the bitmap holds is copied, at its scale.
    TRect inverseDest = source;
    TRect inverseSource = dest;
    cut(inverseDest, inverseSource, TRect{0, 0, bitmap.width(), bitmap.height()});
    source = inverseDest;
    dest = inverseSource;
    if (source.Width() <= 0 || source.Height() <= 0 || dest.Width() <= 0 || dest.Height() <= 0)
        return;
    const TSize pageSize = FOutput.PageSizePixels();
    const TRect page{0, 0, pageSize.cx, pageSize.cy};
    if (dest.Right <= page.Left || dest.Bottom <= page.Top || dest.Left >= page.Right || dest.Top >= page.Bottom)
        return;
    cut(dest, source, page);
    source.Left = std::clamp(source.Left, 0, bitmap.width());
    source.Top = std::clamp(source.Top, 0, bitmap.height());
    source.Right = std::clamp(source.Right, source.Left, bitmap.width());
    source.Bottom = std::clamp(source.Bottom, source.Top, bitmap.height());
    if (source.Width() <= 0 || source.Height() <= 0 || dest.Width() <= 0 || dest.Height() <= 0)
        return;

    TCanvas& device = *FCanvas->Canvas();
    const QImage part = bitmap.copy(source.Left, source.Top, source.Width(), source.Height());
    if (FOutput.IsColor()) {
        device.StretchDraw(dest, part);
        return;
    }
    QImage grey(part.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < part.height(); ++y) {
        const uchar* in = part.constScanLine(y);
        uchar* out = grey.scanLine(y);
        for (int x = 0; x < part.width(); ++x) {
            const uchar* px = in + 3 * x;
            out[x] = uchar(std::lround(0.30 * px[0] + 0.59 * px[1] + 0.11 * px[2]));
        }
    }
    device.StretchDraw(dest, grey);
}
