#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <gtest/gtest.h>

#include "PdfPrinterFixture.h"
#include "platform/PrinterDevice.h"
#include "printing/TPrinterSupport.h"
#include "settings/KtRegIniFile.h"

using PrinterSupportTest = PdfPrinterTest;

namespace {

QPrinter& Printer()
{
    return CurrentPrinter().Printer();
}

} // namespace

TEST_F(PrinterSupportTest, MeasuresBordersOnceUprightAndLeavesTheOrientation)
{
    // Unprintable margins on a sheet lying in landscape; upright they are these.
    Printer().setPageMargins(QMarginsF(5, 7, 3, 4), QPageLayout::Millimeter);
    const TPoint offset = CurrentPrinter().PhysicalOffset();
    const TSize paper = CurrentPrinter().PaperSizePixels();
    const TSize printable = CurrentPrinter().PrintableSizePixels();
    EXPECT_NEAR(offset.X, 5 / 25.4 * 1200, 20); // Qt keeps margins in whole points
    Printer().setPageOrientation(QPageLayout::Landscape);

    const TPrinterBorders b = PrinterSupport().GetBorders();
    EXPECT_EQ(Printer().pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(b.Width, paper.cx);
    EXPECT_EQ(b.Height, paper.cy);
    EXPECT_EQ(b.Left, offset.X);
    EXPECT_EQ(b.Top, offset.Y);
    EXPECT_EQ(b.Right, paper.cx - offset.X - printable.cx);
    EXPECT_EQ(b.Bottom, paper.cy - offset.Y - printable.cy);
    EXPECT_GT(b.Right, 0);
    EXPECT_FLOAT_EQ(b.LeftMM, float(b.Left / 1200.0 * 25.4));
    EXPECT_FLOAT_EQ(b.HeightMM, float(b.Height / 1200.0 * 25.4));
    EXPECT_NEAR(b.WidthMM, 210, 0.5);

    // The printer's section is written at once ...
    TKtRegIniFile file(TPrinterSupport::BordersFileName());
    const QString section = TPrinterSupport::PdfPrinterName();
    EXPECT_EQ(file.ReadInteger(section, "Width", -1), b.Width);
    EXPECT_EQ(file.ReadInteger(section, "Height", -1), b.Height);
    EXPECT_EQ(file.ReadInteger(section, "Left", -1), b.Left);
    EXPECT_EQ(file.ReadInteger(section, "Top", -1), b.Top);
    EXPECT_EQ(file.ReadInteger(section, "Right", -1), b.Right);
    EXPECT_EQ(file.ReadInteger(section, "Bottom", -1), b.Bottom);

    // ... and what is stored stands, even when the printer has changed since.
    Printer().setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    file.WriteInteger(section, "Left", 100);
    const TPrinterBorders again = PrinterSupport().GetBorders();
    EXPECT_EQ(again.Left, 100);
    EXPECT_EQ(again.Top, b.Top);
    EXPECT_FLOAT_EQ(again.LeftMM, float(100 / 1200.0 * 25.4));
}

TEST_F(PrinterSupportTest, PrinterKeyDropsDoubleBackslashes)
{
    struct {
        const char* name;
        const char* key;
    } cases[] = {
        {"Laser", "Laser"},
        {"\\\\server\\Laser", "server\\Laser"},
        {"\\\\\\odd", "\\odd"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TPrinterSupport::PrinterKey(QString::fromLatin1(c.name)), QString::fromLatin1(c.key)) << c.name;
    EXPECT_EQ(PrinterSupport().PrinterName(), TPrinterSupport::PdfPrinterName());
    EXPECT_EQ(PrinterSupport().OptionSection(), "Druckoption\\" + TPrinterSupport::PdfPrinterName());
    EXPECT_TRUE(PrinterSupport().InstalledPrinters().endsWith(TPrinterSupport::PdfPrinterName()));
}

TEST_F(PrinterSupportTest, DescribesThePdfPrinter)
{
    TPrinterSupport& support = PrinterSupport();
    const TPrinterInfo info = support.GetPrinterInfo();
    EXPECT_EQ(info.PrinterName, TPrinterSupport::PdfPrinterName());
    EXPECT_EQ(info.PortName, PdfFile());
    EXPECT_EQ(support.PrinterPort(), PdfFile());
    EXPECT_EQ(info.Status, QPrinterInfo::defaultPrinterName().isEmpty() ? "Standarddrucker; Bereit" : "Bereit");

    // The PDF printer makes no copies by itself: the program prints each one.
    EXPECT_EQ(support.MaxCopies(), 1);
    EXPECT_TRUE(support.IsColorPrinter());
    Printer().setColorMode(QPrinter::GrayScale);
    EXPECT_FALSE(support.IsColorPrinter());
    EXPECT_TRUE(support.HasDeviceSettings());
}

TEST_F(PrinterSupportTest, SettingsGoBackAfterACancelledDialog)
{
    TPrinterSupport& support = PrinterSupport();
    support.SetPaperSize(148, 210);
    EXPECT_FALSE(support.Papers().empty());
    Printer().setCopyCount(3);
    const TDeviceSettings saved = support.SaveDeviceSettings();

    support.SetPaperSize(100, 150);
    Printer().setPageOrientation(QPageLayout::Landscape);
    Printer().setCopyCount(1);
    Printer().setDuplex(QPrinter::DuplexLongSide);
    support.RestoreDeviceSettings(saved);
    EXPECT_EQ(Printer().pageLayout().pageSize().id(), QPageSize::A5);
    EXPECT_EQ(Printer().pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_EQ(Printer().copyCount(), 3);
    EXPECT_EQ(Printer().duplex(), QPrinter::DuplexNone);
}

TEST_F(PrinterSupportTest, ChangingPrintersKeepsPaperAndOrientationOnly)
{
    TPrinterSupport& support = PrinterSupport();
    support.SetPaperSize(100, 150);
    Printer().setPageOrientation(QPageLayout::Landscape);
    Printer().setPageMargins(QMarginsF(4, 4, 4, 4), QPageLayout::Millimeter);
    Printer().setCopyCount(5);

    // The same printer set back to its defaults: margins and copies go, paper stays.
    support.ReapplyPaper();
    EXPECT_EQ(Printer().pageLayout().pageSize().name(), "QD 100,00 x 150,00");
    EXPECT_EQ(Printer().pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(Printer().pageLayout().margins(), QMarginsF());
    EXPECT_EQ(Printer().copyCount(), 1);

    // Choosing a printer by name gives a fresh one with the paper carried over.
    TPrinterDevice* before = &CurrentPrinter();
    support.SetPaperSize(148, 210);
    ASSERT_TRUE(support.SelectPrinter(TPrinterSupport::PdfPrinterName()));
    EXPECT_NE(&CurrentPrinter(), before);
    EXPECT_EQ(CurrentPrinter().OutputFileName(), PdfFile());
    EXPECT_EQ(Printer().pageLayout().pageSize().id(), QPageSize::A5);
    EXPECT_EQ(Printer().pageLayout().orientation(), QPageLayout::Landscape);

    // An unknown printer changes nothing.
    before = &CurrentPrinter();
    EXPECT_FALSE(support.SelectPrinter(QStringLiteral("kein solcher Drucker")));
    EXPECT_EQ(&CurrentPrinter(), before);
}

TEST_F(PrinterSupportTest, StartUpAlwaysFindsAPrinter)
{
    qputenv("PRINTER", "kein solcher Drucker,irgendwo");
    const QString chosen = PrinterSupport().EnsureValidPrinter();
    qunsetenv("PRINTER");
    EXPECT_EQ(chosen, PrinterSupport().PrinterName());
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        // Without CUPS printers the PDF file printer is the one.
        EXPECT_EQ(chosen, TPrinterSupport::PdfPrinterName());
        EXPECT_EQ(CurrentPrinter().OutputFileName(), TPrinterSupport::DefaultPdfFileName());
    } else {
        EXPECT_TRUE(QPrinterInfo::availablePrinterNames().contains(chosen));
    }
}

TEST_F(PrinterSupportTest, NoRotateIsReadFromTheSettings)
{
    EXPECT_FALSE(TPrinterSupport::NoRotate());
    Settings().WriteInteger("Drucker", "NoRotate", 1);
    EXPECT_TRUE(TPrinterSupport::NoRotate());
    Settings().WriteInteger("Drucker", "NoRotate", 2);
    EXPECT_FALSE(TPrinterSupport::NoRotate());
}
