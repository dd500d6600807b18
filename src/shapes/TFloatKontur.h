#pragma once
// A builder of flattened outlines in floating point for the shapes: straight edges, quarter
// arcs, Bézier curves of any degree, elliptic arcs and arbitrary parametric curves, each
// flattened to within 0.7 device pixels, then turned about a centre and rounded into integer
// device points. Device coordinates: x to the right, y down; angles in degrees, so a positive
// angle runs clockwise on the page.

#include <functional>
#include <span>
#include <vector>

#include "platform/Types.h"
#include "shapes/ShapeTypes.h"

// The flatness test of every curve flattener: the middle point of a piece lies within 0.7
// pixels of the chord between its ends (squared perpendicular distance <= 0.49). A chord
// shorter than 0.0001 on both axes has no direction; then the middle point must lie within
// 0.7 of the start on each axis. A finer tolerance (pixels) tightens the same test.
constexpr double kFlatness = 0.7;
bool IsFlatEnough(double x0, double y0, double xm, double ym, double x1, double y1, double tolerance = kFlatness);

// C(n, 0) ... C(n, n), built by the recurrence c * (n - i + 1) / i, each step rounded.
std::vector<double> BinomialCoefficients(int n);

// The Bézier curve of the control points at t in Bernstein form; coefficients as above,
// one more than the points' degree. No points gives (0, 0).
TSinglePoint BezierPoint(std::span<const TSinglePoint> points, std::span<const double> coefficients, double t);

class TFloatKontur {
public:
    // A parametric curve: the point at a parameter (an angle for the shapes' ellipses).
    using TCurveFunction = std::function<TSinglePoint(double)>;

    // The centre is the rotation centre of Output and the origin of polar points; width
    // and height scale polar points. Curves are flattened to within tolerance pixels.
    TFloatKontur(float centerX, float centerY, float width, float height, double tolerance = kFlatness);

    // A contour is one sequence of points: both simply append.
    void MoveTo(float x, float y);
    void LineTo(float x, float y);
    // Appends (centreX + cos(angle)·r·width, centreY + sin(angle)·r·height); r = 0.5 lies on
    // the ellipse inscribed in the box.
    void AddPolar(double angle, double r);

    // The curves start at the last point (the centre while the contour is empty), which they
    // do not append again.
    // A cubic from the last point to the end whose control points lie 0.552284 of the way
    // from the last point and from the end towards the corner: a quarter ellipse.
    void QuarterArcTo(float cornerX, float cornerY, float endX, float endY);
    void CubicTo(float x1, float y1, float x2, float y2, float x3, float y3);
    // A Bézier curve of degree points.size() - 1; points[0] is the curve's start (normally
    // the current point). Fewer than two points add nothing.
    void BezierTo(std::span<const TSinglePoint> points);
    // Points along the ellipse inscribed in the rectangle, at (cx + rx·cos a, cy + ry·sin a).
    // ArcTo first raises endAngle by whole turns until it is not below startAngle; Arc runs
    // from a1 to a2 as given, backwards when a2 < a1. The start point is not appended.
    void ArcTo(float left, float top, float right, float bottom, double startAngle, double endAngle);
    void Arc(float left, float top, float right, float bottom, double a1, double a2);
    // Points along f from a1 to a2, without f(a1).
    void CurveTo(const TCurveFunction& f, double a1, double a2);

    // Point i mirrored about the vertical line through the centre, and through the centre.
    TSinglePoint MirrorX(int i) const;
    TSinglePoint MirrorXY(int i) const;

    void Clear();
    int Count() const { return int(FItems.size()); }
    TSinglePoint Point(int i) const;
    std::span<const TSinglePoint> Points() const { return FItems; }

    // Writes every point, turned about the centre by angle degrees and rounded, into points,
    // which must have exactly Count() entries (high + 1); otherwise raises EContourError
    // "Punktarray ist nicht richtig dimensioniert". An empty contour writes nothing.
    void Output(TPoint* points, int high, double angle);
    void Output(std::span<TPoint> points, double angle) { Output(points.data(), int(points.size()) - 1, angle); }
    // The same without rounding, for devices that place fractions of a pixel; points must
    // have exactly Count() entries.
    void OutputExact(std::span<TFloatPoint> points, double angle);

    float CenterX() const { return FCenterX; }
    float CenterY() const { return FCenterY; }
    float Width() const { return FWidth; }
    float Height() const { return FHeight; }

private:
    // Point i turned about the centre by angle degrees.
    TFloatPoint Turned(std::size_t i, double angle);
    void Append(double x, double y);
    TSinglePoint LastOrCentre() const;
    template <typename F>
    void Flatten(const F& f, double t0, TSinglePoint p0, double t1, TSinglePoint p1);
    template <typename F>
    void FlattenCurve(const F& f, double t0, double t1);
    void FlattenArc(float left, float top, float right, float bottom, double a1, double a2);

    int FDepth = 0;
    double FTolerance = kFlatness;
    std::vector<TSinglePoint> FItems;
    float FCenterX;
    float FCenterY;
    float FWidth;
    float FHeight;
    float FArcCX = 0;
    float FArcCY = 0;
    float FArcRX = 0;
    float FArcRY = 0;
    // Cosine and sine of the last Output angle.
    double FLastAngle = 0;
    double FCos = 1;
    double FSin = 0;
};
