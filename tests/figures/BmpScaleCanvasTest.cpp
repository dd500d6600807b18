#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "figures/BmpScaleCanvas.h"
#include "figures/ExportCanvas.h"
#include "platform/Errors.h"

namespace {

TEST(BmpScaleCanvas, DrawsOnItsOwnBitmap)
{
    TBmpScaleCanvas canvas(40, 30);
    EXPECT_EQ(canvas.Extent(), (TRect{0, 0, 40, 30}));
    EXPECT_EQ(canvas.Bitmap().depth(), 32);
    EXPECT_EQ(canvas.Bitmap().pixel(5, 5), qRgb(255, 255, 255));
    canvas.Canvas()->SetAntialiased(false);
    canvas.SetPixelsPerMMX(2);
    canvas.SetPixelsPerMMY(2);
    canvas.Brush().Color = RGB(255, 0, 0);
    canvas.FillRect(5, 5, 10, 10); // pixels 10..19
    EXPECT_EQ(canvas.Bitmap().pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.Bitmap().pixel(19, 19), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.Bitmap().pixel(20, 20), qRgb(255, 255, 255));

    canvas.SetSize(100, 0);
    EXPECT_EQ(canvas.Extent(), (TRect{0, 0, 100, 1}));
    EXPECT_EQ(canvas.Brush().Color, RGB(255, 0, 0));
    EXPECT_EQ(canvas.ScaleX(), 2.0f);
}

TEST(ExportBMPCanvas, SavesByExtension)
{
    QTemporaryDir dir;
    TExportBMPCanvas canvas(20, 10);
    EXPECT_FLOAT_EQ(canvas.PixelsPerMMX(), float(ScreenPixelsPerInchX() / 25.4));
    canvas.SetSize(30, 12);
    canvas.Brush().Color = RGB(0, 0, 255);
    canvas.Canvas()->FillRect(TRect{0, 0, 30, 6});

    struct Case {
        const char* name;
        const char* magic;
    } cases[] = {{"a.png", "\x89PNG"}, {"b.BMP", "BM"}, {"c.dat", "\x89PNG"}};
    for (const Case& c : cases) {
        const QString path = dir.filePath(c.name);
        canvas.SaveToFile(path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.name;
        EXPECT_TRUE(file.read(4).startsWith(c.magic)) << c.name;
        file.close();
        QImage image;
        ASSERT_TRUE(image.load(path, QFileInfo(path).suffix().toLower() == "bmp" ? "bmp" : "png"));
        EXPECT_EQ(image.size(), QSize(30, 12));
        EXPECT_EQ(image.pixel(3, 3), qRgb(0, 0, 255)) << c.name;
        EXPECT_EQ(image.pixel(3, 9), qRgb(255, 255, 255)) << c.name;
    }

    try {
        canvas.SaveToFile(dir.filePath("missing/x.png"));
        FAIL() << "no exception";
    } catch (const ELocalizedError& e) {
        EXPECT_EQ(e.Key(), "IDS_CANNOTSAVEFILE");
    }
}

} // namespace
