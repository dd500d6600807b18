#pragma once
// Drawing in the frame of a turned box: points in mm from the box's top-left corner,
// turned about the box centre by the figure angle on their way to the canvas.

#include "figures/ScaleCanvas.h"
#include "figures/Transf.h"

#include <initializer_list>
#include <utility>
#include <vector>

// Draws in box coordinates (mm from the box's top-left), turned about the box centre.
class TTurnedPainter {
public:
    TTurnedPainter(TScaleCanvas& canvas, double angle, double left, double top, double cx, double cy)
        : FCanvas(canvas), FLeft(left), FTop(top)
    {
        FTurn.SetCentre(cx, cy);
        FTurn.Rotate(angle);
    }
    TFloatPoint Map(double x, double y) const { return FTurn.Map(FLeft + x, FTop + y); }
    void Line(double x1, double y1, double x2, double y2)
    {
        const TFloatPoint p = Map(x1, y1), q = Map(x2, y2);
        FCanvas.Line(p.X, p.Y, q.X, q.Y);
    }
    void Text(const QString& text, double x, double y)
    {
        if (text.isEmpty())
            return;
        const TFloatPoint p = Map(x, y);
        FCanvas.TextOut(text, p.X, p.Y);
    }
    // A filled rectangle without outline in the brush's colour.
    void Fill(double x1, double y1, double x2, double y2, TColor color)
    {
        const TFloatPoint c[4] = {Map(x1, y1), Map(x2, y1), Map(x2, y2), Map(x1, y2)};
        TPoint points[4];
        TFloatPoint exact[4];
        for (int i = 0; i < 4; ++i) {
            exact[i] = TFloatPoint{FCanvas.XToPixelExact(c[i].X), FCanvas.YToPixelExact(c[i].Y)};
            points[i] = TPoint{FCanvas.XToPixel(c[i].X), FCanvas.YToPixel(c[i].Y)};
        }
        TCanvas& device = *FCanvas.Canvas();
        const TPenStyle style = device.Pen.Style;
        device.Pen.Style = TPenStyle::psClear;
        device.Brush.Color = color;
        device.Brush.Style = TBrushStyle::bsSolid;
        device.FillTurnedRect(points, exact);
        device.Pen.Style = style;
    }
    // A polygon of box points, filled with the colour and outlined with the current pen.
    void Polygon(std::initializer_list<std::pair<double, double>> corners, TColor fill)
    {
        std::vector<TPoint> points;
        points.reserve(corners.size());
        for (const auto& [x, y] : corners) {
            const TFloatPoint q = Map(x, y);
            points.push_back(TPoint{FCanvas.XToPixel(q.X), FCanvas.YToPixel(q.Y)});
        }
        TCanvas& device = *FCanvas.Canvas();
        device.Brush.Color = fill;
        device.Brush.Style = TBrushStyle::bsSolid;
        device.Polygon(points.data(), int(points.size()));
        device.Brush.Style = TBrushStyle::bsClear;
    }
    TScaleCanvas& Canvas() { return FCanvas; }

private:
    TScaleCanvas& FCanvas;
    TTransform FTurn;
    double FLeft, FTop;
};

// The plus or minus sign of a branch: a framed white square with the sign.
inline void DrawSign(TTurnedPainter& p, double cx, double cy, double side, bool plus)
{
    const double r = side / 2;
    p.Fill(cx - r, cy - r, cx + r, cy + r, clWhite);
    p.Line(cx - r, cy - r, cx + r, cy - r);
    p.Line(cx + r, cy - r, cx + r, cy + r);
    p.Line(cx + r, cy + r, cx - r, cy + r);
    p.Line(cx - r, cy + r, cx - r, cy - r);
    const double arm = side * 0.3;
    p.Line(cx - arm, cy, cx + arm, cy);
    if (plus)
        p.Line(cx, cy - arm, cx, cy + arm);
}

