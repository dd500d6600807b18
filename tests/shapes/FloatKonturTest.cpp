#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "shapes/TFloatKontur.h"

namespace {

double AngleOf(TSinglePoint p, double cx, double cy)
{
    return std::atan2(p.Y - cy, p.X - cx) * 180.0 / std::numbers::pi;
}

// Largest distance of a circle's arc from the chord between consecutive points.
double MaxSagitta(const TFloatKontur& k, double radius)
{
    double worst = 0;
    for (int i = 1; i < k.Count(); ++i) {
        const double dx = k.Point(i).X - k.Point(i - 1).X, dy = k.Point(i).Y - k.Point(i - 1).Y;
        const double half = std::hypot(dx, dy) / 2;
        worst = std::max(worst, radius - std::sqrt(radius * radius - half * half));
    }
    return worst;
}

TEST(FloatKontur, FlatnessTest)
{
    struct Case {
        double x0, y0, xm, ym, x1, y1;
        bool flat;
    } cases[] = {
        {0, 0, 5, 0, 10, 0, true},         // on the chord
        {0, 0, 5, 0.6, 10, 0, true},       // inside 0.7
        {0, 0, 5, -0.8, 10, 0, false},     // outside, either side
        {0, 0, 20, 0.5, 10, 0, true},      // distance to the chord's line, not the segment
        {3, 3, 3.6, 2.5, 3, 3, true},      // no chord: within 0.7 of the start on each axis
        {3, 3, 3.8, 3, 3.00005, 3, false}, // no chord, too far in x
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsFlatEnough(c.x0, c.y0, c.xm, c.ym, c.x1, c.y1), c.flat) << c.xm << "," << c.ym;
}

TEST(FloatKontur, BinomialCoefficients)
{
    EXPECT_EQ(BinomialCoefficients(0), (std::vector<double>{1}));
    EXPECT_EQ(BinomialCoefficients(3), (std::vector<double>{1, 3, 3, 1}));
    EXPECT_EQ(BinomialCoefficients(5), (std::vector<double>{1, 5, 10, 10, 5, 1}));
    EXPECT_EQ(BinomialCoefficients(10)[5], 252);
}

TEST(FloatKontur, QuarterArcIsFlattenedWithinTolerance)
{
    // Quarter circle of radius 100 around (200, 200), from the top to the right.
    TFloatKontur k(200, 200, 200, 200);
    k.MoveTo(200, 100);
    k.QuarterArcTo(300, 100, 300, 200);
    ASSERT_GE(k.Count(), 8);
    EXPECT_LE(k.Count(), 40);
    EXPECT_EQ(k.Point(0), (TSinglePoint{200, 100})); // the start is not repeated
    EXPECT_NE(k.Point(1), k.Point(0));
    EXPECT_EQ(k.Point(k.Count() - 1), (TSinglePoint{300, 200}));
    for (int i = 0; i < k.Count(); ++i)
        EXPECT_NEAR(std::hypot(k.Point(i).X - 200, k.Point(i).Y - 200), 100, 0.1) << i;
    EXPECT_LE(MaxSagitta(k, 100), 0.7);
}

TEST(FloatKontur, CurvesStartAtTheCentreOfAnEmptyContour)
{
    TFloatKontur fromCentre(10, 20, 4, 4);
    fromCentre.QuarterArcTo(10, 60, 50, 60);
    TFloatKontur explicitStart(10, 20, 4, 4);
    explicitStart.MoveTo(10, 20);
    explicitStart.QuarterArcTo(10, 60, 50, 60);
    ASSERT_EQ(fromCentre.Count() + 1, explicitStart.Count());
    for (int i = 0; i < fromCentre.Count(); ++i)
        EXPECT_EQ(fromCentre.Point(i), explicitStart.Point(i + 1));
}

TEST(FloatKontur, ArcToRaisesTheEndAngle)
{
    // 350 -> 10 is the 20 degree arc through 0, not the long way round.
    TFloatKontur k(0, 0, 0, 0);
    k.ArcTo(-100, -100, 100, 100, 350, 10);
    ASSERT_GT(k.Count(), 1);
    double previous = -10.001;
    for (int i = 0; i < k.Count(); ++i) {
        const double a = AngleOf(k.Point(i), 0, 0);
        EXPECT_GT(a, previous) << i;
        EXPECT_LE(a, 10.001) << i;
        previous = a;
    }
    EXPECT_NEAR(AngleOf(k.Point(k.Count() - 1), 0, 0), 10, 1e-4);

    // Arc takes the angles as given and runs backwards, through 180 degrees.
    TFloatKontur back(0, 0, 0, 0);
    back.Arc(-100, -100, 100, 100, 350, 10);
    bool passedLeft = false;
    for (int i = 0; i < back.Count(); ++i)
        passedLeft = passedLeft || back.Point(i).X < -99;
    EXPECT_TRUE(passedLeft);
    // Positive angles turn clockwise on the page: 90 degrees is straight down.
    TFloatKontur down(0, 0, 0, 0);
    down.ArcTo(-10, -10, 10, 10, 0, 90);
    EXPECT_NEAR(down.Point(down.Count() - 1).X, 0, 1e-4);
    EXPECT_NEAR(down.Point(down.Count() - 1).Y, 10, 1e-4);
}

TEST(FloatKontur, FullCircleAndDepthCap)
{
    // Start and end coincide: the chord has no direction, yet the circle is traced.
    TFloatKontur circle(0, 0, 0, 0);
    circle.Arc(-50, -50, 50, 50, 0, 360);
    EXPECT_GT(circle.Count(), 16);
    EXPECT_LE(MaxSagitta(circle, 50), 0.7);

    // A curve that is never flat stops subdividing after 16 levels: 2^16 pieces. Between
    // dyadic parameters k / 2^16 it zigzags by 100 (the sign follows the number of factors
    // 2 in k), so every middle point lies off its chord by more than 0.7.
    auto zigzag = [](double t) {
        long k = std::lround(t * 65536);
        int twos = 16;
        if (k != 0 && k != 65536)
            for (twos = 0; k % 2 == 0; k /= 2)
                ++twos;
        return TSinglePoint{float(t * 65536), twos % 2 == 0 ? 100.0f : -100.0f};
    };
    TFloatKontur capped(0, 0, 0, 0);
    capped.CurveTo(zigzag, 0, 1);
    EXPECT_EQ(capped.Count(), 1 << 16);
}

TEST(FloatKontur, BezierOfAnyDegree)
{
    // A degree-4 curve whose control points lie on a straight line stays on it.
    const TSinglePoint line[] = {{0, 0}, {10, 10}, {20, 20}, {30, 30}, {40, 40}};
    TFloatKontur k(0, 0, 0, 0);
    k.MoveTo(0, 0);
    k.BezierTo(line);
    EXPECT_EQ(k.Point(k.Count() - 1), (TSinglePoint{40, 40}));
    for (int i = 0; i < k.Count(); ++i)
        EXPECT_FLOAT_EQ(k.Point(i).X, k.Point(i).Y);

    // Matches the cubic form.
    TFloatKontur a(0, 0, 0, 0), b(0, 0, 0, 0);
    const TSinglePoint cubic[] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
    a.BezierTo(cubic);
    b.MoveTo(0, 0);
    b.CubicTo(0, 100, 100, 100, 100, 0);
    ASSERT_EQ(a.Count() + 1, b.Count());
    for (int i = 0; i < a.Count(); ++i)
        EXPECT_EQ(a.Point(i), b.Point(i + 1));

    const TSinglePoint single[] = {{5, 5}};
    a.BezierTo(single);
    EXPECT_EQ(a.Count() + 1, b.Count());
}

TEST(FloatKontur, PolarCurveAndMirrors)
{
    TFloatKontur k(100, 50, 40, 20);
    k.AddPolar(0, 0.5);
    k.AddPolar(90, 0.5);
    EXPECT_NEAR(k.Point(0).X, 120, 1e-4);
    EXPECT_NEAR(k.Point(0).Y, 50, 1e-4);
    EXPECT_NEAR(k.Point(1).X, 100, 1e-4);
    EXPECT_NEAR(k.Point(1).Y, 60, 1e-4);
    EXPECT_EQ(k.MirrorX(0), (TSinglePoint{80, k.Point(0).Y}));
    EXPECT_EQ(k.MirrorXY(1), (TSinglePoint{100, 40}));

    TFloatKontur c(0, 0, 0, 0);
    c.CurveTo([](double t) { return TSinglePoint{float(t), float(t * t / 100)}; }, 0, 100);
    EXPECT_EQ(c.Point(c.Count() - 1), (TSinglePoint{100, 100}));
    EXPECT_NE(c.Point(0), (TSinglePoint{0, 0}));
    c.Clear();
    EXPECT_EQ(c.Count(), 0);
}

TEST(FloatKontur, OutputTurnsAboutTheCentre)
{
    TFloatKontur k(10, 10, 0, 0);
    k.MoveTo(20, 10);
    k.LineTo(10.5f, 12.5f);
    std::vector<TPoint> points(2);
    k.Output(points, 0);
    EXPECT_EQ(points[0], (TPoint{20, 10}));
    EXPECT_EQ(points[1], (TPoint{10, 12})); // 10.5 and 12.5 round to even
    k.Output(points, 90); // clockwise on the page
    EXPECT_EQ(points[0], (TPoint{10, 20}));
    k.Output(points, -90);
    EXPECT_EQ(points[0], (TPoint{10, 0}));

    std::vector<TPoint> wrong(3);
    try {
        k.Output(wrong, 0);
        FAIL() << "no exception";
    } catch (const EContourError& e) {
        EXPECT_STREQ(e.what(), "Punktarray ist nicht richtig dimensioniert");
    }
    TFloatKontur empty(0, 0, 0, 0);
    EXPECT_NO_THROW(empty.Output(nullptr, -1, 30));
}

} // namespace
