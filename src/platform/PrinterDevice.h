#pragma once
// The printer as the drawing layer needs it: resolution, physical offsets, page size, the job
// (begin, new page, end, abort) and a canvas for the page being printed. It is either a CUPS
// printer or PDF output to a file; a PDF printer is always available, so a machine without
// printers can still print.

#include <QString>
#include <memory>

#include "platform/Types.h"

class QPainter;
class QPrinter;
class TCanvas;
class TPainterCanvas;

class TPrinterDevice {
public:
    // The named CUPS printer, or nullptr when there is none of that name.
    static std::unique_ptr<TPrinterDevice> ForPrinter(const QString& name);
    // PDF output at 1200 dpi, A4 portrait, no unprintable margins.
    static std::unique_ptr<TPrinterDevice> ForPdf(const QString& fileName);
    ~TPrinterDevice();
    TPrinterDevice(const TPrinterDevice&) = delete;
    TPrinterDevice& operator=(const TPrinterDevice&) = delete;

    // The underlying printer, for paper and orientation settings made between jobs.
    QPrinter& Printer() { return *FPrinter; }
    bool IsPdf() const { return FPdf; }
    // The CUPS name; empty for PDF output.
    QString Name() const;
    QString OutputFileName() const;
    void SetOutputFileName(const QString& fileName);

    // Device resolution in pixels per inch.
    int ResolutionX() const;
    int ResolutionY() const;
    // The unprintable left and top margins in device pixels: where the page canvas's origin
    // lies on the paper.
    TPoint PhysicalOffset() const;
    // The whole sheet and its printable area (the page canvas's extent) in device pixels.
    TSize PaperSizePixels() const;
    TSize PrintableSizePixels() const;
    double PaperWidthMM() const;
    double PaperHeightMM() const;

    // A job: BeginDoc opens the first page; the canvas is valid until EndDoc or Abort.
    [[nodiscard]] bool BeginDoc(const QString& title);
    [[nodiscard]] bool NewPage();
    [[nodiscard]] bool EndDoc();
    // Ends the job without finishing it; an unfinished PDF file is removed.
    void Abort();
    bool Printing() const { return FCanvas != nullptr; }
    bool Aborted() const { return FAborted; }
    // 1-based number of the page being printed; 0 outside a job.
    int PageNumber() const { return FPageNumber; }
    // The page canvas (device pixels of the printable area), or nullptr outside a job.
    TCanvas* Canvas();

private:
    TPrinterDevice(std::unique_ptr<QPrinter> printer, bool pdf);

    std::unique_ptr<QPrinter> FPrinter;
    std::unique_ptr<QPainter> FPainter;
    std::unique_ptr<TPainterCanvas> FCanvas;
    bool FPdf = false;
    bool FAborted = false;
    int FPageNumber = 0;
};

// The process-wide printer: the default CUPS printer when there is one, else PDF output into
// the user's documents folder. Lives until the application object goes.
TPrinterDevice& CurrentPrinter();
// Replaces the current printer (the print set-up dialog, tests).
void SetCurrentPrinter(std::unique_ptr<TPrinterDevice> printer);
