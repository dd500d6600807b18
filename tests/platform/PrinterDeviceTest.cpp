#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/Canvas.h"
#include "platform/PrinterDevice.h"

TEST(PrinterDevice, PdfPrinterDescribesAnA4PageAt1200Dpi)
{
    auto printer = TPrinterDevice::ForPdf(QStringLiteral("unused.pdf"));
    EXPECT_TRUE(printer->IsPdf());
    EXPECT_EQ(printer->ResolutionX(), 1200);
    EXPECT_EQ(printer->ResolutionY(), 1200);
    EXPECT_EQ(printer->PhysicalOffset(), (TPoint{0, 0}));
    EXPECT_NEAR(printer->PaperWidthMM(), 210, 0.5);
    EXPECT_NEAR(printer->PaperHeightMM(), 297, 0.5);
    // Qt sizes pages in whole points: 595 x 842 pt.
    EXPECT_NEAR(printer->PaperSizePixels().cx, 210 / 25.4 * 1200, 5);
    EXPECT_NEAR(printer->PaperSizePixels().cy, 297 / 25.4 * 1200, 5);
    EXPECT_EQ(printer->PrintableSizePixels(), printer->PaperSizePixels());
    EXPECT_EQ(printer->Canvas(), nullptr);
}

TEST(PrinterDevice, PrintsTwoPagesToPdf)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.pdf"));
    auto printer = TPrinterDevice::ForPdf(file);
    ASSERT_TRUE(printer->BeginDoc(QStringLiteral("Test")));
    TCanvas* canvas = printer->Canvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->Kind(), TDeviceKind::Printer);
    EXPECT_EQ(canvas->PixelsPerInchY(), 1200);
    EXPECT_EQ(canvas->ClipBox(), (TRect{0, 0, printer->PrintableSizePixels().cx, printer->PrintableSizePixels().cy}));
    canvas->Rectangle(1200, 1200, 4800, 2400);
    canvas->TextOut(1200, 3000, QStringLiteral("Seite 1"));
    ASSERT_TRUE(printer->NewPage());
    EXPECT_EQ(printer->PageNumber(), 2);
    canvas->Ellipse(1200, 1200, 4800, 2400);
    ASSERT_TRUE(printer->EndDoc());
    EXPECT_FALSE(printer->Printing());

    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray data = pdf.readAll();
    EXPECT_TRUE(data.startsWith("%PDF-"));
    EXPECT_TRUE(data.trimmed().endsWith("%%EOF"));
    EXPECT_EQ(data.count("/Type /Page\n") + data.count("/Type /Page\r") + data.count("/Type /Page "), 2);
}

TEST(PrinterDevice, AbortLeavesNoFileAndNamedPrinterMayBeMissing)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("aborted.pdf"));
    auto printer = TPrinterDevice::ForPdf(file);
    ASSERT_TRUE(printer->BeginDoc(QStringLiteral("Abort")));
    printer->Canvas()->Rectangle(0, 0, 100, 100);
    printer->Abort();
    EXPECT_TRUE(printer->Aborted());
    EXPECT_FALSE(printer->Printing());
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(printer->NewPage());

    EXPECT_EQ(TPrinterDevice::ForPrinter(QStringLiteral("no such printer \u00e4")), nullptr);
    // Whatever is installed, there is always a current printer to draw for.
    EXPECT_GT(CurrentPrinter().ResolutionY(), 0);
}
