/*
 * Helpers and base behaviour of the linear barcode symbologies. Each layout runs through
 * StartLayout, which sets the engine box as the hit region and decides whether there is a symbol
 * at all. GeneralLayout then chooses a whole-dot module with ChooseModuleSize, fits the text font,
 * and replaces the region with the symbol's real rectangle. When painting, DrawModules turns the
 * pattern into joined runs that FillModules paints turned about the centre. The region corners are
 * stored at once, but the TRegion is only built when Region() is read.
 */
#include "barcodes/CustomKtBarcodeImpl.h"

#include <algorithm>
#include <cmath>

#include "figures/GeoHelpers.h"
#include "figures/ScaleCanvas.h"
#include "locale/Localizer.h"
#include "platform/PrinterDevice.h"

namespace {

constexpr double kMMPerInch = 25.4;
// Keeps products of decimal constants such as 508 dpi x 0.15 mm from truncating one dot
// short of the exact value.
constexpr double kTruncSlack = 1e-9;

double TruncDots(double v)
{
    return std::trunc(v + kTruncSlack);
}

} // namespace

// The point passes through single precision on its way through MatApply.
TFloatPoint TurnPoint(const TAffineMatrix& matrix, double x, double y)
{
    const TSinglePoint p = MatApply(matrix, float(x), float(y));
    return {p.X, p.Y};
}

// Example: 600 dpi, a 50 mm box, 100 units, 0.19..0.5 mm: fit = trunc(50 / 4.233) = 11, lo =
// trunc(4.49) + 1 = 5, hi = trunc(11.81) = 11, so 11 dots, a unit of 0.4657 mm and a width of
// 46.57 mm.
TModuleSize ChooseModuleSize(int dpi, double boxWidth, int totalUnits, double minMM, double maxMM)
{
    if (dpi <= 0)
        dpi = kFallbackBarcodeDpi;
    double fit = 0; // NaN and non-positive widths fit nothing; an infinite one everything
    if (totalUnits > 0 && boxWidth > 0)
        fit = TruncDots(boxWidth / (double(totalUnits) / dpi * kMMPerInch));
    // The +1 makes lo the first dot count above minMM, even when minMM is already a whole number
    // of dots.
    const double lo = TruncDots(dpi * minMM / kMMPerInch) + 1;
    const double hi = TruncDots(dpi * maxMM / kMMPerInch);
    // hi wins over lo; a printer too coarse for the largest unit still gets one dot.
    const double dots = std::max(1.0, std::min(hi, std::max(lo, fit)));
    TModuleSize result;
    result.Dpi = dpi;
    result.Dots = int(dots);
    result.Unit = dots / dpi * kMMPerInch;
    // A negative unit count gives a width of 0, not a negative one.
    result.Width = dots * std::max(0, totalUnits) / dpi * kMMPerInch;
    return result;
}

int BarcodePrinterDpi()
{
    const int dpi = CurrentPrinter().ResolutionX();
    return dpi > 0 ? dpi : kFallbackBarcodeDpi;
}

int PatternUnits(const QString& pattern)
{
    int sum = 0;
    // Non-digits (digitValue -1) and zeros add nothing.
    for (const QChar c : pattern)
        sum += c.digitValue() > 0 ? c.digitValue() : 0;
    return sum;
}

bool IsDigits(const QString& text)
{
    // An empty text counts as digits.
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

int WeightedCheckDigit(const QString& digits, int firstWeight, int secondWeight, bool fromRight)
{
    int sum = 0;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Weights alternate by position, so a non-digit still uses up a weight. Example: "123"
        // from the right with 3, 1 gives 9 + 2 + 3 = 14, so the check digit is 6.
        const qsizetype k = fromRight ? n - 1 - i : i;
        const int d = digits[k].digitValue();
        if (d > 0)
            sum += d * (i % 2 == 0 ? firstWeight : secondWeight);
    }
    return (10 - sum % 10) % 10;
}

QString AsciiUpper(const QString& text)
{
    QString result = text;
    for (QChar& c : result)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return result;
}

std::optional<QChar> FirstCharNotIn(const QString& text, const char* allowed)
{
    const QLatin1StringView set(allowed);
    for (const QChar c : text)
        if (c.isNull() || c.unicode() > 0xFF || !set.contains(c))
            return c;
    return std::nullopt;
}

// ---- virtual operations: the unknown kind ----

QString TCustomKtBarcodeImpl::GetCheckDigit(const QString&) const
{
    return {};
}

void TCustomKtBarcodeImpl::SetCalcCheckDigit(bool value)
{
    FCalcCheckDigit = value;
}

void TCustomKtBarcodeImpl::SetText(const QString& value)
{
    FText = value;
}

void TCustomKtBarcodeImpl::SetAddOn(const QString& value)
{
    FAddOn = value;
}

void TCustomKtBarcodeImpl::SetAngle(float value)
{
    FAngle = value;
}

void TCustomKtBarcodeImpl::SetShowText(bool value)
{
    FShowText = value;
}

QString TCustomKtBarcodeImpl::GetBarPattern(const QString&) const
{
    return {};
}

QString TCustomKtBarcodeImpl::GetDisplayText() const
{
    return {};
}

void TCustomKtBarcodeImpl::Draw(TScaleCanvas& canvas)
{
    // Not localized on purpose: only a file from a newer program version gets here.
    DrawMessage(canvas, QStringLiteral("Noch nicht implementiert"));
}

TRect TCustomKtBarcodeImpl::GetBounds(TScaleCanvas&)
{
    // The base kind lays out nothing, so Region() will give an empty region until SetRegion runs
    // again.
    FHasRegion = false;
    FRegionBuilt = false;
    return {};
}

const TRegion& TCustomKtBarcodeImpl::Region() const
{
    if (!FRegionBuilt) {
        // The polygon is built only on the first read after the corners change. SetRegion and
        // GetBounds reset FRegionBuilt for that reason.
        FRegion = FHasRegion ? TRegion::Polygon(FRegionPoints, 4) : TRegion();
        FRegionBuilt = true;
    }
    return FRegion;
}

void TCustomKtBarcodeImpl::FilterKey(QChar&, bool) const
{
}

double TCustomKtBarcodeImpl::BaseHeight(int, double) const
{
    // 7 mm of bars and margins by default. Kinds with other proportions override this.
    return 7.0;
}

void TCustomKtBarcodeImpl::SetProblem(const char* key, QVariantList args)
{
    FProblem.Key = QString::fromLatin1(key);
    // Any earlier problem is replaced, not added to.
    FProblem.Args = std::move(args);
}

// ---- shared drawing ----

void TCustomKtBarcodeImpl::BuildRotation(TAffineMatrix& matrix) const
{
    MatIdentity(matrix);
    MatRotateAbout(matrix, FCenterX, FCenterY, FAngle);
}

TRect TCustomKtBarcodeImpl::SetRegion(TScaleCanvas& canvas, double left, double top, double right, double bottom,
                                      double angle)
{
    double s, c;
    // The corners are turned in mm about the box centre, then converted to logical pixels and on
    // to device pixels. The device bounds are therefore taken after the turn.
    SinCosDegrees(angle, s, c);
    const double cx = (left + right) / 2, cy = (top + bottom) / 2;
    const double xs[4] = {left, right, right, left};
    const double ys[4] = {top, top, bottom, bottom};
    TPoint* points = FRegionPoints;
    TRect bounds;
    for (int i = 0; i < 4; ++i) {
        const double dx = xs[i] - cx, dy = ys[i] - cy;
        const TPoint logical{canvas.XToPixel(cx + c * dx - s * dy), canvas.YToPixel(cy + s * dx + c * dy)};
        points[i] = canvas.LogicalToDevice(logical);
        if (i == 0) {
            // The first corner seeds the bounds, so no sentinel values are needed.
            bounds = {points[0].X, points[0].Y, points[0].X, points[0].Y};
        } else {
            bounds.Left = std::min(bounds.Left, points[i].X);
            bounds.Top = std::min(bounds.Top, points[i].Y);
            bounds.Right = std::max(bounds.Right, points[i].X);
            bounds.Bottom = std::max(bounds.Bottom, points[i].Y);
        }
    }
    FHasRegion = true;
    FRegionBuilt = false;
    return bounds;
}

void TCustomKtBarcodeImpl::AddModuleRun(std::vector<TModuleRun>& runs, double x1, double y1, double x2, double y2)
{
    if (!runs.empty()) {
        TModuleRun& last = runs.back();
        // The edges are compared exactly. This works because DrawModules derives every edge from
        // the same start + units * unit formula. Two bars only meet when a "0" space lies between
        // them, and then they merge into one run.
        if (last.X2 == x1 && last.Y1 == y1 && last.Y2 == y2) {
            last.X2 = x2;
            return;
        }
    }
    runs.push_back({x1, y1, x2, y2});
}

void TCustomKtBarcodeImpl::FillModules(TScaleCanvas& canvas, const TAffineMatrix& matrix,
                                       const std::vector<TModuleRun>& runs)
{
    // One rectangle per run: the raster painter fills a path of many turned parts far more slowly
    // than the parts one by one.
    canvas.Pen().Style = TPenStyle::psClear;
    for (const TModuleRun& r : runs) {
        const TFloatPoint corners[4] = {TurnPoint(matrix, r.X1, r.Y1), TurnPoint(matrix, r.X2, r.Y1),
                                        TurnPoint(matrix, r.X2, r.Y2), TurnPoint(matrix, r.X1, r.Y2)};
        TPoint points[4];
        TFloatPoint exact[4];
        for (int i = 0; i < 4; ++i) {
            points[i] = {canvas.XToPixel(corners[i].X), canvas.YToPixel(corners[i].Y)};
            // The device canvas gets both the rounded pixel corners and the unrounded ones.
            exact[i] = {canvas.XToPixelExact(corners[i].X), canvas.YToPixelExact(corners[i].Y)};
        }
        canvas.Canvas()->FillTurnedRect(points, exact);
    }
    // The pen is put back to solid, which the later drawing steps expect.
    canvas.Pen().Style = TPenStyle::psSolid;
}

double TCustomKtBarcodeImpl::FitFont(TScaleCanvas& canvas, const QString& text, int startSize, double available)
{
    TFont font;
    font.Name = QStringLiteral("Arial");
    font.Color = canvas.GetFont().Color;
    // The font is set on the canvas at each size. The one left there is the font used afterwards,
    // for example by GeneralLayout's TextWidthMM and TextOut.
    for (int size = startSize;; --size) {
        font.SetSize(size);
        canvas.SetFont(font);
        // Size 4 is accepted even when the text is still too wide. A startSize of 4 or less is
        // used as it is, without a width check.
        if (size <= 4 || available >= canvas.TextWidthMM(text))
            break;
    }
    return canvas.TextHeightMM(text);
}

void TCustomKtBarcodeImpl::DrawModules(TScaleCanvas& canvas, const TAffineMatrix& matrix, double x, double y1,
                                       double length, const QString& pattern, double unit, int quiet)
{
    const double y2 = y1 + length;
    // Edges are computed from the unit count so that rounding does not add up along the symbol.
    const double start = x + quiet * unit;
    std::vector<TModuleRun> runs;
    int units = 0;
    bool bar = true;
    for (const QChar c : pattern) {
        // A non-digit counts as width 0 but still flips bar and space.
        const int d = std::max(0, c.digitValue());
        // Zero-width bars add no run.
        if (d > 0 && bar)
            AddModuleRun(runs, start + units * unit, y1, start + (units + d) * unit, y2);
        units += d;
        bar = !bar;
    }
    canvas.Brush().Style = TBrushStyle::bsSolid;
    canvas.Brush().Color = clBlack;
    FillModules(canvas, matrix, runs);
    canvas.Brush().Style = TBrushStyle::bsClear;
}

void TCustomKtBarcodeImpl::DrawTurnedText(TScaleCanvas& canvas, const TAffineMatrix& matrix, const QString& text,
                                          double x, double y)
{
    const TFloatPoint p = TurnPoint(matrix, x, y);
    canvas.SetFontAngle(FAngle);
    canvas.TextOut(text, p.X, p.Y);
    // The angle is reset so that later text on the canvas is not turned.
    canvas.SetFontAngle(0);
}

void TCustomKtBarcodeImpl::DrawMessage(TScaleCanvas& canvas, const QString& text)
{
    TAffineMatrix matrix;
    BuildRotation(matrix);
    canvas.Brush().Style = TBrushStyle::bsSolid;
    canvas.Brush().Color = clWhite;
    canvas.Pen().Style = TPenStyle::psSolid;
    canvas.Pen().Color = RGB(255, 0, 0);
    canvas.Pen().Width = 1;
    TFont font;
    font.Name = QStringLiteral("Arial");
    font.Color = canvas.GetFont().Color;
    font.SetSize(10);
    canvas.SetFont(font);

    // Corners in order top-left, top-right, bottom-right, bottom-left. Points 0-2 and 1-3 are
    // therefore the diagonals drawn as the cross.
    const TFloatPoint corners[4] = {TurnPoint(matrix, Left(), Top()), TurnPoint(matrix, Right(), Top()),
                                    TurnPoint(matrix, Right(), Bottom()), TurnPoint(matrix, Left(), Bottom())};
    TPoint points[4];
    for (int i = 0; i < 4; ++i)
        points[i] = {canvas.XToPixel(corners[i].X), canvas.YToPixel(corners[i].Y)};
    TCanvas& device = *canvas.Canvas();
    device.Polygon(points, 4);
    device.MoveTo(points[0].X, points[0].Y);
    device.LineTo(points[2].X, points[2].Y);
    device.MoveTo(points[1].X, points[1].Y);
    device.LineTo(points[3].X, points[3].Y);

    const double width = canvas.TextWidthMM(text);
    const double height = canvas.TextHeightMM(text);
    // The text is centred in the unturned frame and then turned with the box.
    DrawTurnedText(canvas, matrix, text, FCenterX - width / 2, FCenterY - height / 2);
}

void TCustomKtBarcodeImpl::DrawInvalid(TScaleCanvas& canvas)
{
    DrawMessage(canvas, Localizer().GetText(QString::fromLatin1(kBarcodeInvalid)));
}

bool TCustomKtBarcodeImpl::StartLayout(TScaleCanvas& canvas, bool paint, TRect& bounds)
{
    // The engine box becomes the region first, so an empty or invalid text still has a hit area.
    bounds = SetRegion(canvas, Left(), Top(), Right(), Bottom(), FAngle);
    if (FText.isEmpty())
        return false;
    if (!Drawable()) {
        if (paint)
            DrawInvalid(canvas);
        return false;
    }
    return true;
}

TRect TCustomKtBarcodeImpl::GeneralLayout(TScaleCanvas& canvas, bool paint, const TLinearLayout& layout)
{
    TRect bounds;
    if (!StartLayout(canvas, paint, bounds))
        return bounds;

    const QString display = GetDisplayText();
    const QString pattern = GetBarPattern(display);
    const int units = PatternUnits(pattern);
    // The quiet zones on both sides count towards the width, but the text is fitted to the bars
    // only. The symbol's width comes from the module, not from FWidth, so it can be narrower than
    // the box, or wider when MinMM forces it.
    const TModuleSize module =
        ChooseModuleSize(BarcodePrinterDpi(), FWidth, units + 2 * layout.Quiet, layout.MinMM, layout.MaxMM);
    const double width = module.Width;
    double textHeight = 0;
    if (FShowText)
        textHeight = FitFont(canvas, display, 10, module.Unit * units);

    double height = BaseHeight(units, module.Unit) + textHeight;
    // The symbol is never lower than the engine box.
    height = std::max(height, double(FHeight));
    const double y0 = FCenterY - height / 2;
    const double x = FCenterX - width / 2;
    // The region now follows the symbol's actual rectangle, centred on the box centre.
    bounds = SetRegion(canvas, x, y0, x + width, y0 + height, FAngle);
    if (!paint)
        return bounds;

    // With BarsFollowBox, the background and bars use the engine box's own top and height instead
    // of the computed ones.
    const double top = layout.BarsFollowBox ? double(Top()) : y0;
    const double boxHeight = layout.BarsFollowBox ? double(FHeight) : height;
    canvas.Brush().Style = TBrushStyle::bsSolid;
    canvas.Brush().Color = clWhite;
    canvas.Pen().Style = TPenStyle::psClear;
    canvas.RotatedRectangle(FAngle, x, top, x + width, top + boxHeight);

    // A box lower than the margins and the text line leaves no room for bars.
    const double y1 = top + 1;
    // The 2 mm is a 1 mm margin above the bars and 1 mm below them. The text line comes out of the
    // same height.
    const double length = std::max(0.0, boxHeight - 2 - textHeight);
    TAffineMatrix matrix;
    BuildRotation(matrix);
    DrawModules(canvas, matrix, x, y1, length, pattern, module.Unit, layout.Quiet);

    if (FShowText) {
        const double textWidth = canvas.TextWidthMM(display);
        // The text starts TextGap below the bar ends, centred on the box centre.
        DrawTurnedText(canvas, matrix, display, FCenterX - textWidth / 2, y1 + length + layout.TextGap);
    }
    canvas.Pen().Style = TPenStyle::psSolid;
    return bounds;
}
