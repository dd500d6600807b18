#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>

#include "figures/FillData.h"
#include "figures/GradientRenderer.h"
#include "platform/PainterCanvas.h"
#include "platform/PrinterDevice.h"
#include "platform/RecordingCanvas.h"
#include "support/ReferenceImage.h"

namespace {

QImage White(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Red at 0 %, yellow at 40 %, blue at 100 %.
void ThreeColours(TGradientpalette& p)
{
    p.Stop(0)->SetColor(RGB(255, 0, 0));
    p.Stop(1)->SetColor(RGB(0, 0, 255));
    p.AddStop(40, RGB(255, 255, 0));
}

int Count(const TRecordingCanvas& canvas, const QString& name)
{
    int n = 0;
    for (const TRecordedCall& c : canvas.Calls())
        n += c.Name == name;
    return n;
}

const TRecordedCall* Find(const TRecordingCanvas& canvas, const QString& name)
{
    for (const TRecordedCall& c : canvas.Calls())
        if (c.Name == name)
            return &c;
    return nullptr;
}

int Grey(const QImage& image, int x, int y)
{
    return qGreen(image.pixel(x, y));
}

TEST(GradientRenderer, EachTypeMatchesItsReference)
{
    TGradientpalette palette;
    ThreeColours(palette);
    struct Case {
        const char* name;
        TGradientParams params;
    } cases[] = {
        {"gradient_linear", {gtLinear, 0, 0, 30, 0.1f}},
        {"gradient_radial", {gtRadial, 0.2f, -0.1f, 0, 0}},
        {"gradient_cone", {gtKegel, -0.1f, 0.1f, 45, 0}},
        {"gradient_rect", {gtRect, 0.1f, 0.1f, 20, 0.05f}},
    };
    for (const Case& c : cases) {
        QImage image = White(64, 48);
        {
            TPainterCanvas canvas(&image, TDeviceKind::Bitmap);
            canvas.SetAntialiased(false);
            DrawGradient(canvas, TRect{0, 0, 64, 48}, palette, c.params, 1);
        }
        EXPECT_TRUE(MatchesReference(image, c.name)) << c.name;
    }
}

TEST(GradientRenderer, LinearRunsAlongTheAngleClockwise)
{
    TGradientpalette palette; // black to white
    struct Case {
        float angle;
        int x0, y0, x1, y1; // darkest and brightest sample points
    } cases[] = {{0, 0, 20, 99, 20}, {90, 50, 0, 50, 39}, {180, 99, 20, 0, 20}, {270, 50, 39, 50, 0}};
    for (const Case& c : cases) {
        QImage image = White(100, 40);
        {
            TPainterCanvas canvas(&image, TDeviceKind::Bitmap);
            canvas.SetAntialiased(false);
            DrawLinearGradient(canvas, TRect{0, 0, 100, 40}, palette, c.angle, 0, 1);
        }
        EXPECT_LE(Grey(image, c.x0, c.y0), 12) << c.angle;
        EXPECT_GE(Grey(image, c.x1, c.y1), 243) << c.angle;
        // Monotonic between them.
        int last = -1;
        for (int i = 0; i <= 10; ++i) {
            const int x = c.x0 + (c.x1 - c.x0) * i / 10, y = c.y0 + (c.y1 - c.y0) * i / 10;
            EXPECT_GE(Grey(image, x, y), last) << c.angle << " at " << x << "," << y;
            last = Grey(image, x, y);
        }
    }
}

TEST(GradientRenderer, BandCountsFollowColoursStepAndExtent)
{
    TGradientpalette palette;
    struct Case {
        TGradientParams params;
        TRect rect;
        int step;
        int polygons, ellipses;
    } cases[] = {
        {{gtLinear}, {0, 0, 600, 50}, 2, 256, 0},       // box 602 wide: 301 steps, 256 colours
        {{gtLinear}, {0, 0, 100, 50}, 1, 102, 0},       // box grown by a pixel on each side
        {{gtRadial}, {0, 0, 60, 80}, 1, 0, 50},         // radius round(hypot(30, 40))
        {{gtKegel}, {0, 0, 60, 80}, 1, 2 * 91, 0},      // 90 wedges and the closing one, mirrored
        {{gtRect}, {0, 0, 60, 80}, 2, 20, 0},           // half the box height 41 / 2
        {{gtLinearDoppelt}, {0, 0, 60, 80}, 1, 0, 0},   // never drawn
        {{77}, {0, 0, 60, 80}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        TRecordingCanvas canvas;
        canvas.Pen = TPen{RGB(1, 2, 3), 3, TPenStyle::psDash};
        canvas.Brush = TBrush{RGB(4, 5, 6), TBrushStyle::bsCross};
        DrawGradient(canvas, c.rect, palette, c.params, c.step);
        EXPECT_EQ(Count(canvas, "Polygon"), c.polygons) << c.params.Typ;
        EXPECT_EQ(Count(canvas, "Ellipse"), c.ellipses) << c.params.Typ;
        for (const TRecordedCall& call : canvas.Calls())
            EXPECT_EQ(call.Pen.Style, TPenStyle::psClear);
        EXPECT_EQ(canvas.Pen.Style, TPenStyle::psDash);
        EXPECT_EQ(canvas.Pen.Color, RGB(1, 2, 3));
        EXPECT_EQ(canvas.Brush.Style, TBrushStyle::bsCross);
    }
}

TEST(GradientRenderer, DegenerateInputNeverDividesByZero)
{
    const float nan = std::nanf("");
    const float inf = INFINITY;
    const TRect rects[] = {{0, 0, 0, 0}, {5, 5, 6, 6}, {0, 0, 3, 1}, {10, 10, 0, 0}, {-2000000, 0, 2000000, 1}};
    const float values[] = {0, nan, inf, -inf, 1e30f};
    for (int count : {0, 1}) {
        TGradientpalette palette;
        palette.SetColorCount(count);
        for (const TRect& r : rects)
            for (int typ = gtLinear; typ <= gtRect; ++typ)
                for (float v : values) {
                    TRecordingCanvas canvas;
                    DrawGradient(canvas, r, palette, TGradientParams{typ, v, v, v, v}, 0);
                    EXPECT_GE(Count(canvas, "Polygon") + Count(canvas, "Ellipse"), 1);
                }
    }
    // An absurd colour count is capped where the bands are counted.
    TGradientpalette palette;
    palette.SetColorCount(100000);
    TRecordingCanvas canvas;
    DrawLinearGradient(canvas, TRect{0, 0, 10000, 10}, palette, 0, 0, 1);
    EXPECT_EQ(Count(canvas, "Polygon"), TGradientpalette::kMaxColorCount);
}

// ---- painting fills ----

TFillData& Gradient(TFillData& fill, int typ = gtLinear)
{
    fill.SetKind(fkGradient);
    fill.SetGradientTyp(typ);
    ThreeColours(fill.Palette());
    return fill;
}

TEST(FillPainting, SolidFillsDrawNoOutline)
{
    TFillData fill;
    fill.SetKind(fkSolid);
    fill.SetColor(RGB(10, 20, 30));
    TRecordingCanvas canvas;
    canvas.Pen = TPen{RGB(1, 1, 1), 4, TPenStyle::psSolid};
    const TPoint points[] = {{0, 0}, {10, 0}, {10, 10}};
    fill.FillPolygon(canvas, points, 3);
    const int counts[] = {3};
    fill.FillPolyPolygon(canvas, points, counts, 1, {});
    fill.FillRegion(canvas, TRegion::Rect(0, 0, 5, 5));
    ASSERT_EQ(canvas.Calls().size(), 3u);
    for (const TRecordedCall& call : canvas.Calls()) {
        EXPECT_EQ(call.Pen.Style, TPenStyle::psClear) << call.Name.toStdString();
        EXPECT_EQ(call.Brush.Color, RGB(10, 20, 30));
    }
    EXPECT_EQ(canvas.Pen.Style, TPenStyle::psSolid);
    EXPECT_EQ(canvas.Pen.Width, 4);

    fill.FillPolygonShaded(canvas, points, 3, false);
    EXPECT_EQ(canvas.Calls().back().Brush.Color, fill.ShadedColor(false));

    canvas.Clear();
    fill.SetKind(fkNone);
    fill.FillPolygon(canvas, points, 3);
    fill.FillRegion(canvas, TRegion::Rect(0, 0, 5, 5));
    EXPECT_TRUE(canvas.Log().isEmpty());
}

TEST(FillPainting, GradientStaysInsideTheShapeAndTheClipIsRestored)
{
    QImage image = White(80, 60);
    TPainterCanvas canvas(&image, TDeviceKind::Bitmap);
    canvas.SetAntialiased(false);
    const TRegion before = canvas.ClipRegion();
    TFillData fill;
    Gradient(fill);
    const TPoint triangle[] = {{10, 10}, {70, 10}, {10, 50}};
    fill.FillPolygon(canvas, triangle, 3);
    EXPECT_EQ(canvas.ClipRegion().ToQRegion(), before.ToQRegion());
    // The first colour at the left edge.
    const QRgb left = image.pixel(11, 12);
    EXPECT_TRUE(qRed(left) == 255 && qGreen(left) < 40 && qBlue(left) == 0) << std::hex << left;
    EXPECT_NE(image.pixel(40, 15), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(60, 45), qRgb(255, 255, 255)); // beyond the hypotenuse
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255));
    // The screen cache: 512 on the longer side for linear gradients.
    EXPECT_EQ(fill.Bitmap().size(), QSize(512, 341));
    EXPECT_FALSE(fill.Dirty());

    // An existing clip is kept in force together with the shape.
    canvas.IntersectClipRect({0, 0, 30, 60});
    image.fill(Qt::white);
    fill.FillPolygon(canvas, triangle, 3);
    EXPECT_EQ(image.pixel(40, 15), qRgb(255, 255, 255));
    EXPECT_NE(image.pixel(20, 15), qRgb(255, 255, 255));
}

TEST(FillPainting, ScreenCacheIsReusedUntilSomethingChanges)
{
    TRecordingCanvas canvas;
    TFillData fill;
    Gradient(fill, gtRadial);
    const TPoint rect[] = {{0, 0}, {100, 0}, {100, 300}, {0, 300}};
    fill.FillPolygon(canvas, rect, 4);
    EXPECT_EQ(fill.Bitmap().size(), QSize(85, 256)); // 256 on the longer side for the others
    const qint64 key = fill.Bitmap().cacheKey();
    fill.FillPolygon(canvas, rect, 4);
    EXPECT_EQ(fill.Bitmap().cacheKey(), key);
    fill.Palette().Stop(0)->SetColor(RGB(0, 255, 0)); // through the palette's change event
    EXPECT_TRUE(fill.Dirty());
    fill.FillPolygon(canvas, rect, 4);
    EXPECT_NE(fill.Bitmap().cacheKey(), key);
    const TRecordedCall* draw = Find(canvas, "StretchDraw");
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->Args, (std::vector<int>{0, 0, 100, 300, 85, 256, 0, 0, 0, 0}));
}

TEST(FillPainting, PrinterBitmapIsReducedToAThousandPixels)
{
    TRecordingCanvas canvas(TDeviceKind::Printer, 600, 600);
    TFillData fill;
    Gradient(fill, gtRect);
    const TPoint rect[] = {{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}};
    fill.FillPolygon(canvas, rect, 4);
    const TRecordedCall* draw = Find(canvas, "StretchDraw");
    ASSERT_NE(draw, nullptr);
    // 4000 x 3000 -> 3000 x 2250 -> 2250 x 1687 -> 1687 x 1265 -> 1265 x 948 -> 948 x 711
    EXPECT_EQ(draw->Args, (std::vector<int>{0, 0, 4000, 3000, 948, 711, 0, 0, 0, 0}));
    EXPECT_EQ(fill.Bitmap().size(), QSize(1, 1)); // the screen cache is not touched
}

TEST(FillPainting, ClipFollowsAnAnisotropicPrinterMapping)
{
    TRecordingCanvas canvas(TDeviceKind::Printer, 300, 600);
    canvas.SetMapping(600, 600, 300, 600);
    TFillData fill;
    Gradient(fill);
    const TPoint rect[] = {{100, 100}, {300, 100}, {300, 200}, {100, 200}};
    fill.FillPolygon(canvas, rect, 4);
    const TRecordedCall* clip = Find(canvas, "SelectClipRegion");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Args, (std::vector<int>{50, 100, 150, 200})); // device pixels
    const TRecordedCall* draw = Find(canvas, "StretchDraw");
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(std::vector<int>(draw->Args.begin(), draw->Args.begin() + 4), (std::vector<int>{100, 100, 300, 200}));
}

TEST(FillPainting, ScanlinesDrawStripsOnPrintersOnly)
{
    SetFillScanlines(true);
    const TRegion ellipse = TRegion::Ellipse(10, 20, 210, 120);
    const int rects = int(ellipse.ToQRegion().rectCount());
    for (TDeviceKind kind : {TDeviceKind::Printer, TDeviceKind::Metafile, TDeviceKind::Screen}) {
        TRecordingCanvas canvas(kind);
        TFillData fill;
        Gradient(fill);
        fill.FillRegion(canvas, ellipse);
        const bool strips = kind != TDeviceKind::Screen;
        EXPECT_EQ(Count(canvas, "StretchDraw"), strips ? rects : 1);
        if (!strips)
            continue;
        for (const TRecordedCall& call : canvas.Calls()) {
            if (call.Name != "StretchDraw")
                continue;
            EXPECT_EQ(call.Args[4], 512);
            EXPECT_GE(call.Args[6], 0);
            EXPECT_GT(call.Args[8], call.Args[6]); // never an empty source
            EXPECT_GT(call.Args[9], call.Args[7]);
            EXPECT_LE(call.Args[8], 512);
            EXPECT_LE(call.Args[9], 512);
        }
        EXPECT_EQ(canvas.Calls().back().Name, "RestoreState");
    }
    SetFillScanlines(false);
}

TEST(FillPainting, PatternsStretchOrTileFromTheCorner)
{
    QImage pattern(2, 2, QImage::Format_RGB32);
    pattern.setPixel(0, 0, qRgb(255, 0, 0));
    pattern.setPixel(1, 0, qRgb(0, 255, 0));
    pattern.setPixel(0, 1, qRgb(0, 0, 255));
    pattern.setPixel(1, 1, qRgb(0, 0, 0));
    const TPoint rect[] = {{3, 3}, {23, 3}, {23, 23}, {3, 23}};
    for (int mode : {0, 1}) {
        QImage image = White(30, 30);
        TPainterCanvas canvas(&image, TDeviceKind::Bitmap);
        canvas.SetAntialiased(false);
        TFillData fill;
        fill.SetKind(fkPattern);
        fill.SetPatternMode(mode);
        fill.SetPattern(pattern);
        fill.FillPolygon(canvas, rect, 4);
        EXPECT_EQ(image.pixel(2, 2), qRgb(255, 255, 255)) << mode;
        EXPECT_EQ(image.pixel(3, 3), qRgb(255, 0, 0)) << mode;
        EXPECT_EQ(image.pixel(22, 22), qRgb(0, 0, 0)) << mode;
        EXPECT_EQ(image.pixel(23, 23), qRgb(255, 255, 255)) << mode;
        // Stretched: the first pixel covers half the width; tiled: it repeats every 2 pixels.
        EXPECT_EQ(image.pixel(4, 3), mode == 0 ? qRgb(255, 0, 0) : qRgb(0, 255, 0)) << mode;
        EXPECT_EQ(image.pixel(5, 3), qRgb(255, 0, 0)) << mode;
        EXPECT_EQ(image.pixel(13, 3), mode == 0 ? qRgb(0, 255, 0) : qRgb(255, 0, 0)) << mode;
    }
}

TEST(FillPainting, PolyPolygonsFillAlternately)
{
    const TPoint points[] = {{5, 5}, {45, 5}, {45, 45}, {5, 45}, {15, 15}, {35, 15}, {35, 35}, {15, 35}};
    const int counts[] = {4, 4};
    for (int kind : {fkSolid, fkGradient}) {
        QImage image = White(50, 50);
        TPainterCanvas canvas(&image, TDeviceKind::Bitmap);
        canvas.SetAntialiased(false);
        TFillData fill;
        Gradient(fill, gtRadial);
        fill.SetKind(kind);
        fill.FillPolyPolygon(canvas, points, counts, 2, {});
        EXPECT_NE(image.pixel(8, 25), qRgb(255, 255, 255)) << kind;
        EXPECT_EQ(image.pixel(25, 25), qRgb(255, 255, 255)) << kind;
        EXPECT_EQ(image.pixel(47, 25), qRgb(255, 255, 255)) << kind;
    }
    // Damaged counts draw nothing.
    TRecordingCanvas canvas;
    TFillData fill;
    Gradient(fill);
    const int bad[] = {4, -1};
    fill.FillPolyPolygon(canvas, points, bad, 2, {});
    EXPECT_TRUE(canvas.Log().isEmpty());
}

TEST(FillPainting, FillInARotatedSquareMatchesItsReference)
{
    QImage image = White(64, 64);
    {
        TPainterCanvas canvas(&image, TDeviceKind::Bitmap);
        canvas.SetAntialiased(false);
        TFillData fill;
        Gradient(fill, gtRadial);
        fill.SetAbstandX(-0.2f);
        fill.SetAbstandY(-0.2f);
        const TPoint diamond[] = {{32, 4}, {60, 32}, {32, 60}, {4, 32}};
        fill.FillPolygon(canvas, diamond, 4);
    }
    EXPECT_TRUE(MatchesReference(image, "gradient_fill_diamond"));
}

TEST(FillPainting, GradientsAndPatternsReachAPdf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("fill.pdf");
    auto printer = TPrinterDevice::ForPdf(path);
    ASSERT_TRUE(printer->BeginDoc("fill"));
    TCanvas* canvas = printer->Canvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->Kind(), TDeviceKind::Printer);
    TFillData fill;
    Gradient(fill, gtKegel);
    const TPoint rect[] = {{600, 600}, {3000, 600}, {3000, 2000}, {600, 2000}};
    fill.FillPolygon(*canvas, rect, 4);
    fill.SetKind(fkPattern);
    fill.SetPatternMode(1);
    fill.SetPattern(White(7, 5));
    fill.FillRegion(*canvas, TRegion::Ellipse(600, 2400, 3000, 4000));
    ASSERT_TRUE(printer->EndDoc());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));
    EXPECT_GT(file.size(), 2000);
}

} // namespace
