/*
 * Checks how a label sheet draws itself: the paper, the label grid, cut marks and the rings of
 * disc stock. Most tests paint through a TScaleCanvas in abstract mode onto a recording device and
 * compare the recorded calls, by name and in order, with coordinates worked out from the grid. The
 * disc tests paint onto a bitmap canvas and probe single pixels or clip regions. The last test
 * compares whole bitmaps with stored reference images.
 */
#include <gtest/gtest.h>

#include "document/TEtikett.h"
#include "figures/BmpScaleCanvas.h"
#include "figures/ScaleCanvas.h"
#include "platform/RecordingCanvas.h"
#include "support/ReferenceImage.h"

namespace {
// One pixel per mm: device points equal the mm values.
struct RecordedSheet {
    TRecordingCanvas device;
    TScaleCanvas canvas{device};
    RecordedSheet() { canvas.SetMode(TCustomScaler::smAbstract); }
    // Keeps the recorded calls with this name in the order they were drawn, so index 0 is the
    // first such call.
    std::vector<TRecordedCall> Calls(const QString& name) const
    {
        std::vector<TRecordedCall> out;
        for (const auto& c : device.Calls())
            if (c.Name == name)
                out.push_back(c);
        return out;
    }
};

// Two columns by three rows of 90 x 80 mm labels, with margins 10 and 20 and gaps 10 and 5; the
// expected rectangles below are derived from these numbers.
TEtikett Grid()
{
    TEtikett s;
    s.SetColumns(2);
    s.SetRows(3);
    s.SetLabelWidth(90);
    s.SetLabelHeight(80);
    s.SetMarginLeft(10);
    s.SetMarginTop(20);
    s.SetGapX(10);
    s.SetGapY(5);
    s.SetCornerRadius(4);
    return s;
}
} // namespace

TEST(TEtikettPaint, SheetDrawsPaperAndEveryLabelAtItsPlace)
{
    RecordedSheet r;
    Grid().PaintSheet(r.canvas);
    const auto paper = r.Calls("Polygon");
    ASSERT_EQ(paper.size(), 1u);
    EXPECT_EQ(paper[0].Args, (std::vector<int>{0, 0, 210, 0, 210, 297, 0, 297}));
    const auto labels = r.Calls("RoundRect");
    ASSERT_EQ(labels.size(), 6u);
    // Label 0 spans 10..100 by 20..100, and the trailing 8, 8 is twice the corner radius 4.
    EXPECT_EQ(labels[0].Args, (std::vector<int>{10, 20, 100, 100, 8, 8}));
    // Label 5 is column 1, row 2: x = 10 + 90 + 10 = 110 and y = 20 + 2 * (80 + 5) = 190, so
    // labels are counted along each row first.
    EXPECT_EQ(labels[5].Args, (std::vector<int>{110, 190, 200, 270, 8, 8}));
    EXPECT_EQ(labels[0].Brush.Color, TEtikett::kBackgroundColor);
}

TEST(TEtikettPaint, TurnedSheetSwapsRowsAndColumns)
{
    RecordedSheet r;
    TEtikett s = Grid();
    s.SetCornerRadius(0);
    s.SetOrientation(1);
    s.PaintSheet(r.canvas);
    // Turning swaps the paper to 297 x 210 and each label to 80 x 90; the top margin 20 becomes
    // the x offset and the left margin 10 the y offset.
    EXPECT_EQ(r.Calls("Polygon")[0].Args, (std::vector<int>{0, 0, 297, 0, 297, 210, 0, 210}));
    const auto labels = r.Calls("Rectangle");
    ASSERT_EQ(labels.size(), 6u);
    // Column 1, row 0 lies below column 0, row 0.
    EXPECT_EQ(labels[0].Args, (std::vector<int>{20, 10, 100, 100}));
    // Index 1 moves down by 90 plus the gap 10; index 2, the next row, moves right by 80 plus the
    // gap 5 to 105.
    EXPECT_EQ(labels[1].Args, (std::vector<int>{20, 110, 100, 200}));
    EXPECT_EQ(labels[2].Args, (std::vector<int>{105, 10, 185, 100}));
}

TEST(TEtikettPaint, CutMarksAreDottedGreyAndUnknownCodesDrawNothing)
{
    RecordedSheet r;
    TEtikett s;
    s.SetCutMarks("TA_60x90");
    s.PaintCutMarks(r.canvas);
    const auto rects = r.Calls("Polygon");
    // The 60 x 90 code gives nine outlined rectangles, the first at (15, 14) and 60 by 90 mm in
    // size.
    ASSERT_EQ(rects.size(), 9u);
    EXPECT_EQ(rects[0].Args, (std::vector<int>{15, 14, 75, 14, 75, 104, 15, 104}));
    EXPECT_EQ(rects[0].Pen.Style, TPenStyle::psDot);
    EXPECT_EQ(rects[0].Pen.Color, TEtikett::kCutMarkColor);
    EXPECT_EQ(rects[0].Brush.Style, TBrushStyle::bsClear);
    // After the marks the device pen is solid again, so later drawing does not inherit the dotted
    // style.
    EXPECT_EQ(r.device.Pen.Style, TPenStyle::psSolid);

    RecordedSheet lines;
    s.SetCutMarks("TA_DINA6");
    s.PaintCutMarks(lines.canvas);
    EXPECT_EQ(lines.Calls("LineTo").size(), 2u);

    RecordedSheet none;
    s.SetCutMarks("TA_UNKNOWN");
    s.PaintCutMarks(none.canvas);
    // An unknown code records no call at all.
    EXPECT_TRUE(none.device.Calls().empty());
}

TEST(TEtikettPaint, DiscStockClipsToItsRings)
{
    TEtikett s;
    s.SetArticle("TX-7310");
    TBmpScaleCanvas canvas(210, 297);
    canvas.SetMode(TCustomScaler::smAbstract);
    TDeviceRegionList regions;
    // Three regions for this article. Each Clip is a ring without its hole, while Area also takes
    // in the hole, so a design centred on the hole is matched to its ring.
    s.BuildClipRegions(canvas, regions);
    ASSERT_EQ(regions.size(), 3u);
    EXPECT_TRUE(regions[0].Clip.Contains(62 - 50, 67));  // on the ring
    EXPECT_FALSE(regions[0].Clip.Contains(62, 67));      // in the hole
    EXPECT_FALSE(regions[0].Clip.Contains(146, 148));    // on the next ring
    EXPECT_TRUE(regions[1].Clip.Contains(146 + 50, 148));
    // A design centred on the hole belongs to its ring.
    EXPECT_TRUE(regions[0].Area.Contains(62, 67));
    EXPECT_FALSE(regions[0].Area.Contains(146, 148));

    s.SetRingVariant(true);
    s.BuildClipRegions(canvas, regions);
    // The ring variant moves the first ring's clip, so a point 50 mm left of x 148 now lies on it.
    EXPECT_TRUE(regions[0].Clip.Contains(148 - 50, 67));
}

// The stock chooser's picture of a disc stock shows the rings with their holes.
TEST(TEtikettPaint, SheetOfADiscStockShowsItsRings)
{
    TEtikett s;
    s.SetName("CD/DVD-Etiketten 117 mm, 2 pro Blatt");
    s.SetArticle("CD-2x117");
    TBmpScaleCanvas canvas(210, 297);
    canvas.SetMode(TCustomScaler::smAbstract);
    s.PaintSheet(canvas);
    const QImage image = canvas.Snapshot();
    const QRgb label = qRgb(251, 251, 239);
    // Label colour shows 40 mm left of each ring centre, while the holes and the carrier stay
    // white; only the rings are painted.
    for (const int cy : {76, 216}) {
        EXPECT_EQ(image.pixel(105 - 40, cy), label) << cy;
        EXPECT_EQ(image.pixel(105, cy), qRgb(255, 255, 255)) << cy; // the hole
    }
    EXPECT_EQ(image.pixel(5, 146), qRgb(255, 255, 255)); // the carrier between the rings
}

TEST(TEtikettPaint, SheetMatchesTheReferenceImage)
{
    TBmpScaleCanvas canvas(110, 150);
    canvas.SetMode(TCustomScaler::smAbstract);
    canvas.SetZoom(0.5f);
    canvas.SetOriginPixelX(-2);
    canvas.SetOriginPixelY(-1);
    // With antialiasing off and a fixed zoom and origin, edges carry no blended pixels, so the
    // bitmap can be compared exactly with the stored image.
    canvas.Canvas()->SetAntialiased(false);
    TEtikett s = Grid();
    s.SetCutMarks("TA_DINA5");
    s.PaintSheet(canvas);
    s.PaintCutMarks(canvas);
    EXPECT_TRUE(MatchesReference(canvas.Bitmap(), "sheet_grid"));

    TBmpScaleCanvas disc(110, 150);
    disc.SetMode(TCustomScaler::smAbstract);
    disc.SetZoom(0.5f);
    disc.Canvas()->SetAntialiased(false);
    TEtikett rings;
    rings.SetArticle("TX-7310");
    rings.PaintLabelBackground(disc, true);
    EXPECT_TRUE(MatchesReference(disc.Bitmap(), "sheet_disc_rings"));
}
