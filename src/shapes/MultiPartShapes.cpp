// The multi-part shapes of the catalogue, each a fixed function of the box and its
// parameters. Notation in the comments: (f, g) is the point (cx + f·w, cy + g·h); L, T, R, B
// the box's edges; X, Y item 0's values, X2, Y2 item 1's, X3, Y3 item 2's.

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>

#include "shapes/MultiPartShape.h"
#include "shapes/TFloatKontur.h"

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

THotTrackItem C(float x, float xMin, float xMax, float y, float yMin, float yMax)
{
    return {hkCartesian, x, xMin, xMax, y, yMin, yMax};
}

using TPairs = std::initializer_list<std::pair<double, double>>;

// Appends pixel points.
void Pts(TShapeOutline& o, TPairs points)
{
    for (const auto& [x, y] : points)
        o.Pt(x, y);
}

// Appends points given as box fractions (f, g).
void Fs(TShapeOutline& o, TPairs points)
{
    for (const auto& [f, g] : points)
        o.F(f, g);
}

// An ellipse about (ex, ey) with half-axes ax, ay (pixels): four quarter arcs clockwise from
// its left end.
void Ellipse(TShapeOutline& o, double ex, double ey, double ax, double ay)
{
    o.Pt(ex - ax, ey);
    o.QuarterArc(ex - ax, ey - ay, ex, ey - ay);
    o.QuarterArc(ex + ax, ey - ay, ex + ax, ey);
    o.QuarterArc(ex + ax, ey + ay, ex, ey + ay);
    o.QuarterArc(ex - ax, ey + ay, ex - ax, ey);
}

// The rectangle l, t, r, b with corners rounded by quarter arcs of half-axes rx, ry.
void RoundBox(TShapeOutline& o, double l, double t, double r, double b, double rx, double ry)
{
    o.Pt(l + rx, t);
    o.Pt(r - rx, t);
    o.QuarterArc(r, t, r, t + ry);
    o.Pt(r, b - ry);
    o.QuarterArc(r, b, r - rx, b);
    o.Pt(l + rx, b);
    o.QuarterArc(l, b, l, b - ry);
    o.Pt(l, t + ry);
    o.QuarterArc(l, t, l + rx, t);
}

void Line(TPartBuilder& b, double f0, double g0, double f1, double g1)
{
    TShapeOutline& o = b.Begin(ppNone);
    o.F(f0, g0);
    o.F(f1, g1);
}

// Cylinder: k = (h/2 - |Y|·h)/2 is half the height of the top ellipse (the handle sits on
// its lower rim). Body in the fill, its outline left open along the top; the top ellipse
// in shade 1 over it.
void Cylinder(TPartBuilder& b)
{
    const double k = (b.h / 2 - std::fabs(b.Y()) * b.h) / 2;
    TShapeOutline& body = b.Begin(ppFill, true, false);
    body.Pt(b.R, b.T + k);
    body.Pt(b.R, b.B - k);
    body.QuarterArc(b.R, b.B, b.cx, b.B);
    body.QuarterArc(b.L, b.B, b.L, b.B - k);
    body.Pt(b.L, b.T + k);
    TShapeOutline& top = b.Begin(ppShade1);
    top.Pt(b.L, b.T + k);
    top.QuarterArc(b.L, b.T, b.cx, b.T);
    top.QuarterArc(b.R, b.T, b.R, b.T + k);
    top.QuarterArc(b.R, b.T + 2 * k, b.cx, b.T + 2 * k);
    top.QuarterArc(b.L, b.T + 2 * k, b.L, b.T + k);
}

// Cube of depth c = min((Y + 0.5)·h, w): front and top in the fill, the side face in
// shade 1, a fold and an edge line; only the side face is outlined once the depth reaches
// the width.
void Cube(TPartBuilder& b)
{
    const double depth = (b.Y() + 0.5) * b.h;
    const double c = std::min(depth, b.w);
    const bool all = b.w > depth;
    TShapeOutline& front = b.Begin(ppFill, all);
    Pts(front, {{b.R, b.T}, {b.L + c, b.T}, {b.L, b.T + c}, {b.L, b.B}, {b.R - c, b.B}, {b.R - c, b.T + c}, {b.R, b.T}});
    TShapeOutline& fold = b.Begin(ppNone, all);
    fold.Pt(b.L, b.T + c);
    fold.Pt(b.R - c, b.T + c);
    TShapeOutline& side = b.Begin(ppShade1);
    Pts(side, {{b.R, b.T}, {b.R - c, b.T + c}, {b.R - c, b.B}, {b.R, b.B - c}, {b.R, b.T}});
    TShapeOutline& edge = b.Begin(ppNone, all);
    edge.Pt(b.R, b.T);
    edge.Pt(b.R - c, b.T + c);
    edge.Pt(b.R - c, b.B);
}

// The cube's depth stays within the width of a tall box.
void CubeLimits(THotTrackBlock& block, int width, int height)
{
    block.Items[0].YMax = width < height && height > 0 ? float(double(width) / height - 0.47) : 0.47f;
}

// Frame: the inner panel X ... -X by Y2 ... -Y2 in the fill; the bevel above and left of it
// in shade 2, below and right in shade 1; the four corner mitres as lines.
void Frame(TPartBuilder& b)
{
    const double a = b.X(0), c = b.Y(1);
    TShapeOutline& outer = b.Begin(ppFill);
    outer.F(-0.5, -0.5);
    outer.F(0.5, -0.5);
    outer.F(0.5, 0.5);
    outer.F(-0.5, 0.5);
    TShapeOutline& light = b.Begin(ppShade2, false);
    Fs(light, {{-0.5, -0.5}, {0.5, -0.5}, {-a, c}, {a, c}, {a, -c}, {-0.5, 0.5}});
    TShapeOutline& dark = b.Begin(ppShade1, false);
    Fs(dark, {{0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}, {a, -c}, {-a, -c}, {-a, c}});
    TShapeOutline& inner = b.Begin(ppFill);
    inner.F(a, c);
    inner.F(-a, c);
    inner.F(-a, -c);
    inner.F(a, -c);
    Line(b, -0.5, -0.5, a, c);
    Line(b, 0.5, -0.5, -a, c);
    Line(b, 0.5, 0.5, -a, -c);
    Line(b, -0.5, 0.5, a, -c);
}

// Folded corner: c = 0.5 - X; the fold runs from (X, 0.5) (the handle) to (R, cy + X·h);
// the curl ends at E = (R - 0.7·c·w, cy + X·h) through the corner K = (R - 0.6·c·w,
// cy + X·h + 0.5·c·h). The flap in shade 1.
void FoldedCorner(TPartBuilder& b)
{
    const double x = b.X(), c = 0.5 - x;
    const double fy = b.cy + x * b.h, fx = b.cx + x * b.w;
    const double ex = b.R - 0.7 * c * b.w, kx = b.R - 0.6 * c * b.w, ky = fy + 0.5 * c * b.h;
    TShapeOutline& page = b.Begin(ppFill);
    page.Pt(b.L, b.T);
    page.Pt(b.R, b.T);
    page.Pt(b.R, fy);
    page.QuarterArc(kx, ky, ex, fy);
    page.Pt(fx, b.B);
    page.Pt(b.L, b.B);
    TShapeOutline& flap = b.Begin(ppShade1, false);
    flap.Pt(fx, b.B);
    flap.Pt(b.R, fy);
    flap.QuarterArc(kx, ky, ex, fy);
    TShapeOutline& fold = b.Begin(ppNone);
    fold.Pt(fx, b.B);
    fold.Pt(b.R, fy);
}

// Ring: the box ellipse with the ellipse of half-axes |X|·w, |X|·h cut out (the handle sits
// on its left end).
void Ring(TPartBuilder& b)
{
    Ellipse(b.Begin(ppFill), b.cx, b.cy, b.w / 2, b.h / 2);
    const double r = std::fabs(b.X());
    Ellipse(b.Begin(ppFill), b.cx, b.cy, r * b.w, r * b.h);
}

// Smiley: the box ellipse; eyes of half-axes 0.05·w, 0.05·h about (±0.15, -0.15) in shade 1;
// the mouth from (0.25, 0.2) through (0, Y) (the handle) to (-0.25, 0.2): below 0.2 a frown.
void Smiley(TPartBuilder& b)
{
    Ellipse(b.Begin(ppFill), b.cx, b.cy, b.w / 2, b.h / 2);
    for (const double side : {1.0, -1.0})
        Ellipse(b.Begin(ppShade1), b.cx + side * 0.15 * b.w, b.cy - 0.15 * b.h, 0.05 * b.w, 0.05 * b.h);
    TShapeOutline& mouth = b.Begin(ppNone);
    const double y = b.cy + b.Y() * b.h;
    mouth.F(0.25, 0.2);
    mouth.QuarterArc(b.cx + 0.17 * b.w, y, b.cx, y);
    mouth.QuarterArc(b.cx - 0.17 * b.w, y, b.cx - 0.25 * b.w, b.cy + 0.2 * b.h);
}

// Sun: a disc of half-axes |X|·w, |X|·h and eight rays, each the triangle of the polar points
// (45j - 15°, |X| + 0.05), (45j°, 0.5), (45j + 15°, |X| + 0.05).
void Sun(TPartBuilder& b)
{
    const double r = std::fabs(b.X());
    Ellipse(b.Begin(ppFill), b.cx, b.cy, r * b.w, r * b.h);
    for (int j = 1; j <= 8; ++j) {
        TFloatKontur& k = b.Begin(ppFill).Kontur();
        k.AddPolar(45.0 * j - 15, r + 0.05);
        k.AddPolar(45.0 * j, 0.5);
        k.AddPolar(45.0 * j + 15, r + 0.05);
    }
}

// Striped arrow: the arrow right from -0.35 with shaft half-height |Y| and head base X
// (the handle sits where they meet): (-0.35, Y), (X, Y), (X, -0.5), (0.5, 0), (X, 0.5),
// (X, -Y), (-0.35, -Y); before it two stripes of the shaft's height over -0.5 ... -0.47
// and -0.44 ... -0.38.
void StripedArrow(TPartBuilder& b)
{
    const double x = b.X(), y = b.Y(), s = std::fabs(y);
    for (const auto& [l, r] : TPairs{{-0.5, -0.47}, {-0.44, -0.38}})
        Fs(b.Begin(ppFill), {{l, -s}, {r, -s}, {r, s}, {l, s}});
    TShapeOutline& arrow = b.Begin(ppFill);
    Fs(arrow, {{-0.35, y}, {x, y}, {x, -0.5}, {0.5, 0.0}, {x, 0.5}, {x, -y}, {-0.35, -y}});
}

// ---- Callouts ----

// The side of the box facing the tip (0 top, 1 right, 2 bottom, 3 left: the larger of |X|
// and |Y| decides, then its sign) and the tail's base on it: offsets d1 < d2 from the side's
// middle, as fractions of the side, measured clockwise, on the half nearer the tip.
struct TTail {
    int Side;
    double D1, D2;
};

TTail TailOf(double x, double y)
{
    int side;
    double along;
    if (std::fabs(x) > std::fabs(y)) {
        side = x > 0 ? 1 : 3;
        along = x > 0 ? y : -y;
    } else {
        side = y > 0 ? 2 : 0;
        along = y > 0 ? -x : x;
    }
    return along >= 0 ? TTail{side, 0.085, 0.33} : TTail{side, -0.33, -0.085};
}

// The point of side s at offset d from its middle, clockwise, as (f, g); d = 0.5 is the
// corner that ends the side.
std::pair<double, double> SidePoint(int s, double d)
{
    switch (s & 3) {
    case 0: return {d, -0.5};
    case 1: return {0.5, d};
    case 2: return {-d, 0.5};
    default: return {-0.5, -d};
    }
}

// Rectangular callouts: from the tip (X, Y) (the handle) to the base's later end, clockwise
// round the four corners (quarter arcs of radius 0.15·min(w, h) when rounded, which stay
// clear of the base), to its earlier end and back to the tip.
void BoxCallout(TPartBuilder& b, bool rounded)
{
    const double x = b.X(), y = b.Y();
    const TTail tail = TailOf(x, y);
    const double rr = rounded ? 0.15 * std::min(b.w, b.h) : 0.0;
    static constexpr double kDir[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    TShapeOutline& o = b.Begin(ppFill);
    o.F(x, y);
    auto [f2, g2] = SidePoint(tail.Side, tail.D2);
    o.F(f2, g2);
    for (int k = 0; k < 4; ++k) {
        const int s = (tail.Side + k) & 3, next = (s + 1) & 3;
        const auto [f, g] = SidePoint(s, 0.5);
        const double px = b.cx + f * b.w, py = b.cy + g * b.h;
        if (rr > 0) {
            o.Pt(px - kDir[s][0] * rr, py - kDir[s][1] * rr);
            o.QuarterArc(px, py, px + kDir[next][0] * rr, py + kDir[next][1] * rr);
        } else {
            o.Pt(px, py);
        }
    }
    auto [f1, g1] = SidePoint(tail.Side, tail.D1);
    o.F(f1, g1);
}

// Oval callout: θ is the direction of the tip (X, Y) seen from the centre in box fractions;
// from the tip to E(θ + 12°, 0.5), along the box ellipse to E(θ + 348°, 0.5), back.
void OvalCallout(TPartBuilder& b)
{
    const double x = b.X(), y = b.Y();
    const double theta = std::atan2(y, x) / kDeg;
    TShapeOutline& o = b.Begin(ppFill);
    o.F(x, y);
    o.E(theta + 12, 0.5);
    const double cx = b.cx, cy = b.cy, w = b.w, h = b.h;
    o.Kontur().CurveTo(
        [=](double t) {
            return TSinglePoint{float(cx + std::cos(t * kDeg) * 0.5 * w), float(cy + std::sin(t * kDeg) * 0.5 * h)};
        },
        theta + 12, theta + 348);
}

// Cloud callout: ten bumps round the box ellipse, each from radius 0.42 at 36k° out to 0.5
// and back at 36(k + 1)° (radius 0.42 + 0.08·sin(180°·(t - 36k)/36)); then three bubbles
// on the way from E(θ, 0.5) to the tip (θ as for the oval), at 0.3, 0.65 and 1 of it, of
// half-axes 0.07, 0.05 and 0.035 of the box, the last on the tip.
void CloudCallout(TPartBuilder& b)
{
    const double x = b.X(), y = b.Y();
    const double cx = b.cx, cy = b.cy, w = b.w, h = b.h;
    TShapeOutline& cloud = b.Begin(ppFill);
    cloud.E(0, 0.42);
    for (int k = 0; k < 10; ++k) {
        const double a0 = 36.0 * k;
        cloud.Kontur().CurveTo(
            [=](double t) {
                const double r = 0.42 + 0.08 * std::sin((t - a0) / 36.0 * std::numbers::pi);
                return TSinglePoint{float(cx + std::cos(t * kDeg) * r * w), float(cy + std::sin(t * kDeg) * r * h)};
            },
            a0, a0 + 36);
    }
    const double theta = std::atan2(y, x);
    const double ef = 0.5 * std::cos(theta), eg = 0.5 * std::sin(theta);
    const double at[3] = {0.3, 0.65, 1.0}, radius[3] = {0.07, 0.05, 0.035};
    for (int i = 0; i < 3; ++i) {
        const double f = ef + (x - ef) * at[i], g = eg + (y - eg) * at[i];
        Ellipse(b.Begin(ppFill), cx + f * w, cy + g * h, radius[i] * w, radius[i] * h);
    }
}

// ---- Ribbons ----

// A ribbon: the front panel over -p ... p whose top edge is top(f) = -0.5 + (e + 0.5)·4f²
// (straight for e = -0.5) and whose bottom edge lies th below it; the two ends, of the same
// thickness, lie drop lower, run out to the box's sides and end in notches 0.08 deep. Where
// an end turns under the panel a fold 0.08 wide shows below the panel's bottom corner in
// shade 1, edged by a line; the panel's sides over the ends are lines. sigma = -1 mirrors
// everything vertically.
void Ribbon(TPartBuilder& b, double p, double e, double th, double drop, double sigma)
{
    constexpr double q = 0.08, n = 0.08;
    const double cx = b.cx, cy = b.cy, w = b.w, h = b.h;
    auto top = [=](double f) { return -0.5 + (e + 0.5) * 4 * f * f; };
    auto at = [=](double f, double g) { return TSinglePoint{float(cx + f * w), float(cy + sigma * g * h)}; };
    TShapeOutline& m = b.Begin(ppFill);
    auto point = [&](double f, double g) {
        const TSinglePoint s = at(f, g);
        m.Pt(s.X, s.Y);
    };
    auto along = [&](double offset, double f0, double f1) {
        m.Kontur().CurveTo([=](double f) { return at(f, top(f) + offset); }, f0, f1);
    };
    point(-p, top(-p));
    along(0, -p, p);
    point(p, top(p) + drop);
    along(drop, p, 0.5);
    point(0.5 - n, top(0.5) + drop + th / 2);
    point(0.5, top(0.5) + drop + th);
    along(drop + th, 0.5, p);
    point(p, top(p) + th);
    along(th, p, -p);
    point(-p, top(-p) + drop + th);
    along(drop + th, -p, -0.5);
    point(-0.5 + n, top(0.5) + drop + th / 2);
    point(-0.5, top(0.5) + drop);
    along(drop, -0.5, -p);
    for (const double side : {1.0, -1.0}) {
        const double s = side * p, inner = side * (p - q);
        TShapeOutline& fold = b.Begin(ppShade1, false);
        for (const TSinglePoint& pt : {at(inner, top(inner) + th), at(s, top(s) + th), at(s, top(s) + drop + th)})
            fold.Pt(pt.X, pt.Y);
        const TSinglePoint lines[2][2] = {{at(s, top(s) + drop), at(s, top(s) + th)},
                                          {at(inner, top(inner) + th), at(s, top(s) + drop + th)}};
        for (const auto& line : lines)
            Pts(b.Begin(ppNone), {{line[0].X, line[0].Y}, {line[1].X, line[1].Y}});
    }
}

// Banner: panel -|X| ... |X| (the handle at its top left corner), bottom at Y2 (the handle
// at its middle); the ends lie 0.5 - Y2 lower and reach the bottom edge.
void Banner(TPartBuilder& b, double sigma)
{
    const double p = std::fabs(b.X(0)), bottom = std::fabs(b.Y(1));
    Ribbon(b, p, -0.5, bottom + 0.5, 0.5 - bottom, sigma);
}

// Curved ribbon: panel -X3 ... X3, its bottom at the middle Y2 (thickness Y2 + 0.5); the top
// edge's arch ends at the box's sides at Y (the handle); the ends lie 0.15 of the thickness
// lower.
void CurvedRibbon(TPartBuilder& b, double sigma)
{
    const double th = sigma * b.Y(1) + 0.5;
    Ribbon(b, b.X(2), sigma * b.Y(0), th, 0.15 * th, sigma);
}

// The ends' bottoms stay in the box: Y + 1.15·(Y2 + 0.5) <= 0.5 (arched up; mirrored for
// arched down).
void CurvedRibbonUpLimits(THotTrackBlock& block, int, int)
{
    THotTrackItem& edge = block.Items[0];
    THotTrackItem& middle = block.Items[1];
    edge.YMax = std::max(edge.YMin, 0.5f - 1.15f * (middle.YValue + 0.5f));
    middle.YMax = std::max(middle.YMin, std::min(0.5f, (0.5f - edge.YValue) / 1.15f - 0.5f));
}

void CurvedRibbonDownLimits(THotTrackBlock& block, int, int)
{
    THotTrackItem& edge = block.Items[0];
    THotTrackItem& middle = block.Items[1];
    edge.YMin = std::min(edge.YMax, -0.5f + 1.15f * (0.5f - middle.YValue));
    middle.YMin = std::min(middle.YMax, std::max(-0.5f, 0.5f - (0.5f + edge.YValue) / 1.15f));
}

// ---- Scrolls ----

// Scroll: a sheet between two rolls of thickness d = (Y + 0.5)·h across the top and bottom
// (vertical; the handle on the top roll's lower edge) or d = (X + 0.5)·w down the sides
// (horizontal); the rolls' ends rounded by d/2 along and at most a quarter of the box across;
// an end of each roll shows its curl in shade 1.
void Scroll(TPartBuilder& b, bool vertical)
{
    if (vertical) {
        const double r = (b.Y() + 0.5) * b.h / 2, rx = std::min(r, b.w / 4);
        RoundBox(b.Begin(ppFill), b.L + rx, b.T + r, b.R - rx, b.B - r, 0, 0);
        RoundBox(b.Begin(ppFill), b.L, b.T, b.R, b.T + 2 * r, rx, r);
        RoundBox(b.Begin(ppFill), b.L, b.B - 2 * r, b.R, b.B, rx, r);
        Ellipse(b.Begin(ppShade1), b.R - rx, b.T + r, rx / 2, r / 2);
        Ellipse(b.Begin(ppShade1), b.L + rx, b.B - r, rx / 2, r / 2);
    } else {
        const double r = (b.X() + 0.5) * b.w / 2, ry = std::min(r, b.h / 4);
        RoundBox(b.Begin(ppFill), b.L + r, b.T + ry, b.R - r, b.B - ry, 0, 0);
        RoundBox(b.Begin(ppFill), b.L, b.T, b.L + 2 * r, b.B, r, ry);
        RoundBox(b.Begin(ppFill), b.R - 2 * r, b.T, b.R, b.B, r, ry);
        Ellipse(b.Begin(ppShade1), b.L + r, b.T + ry, r / 2, ry / 2);
        Ellipse(b.Begin(ppShade1), b.R - r, b.B - ry, r / 2, ry / 2);
    }
}

// ---- Curved arrows ----

// A band rising from the bottom edge and bending into a head that points right, in a frame
// (u, v) of box fractions. At the head's base u = 0.3 the band spans a ... c (the two values
// in order); the head reaches half the band's thickness beyond either edge (within the box)
// and its tip is (0.5, (a + c)/2). The band's edges are quarter ellipses about (0.3, 0.5)
// from 180° to 270°: the outer one from the box's bottom left corner to (0.3, a), the inner
// one from (x0, 0.5) to (0.3, c), so the band widens towards its foot. The frame is mapped to
// the box as it is (orientation 0), mirrored (1, pointing left), or turned so that the head
// points up (2: (f, g) = (v, -u)) or down (3: (f, g) = (v, u)). Shaded, the band's first
// 30° are shown from below in shade 1.
void CurvedArrow(TPartBuilder& b, int orientation, double x0, double y1, double y2, bool shaded)
{
    constexpr double hx = 0.3;
    const double a = std::min(y1, y2), c = std::max(y1, y2), half = (c - a) / 2;
    const double rxo = hx + 0.5, ryo = 0.5 - a;
    const double rxi = std::max(hx - x0, 0.0), ryi = 0.5 - c;
    const double cx = b.cx, cy = b.cy, w = b.w, h = b.h;
    auto map = [=](double u, double v) {
        double f = u, g = v;
        if (orientation == 1)
            f = -u;
        else if (orientation == 2)
            f = v, g = -u;
        else if (orientation == 3)
            f = v, g = u;
        return TSinglePoint{float(cx + f * w), float(cy + g * h)};
    };
    auto rim = [=](double rx, double ry) {
        return [=](double t) { return map(hx + std::cos(t * kDeg) * rx, 0.5 + std::sin(t * kDeg) * ry); };
    };
    auto band = [&](TShapeOutline& o, double from, double to) {
        const TSinglePoint s = rim(rxo, ryo)(from);
        o.Pt(s.X, s.Y);
        o.Kontur().CurveTo(rim(rxo, ryo), from, to);
        if (to == 270) {
            for (const TSinglePoint& p : {map(hx, std::max(-0.5, a - half)), map(0.5, (a + c) / 2),
                                          map(hx, std::min(0.5, c + half))})
                o.Pt(p.X, p.Y);
        }
        const TSinglePoint e = rim(rxi, ryi)(to);
        o.Pt(e.X, e.Y);
        o.Kontur().CurveTo(rim(rxi, ryi), to, from);
    };
    band(b.Begin(ppFill), 180, 270);
    if (shaded)
        band(b.Begin(ppShade1, false), 180, 210);
}

const std::vector<TMultiPartShapeDefinition> kDefinitions = {
    {"TZylinderShape", {C(0.0f, 0.0f, 0.0f, -0.25f, -0.5f, 0.0f)}, Cylinder},
    {"TWuerfelShape", {C(-0.5f, -0.5f, -0.5f, -0.3f, -0.47f, 0.47f)}, Cube, false, CubeLimits},
    {"TRahmenShape", {C(-0.4f, -0.47f, 0.0f, -0.5f, -0.5f, -0.5f), C(-0.5f, -0.5f, -0.5f, -0.4f, -0.47f, 0.0f)},
     Frame},
    {"TGefalteteEckeShape", {C(0.3f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f)}, FoldedCorner},
    {"TRundPfeilRShape",
     {C(0.1f, -0.5f, 0.5f, 0.5f, 0.5f, 0.5f), C(0.5f, 0.5f, 0.5f, 0.4f, -0.5f, 0.5f),
      C(0.5f, 0.5f, 0.5f, 0.05f, -0.5f, 0.5f)},
     [](TPartBuilder& b) { CurvedArrow(b, 0, b.X(0), b.Y(1), b.Y(2), false); }},
    {"TRundPfeilLShape",
     {C(-0.1f, -0.5f, 0.47f, 0.5f, 0.5f, 0.5f), C(-0.5f, -0.5f, -0.5f, 0.4f, -0.5f, 0.5f),
      C(-0.5f, -0.5f, -0.5f, 0.05f, -0.5f, 0.5f)},
     [](TPartBuilder& b) { CurvedArrow(b, 1, -b.X(0), b.Y(1), b.Y(2), false); }},
    {"TRundPfeilOShape",
     {C(0.5f, 0.5f, 0.5f, -0.1f, -0.5f, 0.5f), C(0.4f, -0.5f, 0.5f, -0.5f, -0.5f, -0.5f),
      C(0.05f, -0.5f, 0.5f, -0.5f, -0.5f, -0.5f)},
     [](TPartBuilder& b) { CurvedArrow(b, 2, -b.Y(0), b.X(1), b.X(2), false); }},
    {"TRundPfeilUShape",
     {C(0.5f, 0.5f, 0.5f, 0.1f, -0.5f, 0.5f), C(0.4f, -0.5f, 0.5f, 0.5f, 0.5f, 0.5f),
      C(0.05f, -0.5f, 0.5f, 0.5f, 0.5f, 0.5f)},
     [](TPartBuilder& b) { CurvedArrow(b, 3, b.Y(0), b.X(1), b.X(2), false); }},
    {"TSmileyShape", {C(0.0f, 0.0f, 0.0f, 0.2f, 0.1f, 0.3f)}, Smiley},
    {"TRadShape", {C(-0.3f, -0.47f, -0.03f, 0.0f, 0.0f, 0.0f)}, Ring, true},
    {"TPfeilZebraShape", {C(0.25f, -0.35f, 0.45f, -0.25f, -0.5f, -0.05f)}, StripedArrow, true},
    {"TSonneShape", {C(-0.25f, -0.35f, -0.05f, 0.0f, 0.0f, 0.0f)}, Sun, true},
    {"TLegendeRechteckShape", {C(-0.3f, -100.0f, 100.0f, 0.8f, -100.0f, 100.0f)},
     [](TPartBuilder& b) { BoxCallout(b, false); }},
    {"TLegendeRechteckAbgerundetShape", {C(-0.3f, -100.0f, 100.0f, 0.8f, -100.0f, 100.0f)},
     [](TPartBuilder& b) { BoxCallout(b, true); }},
    {"TLegendeOvalShape", {C(-0.3f, -100.0f, 100.0f, 0.8f, -100.0f, 100.0f)}, OvalCallout},
    {"TLegendeWolkeShape", {C(-0.3f, -100.0f, 100.0f, 0.8f, -100.0f, 100.0f)}, CloudCallout, true},
    {"TBanderoleShape", {C(-0.24f, -0.36f, -0.12f, -0.5f, -0.5f, -0.5f), C(0.0f, 0.0f, 0.0f, 0.33f, 0.17f, 0.5f)},
     [](TPartBuilder& b) { Banner(b, 1); }},
    {"TBanderoleShape1", {C(-0.24f, -0.36f, -0.12f, 0.5f, 0.5f, 0.5f), C(0.0f, 0.0f, 0.0f, -0.33f, -0.5f, -0.17f)},
     [](TPartBuilder& b) { Banner(b, -1); }},
    {"TBandOGekrShape",
     {C(0.5f, 0.5f, 0.5f, -0.47f, -0.47f, 0.5f), C(0.0f, 0.0f, 0.0f, 0.25f, -0.5f, 0.5f),
      C(0.25f, 0.125f, 0.373f, -0.5f, -0.5f, -0.5f)},
     [](TPartBuilder& b) { CurvedRibbon(b, 1); }, false, CurvedRibbonUpLimits},
    {"TBandUGekrShape",
     {C(0.5f, 0.5f, 0.5f, 0.47f, -0.5f, 0.47f), C(0.0f, 0.0f, 0.0f, -0.25f, -0.5f, 0.5f),
      C(0.25f, 0.125f, 0.373f, 0.5f, 0.5f, 0.5f)},
     [](TPartBuilder& b) { CurvedRibbon(b, -1); }, false, CurvedRibbonDownLimits},
    {"TPapierrolleShape", {C(-0.5f, -0.5f, -0.5f, -0.25f, -0.5f, -0.25f)},
     [](TPartBuilder& b) { Scroll(b, true); }},
    {"TPapierrolleShape1", {C(-0.25f, -0.5f, -0.25f, -0.5f, -0.5f, -0.5f)},
     [](TPartBuilder& b) { Scroll(b, false); }},
    {"TRechtsGekrPfeilShape",
     {C(0.5f, 0.5f, 0.5f, 0.1f, 0.0f, 0.5f), C(0.5f, 0.5f, 0.5f, 0.4f, 0.0f, 0.5f),
      C(0.1f, -0.5f, 0.5f, 0.5f, 0.5f, 0.5f)},
     [](TPartBuilder& b) { CurvedArrow(b, 0, b.X(2), b.Y(0), b.Y(1), true); }},
};

} // namespace

const std::vector<TMultiPartShapeDefinition>& MultiPartShapeDefinitions()
{
    return kDefinitions;
}
