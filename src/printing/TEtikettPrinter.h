#pragma once
// The label print engine: lays the designs of a document onto the printer, label by label.
// It decides which position of which sheet receives which design, places the drawing origin
// (shifted by the print offset) and a clip on each label, hands the running numbers to the
// designs' placeholders, lets the figures' print hooks run and breaks pages. Sheets of
// several labels, one-label stocks and disc labels printed into their regions each have a
// path of their own.

#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "data/DataTable.h"
#include "fields/TSuchTabelle.h"
#include "figures/RegionScaleCanvas.h"
#include "printing/PrintJob.h"

class TEinzelEtikett;
class TEtikett;

// A printer operation that failed (or found the job cancelled).
class EPrinterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The off-screen bitmap disc labels are rendered into at 300 dpi before they go to the
// printer: 2000 x 2000 pixels, 24 bits, kept in memory for the program's lifetime.
class TPrintBitmap {
public:
    static constexpr int kSize = 2000;
    static constexpr int kPixelsPerInch = 300;
    static TPrintBitmap& Instance();
    QImage& Image() { return FImage; }

private:
    TPrintBitmap();
    QImage FImage;
};

class TEtikettPrinter {
public:
    enum class TResult {
        Printed,
        NotPrinted, // the dialog was cancelled or there was nothing to print
        Cancelled,  // the user cancelled while printing
        Failed      // the printer failed; ErrorText tells why
    };

    // Neither source, output, dialogs nor progress are owned; progress may be null.
    TEtikettPrinter(const TPrintSource& source, TPrintOutput& output, TPrintDialogs& dialogs,
                    TPrintProgress* progress = nullptr);
    ~TEtikettPrinter();
    TEtikettPrinter(const TEtikettPrinter&) = delete;
    TEtikettPrinter& operator=(const TEtikettPrinter&) = delete;

    // Chooses the path and runs one job. A printer failure is reported through the user
    // interface services and returned as Failed; a cancel by the user is not reported.
    TResult Print();
    QString ErrorText() const { return FErrorText; }
    // The job options as the dialog returned them.
    const TPrintJobOptions& Options() const { return FOptions; }

    // The design being printed, for figures that take values from its field list.
    TEinzelEtikett* Design() const;
    // True once the job was cancelled or the printer aborted it.
    bool Aborted() const;

    // Steps of the paths, open for the tests.
    int NextPosition() const;
    void PlaceLabel(int position);
    void PrintDesign(int index, bool withPlaceholders);
    void ApplyOrigin();
    void FinishPage();
    void StartNewPage();
    int CountFreePositions() const;
    // Printing from data: the row label i of a design takes (from 0), -1 without data.
    int DataRowOf(int label) const;
    int DataLabelCount() const { return int(FDataLabels.size()); }

    int Page() const { return FPage; }
    int Position() const { return FPosition; }
    double LabelLeft() const { return FLabelLeft; }
    double LabelTop() const { return FLabelTop; }
    // The printer's scaled canvas; none outside a job.
    TRegionScaleCanvas* ScaleCanvas() const;

private:
    class TPrinterCanvas;

    void PrintSheets();
    void PrintSingle();
    void PrintDisc();
    void PrintCopies(int copies, const std::function<void()>& printLabel);
    void RunSheetLabels();
    // Label clipping is on and the sheet has clipping regions.
    bool ClipsToRegions() const;
    // The design once into each clipping region at the current label (counted as a label
    // each), clipped to the region and, when given, to within as well.
    void PrintDesignInRegions(int index, const TRegion* within);
    void PrintDiscRegions();
    void PrintDiscAsBitmap();
    void CopyBitmapToPrinter(const QImage& bitmap, TRect source, TRect dest);

    void BeginJob(const QString& firstText);
    void FinishJob();
    void AbandonJob();
    void PageBreak();
    void ReadPrinterMetrics();
    void SetText(const QString& text);
    void CheckCancel();
    void StartPrintJob();
    void EndPrintJob(bool restore);
    void ResetPlaceholders();
    void SetTotalFor(int designIndex);
    void SetupCopies(int& copies);
    // Reads the job's data rows (repeated times times); false when there are none to print,
    // after telling the user why.
    bool PrepareData(int times);
    void SelectDataLabel(int label);
    void ApplyDataRow();
    void SaveDataPlaceholders();
    void RestoreDataPlaceholders();

    const TPrintSource& FSource;
    TPrintOutput& FOutput;
    TPrintDialogs& FDialogs;
    TPrintProgress* FProgress;
    TPrintJobOptions FOptions;

    int FResX = 0;
    int FResY = 0;
    int FPhysOffsetX = 0;
    int FPhysOffsetY = 0;
    double FOffsetX = 0;
    double FOffsetY = 0;
    double FLabelLeft = 0;
    double FLabelTop = 0;
    const TEtikett* FSheet = nullptr;
    std::vector<TPrintSource::TEntry> FDesigns;
    int FPage = 1;
    int FPosition = 1;
    int FSheetCount = 0;
    int FLabelCount = 0;
    bool FBySheets = false;
    bool FKeepTogether = false;
    QString FFreeMask;
    bool FAsBitmap = false;
    int FTotal = 0;
    std::vector<int> FTotals; // labels per design in this job
    bool FSelectionOnly = false;
    TPrintableDesign* FDesign = nullptr;
    std::unique_ptr<TPrinterCanvas> FCanvas;
    TRegionScaleCanvas* FActiveCanvas = nullptr; // FCanvas, or the bitmap's while rendering
    bool FJobBegun = false;
    bool FDesignsPrinted = false; // a job was begun
    bool FCancelled = false;
    bool FRestoreCounters = false;
    int FLabelsTotal = 0;
    QString FErrorText;
    // Printing from data.
    std::vector<int> FDataLabels;
    int FDataRow = -1;
    TDataRecord FRecord;
    std::vector<TSuchTabelle> FSavedTables; // each design's placeholders before the job
};
