#pragma once
// A device region in integer pixels, as the device layer's clip and hit-test regions.

#include <QRegion>
#include <vector>

#include "platform/Types.h"

class TRegion {
public:
    TRegion() = default;
    static TRegion Rect(int x1, int y1, int x2, int y2);
    static TRegion Ellipse(int x1, int y1, int x2, int y2);
    static TRegion RoundRect(int x1, int y1, int x2, int y2, int ellipseWidth, int ellipseHeight);
    // Alternate (even-odd) or winding fill of one polygon or several.
    static TRegion Polygon(const TPoint* points, int count, bool winding = false);
    static TRegion PolyPolygon(const TPoint* points, const int* counts, int polygons, bool winding = false);

    bool IsEmpty() const { return FRegion.isEmpty(); }
    bool Contains(int x, int y) const;
    TRect BoundingBox() const;
    void Offset(int dx, int dy);

    TRegion United(const TRegion& other) const;
    TRegion Intersected(const TRegion& other) const;
    TRegion Subtracted(const TRegion& other) const;
    TRegion Xored(const TRegion& other) const;

    const QRegion& ToQRegion() const { return FRegion; }
    explicit TRegion(QRegion region) : FRegion(std::move(region)) {}

private:
    QRegion FRegion;
};
