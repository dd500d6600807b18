#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "figures/ScaleCanvas.h"
#include "platform/RecordingCanvas.h"
#include "richtext/RTFEllipseDrawer.h"

namespace {

constexpr double kPi = std::numbers::pi;

QByteArray Rtf(const char* body)
{
    return QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Sans;}}\\f0\\fs24 ") + body + "}";
}

// The angle in the middle of the text: between the first character's start and the last
// one's end.
double MiddleAngle(const TRTFEllipseDrawer::TCircleLayout& l)
{
    return (l.Chars.front().StartAngle + l.Chars.back().NextAngle) / 2;
}

// The same angle reduced into (-pi, pi].
double Reduced(double a)
{
    a = std::fmod(a, 2 * kPi);
    if (a > kPi)
        a -= 2 * kPi;
    if (a <= -kPi)
        a += 2 * kPi;
    return a;
}

class RoundText : public ::testing::Test {
protected:
    void SetUp() override { Drawer.SetRTF(Rtf("Round text")); }
    TRTFEllipseDrawer Drawer;
};

} // namespace

TEST_F(RoundText, MeasureKeepsOneTokenPerCharacterWithoutParagraphs)
{
    TRTFEllipseDrawer d;
    d.SetRTF(Rtf("ab\\par c {\\field{\\*\\fldinst Name}{\\fldrslt x}}"));
    QString text;
    for (int i = 0; i < d.Count(); ++i) {
        EXPECT_TRUE(d.Tokens(i).Kind == rtkWord || d.Tokens(i).Kind == rtkSpace);
        text += d.Tokens(i).Text;
    }
    EXPECT_EQ(text, "abc ");
    EXPECT_GT(d.CapHeight(), 0);
    float sum = 0;
    for (int i = 0; i < d.Count(); ++i)
        sum += d.Tokens(i).Width;
    EXPECT_FLOAT_EQ(d.TotalWidth(), sum);
}

TEST_F(RoundText, CentredTextSitsOnTopOutsideAndAtTheBottomInside)
{
    const double radius = 40;
    const auto outside = Drawer.Layout(false, 1, 1.0, 0, radius, 50, 50);
    EXPECT_NEAR(Reduced(MiddleAngle(outside)), -kPi / 2, 1e-9);
    EXPECT_NEAR(outside.Sweep, Drawer.TotalWidth() / (radius - Drawer.CapHeight()), 1e-6);
    EXPECT_NEAR(outside.StartAngle + outside.Sweep / 2, 1.5 * kPi, 1e-9);
    // Reading clockwise: the first character left of the top, the last right of it.
    EXPECT_LT(outside.Chars.front().X, 50);
    EXPECT_GT(outside.Chars.back().X, 50);

    const auto inside = Drawer.Layout(true, 1, 1.0, 0, radius, 50, 50);
    EXPECT_NEAR(Reduced(MiddleAngle(inside)), kPi / 2, 1e-9);
    EXPECT_LT(inside.Chars.front().X, 50); // left to right along the bottom
    EXPECT_GT(inside.Chars.back().X, 50);
    EXPECT_NEAR(inside.Inner, radius - Drawer.CapHeight(), 1e-6);
    EXPECT_NEAR(inside.StartAngle + inside.Sweep / 2, kPi / 2, 1e-9);

    // A quarter turn of the start angle turns the text a quarter clockwise.
    const auto turned = Drawer.Layout(false, 1, 1.0, 90, radius, 50, 50);
    EXPECT_NEAR(Reduced(MiddleAngle(turned)), 0, 1e-9);
}

TEST_F(RoundText, AlignmentsStartEndOrCentreAtTheStartAngle)
{
    const double radius = 40;
    const auto left = Drawer.Layout(false, 0, 1.0, 0, radius, 50, 50);
    EXPECT_NEAR(Reduced(left.Chars.front().StartAngle), kPi, 1e-9); // begins at the left
    const auto right = Drawer.Layout(false, 2, 1.0, 0, radius, 50, 50);
    EXPECT_NEAR(Reduced(right.Chars.back().NextAngle), 0, 1e-9); // ends at the right
    const auto justify = Drawer.Layout(false, 3, 1.0, 0, radius, 50, 50);
    EXPECT_NEAR(MiddleAngle(justify), MiddleAngle(Drawer.Layout(false, 1, 1.0, 0, radius, 50, 50)), 1e-12);
}

TEST_F(RoundText, SpacingScalesTheSweepButNotTheCharacters)
{
    const auto one = Drawer.Layout(false, 1, 1.0, 0, 40, 50, 50);
    const auto two = Drawer.Layout(false, 1, 2.0, 0, 40, 50, 50);
    EXPECT_NEAR(two.Sweep, 2 * one.Sweep, 1e-9);
    EXPECT_NEAR(two.Chars.back().NextAngle - two.Chars.front().StartAngle,
                2 * (one.Chars.back().NextAngle - one.Chars.front().StartAngle), 1e-9);
    // Same character cells: the turn relative to each character's own middle angle.
    for (std::size_t i = 0; i < one.Chars.size(); ++i)
        EXPECT_NEAR(one.Chars[i].Middle - one.Chars[i].StartAngle, two.Chars[i].Middle - two.Chars[i].StartAngle,
                    1e-12);
}

TEST_F(RoundText, AnUnturnedCharacterIsTurnedByATenthOfADegree)
{
    TRTFEllipseDrawer d;
    d.SetRTF(Rtf("H"));
    const auto l = d.Layout(false, 1, 1.0, 0, 40, 50, 50);
    ASSERT_EQ(l.Chars.size(), 1u);
    EXPECT_DOUBLE_EQ(l.Chars[0].Rotation, 0.1);
    const auto inside = d.Layout(true, 1, 1.0, 0, 40, 50, 50);
    EXPECT_DOUBLE_EQ(inside.Chars[0].Rotation, 0.1);
}

TEST_F(RoundText, DegenerateRadiiAndAnglesStayFinite)
{
    // The baseline on the centre: no sweep, every character at the start angle.
    for (double radius : {double(Drawer.CapHeight()), Drawer.CapHeight() / 2.0}) {
        const auto l = Drawer.Layout(false, 1, 1.0, 0, radius, 50, 50);
        EXPECT_EQ(l.Sweep, 0);
        for (const auto& c : l.Chars) {
            EXPECT_TRUE(std::isfinite(c.X) && std::isfinite(c.Y) && std::isfinite(c.Rotation));
            EXPECT_EQ(c.StartAngle, l.Chars.front().StartAngle);
        }
    }
    // Huge start angles are reduced, not walked down.
    const auto l = Drawer.Layout(false, 1, 1.0, 1e300, 40, 50, 50);
    EXPECT_GE(l.StartAngle, 0);
    EXPECT_LT(l.StartAngle, 2 * kPi);
    EXPECT_TRUE(Drawer.Layout(false, 1, 1.0, 0, 0, 50, 50).Chars.empty());
}

namespace {
struct TCircleCanvas {
    explicit TCircleCanvas(TDeviceKind kind = TDeviceKind::Screen) : Device(kind), Canvas(Device)
    {
        Canvas.SetPixelsPerMMX(10);
        Canvas.SetPixelsPerMMY(10);
    }
    int Count(const QString& name) const
    {
        int n = 0;
        for (const TRecordedCall& c : Device.Calls())
            n += c.Name == name ? 1 : 0;
        return n;
    }
    TRecordingCanvas Device;
    TScaleCanvas Canvas;
};

struct TRenderingScope {
    explicit TRenderingScope(TRoundTextRendering r) { TRTFEllipseDrawer::SetRendering(r); }
    ~TRenderingScope() { TRTFEllipseDrawer::SetRendering(TRoundTextRendering::Automatic); }
};
} // namespace

TEST_F(RoundText, ExactAndOutlineRenderings)
{
    {
        TRenderingScope scope(TRoundTextRendering::Exact);
        TCircleCanvas c;
        TRTFRing ring;
        Drawer.DrawOnCircle(c.Canvas, false, 1, 1.0, 0, 40, 50, 50, ring);
        EXPECT_EQ(c.Count("TextOut"), Drawer.Count());
        EXPECT_EQ(ring.OuterRadius, 400);
        EXPECT_EQ(ring.InnerRadius, c.Canvas.LengthToPixel(40 - Drawer.CapHeight()));
        EXPECT_NEAR(ring.Sweep, Drawer.Layout(false, 1, 1.0, 0, 40, 50, 50).Sweep, 1e-12);
    }
    {
        TRenderingScope scope(TRoundTextRendering::Outline);
        TCircleCanvas c;
        TRTFRing ring;
        Drawer.DrawOnCircle(c.Canvas, false, 1, 1.0, 0, 40, 50, 50, ring);
        EXPECT_EQ(c.Count("TextOut"), 0);
        // One filled glyph per visible character (the space has none).
        EXPECT_EQ(c.Count("Polygon") + c.Count("PolyPolygon"), Drawer.Count() - 1);
        // The printer always gets fonts.
        TCircleCanvas printer(TDeviceKind::Printer);
        Drawer.DrawOnCircle(printer.Canvas, false, 1, 1.0, 0, 40, 50, 50, ring);
        EXPECT_EQ(printer.Count("TextOut"), Drawer.Count());
    }
    {
        // Tiny text on screen: cell outlines instead of glyphs.
        TRenderingScope scope(TRoundTextRendering::Exact);
        TCircleCanvas c;
        c.Canvas.SetZoom(0.1f); // the font's em below 6 pixels
        TRTFRing ring;
        Drawer.DrawOnCircle(c.Canvas, false, 1, 1.0, 0, 40, 50, 50, ring);
        EXPECT_EQ(c.Count("TextOut"), 0);
        EXPECT_EQ(c.Count("Polyline"), Drawer.Count() - 1);
    }
}

TEST_F(RoundText, AutomaticRenderingTimesTheExactOne)
{
    TRTFEllipseDrawer::ResetTiming();
    TCircleCanvas c;
    TRTFRing ring;
    Drawer.DrawOnCircle(c.Canvas, false, 1, 1.0, 0, 40, 50, 50, ring);
    EXPECT_EQ(c.Count("TextOut"), Drawer.Count());
    EXPECT_LE(TRTFEllipseDrawer::LastExactMilliseconds(), 100);
}

TEST_F(RoundText, EmptyTextAndCulledCharactersDrawNothing)
{
    TRTFEllipseDrawer empty;
    empty.SetRTF(Rtf(""));
    TCircleCanvas c;
    TRTFRing ring;
    ring.Sweep = 5;
    empty.DrawOnCircle(c.Canvas, false, 1, 1.0, 0, 40, 50, 50, ring);
    EXPECT_TRUE(c.Device.Calls().empty());

    // A circle far outside the visible area.
    Drawer.DrawOnCircle(c.Canvas, false, 1, 1.0, 0, 40, 9000, 9000, ring);
    EXPECT_EQ(c.Count("TextOut"), 0);
}
