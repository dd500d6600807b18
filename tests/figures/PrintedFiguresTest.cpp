// The basic figures printed through the printer path onto a PDF page, rendered back.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "figures/Ellipse.h"
#include "figures/Linie.h"
#include "figures/Rechteck.h"
#include "figures/ScaleCanvas.h"
#include "platform/PrinterDevice.h"
#include "support/PdfPage.h"

namespace {
bool Dark(const QImage& page, double xMM, double yMM)
{
    // The page is rendered at 10 pixels per mm.
    return qGray(page.pixel(int(xMM * 10), int(yMM * 10))) < 128;
}
} // namespace

TEST(PrintedFigures, TurnedFiguresLandWhereTheyBelongOnAPdfPage)
{
    if (!HavePdfRenderer())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath("figures.pdf");
    auto printer = TPrinterDevice::ForPdf(pdf);
    ASSERT_TRUE(printer->BeginDoc("figures"));

    auto rect = MakeFigure<TRechteck>(nullptr);
    rect->SetCenterX(50);
    rect->SetCenterY(50);
    rect->SetWidth(20);
    rect->SetHeight(10);
    rect->SetAngle(90);
    rect->SetFillColor(clBlack);
    auto ellipse = MakeFigure<TEllipse>(nullptr);
    ellipse->SetCenterX(120);
    ellipse->SetCenterY(50);
    ellipse->SetWidth(30);
    ellipse->SetHeight(10);
    ellipse->SetAngle(90);
    ellipse->SetFillColor(clBlack);
    auto line = MakeFigure<TLinie>(nullptr);
    line->ApplyLineGeometry(20, 100, 80, 100);
    line->SetPenWidth(1);
    line->SetPenColor(clBlack);
    {
        TScaleCanvas canvas(*printer->Canvas());
        canvas.SetPixelsPerMMX(float(printer->ResolutionX() / 25.4));
        canvas.SetPixelsPerMMY(float(printer->ResolutionY() / 25.4));
        rect->Print(canvas);
        ellipse->Print(canvas);
        line->Print(canvas);
    }
    ASSERT_TRUE(printer->EndDoc());
    printer.reset();

    const QImage page = RenderPdfPage(pdf);
    ASSERT_FALSE(page.isNull());
    // Turned by 90 degrees: the rectangle is 10 wide and 20 high.
    EXPECT_TRUE(Dark(page, 50, 50));
    EXPECT_TRUE(Dark(page, 50, 58));
    EXPECT_FALSE(Dark(page, 57, 50));
    EXPECT_FALSE(Dark(page, 50, 62));
    // The ellipse stands upright: 10 wide, 30 high.
    EXPECT_TRUE(Dark(page, 120, 62));
    EXPECT_FALSE(Dark(page, 127, 50));
    EXPECT_FALSE(Dark(page, 120, 67));
    // The line runs from 20 to 80 mm at 100 mm.
    EXPECT_TRUE(Dark(page, 50, 100));
    EXPECT_FALSE(Dark(page, 90, 100));
    EXPECT_FALSE(Dark(page, 50, 103));
}
