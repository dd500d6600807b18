#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "figures/Scaler.h"

namespace {

TEST(Scaler, StartsAtOnePixelPerMM)
{
    TScaler s;
    EXPECT_EQ(s.Zoom(), 1.0f);
    EXPECT_EQ(s.ScaleX(), 1.0f);
    EXPECT_EQ(s.ScaleY(), 1.0f);
    EXPECT_EQ(s.XToPixel(12.4), 12);
    EXPECT_EQ(s.PixelOffsetX(), 0);
}

TEST(Scaler, RoundsHalvesToEven)
{
    TScaler s;
    s.SetZoom(2);
    struct Case {
        double mm;
        int px;
    } cases[] = {{10.25, 20}, {10.75, 22}, {-10.25, -20}, {-10.75, -22}, {0.25, 0}, {0.75, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(s.XToPixel(c.mm), c.px) << c.mm;
        EXPECT_EQ(s.YToPixel(c.mm), c.px) << c.mm;
        EXPECT_EQ(s.WidthToPixel(c.mm), c.px) << c.mm;
        EXPECT_EQ(s.LengthToPixel(c.mm), c.px) << c.mm;
    }
}

TEST(Scaler, AppliesOffsetsAfterRounding)
{
    TScaler s;
    s.SetZoom(2);
    s.SetOriginPixelX(1);
    // 0.25 mm -> 0.5 px rounds to 0 before the pixel offset: -1, not round(-0.5) = 0.
    EXPECT_EQ(s.XToPixel(0.25), -1);

    s.SetOriginPixelX(100);
    s.SetExtraPixelX(7);
    s.SetOriginMMX(3);
    s.SetShiftMMX(-1.5f);
    s.SetPixelsPerMMX(4);
    EXPECT_EQ(s.PixelOffsetX(), 107);
    EXPECT_FLOAT_EQ(s.MMOffsetX(), 1.5f);
    EXPECT_FLOAT_EQ(s.ScaleX(), 8.0f);
    EXPECT_EQ(s.XToPixel(10), int(std::nearbyint((10 + 1.5) * 8)) - 107);
    // y keeps its own fields
    EXPECT_EQ(s.YToPixel(10), 20);
    EXPECT_EQ(s.RectToPixel(10, 1, 11, 2), (TRect{-15, 2, -7, 4}));
}

TEST(Scaler, PixelToXReturnsWithinHalfAPixel)
{
    TScaler s(TScaler::smScreen);
    s.SetZoom(1.37f);
    s.SetOriginPixelX(-250);
    s.SetOriginPixelY(31);
    s.SetOriginMMX(12.5f);
    s.SetShiftMMY(-3.25f);
    s.SetExtraPixelY(17);
    for (double x = -400; x <= 400; x += 0.37) {
        EXPECT_NEAR(s.PixelToX(s.XToPixel(x)), x, 0.5 / s.ScaleX() + 1e-3) << x;
        EXPECT_NEAR(s.PixelToY(s.YToPixel(x)), x, 0.5 / s.ScaleY() + 1e-3) << x;
    }
    EXPECT_FLOAT_EQ(s.PixelToLength(s.LengthToPixel(20.0)), float(s.LengthToPixel(20.0) / s.ScaleY()));
    EXPECT_FLOAT_EQ(s.PixelToLength(2.5), float(2.5 / s.ScaleY()));
}

TEST(Scaler, SaturatesInsteadOfOverflowing)
{
    constexpr int kMax = 32000 * 64;
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    TScaler s;
    s.SetZoom(1000);
    struct Case {
        double mm;
        int px;
    } cases[] = {{1e300, kMax}, {-1e300, -kMax}, {inf, kMax}, {-inf, -kMax}, {nan, 0}, {3e6, kMax}};
    for (const Case& c : cases) {
        EXPECT_EQ(s.XToPixel(c.mm), c.px) << c.mm;
        EXPECT_EQ(s.YToPixel(c.mm), c.px) << c.mm;
        EXPECT_EQ(s.LengthToPixel(c.mm), c.px) << c.mm;
        EXPECT_EQ(s.HeightToPixel(c.mm), c.px) << c.mm;
    }
    // Offsets at the ends of the integer range must not wrap either.
    s.SetZoom(1);
    s.SetOriginPixelX(std::numeric_limits<int>::min());
    s.SetExtraPixelX(-5);
    EXPECT_EQ(s.PixelOffsetX(), std::numeric_limits<int>::min());
    EXPECT_EQ(s.XToPixel(0), kMax);
    s.SetOriginPixelY(std::numeric_limits<int>::max());
    s.SetExtraPixelY(5);
    EXPECT_EQ(s.YToPixel(0), -kMax);
}

TEST(Scaler, RoundToStep)
{
    struct Case {
        double steps, value, result;
    } cases[] = {{10, 1.25, 1.2}, {10, 1.35, 1.4}, {0, 2.5, 2}, {1, 3.5, 4}, {4, 0.125, 0}, {2, -0.75, -1}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(TCustomScaler::RoundToStep(c.steps, c.value), c.result) << c.steps << " " << c.value;
}

TEST(Scaler, CopyScalingTakesEveryField)
{
    TScaler a;
    a.SetZoom(0.75f);
    a.SetOriginPixelX(11);
    a.SetOriginPixelY(12);
    a.SetOriginMMX(1.5f);
    a.SetOriginMMY(2.5f);
    a.SetShiftMMX(3.5f);
    a.SetShiftMMY(4.5f);
    a.SetExtraPixelX(5);
    a.SetExtraPixelY(6);
    a.SetPixelsPerMMX(7);
    a.SetPixelsPerMMY(8);
    TScaler b;
    b.CopyScaling(a);
    for (double v : {-10.3, 0.0, 7.77, 123.4}) {
        EXPECT_EQ(b.XToPixel(v), a.XToPixel(v));
        EXPECT_EQ(b.YToPixel(v), a.YToPixel(v));
    }
    EXPECT_EQ(b.PixelOffsetY(), 18);
    EXPECT_FLOAT_EQ(b.MMOffsetY(), 7.0f);
    EXPECT_FLOAT_EQ(b.ScaleY(), 6.0f);
    EXPECT_EQ(b.ExtraPixelX(), 5);
    EXPECT_FLOAT_EQ(b.PixelsPerMMX(), 7.0f);
}

TEST(Scaler, SetModeResetsAndTakesTheScreen)
{
    TScaler s;
    s.SetZoom(3);
    s.SetOriginPixelX(40);
    s.SetShiftMMY(2);
    s.SetExtraPixelY(9);
    s.SetMode(TScaler::smScreen);
    EXPECT_EQ(s.Zoom(), 1.0f);
    EXPECT_EQ(s.PixelOffsetX(), 0);
    EXPECT_EQ(s.PixelOffsetY(), 0);
    EXPECT_EQ(s.MMOffsetY(), 0.0f);
    EXPECT_FLOAT_EQ(s.PixelsPerMMX(), float(ScreenPixelsPerInchX() / 25.4));
    EXPECT_FLOAT_EQ(s.PixelsPerMMY(), float(ScreenPixelsPerInchY() / 25.4));
    EXPECT_EQ(s.XToPixel(25.4), ScreenPixelsPerInchX());
    s.SetMode(TScaler::smAbstract);
    EXPECT_EQ(s.ScaleX(), 1.0f);
}

} // namespace
