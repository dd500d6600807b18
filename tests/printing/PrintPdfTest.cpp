#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPrinter>

#include "PdfPrinterFixture.h"
#include "document/TEinzelEtikett.h"
#include "document/TLabelDocument.h"
#include "fields/TSuchTabelle.h"
#include "figures/Figures.h"
#include "figures/Rechteck.h"
#include "platform/RecordingCanvas.h"
#include "printing/DocumentPrintSource.h"
#include "printing/TEtikettPrinter.h"
#include "figures/BmpScaleCanvas.h"
#include "figures/ScaleCanvas.h"
#include "platform/Canvas.h"
#include "support/PdfPage.h"

namespace {

// Top and bottom of the dark pixels of an image; -1 when there are none.
std::pair<int, int> InkRows(const QImage& image)
{
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
    return {top, bottom};
}

// The ink height of "H" per em of the face, measured on a plain bitmap without our layers.
double CapHeightPerEm()
{
    QImage image(1600, 1600, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(1000);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(100, 1200, QStringLiteral("H"));
    painter.end();
    const auto [top, bottom] = InkRows(image);
    return (bottom - top + 1) / 1000.0;
}

} // namespace

class PrintedTextSize : public PdfPrinterTest {};

// A 72-point text is one inch high on paper whatever resolution the printer works in.
TEST_F(PrintedTextSize, SeventyTwoPointsMeasureOneInchInThePdf)
{
    if (!HavePdfRenderer())
        GTEST_SKIP() << "pdftoppm is not installed";
    const double expected = CapHeightPerEm() * 254; // one em = one inch = 254 pixels at 254 dpi
    for (int resolution : {300, 600, 1200}) {
        SCOPED_TRACE(resolution);
        TPrinterDevice& printer = CurrentPrinter();
        printer.Printer().setResolution(resolution);
        ASSERT_TRUE(printer.BeginDoc(QStringLiteral("text")));
        {
            TScaleCanvas canvas(*printer.Canvas());
            canvas.SetMode(TCustomScaler::smPrinter);
            TFont font;
            font.Name = QStringLiteral("Liberation Sans");
            font.PixelsPerInch = 96;
            font.SetSize(72);
            canvas.SetFont(font);
            canvas.Brush().Style = TBrushStyle::bsClear;
            canvas.TextOut(QStringLiteral("H"), 20, 20);
        }
        ASSERT_TRUE(printer.EndDoc());
        const QImage page = RenderPdfPage(PdfFile());
        ASSERT_FALSE(page.isNull());
        const auto [top, bottom] = InkRows(page);
        ASSERT_GE(top, 0);
        EXPECT_NEAR(bottom - top + 1, expected, expected * 0.02);
    }
}

// The same on every bitmap canvas, whatever its resolution and zoom (print bitmaps, render
// output, thumbnails, the screen at any zoom): the canvas's own scale sizes the font.
TEST(CanvasTextSize, SeventyTwoPointsMeasureOneInchOnEveryBitmapCanvas)
{
    const double capPerEm = CapHeightPerEm();
    struct TCase {
        const char* what;
        double pixelsPerInch; // resolution x zoom
        bool screen;
        double zoom;
        double points;
    } cases[] = {
        {"96 dpi", 96, false, 1, 72},          {"300 dpi", 300, false, 1, 72},
        {"600 dpi", 600, false, 1, 72},        {"thumbnail", 50.8, false, 1, 72},
        {"screen at zoom 0.5", 0, true, 0.5, 72}, {"screen at zoom 2.5", 0, true, 2.5, 72},
        {"300 dpi, 36.5 points", 300, false, 1, 36.5},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TBmpScaleCanvas canvas(1000, 1000);
        if (c.screen) {
            canvas.SetMode(TCustomScaler::smScreen);
            canvas.SetZoom(float(c.zoom));
        } else {
            canvas.SetPixelsPerMMX(float(c.pixelsPerInch / 25.4));
            canvas.SetPixelsPerMMY(float(c.pixelsPerInch / 25.4));
        }
        TFont font;
        font.Name = QStringLiteral("Liberation Sans");
        canvas.SetFont(font);
        canvas.SetFontSize(c.points);
        EXPECT_DOUBLE_EQ(canvas.FontSize(), c.points);
        canvas.Brush().Style = TBrushStyle::bsClear;
        canvas.TextOut(QStringLiteral("H"), 2, 2);
        const auto [top, bottom] = InkRows(canvas.Snapshot());
        ASSERT_GE(top, 0);
        const double em = c.points / 72 * canvas.ScaleY() * 25.4;
        const double expected = capPerEm * em;
        EXPECT_NEAR(bottom - top + 1, expected, std::max(1.0, expected * 0.02));
    }
}

namespace {
class TCancelAfter : public TPrintProgress {
public:
    explicit TCancelAfter(int labels) : FLabels(labels) {}
    void SetText(const QString& text) override
    {
        if (text.startsWith(QStringLiteral("Drucke Design")))
            ++Labels;
    }
    bool Cancelled() override { return Labels >= FLabels; }
    int Labels = 0;

private:
    int FLabels;
};
} // namespace

class PrintedJob : public PdfPrinterTest {};

// A cancelled job leaves no PDF behind, stops within the label in progress and puts the
// running numbers back.
TEST_F(PrintedJob, CancelStopsALongJobAndLeavesNoFile)
{
    TLabelDocument doc;
    doc.Sheet().SetColumns(3);
    doc.Sheet().SetRows(8);
    doc.Sheet().SetLabelWidth(70);
    doc.Sheet().SetLabelHeight(37);
    TEinzelEtikett& design = doc.Design(0);
    design.SetUndoSuspended(true);
    for (int i = 0; i < 10; ++i) {
        auto figure = MakeFigure<TRechteck>(&doc);
        figure->SetCenterX(10 + i);
        figure->SetCenterY(10);
        figure->SetWidth(5);
        figure->SetHeight(5);
        design.AddFigure(std::move(figure), false);
    }
    TDocumentPrintSource source(doc);
    TPrintJobOptions options;
    options.BySheets = true;
    options.SheetCount = 1000;
    TPresetPrintDialogs dialogs(options);
    TCancelAfter progress(30);
    TCurrentPrinterOutput output;
    TEtikettPrinter printer(source.Source(), output, dialogs, &progress);
    EXPECT_EQ(printer.Print(), TEtikettPrinter::TResult::Cancelled);
    EXPECT_EQ(progress.Labels, 30);
    EXPECT_FALSE(QFile::exists(PdfFile()));
    QString lfd;
    design.SearchTable().Lookup(QStringLiteral("lfdNr"), lfd);
    EXPECT_EQ(lfd, "1");
}

// The selected figures print in the design's stacking order, not in the order they were picked.
TEST(DesignPrintAdapter, PrintsTheSelectionInListOrder)
{
    TLabelDocument doc;
    TEinzelEtikett& design = doc.Design(0);
    design.SetUndoSuspended(true);
    for (int i = 0; i < 3; ++i) {
        auto figure = MakeFigure<TRechteck>(&doc);
        figure->SetCenterX(10 + 20 * i);
        figure->SetCenterY(10);
        figure->SetWidth(4);
        figure->SetHeight(4);
        design.AddFigure(std::move(figure), false);
    }
    design.SelectFigure(2);
    design.SelectFigure(0);
    TDesignPrintAdapter adapter(design);
    ASSERT_TRUE(adapter.HasSelection());
    ASSERT_EQ(adapter.PrintCount(true), 2);
    EXPECT_EQ(adapter.PrintCount(false), 3);

    TRecordingCanvas device(TDeviceKind::Printer, 254, 254);
    TRegionScaleCanvas canvas(device);
    canvas.SetPixelsPerMMX(10);
    canvas.SetPixelsPerMMY(10);
    std::vector<int> lefts;
    for (int i = 0; i < adapter.PrintCount(true); ++i) {
        device.Clear();
        adapter.PrintFigure(i, true, canvas);
        ASSERT_FALSE(device.Calls().empty());
        lefts.push_back(device.Calls().front().Args.at(0));
    }
    ASSERT_EQ(lefts.size(), 2u);
    EXPECT_NEAR(lefts[0], 80, 5);  // the first figure, from 8 mm
    EXPECT_NEAR(lefts[1], 480, 5); // the third, from 48 mm
}
