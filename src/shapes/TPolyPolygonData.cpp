#include "shapes/TPolyPolygonData.h"

#include <algorithm>
#include <cmath>

#include "platform/Rounding.h"

bool PolylineHit(std::span<const TPoint> points, int x, int y, int tolerance)
{
    if (points.empty())
        return false;
    const double px = x, py = y, tol = tolerance;
    if (points.size() == 1)
        return std::fabs(px - points[0].X) < tol && std::fabs(py - points[0].Y) < tol;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const double x0 = points[i].X, y0 = points[i].Y;
        const double x1 = points[i + 1].X, y1 = points[i + 1].Y;
        if (px < std::min(x0, x1) - tol || px > std::max(x0, x1) + tol || py < std::min(y0, y1) - tol
            || py > std::max(y0, y1) + tol)
            continue;
        const double dx = x1 - x0, dy = y1 - y0;
        if (dx == 0 && dy == 0) {
            if (std::fabs(px - x0) < tol && std::fabs(py - y0) < tol)
                return true;
            continue;
        }
        const double t = ((px - x0) * dx + (py - y0) * dy) / (dx * dx + dy * dy);
        const double ox = px - x0 - dx * t;
        const double oy = py - y0 - dy * t;
        if (ox * ox + oy * oy < tol * tol)
            return true;
    }
    return false;
}

void TPolyPolygonData::Clear()
{
    FPoints.clear();
    FCounts.clear();
    FPolygonCount = 0;
    FOpenCount = 0;
}

void TPolyPolygonData::AddPoint(int x, int y)
{
    FPoints.push_back({x, y});
    ++FOpenCount;
}

void TPolyPolygonData::AddPointF(float x, float y)
{
    AddPoint(RoundToPixel(x), RoundToPixel(y));
}

void TPolyPolygonData::ClosePolygon()
{
    FCounts.push_back(FOpenCount);
    ++FPolygonCount;
    FOpenCount = 0;
}

std::span<const TPoint> TPolyPolygonData::Polygon(int i) const
{
    if (i < 0 || i >= FPolygonCount)
        return {};
    std::size_t start = 0;
    for (int k = 0; k < i; ++k)
        start += std::size_t(FCounts[std::size_t(k)]);
    return std::span<const TPoint>(FPoints).subspan(start, std::size_t(FCounts[std::size_t(i)]));
}

void TPolyPolygonData::DrawFilled(TCanvas& canvas) const
{
    if (FPolygonCount == 1)
        canvas.Polygon(FPoints.data(), FCounts[0]);
    else if (FPolygonCount > 1)
        canvas.PolyPolygon(FPoints.data(), FCounts.data(), FPolygonCount);
}

void TPolyPolygonData::DrawOutline(TCanvas& canvas) const
{
    const TPoint* p = FPoints.data();
    for (int i = 0; i < FPolygonCount; ++i) {
        const int n = FCounts[std::size_t(i)];
        canvas.Polyline(p, n);
        p += n;
    }
}

TRegion TPolyPolygonData::ToRegion() const
{
    if (FPolygonCount == 0)
        return {};
    return TRegion::PolyPolygon(FPoints.data(), FCounts.data(), FPolygonCount);
}

TRegion TPolyPolygonData::ToUnionRegion() const
{
    TRegion result;
    const TPoint* p = FPoints.data();
    for (int i = 0; i < FPolygonCount; ++i) {
        const int n = FCounts[std::size_t(i)];
        result = result.United(TRegion::Polygon(p, n));
        p += n;
    }
    return result;
}

TRect TPolyPolygonData::Bounds() const
{
    if (FPoints.empty())
        return {};
    TRect r{FPoints[0].X, FPoints[0].Y, FPoints[0].X, FPoints[0].Y};
    for (const TPoint& p : FPoints) {
        r.Left = std::min(r.Left, p.X);
        r.Top = std::min(r.Top, p.Y);
        r.Right = std::max(r.Right, p.X);
        r.Bottom = std::max(r.Bottom, p.Y);
    }
    return r;
}

bool TPolyPolygonData::OutlineHit(int x, int y, int tolerance) const
{
    std::size_t start = 0;
    for (int i = 0; i < FPolygonCount; ++i) {
        const std::size_t n = std::size_t(FCounts[std::size_t(i)]);
        if (PolylineHit(std::span<const TPoint>(FPoints).subspan(start, n), x, y, tolerance))
            return true;
        start += n;
    }
    return false;
}

bool TPolyPolygonData::HitTest(int x, int y, int tolerance, bool outlineOnly) const
{
    if (outlineOnly)
        return OutlineHit(x, y, tolerance);
    const TRegion region = ToRegion();
    if (region.Contains(x, y))
        return true;
    const TRect box = region.BoundingBox();
    if (region.IsEmpty() || x < box.Left - tolerance || x >= box.Right + tolerance || y < box.Top - tolerance
        || y >= box.Bottom + tolerance)
        return false;
    return OutlineHit(x, y, tolerance);
}
