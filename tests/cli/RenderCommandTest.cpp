/*
 * Tests the render command, which draws one design, or with --sheet the whole sheet, into PNG,
 * PDF, SVG or EMF. A fixture saves the sample document as muster.lab before each test. Dark turns
 * millimetres into pixels at a given dpi so tests can probe where figures must be. A disc file
 * from the test support checks clipping to the ring. Unsupported outputs, a missing -o and a zero
 * dpi exit with 2. A design that does not exist or a missing file exits with 1.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "cli/CliTestSupport.h"
#include "document/Etifiler.h"
#include "document/SampleDocument.h"
#include "figures/BmpScaleCanvas.h"
#include "pictures/KtMetaFile.h"

namespace {
struct CliRender : ::testing::Test {
    QTemporaryDir dir;
    QString file;
    void SetUp() override
    {
        TLabelDocument doc;
        BuildSampleDocument(doc);
        file = dir.filePath("muster.lab");
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The document is serialised in memory and written to disk. The write result is not
        // checked.
        f.write(TEtikettFiler(&doc).DocumentBytes());
    }
};

// Converts millimetres to pixels as mm * dpi / 25.4, truncated. For example, 20 mm at 100 dpi is
// 78.7, so pixel 78. The darkness threshold of 64 is stricter than half grey.
bool Dark(const QImage& image, double xMM, double yMM, int dpi)
{
    return qGray(image.pixel(int(xMM * dpi / 25.4), int(yMM * dpi / 25.4))) < 64;
}
} // namespace

TEST_F(CliRender, PngHasTheDesignAreaAtTheResolutionWithFiguresInPlace)
{
    for (const int dpi : {100, 300}) {
        const QString out = dir.filePath(QString("d%1.png").arg(dpi));
        const TCliRun r = RunCli({"render", file, "--dpi", QString::number(dpi), "-o", out});
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        const QImage image(out);
        // 80 x 50 mm.
        EXPECT_EQ(image.size(), QSize(qRound(80 * dpi / 25.4), qRound(50 * dpi / 25.4)));
        EXPECT_TRUE(Dark(image, 20, 15, dpi));  // the black rectangle
        EXPECT_FALSE(Dark(image, 20, 22, dpi)); // white below it
        EXPECT_EQ(image.pixel(1, 1), qRgb(255, 255, 255)); // white, no label background
    }
    // The second design has its rectangle in the corner.
    const QString back = dir.filePath("back.png");
    // Designs are numbered from 1 here: --design 2 selects the second one.
    ASSERT_EQ(RunCli({"render", file, "--design", "2", "--dpi", "100", "-o", back}).exitCode, 0);
    const QImage image(back);
    EXPECT_FALSE(Dark(image, 20, 15, 100));
}

TEST_F(CliRender, SheetRepeatsTheDesignOnEveryLabel)
{
    const QString out = dir.filePath("sheet.png");
    ASSERT_EQ(RunCli({"render", file, "--sheet", "--dpi", "50", "-o", out}).exitCode, 0);
    const QImage image(out);
    // An A4 page at 50 dpi is 413 by 585 pixels.
    EXPECT_EQ(image.size(), QSize(qRound(210 * 50 / 25.4), qRound(297 * 50 / 25.4)));
    // Labels 80 x 50 from (20, 20), two columns: the rectangle of each label.
    EXPECT_TRUE(Dark(image, 20 + 20, 20 + 15, 50));
    // The second column starts at x = 100 mm and the fifth row at y = 20 + 4 * 50 = 220 mm. The
    // rectangle sits 20 by 15 mm inside each label.
    EXPECT_TRUE(Dark(image, 100 + 20, 220 + 15, 50));
}

// A disc centred on ring 1's hole is drawn on that ring only, with the hole left out.
TEST_F(CliRender, DiscLabelsAreClippedToTheirRing)
{
    const QString lab = WriteDiscFile(dir);
    for (const bool sheet : {false, true}) {
        const QString out = dir.filePath("disc.png");
        QStringList args{"render", lab, "--dpi", "50", "-o", out};
        if (sheet)
            args << "--sheet";
        // The same page coordinates are probed with and without --sheet: ring 1 at x = 65 mm, its
        // hole at 105 mm, and ring 2 at y = 216 mm.
        ASSERT_EQ(RunCli(args).exitCode, 0);
        const QImage image(out);
        EXPECT_TRUE(Dark(image, 105 - 40, 76, 50)) << sheet;
        EXPECT_FALSE(Dark(image, 105, 76, 50)) << sheet;
        EXPECT_FALSE(Dark(image, 105 - 40, 216, 50)) << sheet;
    }
}

TEST_F(CliRender, PdfAndSvgAndUsageErrors)
{
    for (const char* name : {"out.pdf", "out.svg"}) {
        const QString out = dir.filePath(name);
        EXPECT_EQ(RunCli({"render", file, "-o", out}).exitCode, 0) << name;
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        // Only a size above 100 bytes is checked for PDF and SVG.
        EXPECT_GT(f.size(), 100) << name;
    }
    EXPECT_EQ(RunCli({"render", file, "-o", dir.filePath("out.gif")}).exitCode, 2);
    EXPECT_EQ(RunCli({"render", file}).exitCode, 2);
    EXPECT_EQ(RunCli({"render", file, "--dpi", "0", "-o", dir.filePath("x.png")}).exitCode, 2);
    // The sample has only two designs, so --design 3 exits with 1, a failed run rather than a
    // usage error.
    EXPECT_EQ(RunCli({"render", file, "--design", "3", "-o", dir.filePath("x.png")}).exitCode, 1);
    EXPECT_EQ(RunCli({"render", dir.filePath("missing.lab"), "-o", dir.filePath("x.png")}).exitCode, 1);
}

TEST_F(CliRender, EmfPlaysBackWithTheFiguresInPlace)
{
    const QString out = dir.filePath("d.emf");
    const TCliRun r = RunCli({"render", file, "--dpi", "100", "-o", out});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    TKtMetaFile meta;
    ASSERT_TRUE(meta.LoadFromBytes(f.readAll()));
    // 80 x 50 mm at 100 units per inch.
    EXPECT_EQ(meta.Width(), qRound(80 * 100 / 25.4));
    EXPECT_EQ(meta.Height(), qRound(50 * 100 / 25.4));
    // The canvas is one pixel larger than the metafile in each direction. The picture is drawn
    // centred at half its size, so the 100 dpi probes in Dark apply.
    TBmpScaleCanvas canvas(meta.Width() + 1, meta.Height() + 1);
    meta.Draw(*canvas.Canvas(), TPoint{meta.Width() / 2, meta.Height() / 2}, meta.Width(), meta.Height(), 0);
    EXPECT_TRUE(Dark(canvas.Bitmap(), 20, 15, 100));
    EXPECT_FALSE(Dark(canvas.Bitmap(), 20, 22, 100));
}
