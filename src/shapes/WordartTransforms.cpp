/*
 * Implements every effect in three styles. Direct ones build short top and bottom polylines from
 * an item value on each call and hand them to MapBetween. Cached ones rebuild FTop and FBottom (or
 * an offset) in BuildCurves only while FDirty is set, then interpolate along them. Two-line ones
 * set four endpoints in BuildLines under the same dirty flag. Each constructor adds the items that
 * XValue and YValue later read, so a transform's parameters exist before its first Transform.
 */
#include "shapes/WordartTransforms.h"

#include <array>
#include <cmath>

#include "figures/GeoHelpers.h"
#include "platform/Rounding.h"
#include "shapes/TFloatKontur.h" // BezierPoint

namespace {

constexpr int kRingPoints = 73;
constexpr int kKrummPoints = 21;
constexpr int kZylinderPoints = 37;
constexpr int kParabolaPoints = 51;

constexpr TSinglePoint kTopEdge[] = {{0, 0}, {1, 0}};
constexpr TSinglePoint kBottomEdge[] = {{0, 1}, {1, 1}};

// The base mapping with explicit curves: with the plain top and bottom edges, (0.3, 0.6) maps to
// itself.
void MapBetween(std::span<const TSinglePoint> top, std::span<const TSinglePoint> bottom, float& x, float& y)
{
    const TSinglePoint p = LerpPoint(PolylinePoint(top, x), PolylinePoint(bottom, x), y);
    x = p.X;
    y = p.Y;
}

TSinglePoint Pt(double x, double y)
{
    return {float(x), float(y)};
}

// Both helpers take degrees; each calls SinCosDegrees and keeps one of its two outputs.
double Cos(double degrees)
{
    double s, c;
    SinCosDegrees(degrees, s, c);
    return c;
}

double Sin(double degrees)
{
    double s, c;
    SinCosDegrees(degrees, s, c);
    return s;
}

// The mirror image of alpha about the vertical axis.
double OppositeAngle(double alpha)
{
    // Negates the cosine and keeps the sine, without reducing the result: 30 gives 150, 120 gives
    // 420, 300 gives -120.
    return alpha < 90 || alpha >= 270 ? 180 - alpha : 540 - alpha;
}

// The smallest whole number of turns that brings from up to at least to, in one step.
double TurnsUpTo(double from, double to)
{
    // From -120 to 300: ceil(420 / 360) = 2, so 720; when from is already at or past to, nothing
    // is added.
    return from < to ? 360.0 * std::ceil((to - from) / 360.0) : 0.0;
}

} // namespace

// ---- Direct transforms ----

TWAScherung::TWAScherung()
{
    // XValue is the slant s in -0.2 ... 0.2; y is pinned at 0.5, and the default s = 0 leaves the
    // square unchanged.
    AddCartesianItem(0, -0.2f, 0.2f, 0.5f, 0.5f, 0.5f);
}

void TWAScherung::Transform(float& x, float& y)
{
    const double s = XValue(0);
    // s = 0.1: the top runs from x 0 to 0.8 and the bottom from 0.2 to 1, so both keep width 0.8.
    if (s >= 0) {
        const TSinglePoint top[] = {{0, 0}, Pt(1 - 2 * s, 0)};
        const TSinglePoint bottom[] = {Pt(2 * s, 1), {1, 1}};
        MapBetween(top, bottom, x, y);
    } else {
        const TSinglePoint top[] = {Pt(-2 * s, 0), {1, 0}};
        const TSinglePoint bottom[] = {{0, 1}, Pt(1 + 2 * s, 1)};
        MapBetween(top, bottom, x, y);
    }
}

TWAAchteck::TWAAchteck()
{
    AddCartesianItem(-0.5f, -0.5f, -0.5f, -0.25f, -0.5f, 0);
}

void TWAAchteck::Transform(float& x, float& y)
{
    // YValue -0.5 ... 0 gives a = 0 ... 0.5; a = 0 puts every corner on the edges, a plain
    // rectangle, and the default 0.25 lowers the top corners to 0.25 and raises the bottom ones to
    // 0.75.
    const double a = YValue(0) + 0.5;
    const TSinglePoint top[] = {Pt(0, a), Pt(0.33, 0), Pt(0.67, 0), Pt(1, a)};
    const TSinglePoint bottom[] = {Pt(0, 1 - a), Pt(0.33, 1), Pt(0.67, 1), Pt(1, 1 - a)};
    MapBetween(top, bottom, x, y);
}

TWADachOben::TWADachOben()
{
    AddCartesianItem(-0.5f, -0.5f, -0.5f, 0, -0.5f, 0.5f);
}

void TWADachOben::Transform(float& x, float& y)
{
    // YValue -0.5 ... 0.5 gives a = 0 ... 1: a = 0 is the rectangle, a = 1 drops the top corners
    // onto the bottom edge.
    const double a = YValue(0) + 0.5;
    const TSinglePoint top[] = {Pt(0, a), Pt(0.5, 0), Pt(1, a)};
    MapBetween(top, kBottomEdge, x, y);
}

TWADachUnten::TWADachUnten()
{
    AddCartesianItem(-0.5f, -0.5f, -0.5f, 0, -0.5f, 0.5f);
}

void TWADachUnten::Transform(float& x, float& y)
{
    const double a = YValue(0) + 0.5;
    // Default a = 0.5: the bottom ends sit halfway up and only the middle reaches y = 1; a = 1
    // flattens it again.
    const TSinglePoint bottom[] = {Pt(0, a), Pt(0.5, 1), Pt(1, a)};
    MapBetween(kTopEdge, bottom, x, y);
}

TWASchwalbenschwanzOben::TWASchwalbenschwanzOben()
{
    AddCartesianItem(-0.5f, -0.5f, -0.5f, -0.25f, -0.5f, 0);
}

void TWASchwalbenschwanzOben::Transform(float& x, float& y)
{
    // a = 0 ... 0.5; both edges are flat at a = 0, and with a = 0.25 the middle of the bottom
    // rises to 0.75 as the top's ends drop to 0.25.
    const double a = YValue(0) + 0.5;
    const TSinglePoint top[] = {Pt(0, a), Pt(0.5, 0), Pt(1, a)};
    const TSinglePoint bottom[] = {Pt(0, 1), Pt(0.5, 1 - a), Pt(1, 1)};
    MapBetween(top, bottom, x, y);
}

TWASchwalbenschwanzUnten::TWASchwalbenschwanzUnten()
{
    AddCartesianItem(-0.5f, -0.5f, -0.5f, 0.25f, 0, 0.5f);
}

void TWASchwalbenschwanzUnten::Transform(float& x, float& y)
{
    // YValue 0 ... 0.5 gives a = 0.5 ... 1; here a = 1 is the rectangle and the default 0.75
    // lowers the top's middle to 0.25.
    const double a = YValue(0) + 0.5;
    const TSinglePoint top[] = {Pt(0, 0), Pt(0.5, 1 - a), Pt(1, 0)};
    const TSinglePoint bottom[] = {Pt(0, a), Pt(0.5, 1), Pt(1, a)};
    MapBetween(top, bottom, x, y);
}

// ---- Cached transforms ----

void TWACachedTransform::Transform(float& x, float& y)
{
    // Every parameter setter and the initial value set FDirty, so the curves are built once per
    // change, not once per point.
    if (FDirty) {
        BuildCurves();
        FDirty = false;
    }
    const TSinglePoint top = PolylinePoint(FTop, x);
    const TSinglePoint bottom =
        FBottom.empty() ? TSinglePoint{top.X + FOffsetX, top.Y + FOffsetY} : PolylinePoint(FBottom, x);
    const TSinglePoint p = LerpPoint(top, bottom, y);
    x = p.X;
    y = p.Y;
}

TWARingRechts::TWARingRechts()
{
    // YValue 0 ... 0.5 gives FRadius 0.25 ... 0.5, the default 0.375.
    AddCartesianItem(0, 0, 0, 0.25f, 0, 0.5f);
}

double TWARingRechts::Angle(int i) const
{
    // i = 0 gives -180 (left end), i = 18 gives -90 (y = 0, the top) and i = 72 gives 180.
    return 5.0 * i - 180;
}

double TWARingLinks::Angle(int i) const
{
    // Runs 180 down to -180, so i = 18 is at 90, the bottom of the ellipse.
    return 180 - 5.0 * i;
}

void TWARingRechts::BuildCurves()
{
    // The ellipse spans y 0 ... 2r; the offset 1 - 2r moves the copy to end on y = 1, e.g. r =
    // 0.375 gives 0.25.
    FRadius = float((YValue(0) + 0.5) / 2);
    const double r = FRadius;
    FTop.resize(kRingPoints);
    for (int i = 0; i < kRingPoints; ++i) {
        const double theta = Angle(i);
        FTop[std::size_t(i)] = Pt(0.5 + 0.5 * Cos(theta), r + r * Sin(theta));
    }
    FBottom.clear();
    FOffsetX = 0;
    FOffsetY = float(1 - 2 * r);
}

TWAKreisRingOben::TWAKreisRingOben(float angle)
{
    // XValue is the bottom radius (0 ... 0.5), YValue the start angle in degrees.
    AddPolarItem(0.3f, 0, 0.5f, angle, 0, 360);
}

void TWAKreisRingOben::Angles(double& first, double& last) const
{
    // Reduced first: a handle's angle means the same point whatever turns it carries.
    const double alpha = NormalizeAngle(YValue(0));
    // alpha = 30 gives beta = 150, no turns, points 30 ... 150 through 90 at the bottom; alpha =
    // 300 gives beta = 240, one turn added, 300 ... 600.
    const double beta = OppositeAngle(alpha);
    first = alpha;
    last = beta + TurnsUpTo(beta, alpha);
}

void TWAKreisRingUnten::Angles(double& first, double& last) const
{
    const double alpha = NormalizeAngle(YValue(0));
    const double beta = OppositeAngle(alpha);
    first = beta;
    // The same pair walked backwards: alpha = 30 runs 150 down to 30, so x increases from left to
    // right under the circle.
    last = alpha - TurnsUpTo(beta, alpha);
}

void TWAKreisRingOben::Radii(double& top, double& bottom) const
{
    top = 0.5;
    // Top on the outer circle, bottom on the inner one of radius XValue.
    bottom = XValue(0);
}

void TWAKreisRingUnten::Radii(double& top, double& bottom) const
{
    top = XValue(0);
    bottom = 0.5;
}

void TWAKreisRingOben::BuildCurves()
{
    double first, last, rTop, rBottom;
    Angles(first, last);
    Radii(rTop, rBottom);
    FTop.resize(kRingPoints);
    FBottom.resize(kRingPoints);
    for (int i = 0; i < kRingPoints; ++i) {
        // Both circles use the same angle at each i, so each x maps onto one radial segment.
        const double theta = first + i * (last - first) / (kRingPoints - 1);
        const double c = Cos(theta), s = Sin(theta);
        FTop[std::size_t(i)] = Pt(0.5 + rTop * c, 0.5 + rTop * s);
        FBottom[std::size_t(i)] = Pt(0.5 + rBottom * c, 0.5 + rBottom * s);
    }
}

TWAKrummNachOben::TWAKrummNachOben(float x)
{
    // x is pinned; YValue -0.5 ... 0.05 gives a = 0 ... 0.55, the default being the highest.
    AddCartesianItem(x, x, x, 0.05f, -0.5f, 0.05f);
}

void TWAKrummNachOben::TopControls(double a, TSinglePoint (&c)[3]) const
{
    c[0] = Pt(0, a);
    // A quadratic from height a on the left to 0 on the right, pulled to 1.3 a in the middle.
    c[1] = Pt(0.5, 1.3 * a);
    c[2] = Pt(1, 0);
}

void TWAKrummNachUnten::TopControls(double a, TSinglePoint (&c)[3]) const
{
    c[0] = Pt(0, 0);
    c[1] = Pt(0.5, 1.3 * a);
    c[2] = Pt(1, a);
}

void TWAKrummNachOben::BuildCurves()
{
    const double a = YValue(0) + 0.5;
    const std::vector<double> coefficients = BinomialCoefficients(2);
    std::array<TSinglePoint, kKrummPoints> raw;

    TSinglePoint top[3];
    TopControls(a, top);
    for (int i = 0; i < kKrummPoints; ++i)
        raw[std::size_t(i)] = BezierPoint(top, coefficients, i / 20.0);
    FTop.resize(kKrummPoints);
    ResamplePolyline(raw, FTop);

    // Two halves meeting flat at the bottom middle.
    const TSinglePoint left[] = {Pt(0, 1 - 0.4 * a), Pt(0.25, 1), Pt(0.5, 1)};
    const TSinglePoint right[] = {Pt(0.5, 1), Pt(0.75, 1), Pt(1, 1 - 0.4 * a)};
    // The left half fills indices 0 ... 10 and the right half, skipping its first point that
    // repeats (0.5, 1), fills 11 ... 20: exactly 21 points.
    for (int i = 0; i <= 10; ++i)
        raw[std::size_t(i)] = BezierPoint(left, coefficients, i / 10.0);
    for (int i = 1; i <= 10; ++i)
        raw[std::size_t(10 + i)] = BezierPoint(right, coefficients, i / 10.0);
    FBottom.resize(kKrummPoints);
    ResamplePolyline(raw, FBottom);
}

TWAZylinderVonUnten::TWAZylinderVonUnten()
{
    AddCartesianItem(0, 0, 0, 0.25f, 0, 0.5f);
}

void TWAZylinderVonUnten::BuildCurves()
{
    // YValue 0 ... 0.5 gives h = 0.5 ... 0; angles 180 ... 360 put the ends at y = h and the
    // middle at y = 0.
    const double h = 0.5 - YValue(0);
    std::array<TSinglePoint, kZylinderPoints> raw;
    for (int i = 0; i < kZylinderPoints; ++i) {
        const double theta = 180 + 5.0 * i;
        raw[std::size_t(i)] = Pt(0.5 + 0.5 * Cos(theta), h + h * Sin(theta));
    }
    FTop.resize(kZylinderPoints);
    ResamplePolyline(raw, FTop);
    FBottom.clear();
    FOffsetX = 0;
    // Moves the bottom copy so its ends land on y = 1 and its middle at 1 - h.
    FOffsetY = float(1 - h);
}

TWAZylinderVonOben::TWAZylinderVonOben()
{
    AddCartesianItem(0, 0, 0, -0.25f, -0.5f, 0);
}

void TWAZylinderVonOben::BuildCurves()
{
    // h = 0 ... 0.5; angles 180 down to 0 leave the ends at y = 0 and sag the middle to y = h.
    const double h = YValue(0) + 0.5;
    std::array<TSinglePoint, kZylinderPoints> raw;
    for (int i = 0; i < kZylinderPoints; ++i) {
        const double theta = 180 - 5.0 * i;
        raw[std::size_t(i)] = Pt(0.5 + 0.5 * Cos(theta), h * Sin(theta));
    }
    FTop.resize(kZylinderPoints);
    ResamplePolyline(raw, FTop);
    FBottom.clear();
    FOffsetX = 0;
    FOffsetY = float(1 - h);
}

TWASinusOben::TWASinusOben()
{
    AddCartesianItem(-0.5f, -0.5f, -0.5f, -0.35f, -0.5f, -0.2f);
    AddCartesianItem(0, -0.2f, 0.2f, 0.5f, 0.5f, 0.5f);
}

void TWASinusOben::BuildCurves()
{
    // YValue -0.5 ... -0.2 gives amplitude 0 ... 0.3; the top then spans y 0 ... 2A, and the
    // offset 1 - 2A puts the bottom on 1 - 2A ... 1.
    const double amplitude = YValue(0) + 0.5;
    const double s = XValue(1);
    // The slant of item 1 as in TWAScherung: s = 0.1 narrows the top to x 0 ... 0.8 and FOffsetX =
    // 0.2 shifts the bottom to 0.2 ... 1.
    const double x0 = s >= 0 ? 0 : -2 * s;
    const double x1 = s >= 0 ? 1 - 2 * s : 1;
    // 36 steps of 10 degrees make one period, 144 steps of 5 degrees two.
    const int n = Steps();
    std::vector<TSinglePoint> raw(std::size_t(n) + 1);
    for (int i = 0; i <= n; ++i)
        raw[std::size_t(i)] =
            Pt(x0 + (x1 - x0) * i / n, (1 + SineSign() * Sin(DegreesPerStep() * i)) * amplitude);
    FTop.resize(std::size_t(n) + 1);
    ResamplePolyline(raw, FTop);
    FBottom.clear();
    FOffsetX = float(2 * s);
    FOffsetY = float(1 - 2 * amplitude);
}

TWAVergroessern::TWAVergroessern()
{
    AddCartesianItem(-0.5f, -0.5f, -0.5f, -0.25f, -0.5f, 0);
}

double TWAVergroessern::TopY(double x, double amplitude) const
{
    // Zero at x = 0.5 and the amplitude at both ends; the mirrored bottom makes the middle the
    // tallest.
    return 4 * amplitude * (x - 0.5) * (x - 0.5);
}

double TWAVerkleinern::TopY(double x, double amplitude) const
{
    return amplitude - 4 * amplitude * (x - 0.5) * (x - 0.5);
}

void TWAVergroessern::BuildCurves()
{
    const double amplitude = YValue(0) + 0.5;
    std::array<TSinglePoint, kParabolaPoints> raw;
    for (int i = 0; i < kParabolaPoints; ++i) {
        // i = 50 gives x = 1, the right edge.
        const double x = 0.02 * i;
        raw[std::size_t(i)] = Pt(x, TopY(x, amplitude));
    }
    FTop.resize(kParabolaPoints);
    ResamplePolyline(raw, FTop);
    if (MirroredBottom()) {
        FBottom.resize(kParabolaPoints);
        // Mirroring the already resampled points keeps their equal spacing, as reflection about y
        // = 0.5 keeps lengths.
        for (std::size_t i = 0; i < FTop.size(); ++i)
            FBottom[i] = {FTop[i].X, 1 - FTop[i].Y};
    } else {
        // A two-point bottom: PolylinePoint on it is a plain interpolation along y = 1.
        FBottom.assign(std::begin(kBottomEdge), std::end(kBottomEdge));
    }
}

TWAVergroessernUnten::TWAVergroessernUnten()
{
    AddCartesianItem(-0.5f, -0.5f, -0.5f, 0.25f, 0, 0.5f);
}

double TWAVergroessernUnten::BottomY(double x, double c) const
{
    return 1 - 4 * c * (x - 0.5) * (x - 0.5);
}

double TWAVerkleinernUnten::BottomY(double x, double c) const
{
    return (1 - c) + 4 * c * (x - 0.5) * (x - 0.5);
}

void TWAVergroessernUnten::BuildCurves()
{
    // YValue 0 ... 0.5 gives c = 0.5 ... 0; the bottom reaches y = 1 in the middle and 1 - c at
    // the ends.
    const double c = 0.5 - YValue(0);
    FTop.assign(std::begin(kTopEdge), std::end(kTopEdge));
    std::array<TSinglePoint, kParabolaPoints> raw;
    for (int i = 0; i < kParabolaPoints; ++i) {
        const double x = 0.02 * i;
        raw[std::size_t(i)] = Pt(x, BottomY(x, c));
    }
    FBottom.resize(kParabolaPoints);
    ResamplePolyline(raw, FBottom);
}

// ---- Two straight edges ----

void TWAZweiLinien::Transform(float& x, float& y)
{
    // The same dirty-flag rebuild as the cached transforms, for the four endpoints.
    if (FDirty) {
        BuildLines();
        FDirty = false;
    }
    const TSinglePoint p = LerpPoint(LerpPoint(FTopStart, FTopEnd, x), LerpPoint(FBottomStart, FBottomEnd, x), y);
    x = p.X;
    y = p.Y;
}

TWAAbnehmendRechts::TWAAbnehmendRechts()
{
    // a = 0 ... 0.5; the right side spans a ... 1 - a, e.g. 0.25 ... 0.75 by default.
    AddCartesianItem(0.5f, 0.5f, 0.5f, -0.25f, -0.5f, 0);
}

void TWAAbnehmendRechts::BuildLines()
{
    const double a = YValue(0) + 0.5;
    FTopStart = Pt(0, 0);
    FTopEnd = Pt(1, a);
    FBottomStart = Pt(0, 1);
    FBottomEnd = Pt(1, 1 - a);
}

TWAAbnehmendLinks::TWAAbnehmendLinks()
{
    AddCartesianItem(-0.5f, -0.5f, -0.5f, -0.25f, -0.5f, 0);
}

void TWAAbnehmendLinks::BuildLines()
{
    const double a = YValue(0) + 0.5;
    FTopStart = Pt(0, a);
    FTopEnd = Pt(1, 0);
    FBottomStart = Pt(0, 1 - a);
    FBottomEnd = Pt(1, 1);
}

TWAAbnehmendOben::TWAAbnehmendOben()
{
    // XValue -0.5 ... 0 gives b = 0 ... 0.5; the default b = 0.25 leaves the top from 0.25 to
    // 0.75.
    AddCartesianItem(-0.25f, -0.5f, 0, -0.5f, -0.5f, -0.5f);
}

void TWAAbnehmendOben::BuildLines()
{
    const double b = XValue(0) + 0.5;
    FTopStart = Pt(b, 0);
    FTopEnd = Pt(1 - b, 0);
    FBottomStart = Pt(0, 1);
    FBottomEnd = Pt(1, 1);
}

TWAAbnehmendUnten::TWAAbnehmendUnten()
{
    AddCartesianItem(-0.25f, -0.5f, 0, 0.5f, 0.5f, 0.5f);
}

void TWAAbnehmendUnten::BuildLines()
{
    const double b = XValue(0) + 0.5;
    FTopStart = Pt(0, 0);
    FTopEnd = Pt(1, 0);
    FBottomStart = Pt(b, 1);
    FBottomEnd = Pt(1 - b, 1);
}

TWASchraegOben::TWASchraegOben()
{
    // YValue -0.5 ... 0.4 gives a = 0 ... 0.9; both sides keep height 1 - a, 0.75 by default.
    AddCartesianItem(-0.5f, -0.5f, -0.5f, -0.25f, -0.5f, 0.4f);
}

void TWASchraegOben::BuildLines()
{
    const double a = YValue(0) + 0.5;
    FTopStart = Pt(0, a);
    FTopEnd = Pt(1, 0);
    FBottomStart = Pt(0, 1);
    FBottomEnd = Pt(1, 1 - a);
}

TWASchraegUnten::TWASchraegUnten()
{
    AddCartesianItem(-0.5f, -0.5f, -0.5f, 0.25f, -0.4f, 0.5f);
}

void TWASchraegUnten::BuildLines()
{
    // YValue -0.4 ... 0.5 gives c = 0.9 ... 0; both sides keep height 1 - c.
    const double c = 0.5 - YValue(0);
    FTopStart = Pt(0, 0);
    FTopEnd = Pt(1, c);
    FBottomStart = Pt(0, 1 - c);
    FBottomEnd = Pt(1, 1);
}

TWAUeberlappendOben::TWAUeberlappendOben()
{
    AddCartesianItem(0.5f, 0.5f, 0.5f, -0.2f, -0.4f, 0.5f);
}

void TWAUeberlappendOben::BuildLines()
{
    // Default d = 0.7: the left side spans 0.35 ... 1 (height 0.65), the right side 0 ... 0.3
    // (height 0.3).
    const double d = 0.5 - YValue(0);
    FTopStart = Pt(0, d / 2);
    FTopEnd = Pt(1, 0);
    FBottomStart = Pt(0, 1);
    FBottomEnd = Pt(1, 1 - d);
}

TWAUeberlappendUnten::TWAUeberlappendUnten()
{
    AddCartesianItem(-0.5f, -0.5f, -0.5f, -0.2f, -0.4f, 0.5f);
}

void TWAUeberlappendUnten::BuildLines()
{
    // Mirrored in height: with d = 0.7 the left side spans 0 ... 0.3 and the right side 0.35 ...
    // 1.
    const double d = 0.5 - YValue(0);
    FTopStart = Pt(0, 0);
    FTopEnd = Pt(1, d / 2);
    FBottomStart = Pt(0, 1 - d);
    FBottomEnd = Pt(1, 1);
}
