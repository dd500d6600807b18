#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "figures/Transf.h"
#include "figures/Transformation.h"

namespace {

TEST(Transform, TurnsClockwiseWithYDown)
{
    TTransform t;
    t.SetCentre(10, 20);
    t.Rotate(90);
    const TFloatPoint p = t.Map(15, 20); // right of the centre -> below it
    EXPECT_DOUBLE_EQ(p.X, 10);
    EXPECT_DOUBLE_EQ(p.Y, 25);
    EXPECT_EQ(t.MapInverse(TPoint{10, 25}), (TPoint{15, 20}));
}

TEST(Transform, RotationsComposeAndAnglesReduce)
{
    struct Case {
        double first, second, equivalent;
    } cases[] = {{45, 45, 90}, {30, -60, 330}, {3600090, 0, 90}, {-720, 1e9, 1e9 - 720}};
    for (const Case& c : cases) {
        TTransform a, b;
        a.SetCentre(3, 4);
        b.SetCentre(3, 4);
        a.Rotate(c.first);
        a.Rotate(c.second);
        b.Rotate(c.equivalent);
        const TFloatPoint pa = a.Map(17.5, -2), pb = b.Map(17.5, -2);
        EXPECT_NEAR(pa.X, pb.X, 1e-6) << c.first << "+" << c.second;
        EXPECT_NEAR(pa.Y, pb.Y, 1e-6) << c.first << "+" << c.second;
    }
}

TEST(Transform, MapInverseUndoesMap)
{
    TTransform t;
    t.SetCentre(200, 150);
    t.Rotate(33);
    for (const TPoint p : {TPoint{0, 0}, TPoint{250, 150}, TPoint{-75, 900}}) {
        const TFloatPoint m = t.Map(p.X, p.Y);
        TPoint back = t.MapInverse(TPoint{int(std::lround(m.X)), int(std::lround(m.Y))});
        EXPECT_NEAR(back.X, p.X, 1);
        EXPECT_NEAR(back.Y, p.Y, 1);
    }
    t.Reset();
    EXPECT_EQ(t.MapInverse(TPoint{7, 8}), (TPoint{7, 8}));
}

TEST(Transformation, MapsThroughTheInverseInFixedPoint)
{
    TTransformation t;
    t.Scale(2, 2);
    // inverse 0.5: (3 * 2048 + 2047) >> 12 = 1; negative sums shift arithmetically
    EXPECT_EQ(t.MapPoint(3, 0), (TPoint{1, 0}));
    EXPECT_EQ(t.MapPoint(-3, 0), (TPoint{-2, 0}));
    EXPECT_EQ(t.MapPoint(10, -10), (TPoint{5, -5}));

    t.Reset();
    t.Translate(10, 0);
    EXPECT_EQ(t.MapPoint(15, 3), (TPoint{5, 3}));

    t.Reset();
    t.Rotate(90, 50, 50);
    // forward: (60, 50) -> (50, 60); MapPoint goes back
    const TFloatPoint f = t.Apply(60, 50);
    EXPECT_NEAR(f.X, 50, 1e-4);
    EXPECT_NEAR(f.Y, 60, 1e-4);
    EXPECT_EQ(t.MapPoint(50, 60), (TPoint{60, 50}));
}

TEST(Transformation, DegenerateMatrixUsesTheIdentityInverse)
{
    for (const auto& scale : {std::pair{0.0, 1.0}, std::pair{1.0, 0.0}, std::pair{0.001, 0.001}}) {
        TTransformation t;
        t.Scale(scale.first, scale.second);
        for (const TPoint p : {TPoint{0, 0}, TPoint{17, -4}, TPoint{-1000, 1000}})
            EXPECT_EQ(t.MapPoint(p.X, p.Y), p) << scale.first << "x" << scale.second;
        EXPECT_EQ(t.FixedInverse(0, 0), 4096);
    }
}

TEST(Transformation, LargeCoordinatesDoNotOverflow)
{
    TTransformation t;
    t.Scale(0.5, 0.25); // inverse 2 and 4: 32-bit products would wrap here
    EXPECT_EQ(t.MapPoint(1'500'000, -1'000'000), (TPoint{3'000'000, -4'000'000}));
    const int big = std::numeric_limits<int>::max();
    EXPECT_EQ(t.MapPoint(big, -big), (TPoint{big, std::numeric_limits<int>::min()}));
    // A change after mapping refreshes the fixed-point copies.
    t.Scale(2, 4);
    EXPECT_EQ(t.MapPoint(123, 456), (TPoint{123, 456}));
}

} // namespace
