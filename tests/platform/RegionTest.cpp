#include <gtest/gtest.h>

#include "platform/Region.h"

TEST(Region, RectCoversRightAndBottomExclusive)
{
    const TRegion r = TRegion::Rect(15, 12, 5, 5); // given in reverse order
    EXPECT_EQ(r.BoundingBox(), (TRect{5, 5, 15, 12}));
    EXPECT_TRUE(r.Contains(5, 5));
    EXPECT_TRUE(r.Contains(14, 11));
    EXPECT_FALSE(r.Contains(15, 11));
    EXPECT_FALSE(r.Contains(14, 12));
    EXPECT_TRUE(TRegion::Rect(3, 3, 3, 9).IsEmpty());
}

TEST(Region, EllipseIsSymmetricInsideItsRectangle)
{
    const TRegion e = TRegion::Ellipse(4, 2, 25, 14);
    EXPECT_EQ(e.BoundingBox(), (TRect{4, 2, 25, 14}));
    for (int y = 2; y < 14; ++y)
        for (int x = 4; x < 25; ++x) {
            ASSERT_EQ(e.Contains(x, y), e.Contains(4 + 24 - x, y)) << x << "," << y;
            ASSERT_EQ(e.Contains(x, y), e.Contains(x, 2 + 13 - y)) << x << "," << y;
        }
    EXPECT_TRUE(e.Contains(14, 8));
    EXPECT_FALSE(e.Contains(4, 2));
    EXPECT_FALSE(e.Contains(24, 13));
}

TEST(Region, RoundRectCutsOnlyTheCorners)
{
    const TRegion r = TRegion::RoundRect(0, 0, 40, 20, 10, 10);
    EXPECT_EQ(r.BoundingBox(), (TRect{0, 0, 40, 20}));
    EXPECT_FALSE(r.Contains(0, 0));
    EXPECT_FALSE(r.Contains(39, 19));
    EXPECT_TRUE(r.Contains(20, 0));
    EXPECT_TRUE(r.Contains(0, 10));
    EXPECT_TRUE(r.Contains(2, 2));
}

TEST(Region, PolygonFillModes)
{
    // A pentagram: its centre is covered twice, so alternate fill leaves it out.
    const TPoint star[] = {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
    const TRegion alternate = TRegion::Polygon(star, 5);
    const TRegion winding = TRegion::Polygon(star, 5, true);
    EXPECT_FALSE(alternate.Contains(50, 50));
    EXPECT_TRUE(winding.Contains(50, 50));
    EXPECT_TRUE(alternate.Contains(50, 20)); // a tip
    EXPECT_TRUE(winding.Contains(50, 20));

    // Integer vertices of an upright rectangle give the same pixels as a rect region.
    const TPoint box[] = {{2, 3}, {12, 3}, {12, 9}, {2, 9}};
    EXPECT_EQ(TRegion::Polygon(box, 4).ToQRegion(), TRegion::Rect(2, 3, 12, 9).ToQRegion());
}

TEST(Region, PolyPolygonHoles)
{
    const TPoint sameTurn[] = {{0, 0}, {30, 0}, {30, 30}, {0, 30}, {10, 10}, {20, 10}, {20, 20}, {10, 20}};
    const TPoint otherTurn[] = {{0, 0}, {30, 0}, {30, 30}, {0, 30}, {10, 10}, {10, 20}, {20, 20}, {20, 10}};
    const int counts[] = {4, 4};
    EXPECT_FALSE(TRegion::PolyPolygon(sameTurn, counts, 2).Contains(15, 15));
    EXPECT_TRUE(TRegion::PolyPolygon(sameTurn, counts, 2, true).Contains(15, 15));
    EXPECT_FALSE(TRegion::PolyPolygon(otherTurn, counts, 2, true).Contains(15, 15));
    EXPECT_TRUE(TRegion::PolyPolygon(otherTurn, counts, 2, true).Contains(5, 5));
}

TEST(Region, CombineAndOffset)
{
    const TRegion a = TRegion::Rect(0, 0, 10, 10);
    const TRegion b = TRegion::Rect(5, 0, 15, 10);
    struct Case {
        TRegion r;
        bool left, middle, right;
    };
    const Case cases[] = {
        {a.United(b), true, true, true},
        {a.Intersected(b), false, true, false},
        {a.Subtracted(b), true, false, false},
        {a.Xored(b), true, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.r.Contains(2, 5), c.left);
        EXPECT_EQ(c.r.Contains(7, 5), c.middle);
        EXPECT_EQ(c.r.Contains(12, 5), c.right);
    }
    TRegion moved = a;
    moved.Offset(100, -5);
    EXPECT_EQ(moved.BoundingBox(), (TRect{100, -5, 110, 5}));
    EXPECT_TRUE(TRegion().BoundingBox() == TRect{});
}

TEST(Region, FarOutCoordinatesStayBounded)
{
    const TPoint huge[] = {{-2000000000, -2000000000}, {2000000000, -2000000000}, {0, 2000000000}};
    const TRegion r = TRegion::Polygon(huge, 3);
    EXPECT_TRUE(r.Contains(0, 0));
    EXPECT_FALSE(TRegion::Ellipse(-2000000000, -2000000000, 2000000000, 2000000000).IsEmpty());
}
