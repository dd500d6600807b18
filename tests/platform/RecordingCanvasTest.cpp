#include <QImage>
#include <gtest/gtest.h>

#include "platform/PainterCanvas.h"
#include "platform/RecordingCanvas.h"

TEST(RecordingCanvas, LogsCallsWithTheirState)
{
    TRecordingCanvas canvas;
    const TPoint box[] = {{10, 20}, {30, 20}, {30, 40}, {10, 40}};
    canvas.Polygon(box, 4);
    canvas.Pen = {RGB(255, 0, 0), 3, TPenStyle::psDash};
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.MoveTo(1, 2);
    canvas.LineTo(3, 4);
    canvas.Font.Style = fsBold | fsItalic;
    canvas.Font.Escapement = 900;
    canvas.TextOut(5, 7, QStringLiteral("Hallo"));
    const int counts[] = {3, 2};
    const TPoint pts[] = {{0, 0}, {4, 0}, {0, 4}, {9, 9}, {8, 8}};
    canvas.Brush = {1, TBrushStyle::bsSolid};
    canvas.PolyPolygon(pts, counts, 2);

    const QStringList expected = {
        "Polygon 10,20 30,20 30,40 10,40 pen=000000/1/solid brush=FFFFFF/solid",
        "MoveTo 1,2",
        "LineTo 3,4 pen=0000FF/3/dash",
        "TextOut 5,7 \"Hallo\" font=Liberation Sans/-13/000000/bi/900 brush=clear",
        "PolyPolygon counts=3,2 0,0 4,0 0,4 9,9 8,8 pen=0000FF/3/dash brush=none/solid",
    };
    EXPECT_EQ(canvas.Log(), expected);
    ASSERT_EQ(canvas.Calls().size(), 5u);
    EXPECT_EQ(canvas.Calls()[0].Name, QStringLiteral("Polygon"));
    EXPECT_EQ(canvas.Calls()[0].Args, (std::vector<int>{10, 20, 30, 20, 30, 40, 10, 40}));
    EXPECT_EQ(canvas.Calls()[3].Text, QStringLiteral("Hallo"));
    EXPECT_EQ(canvas.Calls()[3].Font.Escapement, 900);
    EXPECT_EQ(canvas.Calls()[4].Args, (std::vector<int>{3, 2, 0, 0, 4, 0, 0, 4, 9, 9, 8, 8}));
    canvas.Clear();
    EXPECT_TRUE(canvas.Log().isEmpty());
}

TEST(RecordingCanvas, AnswersMetricsAndClipLikeADevice)
{
    TRecordingCanvas canvas(TDeviceKind::Printer, 600, 600, {5000, 7000});
    EXPECT_EQ(canvas.Kind(), TDeviceKind::Printer);
    EXPECT_FALSE(canvas.Antialiased());
    EXPECT_EQ(canvas.PixelsPerInchY(), 600);
    canvas.Font.Height = -100;

    QImage image(10, 10, QImage::Format_RGB32);
    image.setDotsPerMeterX(23622);
    image.setDotsPerMeterY(23622);
    TPainterCanvas reference(&image, TDeviceKind::Bitmap);
    reference.Font.Height = -100;
    EXPECT_EQ(canvas.GetTextMetrics().Height, reference.GetTextMetrics().Height);
    EXPECT_EQ(canvas.TextExtent(QStringLiteral("Label")), reference.TextExtent(QStringLiteral("Label")));

    TRect r{0, 0, 10000, 0};
    EXPECT_EQ(canvas.DrawText(QStringLiteral("a\nb"), r, DT_CALCRECT), 2 * reference.GetTextMetrics().Height);
    EXPECT_TRUE(canvas.Log().isEmpty()); // measuring draws nothing

    EXPECT_EQ(canvas.ClipBox(), (TRect{0, 0, 5000, 7000}));
    canvas.SaveState();
    canvas.IntersectClipRect({100, 200, 6000, 300});
    EXPECT_EQ(canvas.ClipBox(), (TRect{100, 200, 5000, 300}));
    EXPECT_FALSE(canvas.ClipRegion().Contains(50, 250));
    canvas.RestoreState();
    EXPECT_EQ(canvas.ClipBox(), (TRect{0, 0, 5000, 7000}));
    EXPECT_EQ(canvas.Log(), (QStringList{"SaveState", "IntersectClipRect 100,200 6000,300", "RestoreState"}));
}
