#include <gtest/gtest.h>

#include "figures/AffineMatrix.h"

namespace {

TEST(AffineMatrix, OperationsActInTheOrderApplied)
{
    TAffineMatrix m;
    MatIdentity(m);
    MatTranslate(m, 2, 3);
    MatScale(m, 10, 10);
    EXPECT_EQ(MatApply(m, 1, 1), (TSinglePoint{30, 40}));

    MatIdentity(m);
    MatScale(m, 10, 10);
    MatTranslate(m, 2, 3);
    EXPECT_EQ(MatApply(m, 1, 1), (TSinglePoint{12, 13}));
}

TEST(AffineMatrix, PositiveAnglesTurnClockwiseOnThePage)
{
    TAffineMatrix m;
    MatIdentity(m);
    MatRotateAbout(m, 10, 10, 90);
    EXPECT_EQ(MatApply(m, 20, 10), (TSinglePoint{10, 20}));
    EXPECT_EQ(MatApplyRound(m, 10, 0), (TPoint{20, 10}));

    // The opposite turn brings points back.
    MatRotateAbout(m, 10, 10, -90);
    const TSinglePoint p = MatApply(m, 17, 3);
    EXPECT_FLOAT_EQ(p.X, 17);
    EXPECT_FLOAT_EQ(p.Y, 3);

    // The frame turn of a figure: translate, rotate, translate back.
    TAffineMatrix f;
    MatIdentity(f);
    MatTranslate(f, -5, -5);
    MatRotate(f, 30);
    MatTranslate(f, 5, 5);
    TAffineMatrix g;
    MatIdentity(g);
    MatRotateAbout(g, 5, 5, 30);
    EXPECT_EQ(f, g);
}

TEST(AffineMatrix, MultiplyMayWriteIntoAFactor)
{
    const TAffineMatrix a{1, 2, 3, 4, 5, 6, 0, 0, 1};
    const TAffineMatrix b{2, 0, 1, 0, 3, 2, 0, 0, 1};
    TAffineMatrix r;
    MatMultiply(a, b, r);
    EXPECT_EQ(r, (TAffineMatrix{2, 6, 8, 8, 15, 20, 0, 0, 1}));
    TAffineMatrix x = a;
    MatMultiply(x, b, x);
    EXPECT_EQ(x, r);
    x = b;
    MatMultiply(a, x, x);
    EXPECT_EQ(x, r);
}

TEST(AffineMatrix, RoundingHalvesToEven)
{
    TAffineMatrix m;
    MatIdentity(m);
    MatTranslate(m, 0.5f, -0.5f);
    EXPECT_EQ(MatApplyRound(m, 2, -2), (TPoint{2, -2}));
    EXPECT_EQ(MatApplyRound(m, 3, -3), (TPoint{4, -4}));
}

} // namespace
