#include <gtest/gtest.h>

#include "platform/RecordingCanvas.h"
#include "shapes/TPolyPolygonData.h"

namespace {

void AddSquare(TPolyPolygonData& d, int x, int y, int size)
{
    d.AddPoint(x, y);
    d.AddPoint(x + size, y);
    d.AddPoint(x + size, y + size);
    d.AddPoint(x, y + size);
    d.ClosePolygon();
}

// A square of 100 with a square hole of 40 in the middle.
TPolyPolygonData Frame()
{
    TPolyPolygonData d;
    AddSquare(d, 0, 0, 100);
    AddSquare(d, 30, 30, 40);
    return d;
}

TEST(PolyPolygonData, CollectsPolygons)
{
    TPolyPolygonData d;
    EXPECT_EQ(d.Bounds(), (TRect{}));
    d.AddPointF(2.5f, -3.5f); // halves to even
    d.AddPointF(10.4f, 7.6f);
    d.ClosePolygon();
    d.AddPoint(-5, 20);
    EXPECT_EQ(d.PolygonCount(), 1);
    EXPECT_EQ(d.OpenCount(), 1);
    ASSERT_EQ(d.Points().size(), 3u);
    EXPECT_EQ(d.Points()[0], (TPoint{2, -4}));
    EXPECT_EQ(d.Points()[1], (TPoint{10, 8}));
    EXPECT_EQ(d.Counts()[0], 2);
    // Right and bottom are the largest coordinates themselves.
    EXPECT_EQ(d.Bounds(), (TRect{-5, -4, 10, 20}));
    d.ClosePolygon();
    ASSERT_EQ(d.Polygon(1).size(), 1u);
    EXPECT_EQ(d.Polygon(1)[0], (TPoint{-5, 20}));
    d.Clear();
    EXPECT_EQ(d.PolygonCount(), 0);
    EXPECT_TRUE(d.Points().empty());
}

TEST(PolyPolygonData, DrawsInOneCall)
{
    TRecordingCanvas canvas;
    TPolyPolygonData one;
    AddSquare(one, 0, 0, 10);
    one.DrawFilled(canvas);
    ASSERT_EQ(canvas.Calls().size(), 1u);
    EXPECT_EQ(canvas.Calls()[0].Name, "Polygon");

    canvas.Clear();
    Frame().DrawFilled(canvas);
    ASSERT_EQ(canvas.Calls().size(), 1u);
    EXPECT_EQ(canvas.Calls()[0].Name, "PolyPolygon");

    canvas.Clear();
    Frame().DrawOutline(canvas);
    ASSERT_EQ(canvas.Calls().size(), 2u);
    EXPECT_EQ(canvas.Calls()[0].Name, "Polyline");
    EXPECT_EQ(canvas.Calls()[0].Args, (std::vector<int>{0, 0, 100, 0, 100, 100, 0, 100}));

    canvas.Clear();
    TPolyPolygonData().DrawFilled(canvas);
    EXPECT_TRUE(canvas.Calls().empty());
}

TEST(PolyPolygonData, RegionsKeepHolesOrUnite)
{
    const TPolyPolygonData frame = Frame();
    EXPECT_TRUE(frame.ToRegion().Contains(10, 10));
    EXPECT_FALSE(frame.ToRegion().Contains(50, 50)); // the hole
    EXPECT_TRUE(frame.ToUnionRegion().Contains(50, 50));

    TPolyPolygonData overlap;
    AddSquare(overlap, 0, 0, 20);
    AddSquare(overlap, 10, 10, 20);
    EXPECT_FALSE(overlap.ToRegion().Contains(15, 15));
    EXPECT_TRUE(overlap.ToUnionRegion().Contains(15, 15));
}

TEST(PolyPolygonData, HitTest)
{
    const TPolyPolygonData frame = Frame();
    struct Case {
        int x, y;
        bool outlineOnly, hit;
    } cases[] = {
        {10, 10, false, true},   // in the filled ring
        {50, 50, false, false},  // in the hole, far from its edges
        {50, 32, false, true},   // in the hole, near its top edge
        {103, 50, false, true},  // outside, within tolerance of the right edge
        {110, 50, false, false}, // outside, beyond it
        {10, 10, true, false},   // outline only: the ring's inside is no hit
        {50, 3, true, true},     // near the top edge
        {3, 50, true, false},    // the closing edge (left side) is not tested
        {30, 50, true, false},   // nor is the hole's
        {70, 50, true, true},    // the hole's right edge is
    };
    for (const Case& c : cases)
        EXPECT_EQ(frame.HitTest(c.x, c.y, 5, c.outlineOnly), c.hit) << c.x << "," << c.y << " " << c.outlineOnly;

    EXPECT_TRUE(PolylineHit(std::vector<TPoint>{{10, 10}}, 13, 7, 5));
    EXPECT_FALSE(PolylineHit(std::vector<TPoint>{{10, 10}}, 15, 10, 5));
    EXPECT_TRUE(PolylineHit(std::vector<TPoint>{{10, 10}, {10, 10}}, 12, 12, 5));
    EXPECT_TRUE(PolylineHit(std::vector<TPoint>{{0, 0}, {100, 100}}, 52, 48, 5));
    EXPECT_FALSE(PolylineHit(std::vector<TPoint>{{0, 0}, {100, 100}}, 60, 40, 5));
    EXPECT_FALSE(PolylineHit({}, 0, 0, 5));
}

} // namespace
