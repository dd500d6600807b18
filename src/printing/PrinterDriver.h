#pragma once
// The printer driver as the paper handling sees it: the papers a printer offers, choosing one
// of them and asking for a user-defined size. One implementation speaks to a QPrinter (CUPS
// or PDF); tests give drivers with papers and refusals of their own.

#include <QPageSize>
#include <QString>
#include <vector>

class QPrinter;

struct TPaperInfo {
    QString Name;        // at most 64 characters
    int Width = 0;       // tenths of a mm
    int Length = 0;      // tenths of a mm
    int PaperNumber = 0; // the paper's code in the classic numbering (9 = A4, 256 = user-defined), 0 without one
    QPageSize Size;      // what is handed back to the driver to choose this paper
};

class TPrinterDriver {
public:
    virtual ~TPrinterDriver() = default;
    virtual std::vector<TPaperInfo> Papers() const = 0;
    // Makes a paper of the list the printer's paper; false when the driver refuses it.
    virtual bool SelectPaper(const TPaperInfo& paper) = 0;
    // Makes a user-defined paper of that name and size (tenths of a mm) the printer's paper;
    // false when the driver has no such sizes or did not take this one.
    virtual bool SelectCustomPaper(const QString& name, int width, int length) = 0;
};

// The driver of a Qt printer. A PDF printer offers every standard size and takes any size.
class TQPrinterDriver : public TPrinterDriver {
public:
    TQPrinterDriver(QPrinter& printer, bool pdf) : FPrinter(printer), FPdf(pdf) {}
    std::vector<TPaperInfo> Papers() const override;
    bool SelectPaper(const TPaperInfo& paper) override;
    bool SelectCustomPaper(const QString& name, int width, int length) override;

    static TPaperInfo PaperOf(const QPageSize& size);

private:
    QPrinter& FPrinter;
    bool FPdf;
};

// The name of a user-defined paper: "QD 100,00 x 150,00" (mm, two decimals, the locale's
// decimal separator).
QString CustomPaperName(double width, double height);

// Sets the driver's paper to the first paper within 2 mm of width x height (mm) on both
// sides, else to a user-defined size. When the driver takes neither, A4 is tried once; when
// that fails too, the printer keeps its paper. Never fails.
void SetPaperSize(TPrinterDriver& driver, double width, double height);
