#pragma once
// Text effects: a wordart transform maps the unit square of a text block (x from 0 at the
// left to 1 at the right, y from 0 at the top to 1 at the bottom) onto a bent shape. Every
// transform has a top curve T(x) and a bottom curve B(x); a point (x, y) goes to
// LerpPoint(T(x), B(x), y). This base class is the identity: T(x) = (x, 0), B(x) = (x, 1).
//
// The shape is adjusted by hot-track items like the autoshapes' (centred convention:
// -0.5 = left or top edge), so the trackers show and drag them with the same handles.
// The effects themselves are in WordartTransforms.h, their registry in WATransformFactory.h.

#include <QString>
#include <span>

#include "shapes/AutoShape.h" // THotTrackBlock
#include "shapes/ShapeTypes.h"

// p + (q - p) * t, per coordinate.
TSinglePoint LerpPoint(TSinglePoint p, TSinglePoint q, double t);

// The point at parameter t of the polyline P0 ... Pn, every segment taking an equal share of
// the parameter whatever its length: s = t * n, k = its integer part, LerpPoint(Pk, Pk+1, s - k).
// t = 0 gives P0 and t = 1 gives Pn exactly. Outside 0 ... 1 the first or last segment is
// continued (k is clamped to a real segment). One point gives that point; none gives (0, 0).
TSinglePoint PolylinePoint(std::span<const TSinglePoint> points, double t);

// Redistributes the polyline P0 ... Pn into q.size() - 1 = m pieces of equal length, writing
// exactly q.size() points, the ends P0 and Pn exact. A polyline without length (or with an
// unusable one) gives the points of PolylinePoint at equal parameter steps instead.
void ResamplePolyline(std::span<const TSinglePoint> points, std::span<TSinglePoint> q);

class TWordartTransform {
public:
    TWordartTransform() = default;
    virtual ~TWordartTransform() = default;
    TWordartTransform(const TWordartTransform&) = delete;
    TWordartTransform& operator=(const TWordartTransform&) = delete;

    // The name the class is registered under.
    virtual QString ClassName() const { return QStringLiteral("TWordartTransform"); }

    // Maps a point of the unit square in place.
    virtual void Transform(float& x, float& y);

    // Copies one item (sanitized) and marks the curves for rebuilding; indices outside
    // 0 ... 7 are ignored.
    virtual void SetHotTrackItem(int index, const THotTrackItem& item);
    // Copies the block in (sanitized) and marks the curves for rebuilding.
    void SetHotTrack(const THotTrackBlock& block);
    void GetHotTrack(THotTrackBlock& block) const { block = FHotTrack; }
    const THotTrackBlock& HotTrack() const { return FHotTrack; }

    bool Dirty() const { return FDirty; }

protected:
    // Append an item of kind 0 or 1 (ignored beyond eight).
    void AddCartesianItem(float xValue, float xMin, float xMax, float yValue, float yMin, float yMax);
    void AddPolarItem(float xValue, float xMin, float xMax, float yValue, float yMin, float yMax);
    // Values of item i (0 ... 7).
    float XValue(int i) const { return FHotTrack.Items[std::size_t(i)].XValue; }
    float YValue(int i) const { return FHotTrack.Items[std::size_t(i)].YValue; }

    bool FDirty = true;
    THotTrackBlock FHotTrack;
};
