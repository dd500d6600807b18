#include "printing/PrinterDriver.h"

#include <QLocale>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <cstdint>
#include <cstdlib>

#include "platform/Rounding.h"

namespace {

constexpr int kPaperTolerance = 20; // tenths of a mm
constexpr int kUserPaper = 256;
constexpr int kMaxPaperName = 64;

bool Matches(const TPaperInfo& paper, int width, int length)
{
    return std::llabs(std::int64_t(paper.Width) - width) < kPaperTolerance
        && std::llabs(std::int64_t(paper.Length) - length) < kPaperTolerance;
}

int Tenths(double mm)
{
    return RoundToInt(mm * 10);
}

// The printer's paper is within the tolerance of the size asked for.
bool HasPaper(const QPrinter& printer, int width, int length)
{
    const QSizeF mm = printer.pageLayout().pageSize().size(QPageSize::Millimeter);
    return std::llabs(std::int64_t(Tenths(mm.width())) - width) < kPaperTolerance
        && std::llabs(std::int64_t(Tenths(mm.height())) - length) < kPaperTolerance;
}

// One attempt; false when neither a listed nor a user-defined paper was taken.
bool TrySetPaperSize(TPrinterDriver& driver, double width, double height)
{
    const int w = Tenths(width);
    const int h = Tenths(height);
    for (const TPaperInfo& paper : driver.Papers())
        if (Matches(paper, w, h))
            return driver.SelectPaper(paper) || driver.SelectCustomPaper(CustomPaperName(width, height), w, h);
    return driver.SelectCustomPaper(CustomPaperName(width, height), w, h);
}

} // namespace

TPaperInfo TQPrinterDriver::PaperOf(const QPageSize& size)
{
    TPaperInfo paper;
    paper.Name = size.name().left(kMaxPaperName);
    const QSizeF mm = size.size(QPageSize::Millimeter);
    paper.Width = Tenths(mm.width());
    paper.Length = Tenths(mm.height());
    paper.PaperNumber = size.id() == QPageSize::Custom ? kUserPaper : size.windowsId();
    paper.Size = size;
    return paper;
}

std::vector<TPaperInfo> TQPrinterDriver::Papers() const
{
    std::vector<TPaperInfo> papers;
    if (FPdf) {
        for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
            const QPageSize size{QPageSize::PageSizeId(id)};
            if (id != int(QPageSize::Custom) && size.isValid())
                papers.push_back(PaperOf(size));
        }
        return papers;
    }
    for (const QPageSize& size : QPrinterInfo(FPrinter).supportedPageSizes())
        if (size.isValid())
            papers.push_back(PaperOf(size));
    return papers;
}

bool TQPrinterDriver::SelectPaper(const TPaperInfo& paper)
{
    return paper.Size.isValid() && FPrinter.setPageSize(paper.Size) && HasPaper(FPrinter, paper.Width, paper.Length);
}

bool TQPrinterDriver::SelectCustomPaper(const QString& name, int width, int length)
{
    if (width <= 0 || length <= 0)
        return false;
    if (!FPdf && !QPrinterInfo(FPrinter).supportsCustomPageSizes())
        return false;
    const QPageSize size(QSizeF(width / 10.0, length / 10.0), QPageSize::Millimeter, name, QPageSize::ExactMatch);
    // A driver may round a size it takes to one of its own; only a result of the size asked
    // for counts.
    return size.isValid() && FPrinter.setPageSize(size) && HasPaper(FPrinter, width, length);
}

QString CustomPaperName(double width, double height)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return QStringLiteral("QD %1 x %2")
        .arg(locale.toString(width, 'f', 2), locale.toString(height, 'f', 2));
}

void SetPaperSize(TPrinterDriver& driver, double width, double height)
{
    try {
        // A4 once, then the printer keeps what it has: a driver that takes no A4 either must
        // not send this round for ever.
        if (!TrySetPaperSize(driver, width, height))
            TrySetPaperSize(driver, 210, 297);
    } catch (...) {
        // Setting the paper never stops a print: the printer keeps its paper.
    }
}
