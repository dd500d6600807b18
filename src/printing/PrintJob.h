#pragma once
// What a print job is asked to do and what the engine needs around it: the values the print
// dialogs (or the command line) choose, the designs to print, the printer the pages go to,
// and the progress display with its cancel button. The engine itself is TEtikettPrinter.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Types.h"

class QImage;
class TCanvas;
class TEinzelEtikett;
class TEtikett;
class TRegionScaleCanvas;
class TSuchTabelle;
struct TDataRecord;
struct TDataTable;

// Range of the single-label and disc dialogs.
enum TPrintRange { prAll = 0, prSelection = 1, prPages = 2 };

// The values of the print dialogs. The sheet dialog fills the first group, the single-label
// and disc dialogs the second.
struct TPrintJobOptions {
    static constexpr int kMaskLength = 1024;

    // Sheets with several labels. Designs: one flag per design in tab order (missing = not
    // selected); every design when empty.
    std::vector<bool> SelectedDesigns;
    bool BySheets = false;
    int LabelCount = 1; // labels per design
    int SheetCount = 1;
    bool KeepTogether = true;
    // Position p (from 1) of the first sheet: '1' label present, '0' already used.
    QString FreeMask = QString(kMaskLength, QLatin1Char('1'));

    // One-label stocks and disc labels.
    int Copies = 1;
    TPrintRange Range = prAll;
    int From = 1;
    int To = 1;
    bool AsBitmap = false; // disc labels: the page as a bitmap (laser printers)

    // Printing from data: each label takes the next row, its columns fill the placeholders of
    // the same names. The label count and the copies above then repeat each row.
    std::shared_ptr<const TDataTable> Data;
    std::optional<std::vector<int>> DataRows; // rows to print (from 0), in order; all without
    QString CopiesColumn;                     // a column telling how often each row prints

    // Marks position (from 1) of the first sheet as used or present; the mask grows as needed.
    void SetMissing(int position, bool missing);
    bool Missing(int position) const;
    // The free positions among the first n of the mask.
    int CountFree(int n) const;
    bool DesignSelected(int index) const;
    int SelectedDesignCount(int designCount) const;
    // The rows the labels of one design take, in order, each repeated times times; none
    // without data. Throws EDataError when the copies column does not exist.
    std::vector<int> DataLabels(int times = 1) const;
};

// The number of labels a sheet job prints in all, or -1 when it is too large to print (the
// product of the counts overflows). 0 when nothing is to be printed.
long long SheetJobLabelCount(const TPrintJobOptions& options, int designCount, int freeOnFirst, int perSheet);
// The reason the dialog refuses these values (a message key), empty when they can be printed.
QString SheetJobProblem(const TPrintJobOptions& options, int designCount, int perSheet);

// One design as the engine prints it.
class TPrintableDesign {
public:
    virtual ~TPrintableDesign() = default;
    // The design figures ask the engine for; none for test designs.
    virtual TEinzelEtikett* Design() const { return nullptr; }
    virtual bool HasSelection() const = 0;
    // Figures to draw (all of them, or the selected ones in list order).
    virtual int PrintCount(bool selectionOnly) const = 0;
    virtual void PrintFigure(int index, bool selectionOnly, TRegionScaleCanvas& canvas) = 0;
    virtual TSuchTabelle& Placeholders() = 0;
    virtual void StartPrintJob(bool preview) = 0;
    virtual void EndPrintJob(bool preview) = 0;
    virtual void BeforeLabel(bool preview) = 0;
    virtual void AfterLabel(bool preview) = 0;
    // The data row of the next label, none after the job.
    virtual void BindData(const TDataRecord* record) { (void)record; }
};

// The document as the engine sees it: the sheet and the designs in tab order.
struct TPrintSource {
    struct TEntry {
        QString Name;
        TPrintableDesign* Design = nullptr; // not owned
    };
    const TEtikett* Sheet = nullptr;
    std::vector<TEntry> Designs;
    int CurrentIndex = 0;
    // "Etiketten abgrenzen" shown and checked: disc stocks print into their regions.
    bool ClipToRegions = false;
};

// The printer a job goes to. Operations that fail return false; the engine turns that into
// a printer error.
class TPrintOutput {
public:
    virtual ~TPrintOutput() = default;
    virtual bool BeginDoc(const QString& title) = 0;
    virtual bool NewPage() = 0;
    virtual bool EndDoc() = 0;
    // Ends the job unfinished; Aborted() then holds.
    virtual void Abort() = 0;
    virtual bool Aborted() const = 0;
    // The page canvas between BeginDoc and EndDoc/Abort.
    virtual TCanvas* Canvas() = 0;
    virtual int ResolutionX() const = 0;
    virtual int ResolutionY() const = 0;
    // Unprintable left and top margins in device pixels.
    virtual TPoint PhysicalOffset() const = 0;
    // The printable area in device pixels.
    virtual TSize PageSizePixels() const = 0;
    virtual void SetPaperSize(double widthMM, double heightMM) = 0;
    virtual void SetPortrait() = 0;
    virtual void SetCopies(int copies) = 0;
    virtual int MaxCopies() const = 0;
    virtual bool IsColor() const = 0;
    // The user's print offset in mm (right, down).
    virtual TFloatPoint PrintOffset() const = 0;
};

// The program's current printer (CurrentPrinter()) with the printer support's paper and
// copies handling and the stored print offset.
class TCurrentPrinterOutput : public TPrintOutput {
public:
    bool BeginDoc(const QString& title) override;
    bool NewPage() override;
    bool EndDoc() override;
    void Abort() override;
    bool Aborted() const override;
    TCanvas* Canvas() override;
    int ResolutionX() const override;
    int ResolutionY() const override;
    TPoint PhysicalOffset() const override;
    TSize PageSizePixels() const override;
    void SetPaperSize(double widthMM, double heightMM) override;
    void SetPortrait() override;
    void SetCopies(int copies) override;
    int MaxCopies() const override;
    bool IsColor() const override;
    TFloatPoint PrintOffset() const override;
};

// The progress display of a running job (the cancel dialog; stderr in the command-line tool).
class TPrintProgress {
public:
    virtual ~TPrintProgress() = default;
    virtual void Start() {}
    virtual void SetText(const QString& text) = 0;
    // done of total labels or pages.
    virtual void SetProgress(int done, int total) { (void)done, (void)total; }
    // Polled between figures and labels; the user's cancel.
    virtual bool Cancelled() = 0;
    virtual void Finish() {}
};

// What each path hands its dialog before showing it.
struct TSheetDialogInput {
    const TEtikett* Sheet = nullptr;
    QStringList DesignNames;
};
struct TSingleDialogInput {
    bool SelectionEnabled = false;
    bool PagesShown = false;
    int DesignCount = 1;
};
struct TDiscDialogInput {
    bool SelectionEnabled = false;
};

// The dialogs of the three paths; false when the user cancelled.
class TPrintDialogs {
public:
    virtual ~TPrintDialogs() = default;
    virtual bool ExecuteSheet(const TSheetDialogInput& input, TPrintJobOptions& options) = 0;
    virtual bool ExecuteSingle(const TSingleDialogInput& input, TPrintJobOptions& options) = 0;
    virtual bool ExecuteDisc(const TDiscDialogInput& input, TPrintJobOptions& options) = 0;
};

// Dialogs answered with fixed values (the command-line tool, tests).
class TPresetPrintDialogs : public TPrintDialogs {
public:
    explicit TPresetPrintDialogs(TPrintJobOptions options) : FOptions(std::move(options)) {}
    bool ExecuteSheet(const TSheetDialogInput&, TPrintJobOptions& options) override;
    bool ExecuteSingle(const TSingleDialogInput&, TPrintJobOptions& options) override;
    bool ExecuteDisc(const TDiscDialogInput&, TPrintJobOptions& options) override;

private:
    TPrintJobOptions FOptions;
};
