#include <QFontInfo>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "platform/PainterCanvas.h"

namespace {

// A white bitmap with an aliased canvas on it; pixels are read after the canvas is gone.
class PainterCanvasTest : public ::testing::Test {
protected:
    explicit PainterCanvasTest(int w = 40, int h = 40) : Image(w, h, QImage::Format_RGB32)
    {
        Image.fill(Qt::white);
        Canvas = std::make_unique<TPainterCanvas>(&Image, TDeviceKind::Bitmap);
        Canvas->SetAntialiased(false);
    }
    void Finish() { Canvas.reset(); }
    bool Ink(int x, int y) const { return Image.pixel(x, y) != qRgb(255, 255, 255); }
    QRgb Pixel(int x, int y) const { return Image.pixel(x, y); }
    // Bounding box of all non-white pixels, right and bottom exclusive.
    TRect InkBox() const
    {
        TRect box{Image.width(), Image.height(), 0, 0};
        for (int y = 0; y < Image.height(); ++y)
            for (int x = 0; x < Image.width(); ++x)
                if (Ink(x, y)) {
                    box.Left = std::min(box.Left, x);
                    box.Top = std::min(box.Top, y);
                    box.Right = std::max(box.Right, x + 1);
                    box.Bottom = std::max(box.Bottom, y + 1);
                }
        return box;
    }

    QImage Image;
    std::unique_ptr<TPainterCanvas> Canvas;
};

class BigPainterCanvasTest : public PainterCanvasTest {
protected:
    BigPainterCanvasTest() : PainterCanvasTest(200, 200) {}
};

} // namespace

TEST_F(PainterCanvasTest, RectangleOutlineLiesInsideTheRectangle)
{
    Canvas->Brush.Color = RGB(255, 0, 0);
    Canvas->Rectangle(5, 5, 15, 12);
    Finish();
    EXPECT_EQ(InkBox(), (TRect{5, 5, 15, 12}));
    EXPECT_EQ(Pixel(5, 5), qRgb(0, 0, 0));
    EXPECT_EQ(Pixel(14, 11), qRgb(0, 0, 0));
    EXPECT_EQ(Pixel(6, 6), qRgb(255, 0, 0));
    EXPECT_EQ(Pixel(13, 10), qRgb(255, 0, 0));
}

TEST_F(PainterCanvasTest, EllipseFillsExactlyItsRegion)
{
    Canvas->Pen.Style = TPenStyle::psClear;
    Canvas->Brush.Color = clBlack;
    Canvas->Ellipse(3, 4, 30, 21);
    Finish();
    const TRegion region = TRegion::Ellipse(3, 4, 30, 21);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(Ink(x, y), region.Contains(x, y)) << x << "," << y;
}

TEST_F(PainterCanvasTest, EllipseOutlineStaysInsideAndIsSymmetric)
{
    Canvas->Brush.Style = TBrushStyle::bsClear;
    Canvas->Ellipse(4, 6, 35, 27);
    Finish();
    EXPECT_EQ(InkBox(), (TRect{4, 6, 35, 27}));
    EXPECT_FALSE(Ink(19, 16)); // hollow
    for (int y = 6; y < 27; ++y)
        for (int x = 4; x < 35; ++x)
            ASSERT_EQ(Ink(x, y), Ink(4 + 34 - x, y)) << x << "," << y;
}

TEST_F(PainterCanvasTest, LinesLeaveOutTheirEndPixel)
{
    for (bool aa : {false, true}) {
        Canvas.reset();
        Image.fill(Qt::white);
        Canvas = std::make_unique<TPainterCanvas>(&Image, TDeviceKind::Bitmap);
        Canvas->SetAntialiased(aa);
        Canvas->MoveTo(2, 3);
        Canvas->LineTo(10, 3);
        Canvas->LineTo(10, 20);
        EXPECT_EQ(Canvas->PenPos(), (TPoint{10, 20}));
        Finish();
        EXPECT_EQ(Pixel(2, 3), qRgb(0, 0, 0)) << aa;
        EXPECT_EQ(Pixel(9, 3), qRgb(0, 0, 0)) << aa;
        EXPECT_EQ(Pixel(10, 19), qRgb(0, 0, 0)) << aa;
        EXPECT_FALSE(Ink(10, 20)) << aa;
        EXPECT_FALSE(Ink(1, 3)) << aa;
        EXPECT_FALSE(Ink(2, 2) || Ink(2, 4)) << aa; // crisp, one pixel wide
    }
}

TEST_F(PainterCanvasTest, PolygonOutlineRunsThroughItsVertices)
{
    const TPoint box[] = {{5, 5}, {15, 5}, {15, 12}, {5, 12}};
    Canvas->Brush.Style = TBrushStyle::bsClear;
    Canvas->Polygon(box, 4);
    Finish();
    EXPECT_EQ(InkBox(), (TRect{5, 5, 16, 13}));
    EXPECT_FALSE(Ink(10, 8));
}

TEST_F(PainterCanvasTest, PolygonUsesAlternateFillAndNoneColoursDrawNothing)
{
    const TPoint star[] = {{20, 0}, {32, 36}, {1, 14}, {39, 14}, {8, 36}};
    Canvas->Pen.Style = TPenStyle::psClear;
    Canvas->Brush.Color = clBlack;
    Canvas->Polygon(star, 5);
    Canvas->Brush.Color = 1; // "no colour"
    Canvas->Rectangle(0, 0, 40, 40);
    const TPoint bad[] = {{0, 0}, {5, 5}, {9, 9}};
    Canvas->Pen.Style = TPenStyle::psSolid;
    Canvas->PolyBezier(bad, 3); // not 3n+1 points
    Finish();
    EXPECT_FALSE(Ink(20, 20));
    EXPECT_TRUE(Ink(20, 5));
    EXPECT_FALSE(Ink(2, 2));
}

TEST_F(PainterCanvasTest, ClipAndSavedState)
{
    Canvas->Brush.Color = RGB(0, 0, 255);
    Canvas->SaveState();
    Canvas->IntersectClipRect({10, 10, 20, 20});
    Canvas->Brush.Color = clBlack;
    EXPECT_EQ(Canvas->ClipBox(), (TRect{10, 10, 20, 20}));
    Canvas->FillRect({0, 0, 40, 40});
    Canvas->RestoreState();
    EXPECT_EQ(Canvas->ClipBox(), (TRect{0, 0, 40, 40}));
    EXPECT_EQ(Canvas->Brush.Color, RGB(0, 0, 255));
    const TRegion ellipse = TRegion::Ellipse(25, 25, 35, 35);
    Canvas->SelectClipRegion(&ellipse);
    EXPECT_EQ(Canvas->ClipBox(), (TRect{25, 25, 35, 35}));
    Canvas->FillRect({0, 0, 40, 40});
    Finish();
    EXPECT_EQ(InkBox(), (TRect{10, 10, 35, 35}));
    EXPECT_EQ(Pixel(10, 10), qRgb(0, 0, 0));
    EXPECT_FALSE(Ink(25, 25)); // outside the ellipse's corner
    EXPECT_EQ(Pixel(30, 30), qRgb(0, 0, 255));
}

TEST_F(PainterCanvasTest, MappingScalesDrawingButNotDeviceClip)
{
    Canvas->SetMapping(1, 1, 2, 3);
    EXPECT_EQ(Canvas->LogicalToDevice({5, 7}), (TPoint{10, 21}));
    const TRegion clip = TRegion::Rect(0, 0, 30, 30); // device pixels
    Canvas->SelectClipRegion(&clip);
    EXPECT_EQ(Canvas->ClipBox(), (TRect{0, 0, 15, 10}));
    Canvas->Brush.Color = clBlack;
    Canvas->FillRect({2, 2, 20, 20});
    Finish();
    EXPECT_EQ(InkBox(), (TRect{4, 6, 30, 30}));
}

TEST_F(PainterCanvasTest, StretchDrawScalesTheImage)
{
    QImage src(2, 1, QImage::Format_RGB32);
    src.setPixel(0, 0, qRgb(255, 0, 0));
    src.setPixel(1, 0, qRgb(0, 255, 0));
    Canvas->StretchDraw({10, 10, 30, 20}, src);
    Canvas->StretchDraw({30, 30, 20, 40}, src); // right to left: mirrored
    Finish();
    EXPECT_EQ(Pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(Pixel(29, 19), qRgb(0, 255, 0));
    EXPECT_EQ(InkBox(), (TRect{10, 10, 30, 40}));
    EXPECT_EQ(Pixel(21, 35), qRgb(0, 255, 0));
    EXPECT_EQ(Pixel(29, 35), qRgb(255, 0, 0));
}

TEST(PainterCanvas, KindResolutionAndDefaultAntialiasing)
{
    QImage image(10, 10, QImage::Format_RGB32);
    image.setDotsPerMeterX(11811); // 300 dpi
    image.setDotsPerMeterY(23622); // 600 dpi
    struct Case {
        TDeviceKind kind;
        bool antialiased;
    };
    for (const Case c : {Case{TDeviceKind::Screen, true}, Case{TDeviceKind::Bitmap, true},
                         Case{TDeviceKind::Printer, false}, Case{TDeviceKind::Metafile, false}}) {
        TPainterCanvas canvas(&image, c.kind);
        EXPECT_EQ(canvas.Kind(), c.kind);
        EXPECT_EQ(canvas.Antialiased(), c.antialiased);
        EXPECT_EQ(canvas.PixelsPerInchX(), 300);
        EXPECT_EQ(canvas.PixelsPerInchY(), 600);
    }
}

TEST_F(PainterCanvasTest, FontMetricsFollowTheHeightRule)
{
    Canvas->Font.Name = QStringLiteral("Liberation Sans");
    Canvas->Font.Height = -20;
    const TTextMetric em = Canvas->GetTextMetrics();
    EXPECT_EQ(em.Ascent + em.Descent, em.Height);
    EXPECT_EQ(em.Height - em.InternalLeading, 20);
    EXPECT_GT(em.InternalLeading, 0);
    EXPECT_GE(em.ExternalLeading, 0);
    EXPECT_GT(em.MaxCharWidth, em.AveCharWidth);
    EXPECT_EQ(Canvas->TextHeight(QStringLiteral("Hg")), em.Height);

    Canvas->Font.Height = 30; // cell height
    const TTextMetric cell = Canvas->GetTextMetrics();
    EXPECT_EQ(cell.Height, 30);
    EXPECT_EQ(cell.Ascent + cell.Descent, 30);
    EXPECT_LT(cell.Height - cell.InternalLeading, 30);

    // Widths grow with the size; the sum of advances, no kerning.
    Canvas->Font.Height = -20;
    const int w20 = Canvas->TextWidth(QStringLiteral("AVAVAV"));
    Canvas->Font.Height = -40;
    EXPECT_NEAR(Canvas->TextWidth(QStringLiteral("AVAVAV")), 2 * w20, 1);

    const TABC abc = Canvas->GetCharABCWidths(u'H');
    EXPECT_GT(abc.B, 0u);
    EXPECT_EQ(abc.A + int(abc.B) + abc.C, Canvas->TextWidth(QStringLiteral("H")));

    Canvas->Font.Name = QStringLiteral("Arial");
    EXPECT_EQ(QFontInfo(Canvas->QtFont()).family(), QStringLiteral("Liberation Sans"));
}

TEST_F(BigPainterCanvasTest, EscapementTurnsTextCounterClockwise)
{
    Canvas->Font.Height = -24;
    Canvas->Brush.Style = TBrushStyle::bsClear;
    const TSize extent = Canvas->TextExtent(QStringLiteral("HHHH"));
    Canvas->Font.Escapement = 900;
    Canvas->TextOut(100, 100, QStringLiteral("HHHH"));
    Finish();
    // Turned up: the run goes from the point towards the top, the cell lies to the right.
    const TRect box = InkBox();
    EXPECT_GE(box.Left, 100);
    EXPECT_LE(box.Bottom, 101);
    EXPECT_LE(box.Right, 100 + extent.cy + 1);
    EXPECT_GT(box.Height(), box.Width());
    EXPECT_GE(box.Top, 100 - extent.cx - 1);
}

TEST_F(BigPainterCanvasTest, TextCellStartsAtThePointWithOpaqueBackground)
{
    Canvas->Font.Height = -24;
    Canvas->Brush.Color = RGB(255, 255, 0);
    const TSize extent = Canvas->TextExtent(QStringLiteral("Hx"));
    const int ascent = Canvas->GetTextMetrics().Ascent;
    Canvas->TextOut(20, 30, QStringLiteral("Hx"));
    Canvas->Brush.Style = TBrushStyle::bsClear;
    Canvas->TextOut(20, 100, QStringLiteral("Hx"));
    Finish();
    EXPECT_EQ(Pixel(20, 30), qRgb(255, 255, 0));
    EXPECT_EQ(Pixel(20 + extent.cx - 1, 30 + extent.cy - 1), qRgb(255, 255, 0));
    EXPECT_FALSE(Ink(20 + extent.cx, 30));
    EXPECT_FALSE(Ink(20, 100)); // transparent: only ink
    EXPECT_NEAR(InkBox().Bottom, 100 + ascent, 1); // baseline at the ascent below the point
}

TEST_F(PainterCanvasTest, DrawTextBreaksAndMeasures)
{
    Canvas->Font.Height = -12;
    const int line = Canvas->GetTextMetrics().Height;
    const int wordWidth = Canvas->TextWidth(QStringLiteral("aaa bbb"));
    TRect r{0, 0, wordWidth, 0};
    EXPECT_EQ(Canvas->DrawText(QStringLiteral("aaa bbb ccc"), r, DT_WORDBREAK | DT_CALCRECT), 2 * line);
    EXPECT_EQ(r, (TRect{0, 0, wordWidth, 2 * line}));

    r = {0, 0, 1, 0}; // narrower than any word: one word per line, the widest sets the width
    EXPECT_EQ(Canvas->DrawText(QStringLiteral("a bbbb\ncc"), r, DT_WORDBREAK | DT_CALCRECT), 3 * line);
    EXPECT_EQ(r.Right, Canvas->TextWidth(QStringLiteral("bbbb")));

    r = {5, 5, 5, 5};
    EXPECT_EQ(Canvas->DrawText(QStringLiteral("R&&D &x"), r, DT_SINGLELINE | DT_CALCRECT), line);
    EXPECT_EQ(r.Right - r.Left, Canvas->TextWidth(QStringLiteral("R&D x")));

    // Centred in the rectangle, clipped to it.
    r = {0, 0, 40, 40};
    Canvas->Brush.Style = TBrushStyle::bsClear;
    Canvas->DrawText(QStringLiteral("I"), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    Finish();
    const TRect box = InkBox();
    EXPECT_NEAR((box.Left + box.Right) / 2.0, 20, 2);
    EXPECT_NEAR((box.Top + box.Bottom) / 2.0, 20, 3);
}

TEST_F(BigPainterCanvasTest, ExplicitAdvancesPlaceEachCharacter)
{
    Canvas->Font.Height = -20;
    Canvas->Brush.Style = TBrushStyle::bsClear;
    Canvas->TextOutAdvances(10, 10, QStringLiteral("III"), {60, 5});
    Finish();
    // Ink columns: the second I is 60 pixels after the first, the third 5 after the second.
    std::vector<int> starts;
    bool previous = false;
    for (int x = 0; x < 200; ++x) {
        bool ink = false;
        for (int y = 0; y < 200; ++y)
            ink = ink || Ink(x, y);
        if (ink && !previous)
            starts.push_back(x);
        previous = ink;
    }
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[1] - starts[0], 60);
    EXPECT_EQ(starts[2] - starts[1], 5);
}

namespace {

// Corners of a w x h rectangle turned by angle degrees about (cx, cy), exact and rounded.
void TurnedCorners(double angle, double cx, double cy, double w, double h, TFloatPoint* exact, TPoint* points)
{
    const double a = angle * M_PI / 180, c = std::cos(a), s = std::sin(a);
    const double xs[4] = {-w / 2, w / 2, w / 2, -w / 2};
    const double ys[4] = {-h / 2, -h / 2, h / 2, h / 2};
    for (int i = 0; i < 4; ++i) {
        exact[i] = {cx + c * xs[i] - s * ys[i], cy + s * xs[i] + c * ys[i]};
        points[i] = {int(std::lround(exact[i].X)), int(std::lround(exact[i].Y))};
    }
}

// The rectangle filled black on white through FillTurnedRect, or as the rounded polygon.
QImage FillTurned(double angle, bool antialiased, double cx, double cy, double w, double h, bool reversed = false,
                  bool asPolygon = false)
{
    QImage image(120, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    TPainterCanvas canvas(&image, TDeviceKind::Bitmap);
    canvas.SetAntialiased(antialiased);
    canvas.Pen.Style = TPenStyle::psClear;
    canvas.Brush.Color = clBlack;
    TFloatPoint exact[4];
    TPoint points[4];
    TurnedCorners(angle, cx, cy, w, h, exact, points);
    if (reversed) {
        std::reverse(exact, exact + 4);
        std::reverse(points, points + 4);
    }
    if (asPolygon)
        canvas.Polygon(points, 4);
    else
        canvas.FillTurnedRect(points, exact);
    return image;
}

} // namespace

// Aliased devices and upright rectangles keep the whole-pixel polygon; a turned rectangle on an
// antialiased bitmap covers its exact area, in either order of the corners.
TEST(PainterCanvas, FillTurnedRect)
{
    for (const bool antialiased : {false, true}) {
        for (const double angle : {0.0, 90.0, 180.0}) {
            EXPECT_EQ(FillTurned(angle, antialiased, 60, 60, 20, 70),
                      FillTurned(angle, antialiased, 60, 60, 20, 70, false, true))
                << angle << antialiased;
        }
    }
    EXPECT_EQ(FillTurned(30, false, 60, 60, 20, 70), FillTurned(30, false, 60, 60, 20, 70, false, true));
    for (const double angle : {30.0, -30.0, 150.0}) {
        for (const bool reversed : {false, true}) {
            SCOPED_TRACE(::testing::Message() << angle << (reversed ? " reversed" : ""));
            const QImage image = FillTurned(angle, true, 60.3, 59.6, 20, 70, reversed);
            double ink = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    ink += 1 - qGray(image.pixel(x, y)) / 255.0;
            EXPECT_NEAR(ink, 20 * 70, 20 * 70 * 0.01);
            // Inside along the long axis, outside beyond the short one.
            const double a = angle * M_PI / 180;
            EXPECT_EQ(qGray(image.pixel(int(60.3 - std::sin(a) * 30), int(59.6 + std::cos(a) * 30))), 0);
            EXPECT_EQ(qGray(image.pixel(int(60.3 + std::cos(a) * 14), int(59.6 + std::sin(a) * 14))), 255);
        }
    }
}
