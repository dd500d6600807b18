/*
 * Tests the picture command, which draws a raster picture or a metafile into a PNG, EMF or SVG
 * file. --size gives the box in millimetres, --dpi the resolution and --angle a turn. A fixture
 * writes a two-colour PNG and an EMF with a red box into a fresh temporary directory for each
 * test. Raster output is checked pixel by pixel. EMF output is read back with TKtMetaFile, drawn
 * onto a TBmpScaleCanvas and probed the same way. Unreadable input exits with 1, and bad usage
 * exits with 2 without writing anything.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "cli/CliTestSupport.h"
#include "figures/BmpScaleCanvas.h"
#include "pictures/KtMetaFile.h"
#include "platform/EmfCanvas.h"

namespace {
// The pixel checks compare these colours exactly, so the probed points must lie well inside one
// colour and away from any blended edge.
const QRgb kRed = qRgb(255, 0, 0), kBlue = qRgb(0, 0, 255);

struct CliPicture : ::testing::Test {
    QTemporaryDir dir;
    QString png, emf;
    void SetUp() override
    {
        // 60 x 40 pixels, left half red, right half blue.
        QImage image(60, 40, QImage::Format_RGB32);
        // Fills the whole image blue, then paints columns 0 to 29 red.
        image.fill(kBlue);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 30; ++x)
                image.setPixel(x, y, kRed);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        png = WriteFile(dir, "bild.png", bytes);
        // An enhanced metafile of 20 x 10 mm, a red box on its left half.
        TEmfCanvas meta(200, 100, 254);
        meta.Brush = TBrush{RGB(255, 0, 0), TBrushStyle::bsSolid};
        meta.FillRect(TRect{0, 0, 100, 100});
        emf = WriteFile(dir, "bild.emf", meta.Bytes());
    }
};
} // namespace

TEST_F(CliPicture, RasterPictureDrawsInItsBoxTurnedAsAsked)
{
    const QString out = dir.filePath("a.png");
    // 20 by 10 mm at 254 dpi is 200 by 100 pixels. Pixel 50 lies in the red half and pixel 150 in
    // the blue half.
    TCliRun r = RunCli({"picture", png, "--size", "20x10", "--dpi", "254", "-o", out});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    QImage image(out);
    ASSERT_EQ(image.size(), QSize(200, 100));
    EXPECT_EQ(image.pixel(50, 50), kRed);
    EXPECT_EQ(image.pixel(150, 50), kBlue);

    // A quarter turn clockwise: the page turns with it, the left half comes on top.
    r = RunCli({"picture", png, "--size", "20x10", "--dpi", "254", "--angle", "90", "-o", out});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    image.load(out);
    ASSERT_EQ(image.size(), QSize(100, 200));
    EXPECT_EQ(image.pixel(50, 50), kRed);
    EXPECT_EQ(image.pixel(50, 150), kBlue);

    // Without a size: 60 x 40 pixels at 96 per inch.
    r = RunCli({"picture", png, "--dpi", "96", "-o", out});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(QImage(out).size(), QSize(60, 40));
}

TEST_F(CliPicture, MetafileAtItsOwnSizeAndEveryOutputKind)
{
    const QString out = dir.filePath("m.png");
    // With no --size, the metafile's own 20 by 10 mm at 254 dpi gives 200 by 100 pixels. Its right
    // half was never drawn and comes out white.
    TCliRun r = RunCli({"picture", emf, "--dpi", "254", "-o", out});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    const QImage image(out);
    ASSERT_EQ(image.size(), QSize(200, 100));
    EXPECT_EQ(image.pixel(50, 50), kRed);
    EXPECT_EQ(image.pixel(150, 50), qRgb(255, 255, 255));

    // EMF out: our player shows the picture again.
    const QString outEmf = dir.filePath("m.emf");
    // The PNG is written as EMF at the same box and resolution, and is then drawn at 200 by 100
    // centred at (100, 50) with angle 0.
    r = RunCli({"picture", png, "--size", "20x10", "--dpi", "254", "-o", outEmf});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    QFile file(outEmf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TKtMetaFile meta;
    ASSERT_TRUE(meta.LoadFromBytes(file.readAll()));
    TBmpScaleCanvas canvas(200, 100);
    meta.Draw(*canvas.Canvas(), TPoint{100, 50}, 200, 100, 0);
    EXPECT_EQ(canvas.Bitmap().pixel(50, 50), kRed);
    EXPECT_EQ(canvas.Bitmap().pixel(150, 50), kBlue);

    const QString outSvg = dir.filePath("m.svg");
    // No --dpi is given for SVG, and only the svg tag is checked in the output.
    r = RunCli({"picture", emf, "-o", outSvg});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    QFile svg(outSvg);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(svg.readAll().contains("<svg"));
}

TEST_F(CliPicture, UnreadableFilesAndBadUsage)
{
    const QString out = dir.filePath("x.png");
    const QString broken = WriteFile(dir, "kaputt.png", "not a picture");
    const QString brokenMeta = WriteFile(dir, "kaputt.wmf", QByteArray(64, 'x'));
    // A text file named .png, 64 filler bytes named .wmf and a missing .jpg must each exit with 1.
    // The error must name the file, and no output may be left behind.
    for (const QString& file : {broken, brokenMeta, dir.filePath("fehlt.jpg")}) {
        const TCliRun r = RunCli({"picture", file, "-o", out});
        EXPECT_EQ(r.exitCode, 1) << file.toStdString();
        EXPECT_TRUE(r.err.contains(QFileInfo(file).fileName().toUtf8())) << r.err.constData();
        EXPECT_FALSE(QFile::exists(out));
    }
    // Every entry here is a usage error (exit 2), including a zero resolution and an angle that is
    // not a number.
    const QStringList bad[] = {
        {"picture", png},                                        // no output
        {"picture", png, "-o", dir.filePath("x.pdf")},           // not an output kind of pictures
        {"picture", png, "--size", "20", "-o", out},             // size without height
        {"picture", png, "--size", "0x10", "-o", out},           // empty box
        {"picture", png, "--dpi", "0", "-o", out},
        {"picture", png, "--angle", "schief", "-o", out},
    };
    for (const QStringList& args : bad)
        EXPECT_EQ(RunCli(args).exitCode, 2) << args.join(' ').toStdString();
}
