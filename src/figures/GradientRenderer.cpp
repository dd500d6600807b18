#include "figures/GradientRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "figures/GeoHelpers.h"
#include "platform/Canvas.h"
#include "platform/Rounding.h"

namespace {

// Pen cleared and brush solid while bands are filled; both as they were afterwards.
class TBandPainter {
public:
    explicit TBandPainter(TCanvas& canvas) : FCanvas(canvas), FPen(canvas.Pen), FBrush(canvas.Brush)
    {
        FCanvas.Pen.Style = TPenStyle::psClear;
        FCanvas.Brush.Style = TBrushStyle::bsSolid;
    }
    ~TBandPainter()
    {
        FCanvas.Pen = FPen;
        FCanvas.Brush = FBrush;
    }
    void Polygon(TColor color, const TPoint* points, int count)
    {
        FCanvas.Brush.Color = color;
        FCanvas.Polygon(points, count);
    }
    void Ellipse(TColor color, int x1, int y1, int x2, int y2)
    {
        FCanvas.Brush.Color = color;
        FCanvas.Ellipse(x1, y1, x2, y2);
    }

private:
    TCanvas& FCanvas;
    TPen FPen;
    TBrush FBrush;
};

TRect Normalized(const TRect& r)
{
    return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
            std::max(r.Top, r.Bottom)};
}

float ClampFloat(float v, float lo, float hi)
{
    return std::isnan(v) ? 0.0f : std::clamp(v, lo, hi);
}

// Bands for an extent: never more than the palette has colours, never thinner than the step,
// and at least one, so no band width is ever divided by zero.
int BandCount(int colors, double extent, int step)
{
    const double perStep = extent / std::max(1, step);
    const int n = perStep >= colors ? colors : int(perStep);
    return std::max(1, n);
}

void PrepareColors(TGradientpalette& work, const TGradientpalette& source, int count, double border, bool setBorder)
{
    work.Assign(source);
    work.SetColorCount(count);
    if (setBorder)
        work.SetBorder(border);
}

TPoint Centre(const TRect& r)
{
    return {int((static_cast<long long>(r.Left) + r.Right) / 2), int((static_cast<long long>(r.Top) + r.Bottom) / 2)};
}

// The centre moved by the offsets, both fractions of the width.
TPoint OffsetCentre(const TRect& r, float fx, float fy)
{
    const TPoint c = Centre(r);
    const double width = double(r.Right) - r.Left;
    return {RoundToPixel(c.X + RoundHalfEven(width * fx)), RoundToPixel(c.Y + RoundHalfEven(width * fy))};
}

// The bounding box of the rectangle's corners turned by -angle about the centre, grown by one
// pixel on every side.
TRect TurnedBox(const TRect& r, TPoint centre, double angle)
{
    TPoint corners[4];
    RectToArray(r, corners);
    TRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (TPoint p : corners) {
        const TPoint t = RotatePoint(p, centre, -angle);
        box.Left = std::min(box.Left, t.X);
        box.Top = std::min(box.Top, t.Y);
        box.Right = std::max(box.Right, t.X);
        box.Bottom = std::max(box.Bottom, t.Y);
    }
    return {box.Left - 1, box.Top - 1, box.Right + 1, box.Bottom + 1};
}

} // namespace

void DrawLinearGradient(TCanvas& canvas, const TRect& rect, const TGradientpalette& palette, float winkel,
                        float border, int step)
{
    const TRect r = Normalized(rect);
    const TPoint centre = Centre(r);
    const TRect box = TurnedBox(r, centre, winkel);
    TPoint q[4];
    RectToArray(box, q);
    for (TPoint& p : q)
        p = RotatePoint(p, centre, winkel);

    TGradientpalette work;
    const int n = BandCount(palette.EffectiveColorCount(), double(box.Right) - box.Left, step);
    PrepareColors(work, palette, n, border, true);
    TBandPainter painter(canvas);
    for (int i = 0; i < n; ++i) {
        const double t0 = double(i) / n, t1 = double(i + 1) / n;
        const TPoint band[4] = {Interpolate(q[0], q[1], t0), Interpolate(q[0], q[1], t1), Interpolate(q[3], q[2], t1),
                                Interpolate(q[3], q[2], t0)};
        painter.Polygon(work.ColorAt(i), band, 4);
    }
}

void DrawRadialGradient(TCanvas& canvas, const TRect& rect, const TGradientpalette& palette, float abstandX,
                        float abstandY, float border, int step)
{
    const TRect r = Normalized(rect);
    const float fx = ClampFloat(abstandX, -0.5f, 0.5f), fy = ClampFloat(abstandY, -0.5f, 0.5f);
    const TPoint c = OffsetCentre(r, fx, fy);
    const double farX = fx > 0 ? r.Left : r.Right;
    const double farY = fy > 0 ? r.Top : r.Bottom;
    const int radius = RoundToPixel(std::hypot(farX - c.X, farY - c.Y));
    const int outer = radius + 2;

    TGradientpalette work;
    const int n = BandCount(palette.EffectiveColorCount(), radius, step);
    PrepareColors(work, palette, n, border, true);
    const double bandWidth = double(outer) / n;
    TBandPainter painter(canvas);
    // Largest circle first: the centre ends with the last colour.
    for (int i = 0; i < n; ++i) {
        const int d = RoundToInt(i * bandWidth);
        painter.Ellipse(work.ColorAt(i), c.X - outer + d, c.Y - outer + d, c.X + outer - d, c.Y + outer - d);
    }
}

void DrawConeGradient(TCanvas& canvas, const TRect& rect, const TGradientpalette& palette, float abstandX,
                      float abstandY, float winkel)
{
    const TRect r = Normalized(rect);
    const float fx = ClampFloat(abstandX, -0.5f, 0.5f), fy = ClampFloat(abstandY, -0.5f, 0.5f);
    const TPoint c = OffsetCentre(r, fx, fy);
    const double radius = (double(r.Right) - r.Left) + (double(r.Bottom) - r.Top) + 1;
    const double angle = std::isfinite(winkel) ? winkel : 0.0;

    const int n = std::min(palette.EffectiveColorCount(), 90);
    TGradientpalette work;
    work.Assign(palette);
    work.SetColorCount(n + 1);
    const double wedge = 180.0 / n;
    auto at = [&](double degrees) {
        double s, co;
        SinCosDegrees(degrees, s, co);
        return TPoint{RoundToPixel(c.X + RoundHalfEven(co * radius)), RoundToPixel(c.Y + RoundHalfEven(s * radius))};
    };
    TBandPainter painter(canvas);
    for (int i = 0; i <= n; ++i) {
        const TColor color = work.ColorAt(i);
        const TPoint upper[3] = {c, at(angle + (i - 0.5) * wedge), at(angle + (i + 0.5) * wedge)};
        painter.Polygon(color, upper, 3);
        const TPoint lower[3] = {c, at(angle + 360 - (i - 0.5) * wedge), at(angle + 360 - (i + 0.5) * wedge)};
        painter.Polygon(color, lower, 3);
    }
}

void DrawRectGradient(TCanvas& canvas, const TRect& rect, const TGradientpalette& palette, float abstandX,
                      float abstandY, float winkel, float border, int step)
{
    const TRect r = Normalized(rect);
    const float fx = ClampFloat(abstandX, -0.5f, 0.5f), fy = ClampFloat(abstandY, -0.5f, 0.5f);
    const TPoint c = OffsetCentre(r, fx, fy);
    const TRect box = TurnedBox(r, c, winkel);
    const double outer = std::max({double(c.X) - box.Left, double(box.Right) - c.X, double(c.Y) - box.Top,
                                   double(box.Bottom) - c.Y});

    TGradientpalette work;
    const int n = BandCount(palette.EffectiveColorCount(), outer, step);
    PrepareColors(work, palette, n, border, true);
    const double bandWidth = outer / n;
    TBandPainter painter(canvas);
    for (int i = 0; i < n; ++i) {
        const double d = i * bandWidth;
        const TRect square{RoundToPixel(c.X - outer + d), RoundToPixel(c.Y - outer + d), RoundToPixel(c.X + outer - d),
                           RoundToPixel(c.Y + outer - d)};
        TPoint corners[4];
        RectToArray(square, corners);
        for (TPoint& p : corners)
            p = RotatePoint(p, c, winkel);
        painter.Polygon(work.ColorAt(i), corners, 4);
    }
}

void DrawGradient(TCanvas& canvas, const TRect& rect, const TGradientpalette& palette,
                  const TGradientParams& params, int step)
{
    switch (params.Typ) {
    case gtLinear:
        DrawLinearGradient(canvas, rect, palette, params.Winkel, params.Randabstand, step);
        break;
    case gtRadial:
        DrawRadialGradient(canvas, rect, palette, params.AbstandX, params.AbstandY, params.Randabstand, step);
        break;
    case gtKegel:
        DrawConeGradient(canvas, rect, palette, params.AbstandX, params.AbstandY, params.Winkel);
        break;
    case gtRect:
        DrawRectGradient(canvas, rect, palette, params.AbstandX, params.AbstandY, params.Winkel, params.Randabstand,
                         step);
        break;
    default:
        break;
    }
}
