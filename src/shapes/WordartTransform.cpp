#include "shapes/WordartTransform.h"

#include <algorithm>
#include <cmath>

TSinglePoint LerpPoint(TSinglePoint p, TSinglePoint q, double t)
{
    return {float(p.X + (double(q.X) - p.X) * t), float(p.Y + (double(q.Y) - p.Y) * t)};
}

TSinglePoint PolylinePoint(std::span<const TSinglePoint> points, double t)
{
    if (points.empty())
        return {};
    const std::size_t n = points.size() - 1;
    if (n == 0 || t == 0)
        return points.front();
    if (t == 1)
        return points.back();
    const double s = t * double(n);
    // Clamped while still a double: a point outside the square (or NaN) never indexes
    // outside the curve.
    double k = std::floor(s);
    if (!(k >= 0))
        k = 0;
    else if (k > double(n - 1))
        k = double(n - 1);
    const std::size_t i = std::size_t(k);
    return LerpPoint(points[i], points[i + 1], s - k);
}

void ResamplePolyline(std::span<const TSinglePoint> points, std::span<TSinglePoint> q)
{
    if (q.empty())
        return;
    if (points.empty()) {
        std::fill(q.begin(), q.end(), TSinglePoint{});
        return;
    }
    const std::size_t m = q.size() - 1;
    double total = 0;
    for (std::size_t k = 0; k + 1 < points.size(); ++k)
        total += std::hypot(double(points[k + 1].X) - points[k].X, double(points[k + 1].Y) - points[k].Y);
    if (m == 0 || !(total > 0) || !std::isfinite(total)) {
        // No length to share out: equal parameter steps give the same ends and no division.
        for (std::size_t j = 0; j <= m; ++j)
            q[j] = PolylinePoint(points, m == 0 ? 0.0 : double(j) / double(m));
        q[m] = points.back();
        return;
    }
    const double step = total / double(m);
    // The small start keeps rounding from emitting a point beyond the end; the index bound
    // keeps the output within its array whatever rounding does.
    double r = 0.0001;
    std::size_t j = 0;
    for (std::size_t k = 0; k + 1 < points.size() && j <= m; ++k) {
        const TSinglePoint a = points[k], b = points[k + 1];
        const double d = std::hypot(double(b.X) - a.X, double(b.Y) - a.Y);
        r += d;
        while (r > 0 && j <= m) {
            // Only the first point can fall before P0 (by the start value); it stays on P0.
            q[j++] = d > 0 ? LerpPoint(b, a, std::min(r / d, 1.0)) : b;
            r -= step;
        }
    }
    for (; j <= m; ++j)
        q[j] = points.back();
    q[0] = points.front();
    q[m] = points.back();
}

void TWordartTransform::Transform(float& /*x*/, float& /*y*/)
{
}

void TWordartTransform::SetHotTrackItem(int index, const THotTrackItem& item)
{
    if (index < 0 || index >= kMaxHotTrackItems)
        return;
    FHotTrack.Items[std::size_t(index)] = THotTrackBlock::SanitizedItem(item);
    FDirty = true;
}

void TWordartTransform::SetHotTrack(const THotTrackBlock& block)
{
    FHotTrack = block;
    FHotTrack.Sanitize();
    FDirty = true;
}

void TWordartTransform::AddCartesianItem(float xValue, float xMin, float xMax, float yValue, float yMin, float yMax)
{
    if (FHotTrack.Count >= kMaxHotTrackItems)
        return;
    FHotTrack.Items[std::size_t(FHotTrack.Count++)] = {hkCartesian, xValue, xMin, xMax, yValue, yMin, yMax};
    FDirty = true;
}

void TWordartTransform::AddPolarItem(float xValue, float xMin, float xMax, float yValue, float yMin, float yMax)
{
    if (FHotTrack.Count >= kMaxHotTrackItems)
        return;
    FHotTrack.Items[std::size_t(FHotTrack.Count++)] = {hkPolar, xValue, xMin, xMax, yValue, yMin, yMax};
    FDirty = true;
}
