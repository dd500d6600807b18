#include "shapes/CatalogShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Rounding.h"
#include "shapes/TFloatKontur.h"

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

THotTrackItem C(float x, float xMin, float xMax, float y, float yMin, float yMax)
{
    return {hkCartesian, x, xMin, xMax, y, yMin, yMax};
}

THotTrackItem P(float r, float rMin, float rMax, float a, float aMin, float aMax)
{
    return {hkPolar, r, rMin, rMax, a, aMin, aMax};
}

// Points given as (f, g) fractions of the box.
template <std::size_t N>
void Fractions(TShapeOutline& o, const double (&fg)[N][2])
{
    for (const auto& p : fg)
        o.F(p[0], p[1]);
}

void Rectangle(TShapeOutline& o)
{
    o.Pt(o.L, o.T);
    o.Pt(o.R, o.T);
    o.Pt(o.R, o.B);
    o.Pt(o.L, o.B);
}

// A star of n points: outer points on the box ellipse, inner points at radius |X| between.
template <int N>
void Star(TShapeOutline& o)
{
    for (int k = 0; k < N; ++k) {
        o.E(360.0 * k / N, 0.5);
        o.E(360.0 * k / N + 180.0 / N, std::fabs(o.X()));
    }
}

void Arrow(TShapeOutline& o)
{
    const double x = o.X(), y = o.Y();
    o.Pt(o.L, o.cy + y * o.h);
    o.F(x, y);
    o.F(x, -0.5);
    o.Pt(o.R, o.cy);
    o.F(x, 0.5);
    o.F(x, -y);
    o.Pt(o.L, o.cy - y * o.h);
}

// The notched arrow's eight points, started at point first.
void NotchedArrow(TShapeOutline& o, int first)
{
    const double x = o.X(), y = o.Y();
    const double pts[8][2] = {{o.L, o.cy + y * o.h},
                              {o.cx + x * o.w, o.cy + y * o.h},
                              {o.cx + x * o.w, o.T},
                              {o.R, o.cy},
                              {o.cx + x * o.w, o.B},
                              {o.cx + x * o.w, o.cy - y * o.h},
                              {o.L, o.cy - y * o.h},
                              {o.L + o.w * (x - 0.5) * 2 * y, o.cy}};
    for (int i = 0; i < 8; ++i)
        o.Pt(pts[(first + i) % 8][0], pts[(first + i) % 8][1]);
}

// A sine wave along the top (periods whole turns over the span), the same reflected through
// the centre along the bottom, and back to the start.
void Wave(TShapeOutline& o, int periods)
{
    const double x2 = o.X(1), y = o.Y();
    const double span = (1 - std::fabs(x2)) * o.w;
    const double shift = x2 > 0 ? 0.0 : std::fabs(x2) * o.w;
    const double y0 = o.cy + y * o.h, amplitude = (y + 0.5) * o.h;
    const double left = o.L + shift;
    auto wave = [=](double t) {
        return TSinglePoint{float(left + t * span), float(y0 - std::sin(360.0 * periods * t * kDeg) * amplitude)};
    };
    TFloatKontur& k = o.Kontur();
    const TSinglePoint start = wave(0);
    o.Pt(start.X, start.Y);
    const int pieces = 2 * periods;
    for (int i = 0; i < pieces; ++i)
        k.CurveTo(wave, double(i) / pieces, double(i + 1) / pieces);
    const int n = k.Count();
    for (int i = 0; i < n; ++i) {
        const TSinglePoint m = k.MirrorXY(i);
        o.Pt(m.X, m.Y);
    }
    o.Pt(start.X, start.Y);
}

// Points of one arm, repeated for the four quarter turns (f, g) -> (-g, f).
template <std::size_t N>
void FourArms(TShapeOutline& o, const double (&arm)[N][2])
{
    for (int quarter = 0; quarter < 4; ++quarter)
        for (const auto& p : arm) {
            double f = p[0], g = p[1];
            for (int q = 0; q < quarter; ++q) {
                const double k = f;
                f = -g;
                g = k;
            }
            o.F(f, g);
        }
}

const std::vector<TCatalogShapeDefinition> kDefinitions = {
    {"TRechteckShape", true, {}, Rectangle},
    {"TParalleloGrammShape", true, {C(-0.25f, -0.5f, 0.5f, -0.5f, -0.5f, -0.5f)},
     [](TShapeOutline& o) {
         o.F(o.X(), -0.5);
         o.Pt(o.R, o.T);
         o.F(-o.X(), 0.5);
         o.Pt(o.L, o.B);
     }},
    {"TTrapezShape", true, {C(-0.25f, -0.5f, 0.0f, 0.5f, 0.5f, 0.5f)},
     [](TShapeOutline& o) {
         o.Pt(o.R, o.T);
         o.F(-o.X(), 0.5);
         o.F(o.X(), 0.5);
         o.Pt(o.L, o.T);
     }},
    {"TRauteShape", true, {},
     [](TShapeOutline& o) {
         o.F(0, -0.5);
         o.Pt(o.R, o.cy);
         o.F(0, 0.5);
         o.Pt(o.L, o.cy);
     }},
    {"TPfeilShape", true, {C(0.25f, -0.5f, 0.45f, -0.25f, -0.5f, -0.05f)}, Arrow},
    {"TPfeilLShape", true, {C(-0.25f, -0.5f, 0.5f, -0.25f, -0.5f, 0.0f)},
     [](TShapeOutline& o) {
         const double x = o.X(), y = o.Y();
         o.Pt(o.L, o.cy);
         o.F(x, -0.5);
         o.F(x, y);
         o.Pt(o.R, o.cy + y * o.h);
         o.Pt(o.R, o.cy - y * o.h);
         o.F(x, -y);
         o.F(x, 0.5);
     }},
    {"TPfeilOShape", true, {C(-0.25f, -0.5f, 0.0f, -0.25f, -0.5f, 0.5f)},
     [](TShapeOutline& o) {
         const double x = o.X(), y = o.Y();
         o.F(0, -0.5);
         o.Pt(o.R, o.cy + y * o.h);
         o.F(-x, y);
         o.F(-x, 0.5);
         o.F(x, 0.5);
         o.F(x, y);
         o.Pt(o.L, o.cy + y * o.h);
     }},
    {"TPfeilUShape", true, {C(-0.25f, -0.5f, 0.0f, 0.25f, -0.5f, 0.5f)},
     [](TShapeOutline& o) {
         const double x = o.X(), y = o.Y();
         o.F(0, 0.5);
         o.Pt(o.L, o.cy + y * o.h);
         o.F(x, y);
         o.F(x, -0.5);
         o.F(-x, -0.5);
         o.F(-x, y);
         o.Pt(o.R, o.cy + y * o.h);
     }},
    {"TRoundRectShape", false, {C(-0.25f, -0.5f, 0.0f, -0.5f, -0.5f, -0.5f)},
     [](TShapeOutline& o) {
         const double rr = std::min(o.h / 2, (o.X() + 0.5) * o.w);
         o.Pt(o.cx, o.T);
         o.Pt(o.R - rr, o.T);
         o.QuarterArc(o.R, o.T, o.R, o.T + rr);
         o.Pt(o.R, o.B - rr);
         o.QuarterArc(o.R, o.B, o.R - rr, o.B);
         o.Pt(o.cx, o.B);
         o.MirrorX();
     }},
    {"TOctettShape", false, {C(-0.3f, -0.5f, 0.0f, -0.5f, -0.5f, -0.5f)},
     [](TShapeOutline& o) {
         const double a = std::min(o.h / 2, (o.X() + 0.5) * o.w);
         o.Pt(o.cx, o.T);
         o.Pt(o.R - a, o.T);
         o.Pt(o.R, o.T + a);
         o.Pt(o.R, o.B - a);
         o.Pt(o.R - a, o.B);
         o.Pt(o.cx, o.B);
         o.MirrorX();
     }},
    {"TDreieckGleichSeitigShape", true, {C(0.5f, 0.5f, 0.5f, 0.0f, -0.5f, 0.5f)},
     [](TShapeOutline& o) {
         o.Pt(o.R, o.cy + o.Y() * o.h);
         o.Pt(o.L, o.B);
         o.Pt(o.L, o.T);
     }},
    {"TDreieckRechtWShape", true, {},
     [](TShapeOutline& o) {
         o.Pt(o.L, o.T);
         o.Pt(o.R, o.B);
         o.Pt(o.L, o.B);
     }},
    {"TPfeilLRShape", true, {C(-0.25f, -0.5f, 0.0f, -0.25f, -0.5f, 0.0f)},
     [](TShapeOutline& o) {
         const double a = std::fabs(o.X()) * o.w, b = std::fabs(o.Y()) * o.h;
         const double cx = o.cx, cy = o.cy;
         const double pts[][2] = {{cx + a, o.T}, {o.R, cy},     {cx + a, o.B},     {cx + a, cy + b}, {cx - a, cy + b},
                                  {cx - a, o.B}, {o.L, cy},     {cx - a, o.T},     {cx - a, cy - b}, {cx + a, cy - b}};
         for (const auto& p : pts)
             o.Pt(p[0], p[1]);
     }},
    {"TPfeilOUShape", true, {C(-0.25f, -0.5f, 0.0f, -0.25f, -0.5f, 0.0f)},
     [](TShapeOutline& o) {
         const double x = o.X(), y = o.Y();
         o.F(0, -0.5);
         o.Pt(o.R, o.cy + y * o.h);
         o.F(-x, y);
         o.F(-x, -y);
         o.Pt(o.R, o.cy - y * o.h);
         o.F(0, 0.5);
         o.Pt(o.L, o.cy - y * o.h);
         o.F(x, -y);
         o.F(x, y);
         o.Pt(o.L, o.cy + y * o.h);
     }},
    {"TSextettShape", true, {C(-0.25f, -0.5f, 0.0f, -0.5f, -0.5f, -0.5f)},
     [](TShapeOutline& o) {
         const double x = o.X();
         o.F(-x, -0.5);
         o.Pt(o.R, o.cy);
         o.F(-x, 0.5);
         o.F(x, 0.5);
         o.Pt(o.L, o.cy);
         o.F(x, -0.5);
     }},
    {"TKreuzShape", true, {C(-0.25f, -0.5f, 0.0f, -0.5f, -0.5f, -0.5f), C(-0.5f, -0.5f, -0.5f, -0.25f, -0.5f, 0.0f)},
     [](TShapeOutline& o) {
         const double a = std::fabs(o.X()) * o.w, b = std::fabs(o.Y(1)) * o.h;
         const double cx = o.cx, cy = o.cy;
         const double pts[][2] = {{cx + a, o.T},     {cx + a, cy - b}, {o.R, cy - b},     {o.R, cy + b},
                                  {cx + a, cy + b},  {cx + a, o.B},    {cx - a, o.B},     {cx - a, cy + b},
                                  {o.L, cy + b},     {o.L, cy - b},    {cx - a, cy - b},  {cx - a, o.T}};
         for (const auto& p : pts)
             o.Pt(p[0], p[1]);
     }},
    {"TRegelQuintettShape", true, {},
     [](TShapeOutline& o) {
         static const double fg[][2] = {{0, -0.5}, {0.5, -0.12}, {0.31, 0.5}, {-0.31, 0.5}, {-0.5, -0.12}};
         Fractions(o, fg);
     }},
    {"TRechteckPfeilShape", false, {C(0.2f, 0.04f, 0.5f, -0.37f, -0.5f, -0.22f)},
     [](TShapeOutline& o) {
         const double x = o.X(), y = o.Y(), cx = o.cx, cy = o.cy, w = o.w, h = o.h;
         o.Pt(o.L, o.B);
         o.Pt(o.L, cy + 0.06 * h);
         o.QuarterArc(o.L, cy + y * h, cx + 0.04 * w, cy + y * h);
         o.Pt(cx + x * w, cy + y * h);
         o.Pt(cx + x * w, o.T);
         o.Pt(o.R, cy - 0.22 * h);
         o.Pt(cx + x * w, cy + 0.06 * h);
         o.Pt(cx + x * w, cy - (y + 0.44) * h);
         o.Pt(cx + 0.04 * w, cy - (y + 0.44) * h);
         const double off = 0.54 - 0.54 * (0.28 - (std::fabs(y) - 0.22)) / 0.28;
         o.QuarterArc(o.L + off * w, cy - (y + 0.44) * h, o.L + off * w, cy + 0.06 * h);
         o.Pt(o.L + off * w, o.B);
         o.Pt(o.L, o.B);
     }},
    {"TPfeilShape180", false, {},
     [](TShapeOutline& o) {
         const double cx = o.cx, cy = o.cy, w = o.w, h = o.h;
         o.Pt(o.L, o.B);
         o.Pt(o.L, cy - 0.13 * h);
         o.QuarterArc(o.L, o.T, cx - 0.075 * w, o.T);
         o.QuarterArc(cx + 0.36 * w, o.T, cx + 0.36 * w, cy - 0.115 * h);
         o.Pt(o.R, cy - 0.115 * h);
         o.Pt(cx + 0.225 * w, cy + 0.16 * h);
         o.Pt(cx - 0.05 * w, cy - 0.115 * h);
         o.Pt(cx + 0.08 * w, cy - 0.115 * h);
         o.QuarterArc(cx + 0.08 * w, cy - 0.23 * h, cx - 0.03 * w, cy - 0.23 * h);
         o.Pt(cx - 0.105 * w, cy - 0.23 * h);
         o.QuarterArc(cx - 0.215 * w, cy - 0.23 * h, cx - 0.215 * w, cy - 0.13 * h);
         o.Pt(cx - 0.215 * w, o.B);
         o.Pt(o.L, o.B);
     }},
    {"TSchmuckrahmenShape", false, {C(-0.3f, -0.5f, 0.0f, -0.5f, -0.5f, -0.5f)},
     [](TShapeOutline& o) {
         const double a = std::min(o.h / 2, (o.X() + 0.5) * o.w);
         o.Pt(o.cx, o.T);
         o.Pt(o.R - a, o.T);
         o.QuarterArc(o.R - a, o.T + a, o.R, o.T + a);
         o.Pt(o.R, o.B - a);
         o.QuarterArc(o.R - a, o.B - a, o.R - a, o.B);
         o.Pt(o.cx, o.B);
         o.MirrorX();
     }},
    {"THalbbogenShape", false, {P(0.3f, 0.03f, 0.47f, 180.0f, 0.0f, 360.0f)},
     [](TShapeOutline& o) {
         const double r = o.X(), alpha = o.Y();
         double beta = 180 - alpha;
         if (beta < alpha)
             beta += 360.0 * std::ceil((alpha - beta) / 360.0);
         const double cx = o.cx, cy = o.cy, w = o.w, h = o.h;
         auto inner = [=](double t) {
             return TSinglePoint{float(cx + std::cos(t * kDeg) * r * w), float(cy + std::sin(t * kDeg) * r * h)};
         };
         auto outer = [=](double t) {
             return TSinglePoint{float(cx + std::cos(t * kDeg) * 0.5 * w), float(cy + std::sin(t * kDeg) * 0.5 * h)};
         };
         const TSinglePoint start = inner(alpha);
         o.Pt(start.X, start.Y);
         o.Kontur().CurveTo(inner, alpha, beta);
         const TSinglePoint b = outer(beta);
         o.Pt(b.X, b.Y);
         o.Kontur().CurveTo(outer, beta, alpha);
         o.Pt(start.X, start.Y);
     }},
    {"TPfeilKerbeShape", true, {C(0.25f, -0.5f, 0.5f, -0.25f, -0.5f, 0.0f)},
     [](TShapeOutline& o) { NotchedArrow(o, 0); }},
    {"TDirectionArrowShape", true, {C(0.2f, -0.5f, 0.5f, -0.5f, -0.5f, -0.5f)},
     [](TShapeOutline& o) {
         o.F(o.X(), -0.5);
         o.Pt(o.R, o.cy);
         o.F(o.X(), 0.5);
         o.Pt(o.L, o.B);
         o.Pt(o.L, o.T);
     }},
    {"TDirectionArrowNotchShape", true, {C(0.2f, -0.5f, 0.5f, -0.5f, -0.5f, -0.5f)},
     [](TShapeOutline& o) {
         o.F(o.X(), -0.5);
         o.Pt(o.R, o.cy);
         o.F(o.X(), 0.5);
         o.Pt(o.L, o.B);
         o.F(-o.X(), 0);
         o.Pt(o.L, o.T);
     }},
    {"THerzShape", false, {},
     [](TShapeOutline& o) {
         const double cx = o.cx, cy = o.cy, w = o.w, h = o.h;
         o.Pt(cx, o.B);
         o.QuarterArc(o.L, cy + 0.1 * h, o.L, cy - 0.25 * h);
         o.QuarterArc(o.L, o.T, cx - 0.26 * w, o.T);
         o.QuarterArc(cx - 0.09 * w, o.T, cx, cy - 0.31 * h);
         o.MirrorX();
     }},
    {"TGewitterblitzShape", true, {},
     [](TShapeOutline& o) {
         static const double fg[][2] = {{-0.11, -0.5}, {0.1, -0.22},   {0.01, -0.185}, {0.27, 0.055},
                                        {0.18, 0.095}, {0.5, 0.5},     {-0.038, 0.19}, {0.07, 0.14},
                                        {-0.27, -0.05}, {-0.15, -0.11}, {-0.5, -0.32}};
         Fractions(o, fg);
     }},
    {"TMondShape", false, {C(-0.2f, -0.5f, 0.5f, 0.0f, 0.0f, 0.0f)},
     [](TShapeOutline& o) {
         const double d = o.X() * o.w;
         o.Pt(o.R, o.B);
         o.QuarterArc(o.L, o.B, o.L, o.cy);
         o.QuarterArc(o.L, o.T, o.R, o.T);
         o.QuarterArc(o.cx + d, o.T, o.cx + d, o.cy);
         o.QuarterArc(o.cx + d, o.B, o.R, o.B);
     }},
    {"TExplosionShape1", true, {},
     [](TShapeOutline& o) {
         static const double fg[][2] = {
             {0.16, -0.5}, {0.1, -0.26},  {0.34, -0.3},  {0.26, -0.17},  {0.41, -0.13}, {0.31, -0.03},
             {0.5, 0.11},  {0.27, 0.09},  {0.33, 0.33},  {0.14, 0.17},   {0.11, 0.4},   {-0.02, 0.18},
             {-0.11, 0.49}, {-0.14, 0.21}, {-0.28, 0.3}, {-0.24, 0.14},  {-0.49, 0.16}, {-0.33, 0.04},
             {-0.5, -0.1}, {-0.29, -0.15}, {-0.48, -0.39}, {-0.17, -0.21}, {-0.12, -0.39}, {-0.01, -0.24}};
         Fractions(o, fg);
     }},
    {"TExplosionShape2", true, {},
     [](TShapeOutline& o) {
         static const double fg[][2] = {
             {0.18, -0.5},   {0.17, -0.23}, {0.33, -0.35},  {0.26, -0.2},  {0.5, -0.19},   {0.285, -0.07},
             {0.34, 0.025},  {0.26, 0.07},  {0.37, 0.22},   {0.18, 0.16},  {0.19, 0.3},    {0.06, 0.24},
             {0.04, 0.37},   {-0.04, 0.3},  {-0.095, 0.41}, {-0.15, 0.34}, {-0.27, 0.5},   {-0.275, 0.345},
             {-0.44, 0.32},  {-0.35, 0.215}, {-0.5, 0.095}, {-0.32, 0.035}, {-0.44, -0.12}, {-0.25, -0.14},
             {-0.29, -0.33}, {-0.1, -0.21}, {-0.05, -0.41},  {0.03, -0.3}};
         Fractions(o, fg);
     }},
    {"TSternShape4", true, {C(-0.1f, -0.5f, 0.0f, 0.0f, 0.0f, 0.0f)},
     [](TShapeOutline& o) {
         const double r = std::fabs(o.X());
         const double a = std::fabs(std::cos(45 * kDeg) * r * o.w), c = std::fabs(std::sin(45 * kDeg) * r * o.h);
         o.E(0, 0.5);
         o.Pt(o.cx + a, o.cy + c);
         o.E(90, 0.5);
         o.Pt(o.cx - a, o.cy + c);
         o.E(180, 0.5);
         o.Pt(o.cx - a, o.cy - c);
         o.E(270, 0.5);
         o.Pt(o.cx + a, o.cy - c);
     }},
    {"TSternZackShape5", true, {},
     [](TShapeOutline& o) {
         static const double fg[][2] = {{0, -0.5},   {0.15, -0.15}, {0.5, -0.15},  {0.19, 0.12},   {0.3, 0.5},
                                        {0, 0.27},   {-0.3, 0.5},   {-0.19, 0.12}, {-0.5, -0.15}, {-0.15, -0.15}};
         Fractions(o, fg);
     }},
    {"TWelleShape", false, {C(-0.5f, -0.5f, -0.5f, -0.4f, -0.5f, -0.1f), C(0.0f, -0.1f, 0.1f, 0.5f, 0.5f, 0.5f)},
     [](TShapeOutline& o) { Wave(o, 1); }},
    {"TDoppelWelleShape", false, {C(-0.5f, -0.5f, -0.5f, -0.4f, -0.5f, -0.1f), C(0.0f, -0.1f, 0.1f, 0.5f, 0.5f, 0.5f)},
     [](TShapeOutline& o) { Wave(o, 2); }},
    {"TSternShape8", true, {C(-0.25f, -0.5f, 0.0f, 0.0f, 0.0f, 0.0f)}, Star<8>},
    {"TSternShape16", true, {C(-0.25f, -0.5f, 0.0f, 0.0f, 0.0f, 0.0f)}, Star<16>},
    {"TSternShape24", true, {C(-0.25f, -0.5f, 0.0f, 0.0f, 0.0f, 0.0f)}, Star<24>},
    {"TSternShape32", true, {C(-0.25f, -0.5f, 0.0f, 0.0f, 0.0f, 0.0f)}, Star<32>},
    {"TSternShape", true, {C(-0.25f, -0.5f, 0.0f, 0.0f, 0.0f, 0.0f)}, Star<4>},
    // Four-way arrow, t = |Y| of item 0 (head half-width), a = X2 (head base), s = |Y2| (shaft
    // half-width), clockwise from the right tip: (0.5, 0), (a, t), (a, s), (s, s), (s, a), (t, a),
    // (0, 0.5), then the same turned by quarter turns (x, y) -> (-y, x) for the other arms. The
    // shaft stays within the head (s <= t) and the heads beyond the crossing (a >= s).
    {"TPfeilLROUShape", true, {C(0.5f, 0.5f, 0.5f, -0.2f, -0.5f, 0.0f), C(0.3f, 0.0f, 0.5f, -0.1f, -0.5f, 0.0f)},
     [](TShapeOutline& o) {
         const double t = std::fabs(o.Y(0)), a = o.X(1), s = std::fabs(o.Y(1));
         const double arm[6][2] = {{0.5, 0}, {a, t}, {a, s}, {s, s}, {s, a}, {t, a}};
         FourArms(o, arm);
     },
     [](THotTrackBlock& b) {
         b.Items[1].YMin = b.Items[0].YValue;
         b.Items[1].XMin = std::fabs(b.Items[1].YValue);
     }},
    // Three-way arrow left, right and up: t = X (head half-width of every arm), s = X2 (shaft
    // half-width), e = Y2 (base of the upper head); the cross bar runs along g0 = 0.5 - t and
    // its heads are as long as the upper one (bases at f = -+e). Clockwise from the upper tip:
    // (0, -0.5), (t, e), (s, e), (s, g0 - s), (-e, g0 - s), (-e, g0 - t), (0.5, g0), (-e, 0.5),
    // (-e, g0 + s), (e, g0 + s), (e, 0.5), (-0.5, g0), (e, g0 - t), (e, g0 - s), (-s, g0 - s),
    // (-s, e), (-t, e). The shaft stays within the head (s <= t), the upper head clear of
    // the side heads (e <= -t).
    {"TPfeilLROShape", true, {C(0.2f, 0.0f, 0.5f, -0.5f, -0.5f, -0.5f), C(0.1f, 0.0f, 0.5f, -0.22f, -0.5f, 0.5f)},
     [](TShapeOutline& o) {
         const double t = o.X(0), s = o.X(1), e = o.Y(1), g0 = 0.5 - t;
         const double fg[][2] = {{0, -0.5},   {t, e},        {s, e},        {s, g0 - s},  {-e, g0 - s}, {-e, g0 - t},
                                 {0.5, g0},   {-e, 0.5},     {-e, g0 + s},  {e, g0 + s},  {e, 0.5},     {-0.5, g0},
                                 {e, g0 - t}, {e, g0 - s},   {-s, g0 - s},  {-s, e},      {-t, e}};
         Fractions(o, fg);
     },
     [](THotTrackBlock& b) {
         b.Items[1].XMax = b.Items[0].XValue;
         b.Items[1].YMax = -b.Items[0].XValue;
     }},
    // Arrow left and up, an L whose arms end in heads. X (on the top edge) is the upper head's
    // left corner, so the head half-width is t = (0.5 - X)/2 and both arms run along c = 0.5 - t
    // (the up arm at f = c, the left arm at g = c); item 1 sits at the upper head's base
    // e = Y2 where the shaft's right edge c + s meets it (s = X2 - c); the left head's base lies
    // at f = e. Clockwise from the upper tip: (c, -0.5), (c + t, e), (c + s, e), (c + s, c + s),
    // (e, c + s), (e, c + t), (-0.5, c), (e, c - t), (e, c - s), (c - s, c - s), (c - s, e),
    // (c - t, e). Limits: c <= X2 <= 0.5 (shaft within the head), Y2 <= X (head clear of the
    // other arm).
    {"TPfeilLOShape", true, {C(0.1f, -0.5f, 0.5f, -0.5f, -0.5f, -0.5f), C(0.4f, 0.0f, 0.5f, -0.1f, -0.5f, 0.5f)},
     [](TShapeOutline& o) {
         const double t = (0.5 - o.X(0)) / 2, c = 0.5 - t, s = o.X(1) - c, e = o.Y(1);
         const double fg[][2] = {{c, -0.5},     {c + t, e}, {c + s, e},     {c + s, c + s}, {e, c + s},
                                 {e, c + t},    {-0.5, c},  {e, c - t},     {e, c - s},     {c - s, c - s},
                                 {c - s, e},    {c - t, e}};
         Fractions(o, fg);
     },
     [](THotTrackBlock& b) {
         b.Items[1].XMin = (0.5f + b.Items[0].XValue) / 2;
         b.Items[1].XMax = 0.5f;
         b.Items[1].YMax = b.Items[0].XValue;
     }},
    // Right-angled arrow up: the upper arm and head as in the arrow left and up; the tail runs
    // left along the bottom edge, 2s high. Clockwise from the tip: (c, -0.5), (c + t, e),
    // (c + s, e), (c + s, 0.5), (-0.5, 0.5), (-0.5, 0.5 - 2s), (c - s, 0.5 - 2s), (c - s, e),
    // (c - t, e). Limits: c <= X2 <= 0.5, Y2 <= 0.5 - 2s (head above the tail).
    {"TPfeilRechtWOShape", true, {C(0.1f, -0.5f, 0.5f, -0.5f, -0.5f, -0.5f), C(0.4f, 0.0f, 0.5f, -0.1f, -0.5f, 0.5f)},
     [](TShapeOutline& o) {
         const double t = (0.5 - o.X(0)) / 2, c = 0.5 - t, s = o.X(1) - c, e = o.Y(1);
         const double fg[][2] = {{c, -0.5},          {c + t, e},  {c + s, e},          {c + s, 0.5}, {-0.5, 0.5},
                                 {-0.5, 0.5 - 2 * s}, {c - s, 0.5 - 2 * s}, {c - s, e}, {c - t, e}};
         Fractions(o, fg);
     },
     [](THotTrackBlock& b) {
         const float c = (0.5f + b.Items[0].XValue) / 2;
         b.Items[1].XMin = c;
         b.Items[1].XMax = 0.5f;
         const float s = std::clamp(b.Items[1].XValue, c, 0.5f) - c;
         b.Items[1].YMax = 0.5f - 2 * s;
     }},
    // Circular arrow: a band along the box ellipse from the tail at angle b = item 1's angle,
    // clockwise, to the head's base at a = item 0's angle (raised by whole turns to lie after
    // b). The head spans the radii r (item 0's radius) ... 0.5, the band r + q ... 0.5 - q with
    // q = (0.5 - r)/4, and the tip lies 25 degrees on, at the middle radius (r + 0.5)/2. With
    // rim(p, θ) the point at angle θ and radius p: rim(0.5 - q, b), along the outer rim to a,
    // rim(0.5, a), tip, rim(r, a), rim(r + q, a), back along the inner rim to b.
    {"TRundPfeilShape", false, {P(0.3f, 0.0f, 0.45f, 60.0f, 0.0f, 360.0f), P(0.5f, 0.5f, 0.5f, 180.0f, 0.0f, 360.0f)},
     [](TShapeOutline& o) {
         const double r = o.X(0), b = o.Y(1), q = (0.5 - r) / 4;
         double a = o.Y(0);
         if (a <= b)
             a += 360.0 * (std::floor((b - a) / 360.0) + 1);
         const double cx = o.cx, cy = o.cy, w = o.w, h = o.h;
         auto rim = [=](double radius) {
             return [=](double t) {
                 return TSinglePoint{float(cx + std::cos(t * kDeg) * radius * w),
                                     float(cy + std::sin(t * kDeg) * radius * h)};
             };
         };
         auto at = [&](double radius, double t) {
             const TSinglePoint p = rim(radius)(t);
             o.Pt(p.X, p.Y);
         };
         at(0.5 - q, b);
         o.Kontur().CurveTo(rim(0.5 - q), b, a);
         at(0.5, a);
         at((r + 0.5) / 2, a + 25);
         at(r, a);
         at(r + q, a);
         o.Kontur().CurveTo(rim(r + q), a, b);
     }},
    // The arrow callouts: a text box with block arrows. Shaft half-widths and head bases come
    // from the items as noted; each list runs clockwise from the top left (or the tip).
    // Right: box L ... X (item 0), shaft to X2 with half-height |Y2|, head half-height |Y3|:
    // (L, T), (X, -0.5), (X, Y2), (X2, Y2), (X2, Y3), (0.5, 0), (X2, -Y3), (X2, -Y2), (X, -Y2),
    // (X, 0.5), (L, B). Limits: X2 >= X, Y2 >= Y3.
    {"TLegendePfeilRShape", true,
     {C(0.15f, -0.5f, 0.5f, -0.5f, -0.5f, -0.5f), C(0.33f, -0.5f, 0.5f, -0.13f, -0.5f, 0.0f),
      C(0.5f, 0.5f, 0.5f, -0.25f, -0.5f, 0.0f)},
     [](TShapeOutline& o) {
         const double x = o.X(0), x2 = o.X(1), y2 = o.Y(1), y3 = o.Y(2);
         const double fg[][2] = {{-0.5, -0.5}, {x, -0.5},  {x, y2},  {x2, y2}, {x2, y3}, {0.5, 0},
                                 {x2, -y3},    {x2, -y2},  {x, -y2}, {x, 0.5}, {-0.5, 0.5}};
         Fractions(o, fg);
     },
     [](THotTrackBlock& b) {
         b.Items[1].XMin = b.Items[0].XValue;
         b.Items[1].YMin = b.Items[2].YValue;
     }},
    // Left: the mirror image; box X (item 0) ... R, head half-height |Y2| (item 1), head base X3
    // and shaft half-height |Y3| (item 2): (R, T), (R, B), (X, 0.5), (X, -Y3), (X3, -Y3),
    // (X3, -Y2), (-0.5, 0), (X3, Y2), (X3, Y3), (X, Y3), (X, -0.5). Limits: X3 <= X, Y3 >= Y2.
    {"TLegendePfeilLShape", true,
     {C(-0.12f, -0.5f, 0.5f, -0.5f, -0.5f, -0.5f), C(-0.5f, -0.5f, -0.5f, -0.25f, -0.5f, 0.0f),
      C(-0.33f, -0.5f, 0.5f, -0.125f, -0.5f, 0.0f)},
     [](TShapeOutline& o) {
         const double x = o.X(0), y2 = o.Y(1), x3 = o.X(2), y3 = o.Y(2);
         const double fg[][2] = {{0.5, -0.5}, {0.5, 0.5}, {x, 0.5},  {x, -y3}, {x3, -y3}, {x3, -y2},
                                 {-0.5, 0},   {x3, y2},   {x3, y3},  {x, y3},  {x, -0.5}};
         Fractions(o, fg);
     },
     [](THotTrackBlock& b) {
         b.Items[2].XMax = b.Items[0].XValue;
         b.Items[2].YMin = b.Items[1].YValue;
     }},
    // Up: head half-width X (item 0), shaft half-width X2 and head base Y2 (item 1), box top Y3
    // (item 2): (0, -0.5), (X, Y2), (X2, Y2), (X2, Y3), (0.5, Y3), (0.5, 0.5), (-0.5, 0.5),
    // (-0.5, Y3), (-X2, Y3), (-X2, Y2), (-X, Y2). Limits: X2 <= X, Y2 <= Y3.
    {"TLegendePfeilOShape", true,
     {C(0.25f, 0.0f, 0.5f, -0.5f, -0.5f, -0.5f), C(0.125f, 0.0f, 0.5f, -0.385f, -0.5f, 0.5f),
      C(0.5f, 0.5f, 0.5f, -0.17f, -0.5f, 0.5f)},
     [](TShapeOutline& o) {
         const double x = o.X(0), x2 = o.X(1), y2 = o.Y(1), y3 = o.Y(2);
         const double fg[][2] = {{0, -0.5},    {x, y2},     {x2, y2},   {x2, y3},   {0.5, y3}, {0.5, 0.5},
                                 {-0.5, 0.5},  {-0.5, y3},  {-x2, y3},  {-x2, y2},  {-x, y2}};
         Fractions(o, fg);
     },
     [](THotTrackBlock& b) {
         b.Items[1].XMax = b.Items[0].XValue;
         b.Items[1].YMax = b.Items[2].YValue;
     }},
    // Down: box bottom Y (item 0), shaft half-width X2 and head base Y2 (item 1), head
    // half-width X3 (item 2): (L, T), (R, T), (0.5, Y), (X2, Y), (X2, Y2), (X3, Y2), (0, 0.5),
    // (-X3, Y2), (-X2, Y2), (-X2, Y), (-0.5, Y). Limits: X2 <= X3, Y2 >= Y.
    {"TLegendePfeilUShape", true,
     {C(0.5f, 0.5f, 0.5f, 0.17f, -0.5f, 0.5f), C(0.125f, 0.0f, 0.5f, 0.385f, -0.5f, 0.5f),
      C(0.25f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f)},
     [](TShapeOutline& o) {
         const double y = o.Y(0), x2 = o.X(1), y2 = o.Y(1), x3 = o.X(2);
         const double fg[][2] = {{-0.5, -0.5}, {0.5, -0.5}, {0.5, y},  {x2, y},  {x2, y2}, {x3, y2},
                                 {0, 0.5},     {-x3, y2},   {-x2, y2}, {-x2, y}, {-0.5, y}};
         Fractions(o, fg);
     },
     [](THotTrackBlock& b) {
         b.Items[1].XMax = b.Items[2].XValue;
         b.Items[1].YMin = b.Items[0].YValue;
     }},
    // Left and right: box -X ... X (item 0), then on each side the right callout's arrow
    // (item 1: head base X2, shaft half-height |Y2|; item 2: head half-height |Y3|), the left
    // one mirrored through the centre. Limits: X2 >= X, Y2 >= Y3.
    {"TLegendePfeilLRShape", true,
     {C(0.15f, 0.0f, 0.5f, -0.5f, -0.5f, -0.5f), C(0.33f, -0.5f, 0.5f, -0.13f, -0.5f, 0.0f),
      C(0.5f, 0.5f, 0.5f, -0.25f, -0.5f, 0.0f)},
     [](TShapeOutline& o) {
         const double x = o.X(0), x2 = o.X(1), y2 = o.Y(1), y3 = o.Y(2);
         const double fg[][2] = {{-x, -0.5}, {x, -0.5},  {x, y2},    {x2, y2},   {x2, y3},   {0.5, 0},
                                 {x2, -y3},  {x2, -y2},  {x, -y2},   {x, 0.5},   {-x, 0.5},  {-x, -y2},
                                 {-x2, -y2}, {-x2, -y3}, {-0.5, 0},  {-x2, y3},  {-x2, y2},  {-x, y2}};
         Fractions(o, fg);
     },
     [](THotTrackBlock& b) {
         b.Items[1].XMin = b.Items[0].XValue;
         b.Items[1].YMin = b.Items[2].YValue;
     }},
    // Up and down: box Y3 ... -Y3 (item 2), on each end the up callout's arrow (item 0: head
    // half-width X; item 1: shaft half-width X2, head base Y2), the lower one mirrored through
    // the centre. Limits: X2 <= X, Y2 <= Y3.
    {"TLegendePfeilOUShape", true,
     {C(0.25f, 0.0f, 0.5f, -0.5f, -0.5f, -0.5f), C(0.125f, 0.0f, 0.5f, -0.37f, -0.5f, 0.0f),
      C(0.5f, 0.5f, 0.5f, -0.25f, -0.5f, 0.0f)},
     [](TShapeOutline& o) {
         const double x = o.X(0), x2 = o.X(1), y2 = o.Y(1), y3 = o.Y(2);
         const double fg[][2] = {{0, -0.5}, {x, y2},    {x2, y2},    {x2, y3},   {0.5, y3},  {0.5, -y3},
                                 {x2, -y3}, {x2, -y2},  {x, -y2},    {0, 0.5},   {-x, -y2},  {-x2, -y2},
                                 {-x2, -y3}, {-0.5, -y3}, {-0.5, y3}, {-x2, y3},  {-x2, y2},  {-x, y2}};
         Fractions(o, fg);
     },
     [](THotTrackBlock& b) {
         b.Items[1].XMax = b.Items[0].XValue;
         b.Items[1].YMax = b.Items[2].YValue;
     }},
    // Four arrows: the square box b = |Y3| (item 2) about the centre and the four-way arrow's
    // arms outside it (head half-width t = X, head base a = X2, shaft half-width s = |Y2|); one
    // arm, turned by quarter turns: (0.5, 0), (a, t), (a, s), (b, s), (b, b), (s, b).
    // Limits: a >= b, s <= t and s <= b.
    {"TLegendePfeilLROUShape", true,
     {C(0.2f, 0.0f, 0.5f, -0.5f, -0.5f, -0.5f), C(0.33f, -0.5f, 0.5f, -0.13f, -0.5f, 0.0f),
      C(0.5f, 0.5f, 0.5f, -0.2f, -0.5f, 0.0f)},
     [](TShapeOutline& o) {
         const double t = o.X(0), a = o.X(1), s = std::fabs(o.Y(1)), b = std::fabs(o.Y(2));
         const double arm[6][2] = {{0.5, 0}, {a, t}, {a, s}, {b, s}, {b, b}, {s, b}};
         FourArms(o, arm);
     },
     [](THotTrackBlock& b) {
         b.Items[1].XMin = -b.Items[2].YValue;
         b.Items[1].YMin = std::max(-b.Items[0].XValue, b.Items[2].YValue);
     }},
    {"TPfeilNotchShape", true, {C(0.25f, -0.5f, 0.5f, -0.25f, -0.5f, 0.0f)},
     [](TShapeOutline& o) { NotchedArrow(o, 1); }},
};

} // namespace

// ---- TShapeOutline ----

TShapeOutline::TShapeOutline(TFloatKontur& kontur, const TAbstractAutoShape& shape, bool integer)
    : cx(shape.CenterX()), cy(shape.CenterY()), w(shape.Width()), h(shape.Height()), L(shape.Left()),
      T(shape.Top()), R(shape.Right()), B(shape.Bottom()), FKontur(kontur), FShape(shape), FInteger(integer)
{
}

double TShapeOutline::X(int i) const { return i < FShape.HotTrackCount() ? double(FShape.HotTrackItem(i).XValue) : 0.0; }

double TShapeOutline::Y(int i) const { return i < FShape.HotTrackCount() ? double(FShape.HotTrackItem(i).YValue) : 0.0; }

void TShapeOutline::Pt(double x, double y)
{
    if (FInteger) {
        x = cx + RoundHalfEven(x - cx);
        y = cy + RoundHalfEven(y - cy);
    }
    FKontur.LineTo(float(x), float(y));
}

void TShapeOutline::E(double angle, double r) { Pt(cx + std::cos(angle * kDeg) * r * w, cy + std::sin(angle * kDeg) * r * h); }

void TShapeOutline::QuarterArc(double cornerX, double cornerY, double endX, double endY)
{
    FKontur.QuarterArcTo(float(cornerX), float(cornerY), float(endX), float(endY));
}

void TShapeOutline::MirrorX()
{
    for (int i = FKontur.Count() - 2; i >= 0; --i) {
        const TSinglePoint m = FKontur.MirrorX(i);
        FKontur.LineTo(m.X, m.Y);
    }
}

// ---- TCatalogShape ----

TCatalogShape::TCatalogShape(const TCatalogShapeDefinition& definition) : FDefinition(definition)
{
    for (const THotTrackItem& item : definition.Items) {
        if (item.Kind == hkPolar)
            AddPolarItem(item.XValue, item.XMin, item.XMax, item.YValue, item.YMin, item.YMax);
        else
            AddCartesianItem(item.XValue, item.XMin, item.XMax, item.YValue, item.YMin, item.YMax);
    }
}

QString TCatalogShape::ClassName() const { return QString::fromLatin1(FDefinition.ClassName); }

void TCatalogShape::BuildOutline()
{
    if (FDefinition.AdjustLimits && FHotTrack.Count > 0) {
        FDefinition.AdjustLimits(FHotTrack);
        FHotTrack.Sanitize();
    }
    TFloatKontur k{float(FCenterX), float(FCenterY), float(FWidth), float(FHeight)};
    TShapeOutline outline(k, *this, FDefinition.Integer);
    FDefinition.Build(outline);
    // Every outline is closed: the first point again unless the function ended there.
    if (k.Count() > 0) {
        const TSinglePoint first = k.Point(0), last = k.Point(k.Count() - 1);
        if (first.X != last.X || first.Y != last.Y)
            k.LineTo(first.X, first.Y);
    }
    FPoints.assign(std::size_t(k.Count()), TPoint{});
    k.Output(FPoints, FAngle);
    TAbstractPolygonShape::BuildOutline();
}

const std::vector<TCatalogShapeDefinition>& CatalogShapeDefinitions() { return kDefinitions; }
