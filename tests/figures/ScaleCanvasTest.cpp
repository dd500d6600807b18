#include <gtest/gtest.h>

#include <QMarginsF>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>

#include "figures/RegionScaleCanvas.h"
#include "figures/ScaleCanvas.h"
#include "platform/PrinterDevice.h"
#include "platform/RecordingCanvas.h"

namespace {

std::vector<TPoint> Points(const TRecordedCall& call)
{
    std::vector<TPoint> points;
    for (std::size_t i = 0; i + 1 < call.Args.size(); i += 2)
        points.push_back(TPoint{call.Args[i], call.Args[i + 1]});
    return points;
}

// A PDF printer with unprintable margins as the current printer, for printer mode.
class PrinterModeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto printer = TPrinterDevice::ForPdf(FDir.filePath("out.pdf"));
        printer->Printer().setPageMargins(QMarginsF(5, 7, 0, 0), QPageLayout::Millimeter);
        FOffset = printer->PhysicalOffset();
        SetCurrentPrinter(std::move(printer));
    }
    void TearDown() override { SetCurrentPrinter(nullptr); }

    QTemporaryDir FDir;
    TPoint FOffset;
};

TEST(ScaleCanvas, RotatedRectangleCornersInPixels)
{
    struct Case {
        double angle;
        double x1, y1, x2, y2;
        std::vector<TPoint> points;
    } cases[] = {
        {0, 10, 10, 30, 20, {{40, 40}, {120, 40}, {120, 80}, {40, 80}}},
        {90, 10, 10, 30, 20, {{100, 20}, {100, 100}, {60, 100}, {60, 20}}},
        {450, 10, 10, 30, 20, {{100, 20}, {100, 100}, {60, 100}, {60, 20}}},
        {-270, 10, 10, 30, 20, {{100, 20}, {100, 100}, {60, 100}, {60, 20}}},
        {45, 0, 0, 20, 20, {{40, -17}, {97, 40}, {40, 97}, {-17, 40}}},
    };
    for (const Case& c : cases) {
        TRecordingCanvas device;
        TScaleCanvas canvas(device);
        canvas.SetPixelsPerMMX(4);
        canvas.SetPixelsPerMMY(4);
        canvas.RotatedRectangle(c.angle, c.x1, c.y1, c.x2, c.y2);
        ASSERT_EQ(device.Calls().size(), 1u) << c.angle;
        EXPECT_EQ(device.Calls()[0].Name, "Polygon");
        EXPECT_EQ(Points(device.Calls()[0]), c.points) << c.angle;
    }
}

TEST(ScaleCanvas, ShapesReachTheDeviceInPixels)
{
    TRecordingCanvas device;
    TScaleCanvas canvas(device);
    canvas.SetPixelsPerMMX(2);
    canvas.SetPixelsPerMMY(2);
    canvas.SetOriginPixelX(10);
    canvas.Rectangle(10, 5, 20, 15);
    canvas.Ellipse(10, 5, 20, 15);
    canvas.FillRect(10, 5, 20, 15);
    canvas.Line(0, 0, 5, 5);
    canvas.RoundRect(10, 5, 20, 15, 2);
    canvas.SetOriginPixelX(0);
    canvas.SetPixelsPerMMX(1);
    canvas.SetPixelsPerMMY(1);
    canvas.BezierEllipse(0, 0, 100, 50);

    const auto& calls = device.Calls();
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[0].Name, "Polygon");
    EXPECT_EQ(Points(calls[0]), (std::vector<TPoint>{{10, 10}, {30, 10}, {30, 30}, {10, 30}}));
    EXPECT_EQ(calls[1].Name, "Ellipse");
    EXPECT_EQ(calls[1].Args, (std::vector<int>{10, 10, 31, 31}));
    EXPECT_EQ(calls[2].Name, "FillRect");
    EXPECT_EQ(calls[2].Args, (std::vector<int>{10, 10, 30, 30}));
    EXPECT_EQ(calls[3].Name, "MoveTo");
    EXPECT_EQ(calls[3].Args, (std::vector<int>{-10, 0}));
    EXPECT_EQ(calls[4].Args, (std::vector<int>{0, 10}));
    EXPECT_EQ(calls[5].Name, "RoundRect");
    EXPECT_EQ(calls[5].Args, (std::vector<int>{10, 10, 31, 31, 8, 8}));
    EXPECT_EQ(calls[6].Name, "PolyBezier");
    EXPECT_EQ(Points(calls[6]), (std::vector<TPoint>{{0, 25}, {0, 11}, {22, 0}, {50, 0}, {78, 0}, {100, 11},
                                                     {100, 25}, {100, 39}, {78, 50}, {50, 50}, {22, 50},
                                                     {0, 39}, {0, 25}}));
}

TEST(ScaleCanvas, FontKeepsItsPhysicalSize)
{
    if (ScreenPixelsPerInchY() != 96)
        GTEST_SKIP() << "screen is not 96 dpi";
    TRecordingCanvas device;
    TScaleCanvas canvas(device);
    canvas.SetMode(TScaler::smScreen);
    TFont font;
    font.SetSize(12);
    canvas.SetFont(font);
    canvas.SetZoom(0.5f);
    TFont six;
    six.SetSize(6);
    EXPECT_EQ(device.Font.Height, six.Height);
    EXPECT_FALSE(canvas.FontTooSmall());
    // The logical font keeps its nominal height, though -16 * 0.5 converts back exactly here
    // and -13 * 0.5 would not.
    font.Height = -13;
    canvas.SetFont(font);
    EXPECT_EQ(device.Font.Height, -6);
    EXPECT_EQ(canvas.GetFont().Height, -13);
    // A height someone set on the device converts back.
    device.Font.Height = -20;
    EXPECT_EQ(canvas.GetFont().Height, -40);

    canvas.SetFont(font);
    canvas.SetZoom(0.03f);
    EXPECT_TRUE(canvas.FontTooSmall());
    canvas.TextOut("Hallo", 10, 10);
    EXPECT_FLOAT_EQ(canvas.DrawTextInRect("Hallo", 0, 0, 100, 100, DT_SINGLELINE), 0.0f);
    EXPECT_TRUE(device.Calls().empty());
    EXPECT_EQ(canvas.GetFont().Height, -13);
    canvas.SetZoom(1);
    canvas.TextOut("Hallo", 10, 10);
    ASSERT_EQ(device.Calls().size(), 1u);
    EXPECT_EQ(device.Calls()[0].Args, (std::vector<int>{38, 38}));
}

TEST(ScaleCanvas, FontAngleAndPen)
{
    TRecordingCanvas device;
    TScaleCanvas canvas(device);
    canvas.SetPixelsPerMMY(4);
    canvas.SetFontAngle(30);
    EXPECT_EQ(device.Font.Escapement, -300);
    EXPECT_EQ(device.Font.Orientation, -300);
    EXPECT_EQ(canvas.GetFont().Escapement, -300);
    // the angle survives a rescale
    canvas.SetZoom(2);
    EXPECT_EQ(device.Font.Escapement, -300);

    struct Case {
        double mm;
        int px;
    } widths[] = {{-1, 0}, {0, 0}, {0.0625, 0}, {0.1875, 2}, {0.5, 4}};
    for (const Case& c : widths) {
        canvas.SetPenWidthMM(c.mm);
        EXPECT_EQ(canvas.Pen().Width, c.px) << c.mm; // scale 8 px per mm
    }
}

TEST(ScaleCanvas, TextInRectMeasuresInMM)
{
    TRecordingCanvas device;
    TScaleCanvas canvas(device);
    canvas.SetPixelsPerMMX(4);
    canvas.SetPixelsPerMMY(4);
    const float height = canvas.DrawTextInRect("Hallo", 10, 10, 50, 30, DT_SINGLELINE, 1);
    ASSERT_EQ(device.Calls().size(), 1u);
    EXPECT_EQ(device.Calls()[0].Name, "DrawText");
    EXPECT_EQ(std::vector<int>(device.Calls()[0].Args.begin(), device.Calls()[0].Args.begin() + 4),
              (std::vector<int>{44, 44, 196, 116}));
    EXPECT_GT(height, 0.0f);
    EXPECT_FLOAT_EQ(height, canvas.TextHeightMM("Hallo"));
    EXPECT_FLOAT_EQ(canvas.TextWidthMM("Hallo"), device.TextWidth("Hallo") / 4.0f);
}

TEST(ScaleCanvas, IsScreenByDeviceKind)
{
    struct Case {
        TDeviceKind kind;
        bool screen;
    } cases[] = {{TDeviceKind::Screen, true}, {TDeviceKind::Bitmap, true}, {TDeviceKind::Printer, false},
                 {TDeviceKind::Metafile, false}};
    for (const Case& c : cases) {
        TRecordingCanvas device(c.kind);
        EXPECT_EQ(TScaleCanvas(device).IsScreen(), c.screen) << int(c.kind);
    }
}

TEST_F(PrinterModeTest, MeasuresFromThePaperCorner)
{
    ASSERT_GT(FOffset.X, 0);
    ASSERT_GT(FOffset.Y, FOffset.X);
    TScaler scaler;
    scaler.SetZoom(3);
    scaler.SetMode(TScaler::smPrinter);
    EXPECT_FLOAT_EQ(scaler.PixelsPerMMX(), float(1200 / 25.4));
    EXPECT_FLOAT_EQ(scaler.PixelsPerMMY(), float(1200 / 25.4));
    EXPECT_EQ(scaler.Zoom(), 1.0f);
    EXPECT_EQ(scaler.ExtraPixelX(), FOffset.X);
    EXPECT_EQ(scaler.ExtraPixelY(), FOffset.Y);
    EXPECT_EQ(scaler.XToPixel(25.4), 1200 - FOffset.X);
    EXPECT_EQ(scaler.YToPixel(0), -FOffset.Y);

    // The printer's page canvas: same resolution, no mapping needed.
    TRecordingCanvas device(TDeviceKind::Printer, 1200, 1200);
    TScaleCanvas canvas(device);
    canvas.SetMode(TScaler::smPrinter);
    EXPECT_EQ(canvas.PrinterPixelsPerInch(), 0);
    EXPECT_EQ(canvas.XToPixel(25.4), 1200 - FOffset.X);
    TFont font;
    font.SetSize(12);
    canvas.SetFont(font);
    EXPECT_EQ(device.Font.Height, -200);
    EXPECT_EQ(device.Font.PixelsPerInch, 1200);
}

TEST_F(PrinterModeTest, AnisotropicPrinterMapsToTheFinerAxis)
{
    struct Case {
        int h, v;
        int printerPpi;
    } cases[] = {{1200, 600, 1200}, {600, 1200, 0}};
    for (const Case& c : cases) {
        TRecordingCanvas device(TDeviceKind::Printer, c.h, c.v);
        TScaleCanvas canvas(device);
        TFont font;
        font.SetSize(12);
        canvas.SetFont(font);
        canvas.SetMode(TScaler::smPrinter);
        ASSERT_FALSE(device.Calls().empty());
        EXPECT_EQ(device.Calls().back().Name, "SetMapping");
        EXPECT_EQ(device.Calls().back().Args, (std::vector<int>{1200, 1200, c.h, c.v}));
        EXPECT_FLOAT_EQ(canvas.PixelsPerMMX(), float(1200 / 25.4));
        EXPECT_FLOAT_EQ(canvas.PixelsPerMMY(), float(1200 / 25.4));
        EXPECT_EQ(canvas.PrinterPixelsPerInch(), c.printerPpi);
        // offsets in logical units: still the paper's corner on the device
        EXPECT_EQ(canvas.ExtraPixelX(), FOffset.X * 1200 / c.h);
        EXPECT_EQ(canvas.ExtraPixelY(), FOffset.Y * 1200 / c.v);
        // 12 pt in logical units of 1/1200 inch
        EXPECT_EQ(device.Font.Height, -200) << c.h << "x" << c.v;
    }
}

TEST(RegionScaleCanvas, FindsRegionsThroughTheMapping)
{
    TRecordingCanvas device(TDeviceKind::Printer, 1200, 600);
    TRegionScaleCanvas canvas(device);
    device.SetMapping(1200, 1200, 1200, 600);
    canvas.Regions().push_back(TRegion::Rect(0, 0, 1201, 601));
    canvas.Regions().push_back(TRegion::Rect(0, 601, 1201, 1201));
    EXPECT_EQ(canvas.RegionAt(100, 1000), 0);  // device y 500
    EXPECT_EQ(canvas.RegionAt(100, 1300), 1);  // device y 650
    EXPECT_EQ(canvas.RegionAt(1300, 100), -1);
    canvas.ClearRegions();
    EXPECT_EQ(canvas.RegionAt(100, 100), -1);
    EXPECT_FALSE(canvas.Rotated());
}

} // namespace
