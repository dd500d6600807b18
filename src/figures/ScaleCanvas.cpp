#include "figures/ScaleCanvas.h"

#include <algorithm>
#include <cmath>

#include "figures/Transf.h"
#include "platform/Rounding.h"

namespace {

constexpr double kMMPerInch = 25.4;
constexpr double kPointsPerInch = 72;
// Control point distance of a quarter arc as a fraction of the diameter: 4/3 (sqrt 2 - 1) / 2.
constexpr double kBezierArc = 0.2761423749154;

} // namespace

TScaleCanvas::TScaleCanvas(TCanvas& canvas)
{
    FCanvas = &canvas;
    FFont = canvas.Font;
    ScaleFont();
}

void TScaleCanvas::SetCanvas(TCanvas& canvas)
{
    FCanvas = &canvas;
    ScaleFont();
}

void TScaleCanvas::Recalc()
{
    TScaler::Recalc();
    ScaleFont();
}

bool TScaleCanvas::IsAnisotropicPrinter() const
{
    return FCanvas != nullptr && FCanvas->Kind() == TDeviceKind::Printer
        && FCanvas->PixelsPerInchX() != FCanvas->PixelsPerInchY();
}

void TScaleCanvas::SetMode(int mode)
{
    FPrinterPixelsPerInch = 0;
    TScaler::SetMode(mode);
    if (mode != smPrinter || FCanvas == nullptr || FCanvas->Kind() != TDeviceKind::Printer)
        return;
    // The page canvas is the current printer's; its own resolution is the one it draws in.
    const int h = FCanvas->PixelsPerInchX();
    const int v = FCanvas->PixelsPerInchY();
    if (h <= 0 || v <= 0)
        return;
    if (h == v) {
        FCanvas->SetMapping(1, 1, 1, 1);
        FPixelsPerMMX = FPixelsPerMMY = float(h / kMMPerInch);
        Recalc();
        return;
    }
    // One logical unit is one pixel of the finer axis on both axes.
    const int m = std::max(h, v);
    FCanvas->SetMapping(m, m, h, v);
    FPixelsPerMMX = FPixelsPerMMY = float(m / kMMPerInch);
    // The physical offsets are device pixels; in logical units they scale by m / resolution,
    // else the print would shift by the difference on the coarser axis.
    const TPrinterResolution printer = CurrentPrinterResolution();
    FExtraPixelX = RoundToInt(double(printer.OffsetX) * m / h);
    FExtraPixelY = RoundToInt(double(printer.OffsetY) * m / v);
    if (h > v)
        FPrinterPixelsPerInch = h;
    Recalc();
}

int TScaleCanvas::FontPixelsPerInch() const
{
    if (FCanvas != nullptr && FCanvas->Kind() == TDeviceKind::Printer && FCanvas->PixelsPerInchY() > 0)
        return FCanvas->PixelsPerInchY();
    return ScreenPixelsPerInchY();
}

double TScaleCanvas::FontUnitsPerInch() const
{
    // To a thousandth: the single-precision scale would otherwise turn 96 dpi into 96.0000004
    // and move exact halves of a pixel to the other side.
    return RoundHalfEven(double(FScaleY) * kMMPerInch * 1000) / 1000;
}

double TScaleCanvas::FontPixelsPerPoint() const
{
    return FontUnitsPerInch() / kPointsPerInch;
}

void TScaleCanvas::ScaleFont()
{
    if (FCanvas == nullptr)
        return;
    TFont device = FFont;
    const int fontPpi = FFont.PixelsPerInch > 0 ? FFont.PixelsPerInch : FontPixelsPerInch();
    device.PixelsPerInch = FontPixelsPerInch();
    // An inch of paper is FScaleY * 25.4 units of this canvas, whatever its device, resolution
    // and zoom: a font keeps its size in points on screens, bitmaps and printers alike.
    const double exact = double(FFont.Height) * FontUnitsPerInch() / fontPpi;
    device.Height = RoundToPixel(RoundHalfEven(exact));
    device.ExactHeight = std::isfinite(exact) ? exact : 0;
    FCanvas->Font = device;
    FDeviceHeight = device.Height;
    FFontTooSmall = device.Height == 0;
}

void TScaleCanvas::SetFont(const TFont& font)
{
    FFont = font;
    ScaleFont();
}

void TScaleCanvas::SetFontSize(double points)
{
    FFont.PixelsPerInch = kFontUnitsPerInch;
    FFont.Height = std::isfinite(points) ? -RoundToPixel(points * kFontUnitsPerInch / kPointsPerInch) : 0;
    FFont.ExactHeight = 0;
    ScaleFont();
}

double TScaleCanvas::FontSize() const
{
    const int fontPpi = FFont.PixelsPerInch > 0 ? FFont.PixelsPerInch : FontPixelsPerInch();
    return -double(FFont.Height) * kPointsPerInch / fontPpi;
}

void TScaleCanvas::SetFontAngle(double degrees)
{
    const int tenths = RoundToInt(-10.0 * degrees);
    FFont.Escapement = FFont.Orientation = tenths;
    if (FCanvas != nullptr)
        FCanvas->Font.Escapement = FCanvas->Font.Orientation = tenths;
}

const TFont& TScaleCanvas::GetFont()
{
    const TFont& device = FCanvas->Font;
    FFont.Name = device.Name;
    FFont.Style = device.Style;
    // Our own device height would not convert back exactly at every zoom; only a height
    // someone else set is taken back, and never a zero one.
    if (device.Height != FDeviceHeight && device.Height != 0) {
        const int fontPpi = FFont.PixelsPerInch > 0 ? FFont.PixelsPerInch : FontPixelsPerInch();
        const double unitsPerInch = FontUnitsPerInch();
        if (unitsPerInch != 0) {
            const int back = RoundToInt(double(device.Height) * fontPpi / unitsPerInch);
            if (back != 0)
                FFont.Height = back;
        }
    }
    return FFont;
}

void TScaleCanvas::MoveTo(double x, double y)
{
    FCanvas->MoveTo(XToPixel(x), YToPixel(y));
}

void TScaleCanvas::LineTo(double x, double y)
{
    FCanvas->LineTo(XToPixel(x), YToPixel(y));
}

void TScaleCanvas::Line(double x1, double y1, double x2, double y2)
{
    MoveTo(x1, y1);
    LineTo(x2, y2);
}

void TScaleCanvas::Rectangle(double x1, double y1, double x2, double y2)
{
    const TRect r = RectToPixel(x1, y1, x2, y2);
    const TPoint points[4] = {{r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}};
    FCanvas->Polygon(points, 4);
}

void TScaleCanvas::RotatedRectangle(double angle, double x1, double y1, double x2, double y2)
{
    TTransform transform;
    transform.SetCentre((x1 + x2) / 2, (y1 + y2) / 2);
    transform.Rotate(angle);
    const TFloatPoint corners[4] = {transform.Map(x1, y1), transform.Map(x2, y1), transform.Map(x2, y2),
                                    transform.Map(x1, y2)};
    TPoint points[4];
    TFloatPoint exact[4];
    for (int i = 0; i < 4; ++i) {
        points[i] = TPoint{XToPixel(corners[i].X), YToPixel(corners[i].Y)};
        exact[i] = TFloatPoint{XToPixelExact(corners[i].X), YToPixelExact(corners[i].Y)};
    }
    if (FCanvas->Pen.Style == TPenStyle::psClear)
        FCanvas->FillTurnedRect(points, exact);
    else
        FCanvas->Polygon(points, 4);
}

void TScaleCanvas::RoundRect(double x1, double y1, double x2, double y2, double radius)
{
    const TRect r = RectToPixel(x1, y1, x2, y2);
    const int w = std::max(0, WidthToPixel(2 * radius));
    const int h = std::max(0, HeightToPixel(2 * radius));
    FCanvas->RoundRect(r.Left, r.Top, r.Right + 1, r.Bottom + 1, w, h);
}

void TScaleCanvas::Ellipse(double x1, double y1, double x2, double y2)
{
    const TRect r = RectToPixel(x1, y1, x2, y2);
    FCanvas->Ellipse(r.Left, r.Top, r.Right + 1, r.Bottom + 1);
}

void TScaleCanvas::BezierEllipse(double x1, double y1, double x2, double y2)
{
    const TRect r = RectToPixel(x1, y1, x2, y2);
    const double cx = (double(r.Left) + r.Right) / 2;
    const double cy = (double(r.Top) + r.Bottom) / 2;
    const double w = double(r.Right) - r.Left;
    const double h = double(r.Bottom) - r.Top;
    const double rx = w / 2, ry = h / 2;
    const double kx = kBezierArc * w, ky = kBezierArc * h;
    const double xy[13][2] = {
        {cx - rx, cy},      {cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry}, {cx + kx, cy - ry},
        {cx + rx, cy - ky}, {cx + rx, cy},      {cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry},
        {cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy},
    };
    TPoint points[13];
    for (int i = 0; i < 13; ++i)
        points[i] = TPoint{RoundToPixel(xy[i][0]), RoundToPixel(xy[i][1])};
    FCanvas->PolyBezier(points, 13);
}

void TScaleCanvas::FillRect(double x1, double y1, double x2, double y2)
{
    FCanvas->FillRect(RectToPixel(x1, y1, x2, y2));
}

void TScaleCanvas::TextOut(const QString& text, double x, double y)
{
    if (FFontTooSmall)
        return;
    FCanvas->TextOut(XToPixel(x), YToPixel(y), text);
}

float TScaleCanvas::DrawTextInRect(const QString& text, double x1, double y1, double x2, double y2,
                                   unsigned format, double padding)
{
    // A zero device height would fall back to a default size: far too large at this zoom.
    if (FFontTooSmall)
        return 0;
    TRect r = RectToPixel(x1 + padding, y1 + padding, x2 - padding, y2 - padding);
    const int height = FCanvas->DrawText(text, r, format);
    return PixelToLength(height);
}

float TScaleCanvas::TextWidthMM(const QString& text)
{
    return PixelToLength(FCanvas->TextWidth(text));
}

float TScaleCanvas::TextHeightMM(const QString& text)
{
    return PixelToLength(FCanvas->TextHeight(text));
}

void TScaleCanvas::SetPenWidthMM(double width)
{
    FCanvas->Pen.Width = std::max(0, LengthToPixel(width));
}

bool TScaleCanvas::PointInRegion(const TRegion& region, int x, int y) const
{
    const TPoint p = FCanvas->LogicalToDevice(TPoint{x, y});
    return region.Contains(p.X, p.Y);
}

TPoint TScaleCanvas::LogicalToDevice(TPoint p) const
{
    return IsAnisotropicPrinter() ? FCanvas->LogicalToDevice(p) : p;
}

bool TScaleCanvas::IsScreen() const
{
    const TDeviceKind kind = FCanvas->Kind();
    return kind != TDeviceKind::Metafile && kind != TDeviceKind::Printer;
}
