#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "figures/GeoHelpers.h"

namespace {

TEST(GeoHelpers, RectToArray)
{
    const TRect r{1, 2, 30, 40};
    TPoint four[4];
    RectToArray(r, four);
    EXPECT_EQ(four[0], (TPoint{1, 2}));
    EXPECT_EQ(four[1], (TPoint{30, 2}));
    EXPECT_EQ(four[2], (TPoint{30, 40}));
    EXPECT_EQ(four[3], (TPoint{1, 40}));

    TPoint five[5];
    RectToArray(r, five);
    EXPECT_EQ(five[4], five[0]);

    TPoint three[3];
    try {
        RectToArray(r, three);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "RectToArray mit weniger als 5 Pkt");
    }
}

TEST(GeoHelpers, InterpolateAndClamp)
{
    EXPECT_EQ(Interpolate(0, 10, 0.25), 2); // 2.5 -> 2
    EXPECT_EQ(Interpolate(0, 10, 0.36), 4);
    EXPECT_EQ(Interpolate(TPoint{0, 100}, TPoint{10, 0}, 0.5), (TPoint{5, 50}));
    EXPECT_EQ(Interpolate(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 1.0),
              std::numeric_limits<int>::max());
    EXPECT_EQ(ClampInt(15, 10, 0), 10);
    EXPECT_EQ(ClampInt(-3, 10, 0), 0);
    EXPECT_EQ(ClampInt(5, 0, 10), 5);
    EXPECT_DOUBLE_EQ(ClampDouble(2.5, 2, -2), 2);
    EXPECT_DOUBLE_EQ(ClampDouble(-2.5, -2, 2), -2);
}

TEST(GeoHelpers, RotatePointKeepsEachAngle)
{
    const TPoint c{100, 100};
    // alternating angles must not reuse the cached sine of the other one
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(RotatePoint(TPoint{110, 100}, c, 90), (TPoint{100, 110}));
        EXPECT_EQ(RotatePoint(TPoint{110, 100}, c, 180), (TPoint{90, 100}));
        EXPECT_EQ(RotatePoint(TPoint{110, 100}, c, -90), (TPoint{100, 90}));
    }
    EXPECT_EQ(RotatePoint(TPoint{200, 100}, c, 45), (TPoint{171, 171}));
}

TEST(GeoHelpers, PointArithmeticSaturates)
{
    const int big = std::numeric_limits<int>::max();
    EXPECT_EQ(PointAdd(TPoint{1, 2}, TPoint{3, 4}), (TPoint{4, 6}));
    EXPECT_EQ(PointSub(TPoint{1, 2}, TPoint{3, 5}), (TPoint{-2, -3}));
    EXPECT_EQ(PointAdd(TPoint{big, -big}, TPoint{1, -10}), (TPoint{big, std::numeric_limits<int>::min()}));
    EXPECT_EQ(RectWidth(TRect{-big, 0, big, 5}), big);
    EXPECT_EQ(RectHeight(TRect{0, 3, 0, 10}), 7);
    TPoint points[3] = {{0, 0}, {1, 1}, {big, 2}};
    OffsetPoints(points, TPoint{5, -1});
    EXPECT_EQ(points[1], (TPoint{6, 0}));
    EXPECT_EQ(points[2], (TPoint{big, 1}));
}

} // namespace
