#include <gtest/gtest.h>

#include "figures/BmpScaleCanvas.h"
#include "richtext/RTFDrawer.h"
#include "richtext/RTFEllipseDrawer.h"
#include "support/ReferenceImage.h"

namespace {

// 96 dots per inch: the screen's own resolution, so that the text size does not depend on
// whether the canvas takes it from its pixels or from the screen.
constexpr float kPixelsPerMM = float(96 / 25.4);

const QByteArray kHead = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Sans;}{\\f1 Liberation Serif;}}"
                         "{\\colortbl;\\red200\\green0\\blue0;\\red0\\green0\\blue160;}";

QByteArray Sample()
{
    return kHead
        + "\\f0\\fs20 Labels carry {\\b bold} and {\\i italic} words, {\\cf1 red} and {\\cf2 blue} ones, "
          "in {\\f1\\fs24 a larger serif} and again at ten points.}";
}

void Frame(TBmpScaleCanvas& canvas, double cx, double cy, double w, double h, double angle = 0)
{
    canvas.Pen() = TPen{0x00C0C0C0, 1, TPenStyle::psSolid};
    canvas.Brush().Style = TBrushStyle::bsClear;
    canvas.RotatedRectangle(angle, cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2);
}

} // namespace

TEST(RTFRender, TypicalBoxesMatchTheirReference)
{
    const struct {
        int hAlign, vAlign;
        double angle, height;
    } boxes[] = {
        {0, 0, 0, 30}, {1, 1, 0, 30}, {2, 2, 0, 30}, // left/top, centre/middle, right/bottom
        {3, 0, 0, 30}, {1, 1, 30, 30}, {0, 2, 0, 9}, // justified, turned 30 degrees, overflow
    };
    TBmpScaleCanvas canvas(int(3 * 60 * kPixelsPerMM), int(2 * 40 * kPixelsPerMM));
    canvas.SetPixelsPerMMX(kPixelsPerMM);
    canvas.SetPixelsPerMMY(kPixelsPerMM);
    TRTFDrawer drawer;
    drawer.SetRTF(Sample());
    for (std::size_t i = 0; i < std::size(boxes); ++i) {
        const double cx = 30 + 60 * double(i % 3), cy = 20 + 40 * double(i / 3);
        Frame(canvas, cx, cy, 50, boxes[i].height, boxes[i].angle);
        TRect r;
        drawer.DrawInBox(canvas, boxes[i].hAlign, boxes[i].vAlign, boxes[i].angle, 50, boxes[i].height, cx, cy, r);
    }
    EXPECT_TRUE(MatchesReference(canvas.Snapshot(), "rtf_boxes"));
}

TEST(RTFRender, CircleTextsMatchTheirReference)
{
    const struct {
        bool inside;
        int align;
        double spacing, start;
    } circles[] = {
        {false, 1, 1.2, 0}, {true, 1, 1.2, 0}, {false, 0, 1.0, 0},
        {false, 2, 1.0, 0}, {false, 1, 0.5, 0}, {true, 1, 3.0, 20},
    };
    TRoundTextRendering previous = TRTFEllipseDrawer::Rendering();
    TRTFEllipseDrawer::SetRendering(TRoundTextRendering::Exact);
    TBmpScaleCanvas canvas(int(3 * 60 * kPixelsPerMM), int(2 * 60 * kPixelsPerMM));
    canvas.SetPixelsPerMMX(kPixelsPerMM);
    canvas.SetPixelsPerMMY(kPixelsPerMM);
    TRTFEllipseDrawer drawer;
    drawer.SetRTF(kHead + "\\f0\\fs24 Round {\\b text} {\\cf1 on} a disc}");
    for (std::size_t i = 0; i < std::size(circles); ++i) {
        const double cx = 30 + 60 * double(i % 3), cy = 30 + 60 * double(i / 3);
        canvas.Pen() = TPen{0x00C0C0C0, 1, TPenStyle::psSolid};
        canvas.Brush().Style = TBrushStyle::bsClear;
        canvas.Ellipse(cx - 25, cy - 25, cx + 25, cy + 25);
        TRTFRing ring;
        drawer.DrawOnCircle(canvas, circles[i].inside, circles[i].align, circles[i].spacing, circles[i].start, 25, cx,
                            cy, ring);
    }
    TRTFEllipseDrawer::SetRendering(previous);
    EXPECT_TRUE(MatchesReference(canvas.Snapshot(), "rtf_circles"));
}

TEST(RTFRender, OutlineRenderingLooksLikeTheExactOne)
{
    TBmpScaleCanvas exact(200, 200), outline(200, 200);
    TRTFEllipseDrawer drawer;
    drawer.SetRTF(kHead + "\\f0\\fs28 Outline text}");
    TRTFRing ring;
    for (auto* canvas : {&exact, &outline}) {
        canvas->SetPixelsPerMMX(kPixelsPerMM);
        canvas->SetPixelsPerMMY(kPixelsPerMM);
        TRTFEllipseDrawer::SetRendering(canvas == &exact ? TRoundTextRendering::Exact : TRoundTextRendering::Outline);
        drawer.DrawOnCircle(*canvas, false, 1, 1.0, 0, 25, 26, 26, ring);
    }
    TRTFEllipseDrawer::SetRendering(TRoundTextRendering::Automatic);
    // The same ink within a pixel or two of antialiasing: compare dark pixel counts and bounds.
    auto ink = [](const QImage& image) {
        int count = 0, top = image.height(), bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    ++count;
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return std::tuple{count, top, bottom};
    };
    const auto [exactCount, exactTop, exactBottom] = ink(exact.Snapshot());
    const auto [outlineCount, outlineTop, outlineBottom] = ink(outline.Snapshot());
    ASSERT_GT(exactCount, 100);
    EXPECT_NEAR(outlineCount, exactCount, exactCount * 0.2);
    EXPECT_NEAR(outlineTop, exactTop, 2);
    EXPECT_NEAR(outlineBottom, exactBottom, 2);
}
