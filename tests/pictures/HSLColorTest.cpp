/*
 * Checks the conversions between RGB and hue, saturation and lightness, each scaled to 0...1. The
 * tests cover exact values for known colours in both directions, a round trip over a grid of
 * colours, and hue wrapping and rounding in HSLToRGB and HueToRGB. They also check that the
 * TRGBHSL object keeps both models in step as either is set.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "pictures/HSLColor.h"

namespace {

struct KnownColor {
    TColor Color;
    double H, S, L;
};

// Exact values of the hexcone model for the primaries, mixtures and greys.
const KnownColor kKnown[] = {
    {RGB(0, 0, 0), 0, 0, 0},
    {RGB(255, 255, 255), 0, 0, 1},
    {RGB(128, 128, 128), 0, 0, 128 / 255.0},
    {RGB(255, 0, 0), 0, 1, 0.5},
    {RGB(0, 255, 0), 1 / 3.0, 1, 0.5},
    {RGB(0, 0, 255), 2 / 3.0, 1, 0.5},
    {RGB(255, 255, 0), 1 / 6.0, 1, 0.5},
    {RGB(0, 255, 255), 0.5, 1, 0.5},
    {RGB(255, 0, 255), 5 / 6.0, 1, 0.5},
    {RGB(255, 0, 128), 1 - 128 / 1530.0, 1, 0.5},
    {RGB(128, 0, 0), 0, 1, 64 / 255.0},
    {RGB(255, 128, 128), 0, 1, 191.5 / 255.0},
};

TEST(HSLColorTest, KnownColoursConvertBothWays)
{
    for (const KnownColor& k : kKnown) {
        SCOPED_TRACE(k.Color);
        // Starting at -1 makes any value RGBToHSL leaves unset fail the check.
        double h = -1, s = -1, l = -1;
        RGBToHSL(k.Color, h, s, l);
        EXPECT_NEAR(h, k.H, 1e-9);
        EXPECT_NEAR(s, k.S, 1e-9);
        EXPECT_NEAR(l, k.L, 1e-9);
        EXPECT_EQ(HSLToRGB(k.H, k.S, k.L), k.Color);
    }
}

TEST(HSLColorTest, EveryColourOfACoarseGridRoundTrips)
{
    // Steps of 15 hit 0 and 255 exactly: 18 values per channel, 5832 colours.
    for (int r = 0; r < 256; r += 15)
        for (int g = 0; g < 256; g += 15)
            for (int b = 0; b < 256; b += 15) {
                double h, s, l;
                RGBToHSL(RGB(r, g, b), h, s, l);
                ASSERT_GE(h, 0.0);
                ASSERT_LT(h, 1.0);
                ASSERT_EQ(HSLToRGB(h, s, l), RGB(r, g, b)) << r << ' ' << g << ' ' << b;
            }
}

TEST(HSLColorTest, HueWrapsIntoTheCircleAndRoundsHalvesToEven)
{
    // h + 1/3 above 1 and h - 1/3 below 0 wrap around.
    EXPECT_EQ(HSLToRGB(0.9, 1, 0.5), HSLToRGB(0.9 - 1, 1, 0.5));
    // A hue of -0.5 lies on the circle at 0.5.
    EXPECT_EQ(HueToRGB(0, 1, -0.5), HueToRGB(0, 1, 0.5));
    // 0.5 * 255 = 127.5 rounds to the even 128, 0.3 * 255 = 76.5 to 76.
    EXPECT_EQ(HSLToRGB(0, 0, 0.5), RGB(128, 128, 128));
    EXPECT_EQ(HSLToRGB(0, 0, 0.3), RGB(76, 76, 76));
}

TEST(HSLColorTest, ObjectKeepsBothModelsInStep)
{
    TRGBHSL c(RGB(255, 0, 0));
    // Lightness 0.3 at full saturation gives red 2 × 0.3 × 255 = 153.
    c.SetLightness(0.3);
    EXPECT_DOUBLE_EQ(c.Hue(), 0);
    EXPECT_DOUBLE_EQ(c.Saturation(), 1);
    EXPECT_EQ(c.GetColor(), RGB(153, 0, 0));

    c.SetBlue(255);
    EXPECT_EQ(c.GetColor(), RGB(153, 0, 255));
    // Red 153 and blue 255 give lightness (255 + 0) / 2 / 255 = 0.5.
    EXPECT_NEAR(c.Lightness(), 0.5, 1e-9);
    c.SetHue(1 / 3.0);
    EXPECT_EQ(c.GetColor(), RGB(0, 255, 0));
    c.SetSaturation(0);
    EXPECT_EQ(c.GetColor(), RGB(128, 128, 128));
    // Out-of-range and NaN values stay within 0...1.
    c.SetLightness(7);
    EXPECT_EQ(c.GetColor(), RGB(255, 255, 255));
    c.SetLightness(std::nan(""));
    // A NaN lightness ends as black, the same as 0.
    EXPECT_EQ(c.GetColor(), RGB(0, 0, 0));
}

} // namespace
