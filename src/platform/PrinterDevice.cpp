#include "platform/PrinterDevice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include "platform/PainterCanvas.h"

namespace {

constexpr int kPdfResolution = 1200;

QPageLayout Layout(const QPrinter& printer)
{
    return printer.pageLayout();
}

int Resolution(const QPrinter& printer)
{
    return printer.resolution() > 0 ? printer.resolution() : 72;
}

} // namespace

TPrinterDevice::TPrinterDevice(std::unique_ptr<QPrinter> printer, bool pdf) : FPrinter(std::move(printer)), FPdf(pdf)
{
}

TPrinterDevice::~TPrinterDevice()
{
    if (Printing())
        Abort();
}

std::unique_ptr<TPrinterDevice> TPrinterDevice::ForPrinter(const QString& name)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    // The page's origin sits at the corner of the printable area, as the drawing code expects.
    printer->setFullPage(false);
    printer->setPageMargins(printer->pageLayout().minimumMargins(), printer->pageLayout().units());
    return std::unique_ptr<TPrinterDevice>(new TPrinterDevice(std::move(printer), false));
}

std::unique_ptr<TPrinterDevice> TPrinterDevice::ForPdf(const QString& fileName)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setResolution(kPdfResolution);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(QPageLayout::Portrait);
    printer->setFullPage(false);
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer->setOutputFileName(fileName);
    return std::unique_ptr<TPrinterDevice>(new TPrinterDevice(std::move(printer), true));
}

QString TPrinterDevice::Name() const
{
    return FPdf ? QString() : FPrinter->printerName();
}

QString TPrinterDevice::OutputFileName() const
{
    return FPrinter->outputFileName();
}

void TPrinterDevice::SetOutputFileName(const QString& fileName)
{
    FPrinter->setOutputFileName(fileName);
}

int TPrinterDevice::ResolutionX() const
{
    return FPrinter->logicalDpiX() > 0 ? FPrinter->logicalDpiX() : Resolution(*FPrinter);
}

int TPrinterDevice::ResolutionY() const
{
    return FPrinter->logicalDpiY() > 0 ? FPrinter->logicalDpiY() : Resolution(*FPrinter);
}

TPoint TPrinterDevice::PhysicalOffset() const
{
    const QPageLayout layout = Layout(*FPrinter);
    const int res = Resolution(*FPrinter);
    const QRect paint = layout.paintRectPixels(res);
    const QRect full = layout.fullRectPixels(res);
    return {paint.left() - full.left(), paint.top() - full.top()};
}

TSize TPrinterDevice::PaperSizePixels() const
{
    const QRect full = Layout(*FPrinter).fullRectPixels(Resolution(*FPrinter));
    return {full.width(), full.height()};
}

TSize TPrinterDevice::PrintableSizePixels() const
{
    const QRect paint = Layout(*FPrinter).paintRectPixels(Resolution(*FPrinter));
    return {paint.width(), paint.height()};
}

double TPrinterDevice::PaperWidthMM() const
{
    return Layout(*FPrinter).fullRect(QPageLayout::Millimeter).width();
}

double TPrinterDevice::PaperHeightMM() const
{
    return Layout(*FPrinter).fullRect(QPageLayout::Millimeter).height();
}

bool TPrinterDevice::BeginDoc(const QString& title)
{
    if (Printing())
        return false;
    FAborted = false;
    FPrinter->setDocName(title);
    FPainter = std::make_unique<QPainter>();
    if (!FPainter->begin(FPrinter.get())) {
        FPainter.reset();
        return false;
    }
    FCanvas = std::make_unique<TPainterCanvas>(FPainter.get(), TDeviceKind::Printer);
    FPageNumber = 1;
    return true;
}

bool TPrinterDevice::NewPage()
{
    if (!Printing() || !FPrinter->newPage())
        return false;
    // The new page starts from a fresh device state; the canvas's clip and mapping go on.
    FCanvas->ReapplyState();
    ++FPageNumber;
    return true;
}

bool TPrinterDevice::EndDoc()
{
    if (!Printing())
        return false;
    FCanvas.reset();
    const bool ok = FPainter->end();
    FPainter.reset();
    FPageNumber = 0;
    return ok;
}

void TPrinterDevice::Abort()
{
    if (!Printing())
        return;
    FAborted = true;
    const bool aborted = FPrinter->abort();
    FCanvas.reset();
    if (FPainter->isActive())
        FPainter->end();
    FPainter.reset();
    FPageNumber = 0;
    if (FPdf && !aborted && !FPrinter->outputFileName().isEmpty())
        QFile::remove(FPrinter->outputFileName());
}

TCanvas* TPrinterDevice::Canvas()
{
    return FCanvas.get();
}

namespace {

std::unique_ptr<TPrinterDevice>& CurrentPrinterSlot()
{
    static std::unique_ptr<TPrinterDevice> printer;
    return printer;
}

void ReleaseCurrentPrinter()
{
    CurrentPrinterSlot().reset();
}

void EnsureCleanup()
{
    // The printer must go while the application object still exists.
    static const bool registered = [] {
        qAddPostRoutine(ReleaseCurrentPrinter);
        return true;
    }();
    (void)registered;
}

QString DefaultPdfFileName()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return QDir(dir).filePath(QStringLiteral("VornixLabel.pdf"));
}

} // namespace

TPrinterDevice& CurrentPrinter()
{
    auto& slot = CurrentPrinterSlot();
    if (!slot) {
        EnsureCleanup();
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (!info.isNull())
            slot = TPrinterDevice::ForPrinter(info.printerName());
        if (!slot)
            slot = TPrinterDevice::ForPdf(DefaultPdfFileName());
    }
    return *slot;
}

void SetCurrentPrinter(std::unique_ptr<TPrinterDevice> printer)
{
    EnsureCleanup();
    CurrentPrinterSlot() = std::move(printer);
}
