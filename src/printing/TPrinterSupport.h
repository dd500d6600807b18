#pragma once
// The printer operations that the print engine, the print dialogs and the document window
// share, all on the program's current printer (CurrentPrinter()): the paper for a label
// stock, copies and colour, texts about the printer, its unprintable borders (measured once
// per printer and kept in "PrinterBorders.ini"), changing printers, and finding a printer at
// program start. The PDF file printer is always there, so there is always a printer.

#include <QPageLayout>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <vector>

#include "printing/PrinterDriver.h"

// The unprintable border on each side of the physical page and the page's size.
struct TPrinterBorders {
    int Left = 0, Top = 0, Right = 0, Bottom = 0; // printer pixels
    int Width = 0, Height = 0;                    // printer pixels
    float LeftMM = 0, TopMM = 0, RightMM = 0, BottomMM = 0;
    float WidthMM = 0, HeightMM = 0;
};

struct TPrinterInfo {
    QString ServerName;
    QString PrinterName;
    QString ShareName;
    QString PortName;
    QString DriverName;
    QString Comment;
    QString Location;
    QString SepFile;
    QString PrintProcessor;
    QString Datatype;
    QString Parameters;
    QString Status;
};

// A printer's settings for a job: paper, orientation and margins, copies, colour, duplex.
// Taken before a dialog that may change them and given back when it is cancelled.
struct TDeviceSettings {
    bool Valid = false;
    QPageLayout Layout;
    int Copies = 1;
    QPrinter::ColorMode ColorMode = QPrinter::Color;
    QPrinter::DuplexMode Duplex = QPrinter::DuplexNone;
};

class TPrinterSupport {
public:
    // The name the PDF file printer is listed and keyed under; no CUPS queue can have it.
    static QString PdfPrinterName();
    // Where a PDF printer chosen by name writes to.
    static QString DefaultPdfFileName();

    // The first paper within 2 mm of width x height (mm) on both sides, else a user-defined
    // paper, else A4, else the paper stays. Always true.
    bool SetPaperSize(double width, double height);
    // The papers the current printer offered at the last SetPaperSize.
    const std::vector<TPaperInfo>& Papers() const { return FPapers; }

    // How many copies the printer makes of one job by itself; 1 when the program must print
    // each copy (the PDF printer).
    int MaxCopies() const;
    // False only when the printer's settings say grey scale.
    bool IsColorPrinter() const;
    // False when the printer cannot be used (a queue that went away).
    bool HasDeviceSettings() const;
    TDeviceSettings SaveDeviceSettings() const;
    void RestoreDeviceSettings(const TDeviceSettings& settings);

    TPrinterInfo GetPrinterInfo() const;
    // Measured in portrait the first time a printer is seen, then read from the borders file.
    TPrinterBorders GetBorders();
    static QString BordersFileName();

    // The current printer writes a PDF file (chosen so, or turned into one by a dialog).
    bool IsPdfPrinter() const;
    // What to tell the user when the current printer refused or failed a job: "The printer
    // reports an error:" and the file that could not be written, or the printer's name.
    QString JobFailureText() const;
    QString PrinterName() const;
    QString PrinterPort() const;
    // The device name with every pair of consecutive backslashes removed.
    QString PrinterKey() const;
    static QString PrinterKey(const QString& deviceName);
    // The settings section of the per-printer options: "Druckoption\" + printer key.
    QString OptionSection() const;
    // "NoRotate" = 1: the printer cannot print rotated fonts.
    static bool NoRotate();

    // The CUPS printers, then the PDF file printer.
    QStringList InstalledPrinters() const;
    // Makes the named printer current, with the paper and orientation the previous one had;
    // false (and nothing changed) when there is no printer of that name.
    bool SelectPrinter(const QString& name);
    // Resets the current printer to its driver's defaults but keeps paper and orientation.
    void ReapplyPaper();
    // At program start: the default printer, else the one named by PRINTER or LPDEST, else
    // the first installed, else the PDF file printer. Returns the name of the one chosen.
    QString EnsureValidPrinter();

private:
    void ResetToDefaults();
    void ReapplyPaper(const TDeviceSettings& saved);

    std::vector<TPaperInfo> FPapers;
};

// The program's printer support, created at first use.
TPrinterSupport& PrinterSupport();
