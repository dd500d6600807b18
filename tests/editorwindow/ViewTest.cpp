// Zoom, scrolling, the wheel, the zoom tool, grid step settings, printer borders and the
// surface's painting.

#include <QScrollBar>
#include <cmath>
#include <limits>

#include "EditorWindowTestSupport.h"
#include "printing/TPrinterSupport.h"
#include "settings/KtRegIniFile.h"

TEST_F(EditorWindowTest, ZoomStaysWithinLimitsAndKeepsTheCentre)
{
    // A requested zoom of 100 is expected to stop at the upper limit of 8.
    Surface().ZoomAt(50, 60, 100);
    EXPECT_FLOAT_EQ(Surface().Zoom(), 8);
    // The point zoomed at lies in the middle of the client area.
    const QPoint mid = Px(50, 60);
    // A tolerance of one pixel absorbs the rounding of half an odd client size.
    EXPECT_NEAR(mid.x(), Surface().ClientWidth() / 2, 1);
    EXPECT_NEAR(mid.y(), Surface().ClientHeight() / 2, 1);
    // At the upper limit ZoomIn leaves the zoom at 8 instead of going to 8.3.
    Child->ZoomIn();
    EXPECT_FLOAT_EQ(Surface().Zoom(), 8);
    // A negative zoom is raised to kMinZoom rather than applied or ignored.
    Surface().ZoomAt(0, 0, -3);
    EXPECT_FLOAT_EQ(Surface().Zoom(), TMMWindow::kMinZoom);
    // Setting the zoom keeps the mm point under the centre.
    Surface().ZoomAt(40, 30, 2);
    // The ZoomAt just before puts (40, 30) under the centre, so the centre point that ZoomLevel
    // must keep is known.
    Child->ZoomLevel(0.5);
    EXPECT_FLOAT_EQ(Surface().Zoom(), 0.5f);
    EXPECT_NEAR(Canvas().PixelToX(Surface().ClientWidth() / 2), 40, 2);
    // The zoom buttons step by 0.3 (the keys by 0.25, below).
    Child->ZoomIn();
    // The steps add rather than multiply: 0.5 + 0.3 = 0.8, and ZoomOut brings it back to 0.5.
    EXPECT_FLOAT_EQ(Surface().Zoom(), 0.8f);
    Child->ZoomOut();
    EXPECT_FLOAT_EQ(Surface().Zoom(), 0.5f);
}

TEST_F(EditorWindowTest, FitCommandsAndResize)
{
    Child->ZoomWholeLabel();
    const double ppm = Surface().PixelsPerMM();
    // The whole 210 × 297 mm label must fit inside the client area less 70 pixels, so the smaller
    // ratio wins; for example, a client area 900 wide with 4 pixels per mm gives 830 / 840 ≈ 0.99
    // for the width.
    const double expected = std::min((Surface().ClientWidth() - 70) / (ppm * 210.0),
                                     (Surface().ClientHeight() - 70) / (ppm * 297.0));
    EXPECT_NEAR(Surface().Zoom(), expected, 1e-4);
    // The fit command records its fit mode, which is what makes a resize apply it again.
    EXPECT_EQ(Surface().FitMode(), TMMWindow::fmWholeTemplate);
    // The label's centre is in the middle.
    EXPECT_NEAR(Px(105, 148.5).x(), Surface().ClientWidth() / 2, 1);

    // A fit mode is applied again on resize.
    Child->ZoomLabelWidth();
    Child->resize(1100, 700);
    // Lets the resize event reach the surface before the zoom is checked.
    QCoreApplication::processEvents();
    // Only the width term counts for the width fit, whatever the height.
    EXPECT_NEAR(Surface().Zoom(), (Surface().ClientWidth() - 70) / (ppm * 210.0), 1e-4);

    // Any other zoom clears it, and a resize keeps the scroll positions.
    Child->ZoomLevel(1.5);
    // ZoomLevel clears the fit mode, so the resize below must keep both the zoom and the scroll
    // position.
    EXPECT_EQ(Surface().FitMode(), TMMWindow::fmNone);
    const int x = Surface().ScrollX();
    Child->resize(1000, 650);
    QCoreApplication::processEvents();
    EXPECT_FLOAT_EQ(Surface().Zoom(), 1.5f);
    EXPECT_EQ(Surface().ScrollX(), x);
}

TEST_F(EditorWindowTest, FitOnATinyWindowNeverGoesNegative)
{
    // The client area is now smaller than the 70-pixel margin, so the fit ratio would go negative
    // without the lower limit.
    Child->resize(40, 40);
    QCoreApplication::processEvents();
    Child->ZoomWholeLabel();
    EXPECT_FLOAT_EQ(Surface().Zoom(), TMMWindow::kMinZoom);
    Child->ZoomLabelHeight();
    EXPECT_FLOAT_EQ(Surface().Zoom(), TMMWindow::kMinZoom);
    // A zero extent zooms to 5.
    Child->resize(900, 700);
    QCoreApplication::processEvents();
    // A rectangle with zero width and zero height has no extent to fit, so the expected zoom is 5.
    Surface().ZoomToRect(10, 10, 10, 10);
    EXPECT_FLOAT_EQ(Surface().Zoom(), 5);
    // The pixel to mm mapping must stay finite, so no division by the zero extent reaches it.
    EXPECT_TRUE(std::isfinite(Canvas().PixelToX(0)));
}

TEST_F(EditorWindowTest, ZoomToAllFiguresAndSelection)
{
    // With no figures, ZoomAllFigures falls back to fitting the whole label.
    Child->ZoomAllFigures(); // no figures: the whole label
    EXPECT_EQ(Surface().FitMode(), TMMWindow::fmWholeTemplate);
    AddRect(100, 100, 20, 10);
    const float before = Surface().Zoom();
    // ZoomSelection with nothing selected leaves the zoom as it was.
    Child->ZoomSelection(); // nothing selected: nothing happens
    EXPECT_FLOAT_EQ(Surface().Zoom(), before);
    Child->ZoomAllFigures();
    // The rectangle from x = 100 mm with a width of 20 mm has its centre at 110 mm, which must end
    // up under the centre.
    EXPECT_NEAR(Canvas().PixelToX(Surface().ClientWidth() / 2), 110, 0.5);
    // A 20 mm figure is much smaller than the label, so fitting it zooms in far more.
    EXPECT_GT(Surface().Zoom(), 4);
}

TEST_F(EditorWindowTest, CtrlWheelZoomsAwayInAndTowardsOut)
{
    const QPoint p(100, 100);
    const float z = Surface().Zoom();
    // One notch is 120; with Ctrl a positive delta zooms in by the factor 1.2 and a negative one
    // divides by it.
    Wheel(p, 120, Qt::ControlModifier); // away from the user
    EXPECT_NEAR(Surface().Zoom(), z * 1.2, 1e-4);
    Wheel(p, -120, Qt::ControlModifier);
    EXPECT_NEAR(Surface().Zoom(), z, 1e-4);
    // The classic direction is a setting.
    Surface().FClassicWheelZoom = true;
    Wheel(p, -120, Qt::ControlModifier);
    EXPECT_NEAR(Surface().Zoom(), z * 1.2, 1e-4);
    // Without Ctrl a step scrolls one line; with a button down nothing happens.
    const int y = Surface().ScrollY();
    Wheel(p, -120, Qt::NoModifier);
    // Without Ctrl a notch towards the user scrolls down by kLineStep.
    EXPECT_EQ(Surface().ScrollY(), y + TMMWindow::kLineStep);
    Press(p);
    // With the left button held, the wheel neither zooms nor scrolls, with or without Ctrl.
    Wheel(p, -120, Qt::ControlModifier, Qt::LeftButton);
    Wheel(p, -120, Qt::NoModifier, Qt::LeftButton);
    EXPECT_EQ(Surface().ScrollY(), y + TMMWindow::kLineStep);
    EXPECT_NEAR(Surface().Zoom(), z * 1.2, 1e-4);
    Release(p);
}

TEST_F(EditorWindowTest, CtrlPeriodAndCommaZoomByQuarters)
{
    const float z = Surface().Zoom();
    // Ctrl plus period adds 0.25; two Ctrl plus comma take off 0.5, ending 0.25 below the start.
    Key(Qt::Key_Period, Qt::ControlModifier);
    EXPECT_NEAR(Surface().Zoom(), z + 0.25, 1e-5);
    Key(Qt::Key_Comma, Qt::ControlModifier);
    Key(Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_NEAR(Surface().Zoom(), z - 0.25, 1e-5);
}

TEST_F(EditorWindowTest, ZoomToolRectangleClickAndRightClick)
{
    Child->SetTool(tcZoom);
    // Drags a box 10 mm wide and 5 mm high with the zoom tool.
    Drag(Px(20, 20), Px(30, 25));
    // The expectation uses only the width term, the client width less 70 over 10 mm in pixels,
    // capped at 8.
    EXPECT_NEAR(Surface().Zoom(),
                std::min(8.0, (Surface().ClientWidth() - 70) / (10 * Surface().PixelsPerMM())), 0.02);
    // The box's centre, x = 25 mm, ends up under the centre.
    EXPECT_NEAR(Canvas().PixelToX(Surface().ClientWidth() / 2), 25, 0.2);
    Child->ZoomLevel(2);
    Press(Px(25, 20));
    Release(Px(25, 20));
    // A plain click divides the zoom by 0.7: 2 / 0.7 ≈ 2.857.
    EXPECT_NEAR(Surface().Zoom(), 2 / 0.7, 1e-4);
    Press(Px(25, 20), Qt::ControlModifier);
    Release(Px(25, 20), Qt::ControlModifier);
    // A Ctrl click multiplies by 0.7, bringing it back to 2.
    EXPECT_NEAR(Surface().Zoom(), 2, 1e-4);
    // A right press alone, without a release, takes 0.3 off: from 2 to 1.7.
    Press(Px(25, 20), {}, Qt::RightButton);
    EXPECT_NEAR(Surface().Zoom(), 1.7, 1e-4);
}

TEST_F(EditorWindowTest, ScrollingMovesTheCanvasOrigin)
{
    const QPoint before = Px(20, 20);
    // Scrolling 50 pixels right and 30 up moves each mm point 50 pixels left and 30 down.
    Surface().ScrollTo(Surface().ScrollX() + 50, Surface().ScrollY() - 30);
    const QPoint after = Px(20, 20);
    EXPECT_EQ(after - before, QPoint(-50, 30));
    // The rulers follow the label's origin.
    EXPECT_EQ(Child->HorizontalRuler().ZeroPixel(), Canvas().XToPixel(0));
    EXPECT_EQ(Child->VerticalRuler().ZeroPixel(), Canvas().YToPixel(0));
    // A decimetre is 100 mm, so the ruler scale is zoom × pixels per mm × 100.
    EXPECT_NEAR(Child->HorizontalRuler().PixelsPerDecimetre(), Surface().Zoom() * Surface().PixelsPerMM() * 100, 1e-3);
}

// Handles are kept in window pixels: zooming and scrolling must move them with the figure.
TEST_F(EditorWindowTest, HandlesFollowZoomAndScroll)
{
    TRectTracker* tracker = SelectWithHandles(AddRect(10, 10, 20, 10));
    ASSERT_NE(tracker, nullptr);
    const auto expectTopLeftOnCorner = [&] {
        const QPoint corner = Px(10, 10);
        // Handle 0 sits 7 pixels up and to the left of the figure's top-left corner.
        EXPECT_NEAR(tracker->HandlePoint(0).X, corner.x() - 7, 1);
        EXPECT_NEAR(tracker->HandlePoint(0).Y, corner.y() - 7, 1);
    };
    Surface().ZoomAt(25, 20, 2);
    expectTopLeftOnCorner();
    Surface().ScrollTo(Surface().ScrollX() + 40, Surface().ScrollY() + 25);
    expectTopLeftOnCorner();
}

TEST(EditorGridStep, DamagedSettingsFallBackToOneMillimetre)
{
    struct Case {
        QString stored;
        double expected;
    };
    // Stored steps from 0.001 to 100 are taken as they are; zero, negatives, anything above 100 or
    // below 0.001, NaN, infinity and 1e300 all give 1.
    const Case cases[] = {
        {QStringLiteral("0.5"), 0.5},    {QStringLiteral("100"), 100},  {QStringLiteral("0.001"), 0.001},
        {QStringLiteral("0"), 1},        {QStringLiteral("-2"), 1},     {QStringLiteral("100.5"), 1},
        {QStringLiteral("nan"), 1},      {QStringLiteral("inf"), 1},    {QStringLiteral("1e300"), 1},
        {QStringLiteral("0.0001"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        Settings().WriteString(QStringLiteral("Raster"), QStringLiteral("Gitterweite2"), c.stored);
        EXPECT_DOUBLE_EQ(TChild::GridStepFromSettings(), c.expected);
    }
    // A missing key gives 1 as well.
    Settings().DeleteValue(QStringLiteral("Raster"), QStringLiteral("Gitterweite2"));
    EXPECT_DOUBLE_EQ(TChild::GridStepFromSettings(), 1);
    // A step of 0 chosen by the user counts as 0.1 mm.
    TChild::SetGridStep(0);
    EXPECT_DOUBLE_EQ(TChild::GridStep(), 0.1);
    TChild::SetGridStep(std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(TChild::GridStep(), 0.1);
    // The grid step belongs to TChild rather than to a window, so it is set back to 1 for the
    // tests that follow.
    TChild::SetGridStep(1);
}

TEST(EditorPrinterBorders, InsetFromPrinterAndSheet)
{
    TEtikett sheet;
    sheet.SetPaperWidth(210);
    sheet.SetPaperHeight(297);
    sheet.SetLabelWidth(70);
    sheet.SetLabelHeight(37);
    // Three 70 mm columns span the full 210 mm width; eight 37 mm rows below a 0.5 mm margin reach
    // down to 296.5 mm.
    sheet.SetColumns(3);
    sheet.SetRows(8);
    sheet.SetMarginLeft(0);
    sheet.SetMarginTop(0.5f);
    TPrinterBorders borders;
    borders.LeftMM = 4;
    borders.TopMM = 4;
    borders.RightMM = 4;
    borders.BottomMM = 5;
    borders.WidthMM = 210;
    borders.HeightMM = 297;
    TChild::TBorderInset r = TChild::ComputeBorderInset(sheet, borders);
    // Left: printer border 4 minus label margin 0 = 4; Top: 4 minus 0.5 = 3.5.
    EXPECT_NEAR(r.Left, 4, 1e-5);
    EXPECT_NEAR(r.Top, 3.5, 1e-5);
    // Right: 210 − 4 − 210 = −4; Bottom: 297 − 5 − 296.5 = −4.5. Negative values mean the
    // printable edge lies inside the labels.
    EXPECT_NEAR(r.Right, 210 - 4 - 210, 1e-5);
    EXPECT_NEAR(r.Bottom, 297 - 5 - (8 * 37 + 0.5), 1e-4);
    // A turned sheet turns the four values.
    sheet.SetOrientation(1);
    const TChild::TBorderInset t = TChild::ComputeBorderInset(sheet, borders);
    // Turned, the values rotate: Left = 4.5, Top = 4, Right = −3.5, Bottom = −4.
    EXPECT_NEAR(t.Left, -r.Bottom, 1e-4);
    EXPECT_NEAR(t.Top, r.Left, 1e-5);
    EXPECT_NEAR(t.Right, -r.Top, 1e-5);
    EXPECT_NEAR(t.Bottom, r.Right, 1e-5);
}

namespace {

int CountColour(const QImage& image, QColor colour)
{
    // Counts pixels that match the colour exactly, visiting every pixel once.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                ++n;
    return n;
}

} // namespace

TEST_F(EditorWindowTest, PrinterBorderOfExactlyTheToleranceIsNotDrawn)
{
    Child->ZoomWholeLabel();
    Child->SetShowPrinterBorders(true);
    // The border is recognised only by this exact colour.
    const QColor border(192, 192, 255);
    const TRect all{0, 0, Surface().ClientWidth(), Surface().ClientHeight()};
    struct Case {
        TChild::TBorderInset inset;
        bool drawn;
    };
    // Insets of 0.12 on every side are not drawn, while 0.13 on any single side is, so the
    // tolerance lies between the two.
    const Case cases[] = {
        {{0.12, 0.12, -0.12, -0.12}, false},
        {{0.13, 0, 0, 0}, true},
        {{0, 0.13, 0, 0}, true},
        {{0, 0, -0.13, 0}, true},
        {{0, 0, 0, -0.13}, true},
        {{-3, -3, 3, 3}, false}, // borders outside the labels
    };
    for (const Case& c : cases) {
        // Each case repaints the whole client area offscreen, so the count reflects only this
        // inset.
        Child->SetBorderInset(c.inset);
        Surface().PaintOffscreen(all);
        EXPECT_EQ(CountColour(Surface().OffscreenBitmap(), border) > 0, c.drawn)
            << c.inset.Left << " " << c.inset.Top << " " << c.inset.Right << " " << c.inset.Bottom;
    }
}

TEST_F(EditorWindowTest, GridLinesAreDrawnInTheGridColour)
{
    Child->SetGridColor(RGB(255, 0, 255));
    const TRect all{0, 0, Surface().ClientWidth(), Surface().ClientHeight()};
    Surface().PaintOffscreen(all);
    // The grid is hidden by default, so the grid colour must not appear yet.
    EXPECT_EQ(CountColour(Surface().OffscreenBitmap(), QColor(255, 0, 255)), 0);
    Child->SetShowGrid(true);
    Surface().PaintOffscreen(all);
    const QImage& image = Surface().OffscreenBitmap();
    // A vertical line at 5 mm, nothing left of the label.
    const QPoint at = Px(5, 20);
    // With the grid shown, the column at 5 mm is drawn in the grid colour.
    EXPECT_EQ(image.pixelColor(at), QColor(255, 0, 255));
    const QPoint outside = Px(-2, 20);
    // A point 2 mm left of the label can fall outside the image, so it is checked only when it
    // lies inside.
    if (image.valid(outside)) {
        EXPECT_NE(image.pixelColor(outside), QColor(255, 0, 255));
    }
}

TEST_F(EditorWindowTest, RubberBandRepaintsOnlyWhatChanged)
{
    // Handles pending paints first, so the count below starts from a settled value.
    QCoreApplication::processEvents();
    const int before = Surface().PaintCount();
    Press(Px(10, 10));
    Move(Px(14, 13));
    // Each move is followed by event processing, so the rubber band's repaint happens before the
    // next step.
    QCoreApplication::processEvents();
    Move(Px(15, 14));
    QCoreApplication::processEvents();
    EXPECT_GT(Surface().PaintCount(), before);
    const TRect last = Surface().LastPaintRect();
    // The last repaint covers less than half the client area in each direction, so the whole
    // surface is not being redrawn.
    EXPECT_LT(last.Width(), Surface().ClientWidth() / 2);
    EXPECT_LT(last.Height(), Surface().ClientHeight() / 2);
    // Ends the drag that Press began.
    Release(Px(15, 14));
}
