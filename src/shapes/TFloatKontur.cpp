#include "shapes/TFloatKontur.h"

#include <cmath>
#include <numbers>

#include "figures/GeoHelpers.h"
#include "platform/Rounding.h"

namespace {

constexpr double kQuarterArcFactor = 0.552284;
constexpr int kMaxDepth = 16;
constexpr std::size_t kGrowth = 100;

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

} // namespace

bool IsFlatEnough(double x0, double y0, double xm, double ym, double x1, double y1, double tolerance)
{
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    if (std::fabs(dx) < 0.0001 && std::fabs(dy) < 0.0001)
        return std::fabs(xm - x0) <= tolerance && std::fabs(ym - y0) <= tolerance;
    const double cross = dx * (ym - y0) - dy * (xm - x0);
    return cross * cross <= tolerance * tolerance * (dx * dx + dy * dy);
}

std::vector<double> BinomialCoefficients(int n)
{
    if (n < 0)
        return {};
    std::vector<double> c(std::size_t(n) + 1);
    c[0] = 1;
    for (int i = 1; i <= n; ++i)
        c[std::size_t(i)] = RoundHalfEven(c[std::size_t(i) - 1] * (n - i + 1) / i);
    return c;
}

TSinglePoint BezierPoint(std::span<const TSinglePoint> points, std::span<const double> coefficients, double t)
{
    if (points.empty() || coefficients.size() < points.size())
        return {};
    // Summed from the last point down, so that powers of t and of 1 - t build up as they go.
    const std::size_t n = points.size() - 1;
    const double u = 1.0 - t;
    double x = 0, y = 0;
    double tPower = 1; // t^i, computed upwards first
    std::vector<double> tPowers;
    double small[16];
    double* powers = small;
    if (n + 1 > std::size(small)) {
        tPowers.resize(n + 1);
        powers = tPowers.data();
    }
    for (std::size_t i = 0; i <= n; ++i, tPower *= t)
        powers[i] = tPower;
    double uPower = 1; // (1 - t)^(n - i)
    for (std::size_t k = 0; k <= n; ++k, uPower *= u) {
        const std::size_t i = n - k;
        const double b = coefficients[i] * powers[i] * uPower;
        x += b * points[i].X;
        y += b * points[i].Y;
    }
    return {float(x), float(y)};
}

TFloatKontur::TFloatKontur(float centerX, float centerY, float width, float height, double tolerance)
    : FTolerance(tolerance > 0 ? tolerance : kFlatness), FCenterX(centerX), FCenterY(centerY), FWidth(width),
      FHeight(height)
{
    FItems.reserve(kGrowth);
}

void TFloatKontur::Append(double x, double y)
{
    FItems.push_back({float(x), float(y)});
}

void TFloatKontur::MoveTo(float x, float y) { Append(x, y); }
void TFloatKontur::LineTo(float x, float y) { Append(x, y); }

void TFloatKontur::AddPolar(double angle, double r)
{
    const double a = Radians(angle);
    Append(FCenterX + std::cos(a) * r * FWidth, FCenterY + std::sin(a) * r * FHeight);
}

TSinglePoint TFloatKontur::LastOrCentre() const
{
    return FItems.empty() ? TSinglePoint{FCenterX, FCenterY} : FItems.back();
}

template <typename F>
void TFloatKontur::Flatten(const F& f, double t0, TSinglePoint p0, double t1, TSinglePoint p1)
{
    ++FDepth;
    const double tm = t0 + (t1 - t0) * 0.5;
    const TSinglePoint pm = f(tm);
    if (FDepth > kMaxDepth || IsFlatEnough(p0.X, p0.Y, pm.X, pm.Y, p1.X, p1.Y, FTolerance)) {
        Append(p1.X, p1.Y);
    } else {
        Flatten(f, t0, p0, tm, pm);
        Flatten(f, tm, pm, t1, p1);
    }
    --FDepth;
}

template <typename F>
void TFloatKontur::FlattenCurve(const F& f, double t0, double t1)
{
    FDepth = 0;
    Flatten(f, t0, f(t0), t1, f(t1));
}

void TFloatKontur::QuarterArcTo(float cornerX, float cornerY, float endX, float endY)
{
    const TSinglePoint p0 = LastOrCentre();
    const double k = kQuarterArcFactor;
    CubicTo(float(p0.X + (cornerX - p0.X) * k), float(p0.Y + (cornerY - p0.Y) * k),
            float(endX + (cornerX - endX) * k), float(endY + (cornerY - endY) * k), endX, endY);
}

void TFloatKontur::CubicTo(float x1, float y1, float x2, float y2, float x3, float y3)
{
    const TSinglePoint points[4] = {LastOrCentre(), {x1, y1}, {x2, y2}, {x3, y3}};
    BezierTo(points);
}

void TFloatKontur::BezierTo(std::span<const TSinglePoint> points)
{
    if (points.size() < 2)
        return;
    const std::vector<double> c = BinomialCoefficients(int(points.size()) - 1);
    FlattenCurve([&](double t) { return BezierPoint(points, c, t); }, 0.0, 1.0);
}

void TFloatKontur::FlattenArc(float left, float top, float right, float bottom, double a1, double a2)
{
    if (!std::isfinite(a1) || !std::isfinite(a2))
        return;
    FArcCX = (left + right) / 2;
    FArcCY = (top + bottom) / 2;
    FArcRX = (right - left) / 2;
    FArcRY = (bottom - top) / 2;
    FlattenCurve(
        [this](double angle) {
            const double a = Radians(angle);
            return TSinglePoint{float(FArcCX + FArcRX * std::cos(a)), float(FArcCY + FArcRY * std::sin(a))};
        },
        a1, a2);
}

void TFloatKontur::ArcTo(float left, float top, float right, float bottom, double startAngle, double endAngle)
{
    if (std::isfinite(startAngle) && std::isfinite(endAngle) && endAngle < startAngle)
        endAngle += 360.0 * std::ceil((startAngle - endAngle) / 360.0);
    FlattenArc(left, top, right, bottom, startAngle, endAngle);
}

void TFloatKontur::Arc(float left, float top, float right, float bottom, double a1, double a2)
{
    FlattenArc(left, top, right, bottom, a1, a2);
}

void TFloatKontur::CurveTo(const TCurveFunction& f, double a1, double a2)
{
    if (!f || !std::isfinite(a1) || !std::isfinite(a2))
        return;
    FlattenCurve(f, a1, a2);
}

TSinglePoint TFloatKontur::Point(int i) const
{
    return FItems.at(std::size_t(i));
}

TSinglePoint TFloatKontur::MirrorX(int i) const
{
    const TSinglePoint p = Point(i);
    return {2 * FCenterX - p.X, p.Y};
}

TSinglePoint TFloatKontur::MirrorXY(int i) const
{
    const TSinglePoint p = Point(i);
    return {2 * FCenterX - p.X, 2 * FCenterY - p.Y};
}

void TFloatKontur::Clear()
{
    FItems.clear();
}

TFloatPoint TFloatKontur::Turned(std::size_t i, double angle)
{
    if (angle != FLastAngle) {
        SinCosDegrees(angle, FSin, FCos);
        FLastAngle = angle;
    }
    const double cx = FCenterX, cy = FCenterY;
    const double dx = FItems[i].X - cx;
    const double dy = FItems[i].Y - cy;
    return {cx + FCos * dx - FSin * dy, cy + FSin * dx + FCos * dy};
}

void TFloatKontur::Output(TPoint* points, int high, double angle)
{
    if (FItems.empty())
        return;
    if (!points || high + 1 != Count())
        throw EContourError("Punktarray ist nicht richtig dimensioniert");
    for (std::size_t i = 0; i < FItems.size(); ++i) {
        const TFloatPoint p = Turned(i, angle);
        points[i] = {RoundToPixel(p.X), RoundToPixel(p.Y)};
    }
}

void TFloatKontur::OutputExact(std::span<TFloatPoint> points, double angle)
{
    if (FItems.empty())
        return;
    if (points.size() != FItems.size())
        throw EContourError("Punktarray ist nicht richtig dimensioniert");
    for (std::size_t i = 0; i < FItems.size(); ++i)
        points[i] = Turned(i, angle);
}
