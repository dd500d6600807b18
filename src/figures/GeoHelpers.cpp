#include "figures/GeoHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <stdexcept>

#include "platform/Rounding.h"

namespace {

int Saturate(std::int64_t v)
{
    return int(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

void SinCosDegrees(double degrees, double& sine, double& cosine)
{
    const double a = NormalizeAngle(degrees);
    if (a == 0) {
        sine = 0, cosine = 1;
    } else if (a == 90) {
        sine = 1, cosine = 0;
    } else if (a == 180) {
        sine = 0, cosine = -1;
    } else if (a == 270) {
        sine = -1, cosine = 0;
    } else {
        const double r = a * std::numbers::pi / 180.0;
        sine = std::sin(r);
        cosine = std::cos(r);
    }
}

int Interpolate(int a, int b, double t)
{
    return RoundToInt(double(a) + (double(b) - double(a)) * t);
}

TPoint Interpolate(TPoint a, TPoint b, double t)
{
    return TPoint{Interpolate(a.X, b.X, t), Interpolate(a.Y, b.Y, t)};
}

int ClampInt(int value, int limit1, int limit2)
{
    return std::clamp(value, std::min(limit1, limit2), std::max(limit1, limit2));
}

double ClampDouble(double value, double limit1, double limit2)
{
    return std::clamp(value, std::min(limit1, limit2), std::max(limit1, limit2));
}

TPoint PointAdd(TPoint a, TPoint b)
{
    return TPoint{Saturate(std::int64_t(a.X) + b.X), Saturate(std::int64_t(a.Y) + b.Y)};
}

TPoint PointSub(TPoint a, TPoint b)
{
    return TPoint{Saturate(std::int64_t(a.X) - b.X), Saturate(std::int64_t(a.Y) - b.Y)};
}

int RectWidth(const TRect& r)
{
    return Saturate(std::int64_t(r.Right) - r.Left);
}

int RectHeight(const TRect& r)
{
    return Saturate(std::int64_t(r.Bottom) - r.Top);
}

TRect UnionRect(const TRect& a, const TRect& b)
{
    const auto empty = [](const TRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; };
    if (empty(a))
        return b;
    if (empty(b))
        return a;
    return TRect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                 std::max(a.Bottom, b.Bottom)};
}

TPoint RotatePoint(TPoint p, TPoint centre, double angle)
{
    // Outlines turn all their points by one angle; only a new angle pays for sin and cos.
    thread_local double lastAngle = 0, lastSin = 0, lastCos = 1;
    if (angle != lastAngle) {
        SinCosDegrees(angle, lastSin, lastCos);
        lastAngle = angle;
    }
    const double dx = double(p.X) - centre.X;
    const double dy = double(p.Y) - centre.Y;
    return TPoint{RoundToInt(centre.X + dx * lastCos - dy * lastSin),
                  RoundToInt(centre.Y + dx * lastSin + dy * lastCos)};
}

void RectToArray(const TRect& r, std::span<TPoint> points)
{
    if (points.size() < 4)
        throw std::runtime_error("RectToArray mit weniger als 5 Pkt");
    points[0] = TPoint{r.Left, r.Top};
    points[1] = TPoint{r.Right, r.Top};
    points[2] = TPoint{r.Right, r.Bottom};
    points[3] = TPoint{r.Left, r.Bottom};
    if (points.size() >= 5)
        points[4] = points[0];
}

void OffsetPoints(std::span<TPoint> points, TPoint offset)
{
    for (TPoint& p : points)
        p = PointAdd(p, offset);
}
