#pragma once
// Millimetre <-> device pixel arithmetic shared by every scaled canvas. All geometry of a
// label is held in mm; a scaler turns it into pixels of the screen, a bitmap or a printer
// with a resolution, a zoom and offsets. The single-precision fields stay float so that
// results round as they always did.

#include "platform/Types.h"

// Logical pixels per inch of the primary screen; 96 when there is no screen.
int ScreenPixelsPerInchX();
int ScreenPixelsPerInchY();

// What printer mode takes from the current printer: its resolution and the unprintable
// left and top margins in device pixels.
struct TPrinterResolution {
    int PixelsPerInchX = 0;
    int PixelsPerInchY = 0;
    int OffsetX = 0;
    int OffsetY = 0;
};
TPrinterResolution CurrentPrinterResolution();

class TCustomScaler {
public:
    // Resolution modes of SetMode.
    enum { smAbstract = 0, smScreen = 1, smPrinter = 2 };

    TCustomScaler();
    virtual ~TCustomScaler() = default;

    // mm -> device pixels; rounded halves to even, saturating for huge or NaN input.
    int XToPixel(double x) const;
    int YToPixel(double y) const;
    int LengthToPixel(double length) const; // uses the vertical scale (pen widths, text sizes)
    int WidthToPixel(double length) const;
    int HeightToPixel(double length) const;
    TRect RectToPixel(double x1, double y1, double x2, double y2) const;
    // mm -> device pixels with their fractions, unrounded and unclamped.
    double XToPixelExact(double x) const;
    double YToPixelExact(double y) const;

    // Device pixels -> mm.
    float PixelToX(int px) const;
    float PixelToY(int py) const;
    float PixelToLength(int pixels) const;
    float PixelToLength(double pixels) const;

    // round(value * steps) / steps; 0 steps counts as 1.
    static double RoundToStep(double steps, double value);

    void SetZoom(float zoom);
    void SetOriginPixelX(int value);
    void SetOriginPixelY(int value);
    void SetOriginMMX(float value);
    void SetOriginMMY(float value);
    void SetShiftMMX(float value);
    void SetShiftMMY(float value);
    void SetExtraPixelX(int value);
    void SetExtraPixelY(int value);
    void SetPixelsPerMMX(float value);
    void SetPixelsPerMMY(float value);

    // Takes over every scaling field of the other scaler.
    void CopyScaling(const TCustomScaler& other);

    // Resets zoom to 1 and all origins, shifts and offsets to 0, then takes the resolution
    // of mode 0 (1 pixel per mm), 1 (the screen) or 2 (the current printer, measured from
    // the paper's corner).
    virtual void SetMode(int mode);

    float Zoom() const { return FZoom; }
    int OriginPixelX() const { return FOriginPixelX; }
    int OriginPixelY() const { return FOriginPixelY; }
    float OriginMMX() const { return FOriginMMX; }
    float OriginMMY() const { return FOriginMMY; }
    float ShiftMMX() const { return FShiftMMX; }
    float ShiftMMY() const { return FShiftMMY; }
    int ExtraPixelX() const { return FExtraPixelX; }
    int ExtraPixelY() const { return FExtraPixelY; }
    float PixelsPerMMX() const { return FPixelsPerMMX; }
    float PixelsPerMMY() const { return FPixelsPerMMY; }
    int PixelOffsetX() const { return FPixelOffsetX; }
    int PixelOffsetY() const { return FPixelOffsetY; }
    float MMOffsetX() const { return FMMOffsetX; }
    float MMOffsetY() const { return FMMOffsetY; }
    float ScaleX() const { return FScaleX; }
    float ScaleY() const { return FScaleY; }

protected:
    // Recomputes the derived fields; scaled canvases also rescale their font here.
    virtual void Recalc();
    void RecalcFields();

    int FPixelOffsetX = 0;
    int FPixelOffsetY = 0;
    float FMMOffsetX = 0;
    float FMMOffsetY = 0;
    float FScaleX = 1;
    float FScaleY = 1;
    int FOriginPixelX = 0;
    int FOriginPixelY = 0;
    float FOriginMMX = 0;
    float FOriginMMY = 0;
    float FShiftMMX = 0;
    float FShiftMMY = 0;
    int FExtraPixelX = 0;
    int FExtraPixelY = 0;
    float FPixelsPerMMY = 1;
    float FPixelsPerMMX = 1;
    float FZoom = 1;
};

// A scaler without a canvas: conversions for layout, hit tests and rulers.
class TScaler : public TCustomScaler {
public:
    TScaler() = default;
    explicit TScaler(int mode) { SetMode(mode); }
};
