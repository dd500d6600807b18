/*
 * Checks the collage building blocks: the seeded random generator and shuffle, pixel sizes and row
 * edges, circle chords, file listing, and TCollageBuilder. The builder draws pictures into a
 * caller-owned QImage guarded by a QMutex. Builder tests start from a white image and call Build
 * with a file list, the random source, an empty stop callback and, optionally, a per-picture draw
 * callback. They then sample pixels or compare the result with stored reference images within a
 * tolerance.
 */
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "BrowserTestSupport.h"
#include "browser/Collage.h"
#include "support/ReferenceImage.h"

namespace {

// A plain white canvas, so any area the builder does not touch reads exactly white.
QImage White(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

TEST(Collage, RandomNumbersFollowTheProgramsGenerator)
{
    // The seed advances before each result, and the result is (seed * range) >> 32. The first seed
    // is 1, so (1 * 100) >> 32 = 0.
    TCollageRandom random;
    // seed 1, then 1 * 134775813 + 1, ...
    EXPECT_EQ(random.Next(100), 0);
    EXPECT_EQ(random.Seed(), 1u);
    EXPECT_EQ(random.Next(100), int((134775814ULL * 100) >> 32));
    EXPECT_EQ(random.Seed(), 134775814u);
    // The product wraps in 32 bits, just as the generator's seed does.
    const std::uint32_t next = 134775814u * 134775813u + 1u;
    EXPECT_EQ(random.Next(7), int((std::uint64_t(next) * 7) >> 32));

    QStringList a{"c", "a", "b", "d"}, b = a;
    // Two fresh generators shuffle the same list into the same order.
    TCollageRandom r1, r2;
    SortAndShuffle(a, r1);
    SortAndShuffle(b, r2);
    EXPECT_EQ(a, b); // the same folder gives the same collage
}

TEST(Collage, SizesAndRowsRoundHalvesToEven)
{
    // 123 mm at 300 dpi is 1452.76 px, which rounds to 1453.
    EXPECT_EQ(CollagePixelSize(123, 123), QSize(1453, 1453));
    // CD cover card: 12 rows of 121 or 122 pixels covering the whole height.
    int last = 0;
    for (int k = 1; k <= 12; ++k) {
        // Each row edge is the rounded k * 1453 / 12. The exact row height of 121.08 px makes the
        // gaps 121 or 122, and the last edge lands on 1453.
        const int top = CollageRowTop(1453, k, 12);
        EXPECT_TRUE(top - last == 121 || top - last == 122) << k;
        last = top;
    }
    EXPECT_EQ(last, 1453);
    // Exact halves: 2.5 -> 2, 7.5 -> 8.
    EXPECT_EQ(CollageRowTop(5, 1, 2), 2);
    EXPECT_EQ(CollageRowTop(15, 1, 2), 8);
    // The millimetre values equal 2.5 px and 3.5 px, which round to 2 and 4.
    EXPECT_EQ(CollagePixelSize(25.4 * 2.5 / 300, 25.4 * 3.5 / 300), QSize(2, 4));
}

TEST(Collage, CircleRowsSpanChords)
{
    // The row on the centre line spans the full width; the top row only a narrow chord.
    EXPECT_EQ(CircleRowSpan(1453, 1453, 605, 727), std::make_pair(0, 1453));
    const auto top = CircleRowSpan(1453, 1453, 0, 121);
    EXPECT_GT(top.first, 300);
    // The chord is symmetric about the centre, so its two ends add up to the width within one
    // pixel of rounding.
    EXPECT_LE(std::abs(top.first + top.second - 1453), 1);
    // d(0) = 0 and d(H) = 0: a zero-height chord at the very top stays in the middle.
    const auto none = CircleRowSpan(100, 100, 0, 0);
    EXPECT_EQ(none.first, none.second);
}

TEST(Collage, OnePictureRepeatsAndContinuesWhereTheRowWasCut)
{
    QTemporaryDir dir;
    // 30 x 20 picture: red left half, blue right half.
    SavePicture(dir.path(), QStringLiteral("one.png"), TwoTone(30, 20, 0xff0000, 0x0000ff));
    QImage collage = White(50, 40);
    QMutex lock;
    TCollageBuilder builder(collage, lock, 2, TFillForm::Rechteck);
    TCollageRandom random;
    int drawn = 0;
    // Build returns true when the area is filled, and the callback counts each picture placed.
    ASSERT_TRUE(builder.Build({dir.filePath(QStringLiteral("one.png"))}, random, {}, [&] { ++drawn; }));
    // Rows of 20: pictures at 0 and 30 in row 0 (the second cut at 50); row 1 starts at
    // 30 - 50 = -20 with the cut-off right half, then 10, 40.
    EXPECT_EQ(drawn, 2 + 3);
    EXPECT_EQ(QColor(collage.pixel(5, 5)).red(), 255);
    EXPECT_EQ(QColor(collage.pixel(20, 5)).blue(), 255);
    EXPECT_EQ(QColor(collage.pixel(35, 5)).red(), 255);
    EXPECT_EQ(QColor(collage.pixel(5, 25)).blue(), 255);  // the continued right half
    EXPECT_EQ(QColor(collage.pixel(12, 25)).red(), 255);  // the next copy from x = 10
    // The whole image is also compared with its stored reference, with a tolerance of 8.
    EXPECT_TRUE(MatchesReference(collage, QStringLiteral("collage_rect"), 8));
}

TEST(Collage, CircleLeavesTheCornersWhite)
{
    QTemporaryDir dir;
    SavePicture(dir.path(), QStringLiteral("a.png"), TwoTone(20, 20, 0xff0000, 0x00ff00));
    SavePicture(dir.path(), QStringLiteral("b.png"), TwoTone(20, 20, 0x0000ff, 0xffff00));
    QImage collage = White(60, 60);
    QMutex lock;
    // 4 rows in the circle form; only the parts of the rows inside the circle get pictures.
    TCollageBuilder builder(collage, lock, 4, TFillForm::Kreis);
    TCollageRandom random;
    QStringList files = ListCollageFiles(dir.path(), false, {});
    // The files are listed and shuffled first, as the program does before building.
    SortAndShuffle(files, random);
    ASSERT_TRUE(builder.Build(files, random, {}));
    // The four corners and (3, 3) lie outside the circle, so they stay white.
    for (const QPoint p : {QPoint(0, 0), QPoint(59, 0), QPoint(0, 59), QPoint(59, 59), QPoint(3, 3)})
        EXPECT_EQ(collage.pixel(p), qRgb(255, 255, 255)) << p.x() << "," << p.y();
    EXPECT_NE(collage.pixel(30, 30), qRgb(255, 255, 255));
    EXPECT_TRUE(MatchesReference(collage, QStringLiteral("collage_circle"), 8));
}

TEST(Collage, EndsWhenAPassDrawsNothing)
{
    QTemporaryDir dir;
    const QString a = WriteBytes(dir.path(), QStringLiteral("a.jpg"), "broken");
    const QString b = WriteBytes(dir.path(), QStringLiteral("b.png"), "broken too");
    QImage collage = White(50, 50);
    QMutex lock;
    TCollageBuilder builder(collage, lock, 3, TFillForm::Rechteck);
    TCollageRandom random;
    // Neither file decodes, so the first pass draws nothing and Build reports failure.
    EXPECT_FALSE(builder.Build({a, b}, random, {}));
    // One readable picture among unreadable ones still fills the area.
    const QString c = SavePicture(dir.path(), QStringLiteral("c.png"), TwoTone(10, 10, 0xff0000, 0xff0000));
    EXPECT_TRUE(builder.Build({a, b, c}, random, {}));
    // The bottom-right pixel being red shows that the one readable picture reached the end of the
    // area.
    EXPECT_EQ(collage.pixel(49, 49), qRgb(255, 0, 0));
}

TEST(Collage, HairlinePicturesAreAtLeastOnePixelWide)
{
    QTemporaryDir dir;
    const QString thin = SavePicture(dir.path(), QStringLiteral("thin.png"), TwoTone(1, 400, 0x00ff00, 0x00ff00));
    QImage collage = White(12, 20);
    QMutex lock;
    TCollageBuilder builder(collage, lock, 2, TFillForm::Rechteck);
    TCollageRandom random;
    int drawn = 0;
    EXPECT_TRUE(builder.Build({thin}, random, {}, [&] { ++drawn; }));
    // The 1 x 400 picture scaled to a row height of 10 is narrower than a pixel. Widened to 1 px,
    // it takes 12 copies per row, so 2 rows give 24.
    EXPECT_EQ(drawn, 24);
    EXPECT_EQ(collage.pixel(11, 19), qRgb(0, 255, 0));
}

TEST(Collage, ListingSkipsHiddenFilesAndLinkCycles)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("sub")));
    SavePicture(dir.path(), QStringLiteral("a.png"), TwoTone(4, 4, 0, 0));
    SavePicture(dir.path(), QStringLiteral("b.JPG"), TwoTone(4, 4, 0, 0));
    SavePicture(dir.path(), QStringLiteral(".c.png"), TwoTone(4, 4, 0, 0));
    SavePicture(dir.filePath(QStringLiteral("sub")), QStringLiteral("d.bmp"), TwoTone(4, 4, 0, 0));
    // sub/loop leads back to the top folder.
    ASSERT_TRUE(QFile::link(dir.path(), dir.filePath(QStringLiteral("sub/loop"))));
    // The hidden .c.png is skipped, and without subfolders two files remain.
    const QStringList flat = ListCollageFiles(dir.path(), false, {});
    ASSERT_EQ(flat.size(), 2);
    EXPECT_TRUE(flat[0].endsWith(QStringLiteral("b.JPG"))); // jpg before png
    EXPECT_TRUE(flat[1].endsWith(QStringLiteral("a.png")));
    const QStringList deep = ListCollageFiles(dir.path(), true, {});
    // Recursion adds sub/d.bmp, and the loop link leading back to the top folder adds nothing, so
    // there are 3 files.
    EXPECT_EQ(deep.size(), 3);
    int stops = 0;
    // The stop callback answers true the first time it is asked, so listing ends with no files.
    EXPECT_TRUE(ListCollageFiles(dir.path(), true, [&] { return ++stops > 0; }).isEmpty());
}
