/*
 * Converts label geometry between millimetres and device pixels. Each setter stores one input
 * (zoom, pixel and mm origins, shifts, extra pixels, pixels per mm) and calls Recalc, which
 * rebuilds the offsets and scales that every conversion reads. A field written without Recalc
 * leaves the conversions working from old values. SetMode resets the inputs and takes a resolution
 * from the screen, from the current printer or as 1 pixel per mm.
 */
#include "figures/Scaler.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/PrinterDevice.h"
#include "platform/Rounding.h"

namespace {

constexpr double kMMPerInch = 25.4;

// Adds in 64 bits and clamps to the int range, so INT_MAX plus 1 stays INT_MAX instead of wrapping
// round to a negative offset.
int SaturatedSum(int a, int b)
{
    const std::int64_t s = std::int64_t(a) + b;
    if (s > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (s < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(s);
}

// round(v) - offset: the offset is subtracted after rounding so that halves go to the even
// pixel of the unshifted value, then the result is kept in the drawable range.
int ToPixel(double v, int offset)
{
    // Example: v = 2.5 and offset 1 round to 2 and give 1, whereas subtracting first would round
    // 1.5 to 2.
    return RoundToPixel(RoundHalfEven(v) - double(offset));
}

int ScreenDpi(bool horizontal)
{
    // primaryScreen is only asked once an application object exists. Without one, or when the
    // rounded DPI is 0 or less, the result is 96.
    if (QGuiApplication::instance() != nullptr) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const double dpi = horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
            const int rounded = RoundToInt(dpi);
            if (rounded > 0)
                return rounded;
        }
    }
    return 96;
}

} // namespace

int ScreenPixelsPerInchX() { return ScreenDpi(true); }
int ScreenPixelsPerInchY() { return ScreenDpi(false); }

TCustomScaler::TCustomScaler()
{
    RecalcFields();
}

void TCustomScaler::RecalcFields()
{
    // Pixel offset is the pixel origin plus the extra pixels, and mm offset is the mm origin plus
    // the shift. Scale is pixels per mm times zoom, e.g. 96 dpi gives about 3.78 px/mm and zoom 2
    // about 7.56.
    FPixelOffsetX = SaturatedSum(FOriginPixelX, FExtraPixelX);
    FPixelOffsetY = SaturatedSum(FOriginPixelY, FExtraPixelY);
    FMMOffsetX = FOriginMMX + FShiftMMX;
    FMMOffsetY = FOriginMMY + FShiftMMY;
    FScaleX = FPixelsPerMMX * FZoom;
    FScaleY = FZoom * FPixelsPerMMY;
}

void TCustomScaler::Recalc()
{
    RecalcFields();
}

int TCustomScaler::XToPixel(double x) const
{
    // pixel = round((x + mm offset) * scale) - pixel offset; e.g. x = 10 mm at 3.78 px/mm with no
    // offsets gives 37.8, rounded to 38.
    return ToPixel((x + double(FMMOffsetX)) * double(FScaleX), FPixelOffsetX);
}

int TCustomScaler::YToPixel(double y) const
{
    return ToPixel((y + double(FMMOffsetY)) * double(FScaleY), FPixelOffsetY);
}

double TCustomScaler::XToPixelExact(double x) const
{
    return (x + double(FMMOffsetX)) * double(FScaleX) - double(FPixelOffsetX);
}

double TCustomScaler::YToPixelExact(double y) const
{
    return (y + double(FMMOffsetY)) * double(FScaleY) - double(FPixelOffsetY);
}

int TCustomScaler::LengthToPixel(double length) const
{
    // A length takes no offsets, only the scale, so a 1 mm pen at 3.78 px/mm becomes 4 pixels.
    return RoundToPixel(length * double(FScaleY));
}

int TCustomScaler::WidthToPixel(double length) const
{
    return RoundToPixel(length * double(FScaleX));
}

int TCustomScaler::HeightToPixel(double length) const
{
    return RoundToPixel(length * double(FScaleY));
}

TRect TCustomScaler::RectToPixel(double x1, double y1, double x2, double y2) const
{
    return TRect{XToPixel(x1), YToPixel(y1), XToPixel(x2), YToPixel(y2)};
}

float TCustomScaler::PixelToX(int px) const
{
    // Inverse of XToPixel: the pixel offset is added back before dividing by the scale, then the
    // mm offset is taken off, and the result is narrowed to float.
    return float((double(px) + FPixelOffsetX) / double(FScaleX) - double(FMMOffsetX));
}

float TCustomScaler::PixelToY(int py) const
{
    return float((double(py) + FPixelOffsetY) / double(FScaleY) - double(FMMOffsetY));
}

float TCustomScaler::PixelToLength(int pixels) const
{
    return float(double(pixels) / double(FScaleY));
}

float TCustomScaler::PixelToLength(double pixels) const
{
    return float(pixels / double(FScaleY));
}

double TCustomScaler::RoundToStep(double steps, double value)
{
    // Example: steps 4 and value 1.3 give 5.2, which rounds to 5, so the result is 1.25.
    if (steps == 0)
        steps = 1;
    return RoundHalfEven(value * steps) / steps;
}

void TCustomScaler::SetZoom(float zoom)
{
    FZoom = zoom;
    Recalc();
}

void TCustomScaler::SetOriginPixelX(int value)
{
    FOriginPixelX = value;
    Recalc();
}

void TCustomScaler::SetOriginPixelY(int value)
{
    FOriginPixelY = value;
    Recalc();
}

void TCustomScaler::SetOriginMMX(float value)
{
    FOriginMMX = value;
    Recalc();
}

void TCustomScaler::SetOriginMMY(float value)
{
    FOriginMMY = value;
    Recalc();
}

void TCustomScaler::SetShiftMMX(float value)
{
    FShiftMMX = value;
    Recalc();
}

void TCustomScaler::SetShiftMMY(float value)
{
    FShiftMMY = value;
    Recalc();
}

void TCustomScaler::SetExtraPixelX(int value)
{
    FExtraPixelX = value;
    Recalc();
}

void TCustomScaler::SetExtraPixelY(int value)
{
    FExtraPixelY = value;
    Recalc();
}

void TCustomScaler::SetPixelsPerMMX(float value)
{
    FPixelsPerMMX = value;
    Recalc();
}

void TCustomScaler::SetPixelsPerMMY(float value)
{
    FPixelsPerMMY = value;
    Recalc();
}

void TCustomScaler::CopyScaling(const TCustomScaler& other)
{
    // The derived fields are copied along with the inputs, then recomputed by Recalc, which also
    // runs a derived scaler's own update.
    FPixelOffsetX = other.FPixelOffsetX;
    FPixelOffsetY = other.FPixelOffsetY;
    FMMOffsetX = other.FMMOffsetX;
    FMMOffsetY = other.FMMOffsetY;
    FScaleX = other.FScaleX;
    FScaleY = other.FScaleY;
    FOriginPixelX = other.FOriginPixelX;
    FOriginPixelY = other.FOriginPixelY;
    FOriginMMX = other.FOriginMMX;
    FOriginMMY = other.FOriginMMY;
    FShiftMMX = other.FShiftMMX;
    FShiftMMY = other.FShiftMMY;
    FExtraPixelX = other.FExtraPixelX;
    FExtraPixelY = other.FExtraPixelY;
    FPixelsPerMMY = other.FPixelsPerMMY;
    FPixelsPerMMX = other.FPixelsPerMMX;
    FZoom = other.FZoom;
    Recalc();
}

void TCustomScaler::SetMode(int mode)
{
    // Every position input is zeroed first, so a mode change drops any earlier zoom, origin or
    // shift.
    FZoom = 1;
    FOriginPixelX = FOriginPixelY = 0;
    FOriginMMX = FOriginMMY = 0;
    FShiftMMX = FShiftMMY = 0;
    FExtraPixelX = FExtraPixelY = 0;
    switch (mode) {
    case smScreen:
        // Example: 96 dpi divided by 25.4 gives about 3.78 pixels per mm.
        FPixelsPerMMX = float(ScreenPixelsPerInchX() / kMMPerInch);
        FPixelsPerMMY = float(ScreenPixelsPerInchY() / kMMPerInch);
        break;
    case smPrinter: {
        const TPrinterResolution printer = CurrentPrinterResolution();
        FPixelsPerMMX = float(printer.PixelsPerInchX / kMMPerInch);
        FPixelsPerMMY = float(printer.PixelsPerInchY / kMMPerInch);
        // The printer's physical offsets become the extra pixels. They are then subtracted from
        // every pixel result, so mm 0 lands on the paper's corner and not on the printable area's.
        FExtraPixelX = printer.OffsetX;
        FExtraPixelY = printer.OffsetY;
        break;
    }
    default:
        // Mode 0 and any unknown mode use 1 pixel per mm.
        FPixelsPerMMX = FPixelsPerMMY = 1;
        break;
    }
    Recalc();
}

TPrinterResolution CurrentPrinterResolution()
{
    TPrinterDevice& printer = CurrentPrinter();
    const TPoint offset = printer.PhysicalOffset();
    return TPrinterResolution{printer.ResolutionX(), printer.ResolutionY(), offset.X, offset.Y};
}
