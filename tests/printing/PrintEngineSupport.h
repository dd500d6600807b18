#pragma once
// Doubles for the print engine: a printer that records into a recording canvas and counts
// pages, designs whose figures write down where and with which running numbers they were
// printed, and a progress display that cancels on request.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "document/TEtikett.h"
#include "fields/TSuchTabelle.h"
#include "figures/RegionScaleCanvas.h"
#include "platform/RecordingCanvas.h"
#include "printing/PrintJob.h"

class TFakeOutput : public TPrintOutput {
public:
    explicit TFakeOutput(int resX = 254, int resY = 254, TPoint offset = {}) : FResX(resX), FResY(resY), FOffset(offset) {}

    bool BeginDoc(const QString& title) override
    {
        Title = title;
        if (FailBegin)
            return false;
        FCanvas = std::make_unique<TRecordingCanvas>(TDeviceKind::Printer, FResX, FResY, TSize{30000, 30000});
        Pages = 1;
        Begun = true;
        return true;
    }
    bool NewPage() override
    {
        if (FailNewPage || FAborted || !FCanvas)
            return false;
        PageStarts.push_back(int(FCanvas->Calls().size()));
        ++Pages;
        return true;
    }
    bool EndDoc() override
    {
        Ended = true;
        return !FailEnd;
    }
    void Abort() override { FAborted = true; }
    bool Aborted() const override { return FAborted; }
    TCanvas* Canvas() override { return FCanvas.get(); }
    int ResolutionX() const override { return FResX; }
    int ResolutionY() const override { return FResY; }
    TPoint PhysicalOffset() const override { return FOffset; }
    TSize PageSizePixels() const override { return PageSize; }
    void SetPaperSize(double w, double h) override { PaperWidth = w, PaperHeight = h; }
    void SetPortrait() override { Portrait = true; }
    void SetCopies(int copies) override { Copies = copies; }
    int MaxCopies() const override { return DriverCopies; }
    bool IsColor() const override { return Color; }
    TFloatPoint PrintOffset() const override { return Offset; }

    TRecordingCanvas& Recorded() { return *FCanvas; }
    int PageOf(int callIndex) const
    {
        int page = 1;
        for (int start : PageStarts)
            if (callIndex >= start)
                ++page;
        return page;
    }

    QString Title;
    bool Begun = false, Ended = false, Portrait = false;
    bool FailBegin = false, FailNewPage = false, FailEnd = false;
    bool Color = true;
    int Pages = 0, Copies = 0, DriverCopies = 1;
    double PaperWidth = 0, PaperHeight = 0;
    TFloatPoint Offset;
    TSize PageSize{2100 * 3, 2970 * 3};
    std::vector<int> PageStarts;

private:
    int FResX, FResY;
    TPoint FOffset;
    bool FAborted = false;
    std::unique_ptr<TRecordingCanvas> FCanvas;
};

// One figure printed: which design, on which page, where the design's origin fell in device
// pixels, the clip at that moment and the running numbers the placeholders held.
struct TPrintedLabel {
    QString Design;
    int Page = 0;
    TPoint Origin;
    TRect Clip;
    QString LfdNr, GesNr;
    bool Rotated = false;
};

class TFakeDesign : public TPrintableDesign {
public:
    TFakeDesign(QString name, TFakeOutput& output, std::vector<TPrintedLabel>& journal, int figures = 1)
        : FName(std::move(name)), FOutput(output), FJournal(journal), FFigures(figures)
    {
    }

    bool HasSelection() const override { return Selected > 0; }
    int PrintCount(bool selectionOnly) const override { return selectionOnly ? Selected : FFigures; }
    void PrintFigure(int index, bool, TRegionScaleCanvas& canvas) override
    {
        if (index == 0) {
            TPrintedLabel label;
            label.Design = FName;
            label.Page = FOutput.Pages;
            label.Origin = {canvas.XToPixel(0), canvas.YToPixel(0)};
            label.Clip = canvas.Canvas()->ClipBox();
            FTable.Lookup(QStringLiteral("lfdNr"), label.LfdNr);
            FTable.Lookup(QStringLiteral("GesNr"), label.GesNr);
            label.Rotated = canvas.Rotated();
            FJournal.push_back(label);
        }
        ++FiguresPrinted;
        canvas.Canvas()->TextOut(canvas.XToPixel(0), canvas.YToPixel(0), FName);
        if (OnFigure)
            OnFigure();
    }
    TSuchTabelle& Placeholders() override { return FTable; }
    void StartPrintJob(bool preview) override { Hooks << QStringLiteral("start:%1").arg(preview); }
    void EndPrintJob(bool preview) override { Hooks << QStringLiteral("end:%1").arg(preview); }
    void BeforeLabel(bool) override { ++Before; }
    void AfterLabel(bool) override { ++After; }

    int Selected = 0;
    int FiguresPrinted = 0;
    int Before = 0, After = 0;
    QStringList Hooks;
    std::function<void()> OnFigure;

private:
    QString FName;
    TFakeOutput& FOutput;
    std::vector<TPrintedLabel>& FJournal;
    int FFigures;
    TSuchTabelle FTable;
};

class TFakeProgress : public TPrintProgress {
public:
    void SetText(const QString& text) override { Texts << text; }
    bool Cancelled() override { return CancelNow; }
    void Finish() override { Finished = true; }
    QStringList Texts;
    bool CancelNow = false;
    bool Finished = false;
};
