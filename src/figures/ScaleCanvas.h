#pragma once
// The one drawing interface of figures: takes millimetres, converts them with the scaler
// and draws on a device canvas it does not own. Fonts keep their physical size: a figure
// sets its font at its nominal size and the canvas derives the device font from its own
// scale (resolution x zoom), the same rule for screens, bitmaps and printers.

#include <QString>

#include "figures/Scaler.h"
#include "platform/Canvas.h"
#include "platform/Region.h"

class TEtikettPrinter;

class TScaleCanvas : public TScaler {
public:
    explicit TScaleCanvas(TCanvas& canvas);
    TScaleCanvas(const TScaleCanvas&) = delete;
    TScaleCanvas& operator=(const TScaleCanvas&) = delete;

    TCanvas* Canvas() const { return FCanvas; }
    // Switches to another device canvas (not owned); the font is scaled for it.
    void SetCanvas(TCanvas& canvas);

    // Printer mode also sets the printer canvas's mapping when its axes differ.
    void SetMode(int mode) override;

    // Drawing in mm with the device canvas's current pen, brush and font.
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void Line(double x1, double y1, double x2, double y2);
    void Rectangle(double x1, double y1, double x2, double y2);
    void RotatedRectangle(double angle, double x1, double y1, double x2, double y2);
    // Rectangle with corners rounded by the radius (mm), like Ellipse one pixel larger.
    void RoundRect(double x1, double y1, double x2, double y2, double radius);
    void Ellipse(double x1, double y1, double x2, double y2);
    void BezierEllipse(double x1, double y1, double x2, double y2);
    void FillRect(double x1, double y1, double x2, double y2);
    void TextOut(const QString& text, double x, double y);
    // Formatted text (DT_ flags) in the rectangle shrunk by the padding (mm) on every side;
    // returns the height of the text in mm.
    float DrawTextInRect(const QString& text, double x1, double y1, double x2, double y2,
                         unsigned format, double padding = 0);
    float TextWidthMM(const QString& text);
    float TextHeightMM(const QString& text);

    TPen& Pen() { return FCanvas->Pen; }
    TBrush& Brush() { return FCanvas->Brush; }
    void SetPenWidthMM(double width);

    // The figure's font at its nominal size (Height in units of its PixelsPerInch); the device
    // font follows it at this canvas's own scale: a size in points is that many 1/72 inch on
    // paper, drawn as FontPixelsPerPoint() device units per point on every device and zoom.
    void SetFont(const TFont& font);
    // The size of the current font in points, fractions kept (to 1/20 point); name, style
    // and colour stay.
    void SetFontSize(double points);
    double FontSize() const;
    // Device units of this canvas per point of font size: resolution x zoom / 72.
    double FontPixelsPerPoint() const;
    // Units per inch of font heights that SetFontSize gives the logical font (twips).
    static constexpr int kFontUnitsPerInch = 1440;
    // Turns both the logical and the device font; positive degrees turn clockwise.
    void SetFontAngle(double degrees);
    // The logical font with name and style taken back from the device font, and its
    // height converted back when someone changed the device font's height.
    const TFont& GetFont();
    bool FontTooSmall() const { return FFontTooSmall; }

    TRect ClipRect() const { return FCanvas->ClipBox(); }
    // Tests a point of the canvas's logical pixels against a device region.
    bool PointInRegion(const TRegion& region, int x, int y) const;
    // Logical pixels -> device pixels: differs only on a printer whose axes differ.
    TPoint LogicalToDevice(TPoint p) const;
    bool IsScreen() const;

    const TRect& Extent() const { return FExtent; }
    TEtikettPrinter* Printer() const { return FPrinter; }
    void SetPrinter(TEtikettPrinter* printer) { FPrinter = printer; }
    int PrinterPixelsPerInch() const { return FPrinterPixelsPerInch; }

protected:
    // For canvases that create their device canvas after construction: call SetCanvas.
    TScaleCanvas() = default;
    void Recalc() override;
    // Derives the device font from FFont.
    void ScaleFont();
    // The device's vertical resolution, which the device font's PixelsPerInch names.
    int FontPixelsPerInch() const;
    // Canvas units per inch on paper: the vertical scale in inches.
    double FontUnitsPerInch() const;
    bool IsAnisotropicPrinter() const;

    bool FFontTooSmall = false;
    TFont FFont;
    TRect FExtent{-32000, -32000, 32000, 32000};
    TEtikettPrinter* FPrinter = nullptr;
    int FPrinterPixelsPerInch = 0;
    TCanvas* FCanvas = nullptr;

private:
    // Device font height as last derived, to tell our own height from a changed one.
    int FDeviceHeight = 0;
};
