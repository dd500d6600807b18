#include "platform/Region.h"

#include <QRect>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/Rounding.h"

// Curved and polygonal regions are built scanline by scanline, sampling each row at pixel
// centres. That is the rule QPainter fills paths by, so a region and the shape painted with
// the same coordinates cover the same pixels (QRegion's own ellipse and polygon regions
// sample at the pixel corner and are not symmetric).

namespace {

using TSpan = std::pair<int, int>; // [left, right)

// Rows and columns this far out lie beyond any device and are left out, so absurd
// coordinates cannot make a scan run for billions of rows.
constexpr int kLimit = 1 << 18;

// Pixels whose centres lie in [xa, xb).
TSpan PixelSpan(double xa, double xb)
{
    xa = std::clamp(xa, -double(kLimit), double(kLimit));
    xb = std::clamp(xb, -double(kLimit), double(kLimit));
    return {int(std::ceil(xa - 0.5)), int(std::ceil(xb - 0.5))};
}

// Collects rows of spans and turns them into the banded rectangle list QRegion keeps
// internally: equal neighbouring rows share one band, spans in a band never touch.
class TBandBuilder {
public:
    // spans may be unsorted and overlapping; they are sorted in place.
    void AddRow(int y, std::vector<TSpan>& spans)
    {
        std::sort(spans.begin(), spans.end());
        FRow.clear();
        for (const TSpan& span : spans) {
            if (span.second <= span.first)
                continue;
            if (!FRow.empty() && span.first <= FRow.back().second)
                FRow.back().second = std::max(FRow.back().second, span.second);
            else
                FRow.push_back(span);
        }
        if (FRow.empty())
            return;
        if (!FBand.empty() && FRow == FBand && y == FTop + FHeight) {
            ++FHeight;
            return;
        }
        Flush();
        std::swap(FBand, FRow);
        FTop = y;
        FHeight = 1;
    }

    void AddRow(int y, TSpan span)
    {
        FSingle.assign(1, span);
        AddRow(y, FSingle);
    }

    QRegion Finish()
    {
        Flush();
        QRegion region;
        if (!FRects.empty())
            region.setRects(FRects.data(), int(FRects.size()));
        return region;
    }

private:
    void Flush()
    {
        for (const TSpan& s : FBand)
            FRects.emplace_back(s.first, FTop, s.second - s.first, FHeight);
        FBand.clear();
    }

    std::vector<QRect> FRects;
    std::vector<TSpan> FBand, FRow, FSingle;
    int FTop = 0;
    int FHeight = 0;
};

void Normalize(int& a, int& b)
{
    if (a > b)
        std::swap(a, b);
}

struct TEdge {
    double X0, Y0, X1, Y1;
    int Dir; // +1 downwards, -1 upwards
};

QRegion ScanPolygons(const std::vector<std::vector<TPoint>>& polygons, bool winding)
{
    std::vector<TEdge> edges;
    for (const auto& poly : polygons) {
        const size_t n = poly.size();
        if (n < 3)
            continue;
        for (size_t i = 0; i < n; ++i) {
            const TPoint& a = poly[i];
            const TPoint& b = poly[(i + 1) % n];
            if (a.Y == b.Y)
                continue;
            if (a.Y < b.Y)
                edges.push_back({double(a.X), double(a.Y), double(b.X), double(b.Y), 1});
            else
                edges.push_back({double(b.X), double(b.Y), double(a.X), double(a.Y), -1});
        }
    }
    if (edges.empty())
        return {};
    std::sort(edges.begin(), edges.end(), [](const TEdge& l, const TEdge& r) { return l.Y0 < r.Y0; });

    TBandBuilder builder;
    std::vector<const TEdge*> active;
    std::vector<std::pair<double, int>> crossings;
    std::vector<TSpan> spans;
    size_t next = 0;
    // Row y is sampled at y + 0.5; an edge takes part for samples in [Y0, Y1).
    int y = std::max(-kLimit, int(std::ceil(edges.front().Y0 - 0.5)));
    while ((next < edges.size() || !active.empty()) && y < kLimit) {
        if (active.empty() && next < edges.size())
            y = std::max(y, int(std::ceil(edges[next].Y0 - 0.5)));
        const double sy = y + 0.5;
        while (next < edges.size() && edges[next].Y0 <= sy) {
            active.push_back(&edges[next]);
            ++next;
        }
        std::erase_if(active, [sy](const TEdge* e) { return e->Y1 <= sy; });
        crossings.clear();
        for (const TEdge* e : active)
            if (e->Y0 <= sy)
                crossings.emplace_back(e->X0 + (sy - e->Y0) * (e->X1 - e->X0) / (e->Y1 - e->Y0), e->Dir);
        std::sort(crossings.begin(), crossings.end());
        spans.clear();
        int count = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            count += winding ? crossings[i].second : 1;
            const bool inside = winding ? count != 0 : (count & 1) != 0;
            if (inside)
                spans.push_back(PixelSpan(crossings[i].first, crossings[i + 1].first));
        }
        builder.AddRow(y, spans);
        ++y;
    }
    return builder.Finish();
}

// Half-width of an ellipse of radius rx, ry at vertical distance dy from its centre.
double EllipseHalfWidth(double rx, double ry, double dy)
{
    if (ry <= 0)
        return -1;
    const double t = dy / ry;
    return t >= 1.0 ? -1 : rx * std::sqrt(1.0 - t * t);
}

} // namespace

TRegion TRegion::Rect(int x1, int y1, int x2, int y2)
{
    Normalize(x1, x2);
    Normalize(y1, y2);
    x1 = std::clamp(x1, -kLimit, kLimit);
    x2 = std::clamp(x2, -kLimit, kLimit);
    y1 = std::clamp(y1, -kLimit, kLimit);
    y2 = std::clamp(y2, -kLimit, kLimit);
    if (x1 == x2 || y1 == y2)
        return {};
    return TRegion(QRegion(x1, y1, x2 - x1, y2 - y1));
}

TRegion TRegion::Ellipse(int x1, int y1, int x2, int y2)
{
    Normalize(x1, x2);
    Normalize(y1, y2);
    return RoundRect(x1, y1, x2, y2, std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
}

TRegion TRegion::RoundRect(int x1, int y1, int x2, int y2, int ellipseWidth, int ellipseHeight)
{
    Normalize(x1, x2);
    Normalize(y1, y2);
    if (x1 == x2 || y1 == y2)
        return {};
    const double rx = std::clamp(std::abs(double(ellipseWidth)), 0.0, double(x2) - x1) / 2;
    const double ry = std::clamp(std::abs(double(ellipseHeight)), 0.0, double(y2) - y1) / 2;
    if (rx <= 0 || ry <= 0)
        return Rect(x1, y1, x2, y2);
    TBandBuilder builder;
    const double top = y1 + ry, bottom = y2 - ry;
    for (int y = std::max(y1, -kLimit); y < std::min(y2, kLimit); ++y) {
        const double sy = y + 0.5;
        double inset = 0;
        if (sy < top || sy > bottom) {
            const double half = EllipseHalfWidth(rx, ry, sy < top ? top - sy : sy - bottom);
            if (half < 0)
                continue;
            inset = rx - half;
        }
        builder.AddRow(y, PixelSpan(x1 + inset, x2 - inset));
    }
    return TRegion(builder.Finish());
}

TRegion TRegion::Polygon(const TPoint* points, int count, bool winding)
{
    if (!points || count < 3)
        return {};
    return TRegion(ScanPolygons({std::vector<TPoint>(points, points + count)}, winding));
}

TRegion TRegion::PolyPolygon(const TPoint* points, const int* counts, int polygons, bool winding)
{
    if (!points || !counts || polygons <= 0)
        return {};
    std::vector<std::vector<TPoint>> list;
    const TPoint* p = points;
    for (int i = 0; i < polygons; ++i) {
        if (counts[i] < 0)
            return {};
        list.emplace_back(p, p + counts[i]);
        p += counts[i];
    }
    return TRegion(ScanPolygons(list, winding));
}

bool TRegion::Contains(int x, int y) const
{
    return FRegion.contains(QPoint(x, y));
}

TRect TRegion::BoundingBox() const
{
    if (FRegion.isEmpty())
        return {};
    const QRect r = FRegion.boundingRect();
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void TRegion::Offset(int dx, int dy)
{
    FRegion.translate(dx, dy);
}

TRegion TRegion::United(const TRegion& other) const { return TRegion(FRegion.united(other.FRegion)); }
TRegion TRegion::Intersected(const TRegion& other) const { return TRegion(FRegion.intersected(other.FRegion)); }
TRegion TRegion::Subtracted(const TRegion& other) const { return TRegion(FRegion.subtracted(other.FRegion)); }
TRegion TRegion::Xored(const TRegion& other) const { return TRegion(FRegion.xored(other.FRegion)); }
