#pragma once
// A growable set of integer polygons in device pixels, drawn as one poly-polygon (so that
// holes stay empty) and hit-tested as a whole. Points and counts are kept contiguous, so
// that any number of parts reaches the canvas in one call.

#include <span>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Region.h"
#include "platform/Types.h"

// Whether (x, y) lies within tolerance of the open polyline p0 ... pn: for a single point,
// inside the square of half-size tolerance around it; otherwise near one of its segments
// (the segment's box grown by the tolerance holds the point, and the perpendicular offset
// is below the tolerance; a degenerate segment needs an offset below the tolerance on each
// axis). The shapes' outline hit test.
bool PolylineHit(std::span<const TPoint> points, int x, int y, int tolerance);

class TPolyPolygonData {
public:
    void Clear();
    void AddPoint(int x, int y);
    // Rounded halves to even.
    void AddPointF(float x, float y);
    // Ends the polygon being built (however many points it has) and starts the next.
    void ClosePolygon();

    // Every point added, the finished polygons' first; the counts of the finished polygons.
    std::span<const TPoint> Points() const { return FPoints; }
    std::span<const int> Counts() const { return FCounts; }
    int PolygonCount() const { return FPolygonCount; }
    int OpenCount() const { return FOpenCount; }
    // The points of finished polygon i.
    std::span<const TPoint> Polygon(int i) const;

    // One polygon as a polygon, several as a poly-polygon (alternate fill), with the
    // canvas's pen and brush; nothing without a finished polygon.
    void DrawFilled(TCanvas& canvas) const;
    // Each polygon as an open polyline: the closing edge is only drawn when the points
    // repeat the first point.
    void DrawOutline(TCanvas& canvas) const;
    // All polygons in one region, alternate fill.
    TRegion ToRegion() const;
    // Each polygon its own region, united, so that overlapping polygons do not cancel.
    TRegion ToUnionRegion() const;
    // The smallest rectangle holding every point; Right and Bottom are the largest
    // coordinates themselves. All zero for an empty set.
    TRect Bounds() const;
    // outlineOnly: near an edge of a polygon (closing edges are not tested). Otherwise
    // inside ToRegion(), or, within its bounding box grown by the tolerance, near an edge.
    bool HitTest(int x, int y, int tolerance, bool outlineOnly) const;

private:
    bool OutlineHit(int x, int y, int tolerance) const;

    std::vector<TPoint> FPoints;
    std::vector<int> FCounts;
    int FPolygonCount = 0;
    int FOpenCount = 0;
};
