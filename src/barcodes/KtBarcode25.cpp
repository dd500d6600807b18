#include "barcodes/KtBarcode25.h"

#include <algorithm>
#include <string_view>

#include "barcodes/BarcodeTables.h"
#include "figures/ScaleCanvas.h"

namespace {

constexpr char kDigits[] = "0123456789";
constexpr char kStandardStart[] = "525222";
constexpr char kStandardStop[] = "52225";
constexpr char kInterleavedStart[] = "2222";
constexpr char kInterleavedStop[] = "522";
constexpr char kNarrowSpace = '2';

constexpr int kQuiet = 20;
constexpr int kITF14Digits = 13;
constexpr double kITF14MinMM = 0.2475;
constexpr double kITF14MaxMM = 0.6095;

QString InterleavedCheckDigit(const QString& text)
{
    if (text.isEmpty() || !IsDigits(text))
        return {};
    // Padded to an odd length, so that the check digit makes the count even and the
    // rightmost data digit always has weight 3.
    const QString padded = text.size() % 2 == 0 ? QStringLiteral("0") + text : text;
    return QString::number(WeightedCheckDigit(padded, 3, 1, false));
}

} // namespace

// ---- shared ----

void TKtBarcodeImplCode25Base::SetText(const QString& value)
{
    FText = value;
    ClearProblem();
    FValid = false;
    if (value.isEmpty())
        return;
    if (const auto bad = FirstCharNotIn(value, kDigits)) {
        SetProblem(kBarcodeBadChar, {QString(*bad)});
        return;
    }
    FValid = true;
}

void TKtBarcodeImplCode25Base::FilterKey(QChar& key, bool ctrlHeld) const
{
    if (ctrlHeld || key.unicode() < 32)
        return;
    if (key < u'0' || key > u'9')
        key = QChar(0);
}

// ---- Code 2/5 Standard ----

QString TKtBarcodeImplCode25Standard::GetCheckDigit(const QString& text) const
{
    if (text.isEmpty() || !IsDigits(text))
        return {};
    return QString::number(WeightedCheckDigit(text, 3, 1, true));
}

QString TKtBarcodeImplCode25Standard::GetBarPattern(const QString& text) const
{
    if (text.isEmpty() || !IsDigits(text))
        return {};
    QString p = QLatin1StringView(kStandardStart);
    for (const QChar c : text) {
        for (const char w : std::string_view(kTable25[c.digitValue()])) {
            p += QLatin1Char(w);
            p += QLatin1Char(kNarrowSpace);
        }
    }
    p += QLatin1StringView(kStandardStop);
    return p;
}

QString TKtBarcodeImplCode25Standard::GetDisplayText() const
{
    if (!Drawable())
        return {};
    return FCalcCheckDigit ? FText + GetCheckDigit(FText) : FText;
}

void TKtBarcodeImplCode25Standard::Draw(TScaleCanvas& canvas)
{
    GeneralLayout(canvas, true, {kQuiet, 0.1875, 0.35, false, 0.5});
}

TRect TKtBarcodeImplCode25Standard::GetBounds(TScaleCanvas& canvas)
{
    return GeneralLayout(canvas, false, {kQuiet, 0.1875, 0.35, false, 0.5});
}

// ---- Code 2/5 Interleaved ----

QString TKtBarcodeImplCode25Interleaved::GetCheckDigit(const QString& text) const
{
    return InterleavedCheckDigit(text);
}

QString TKtBarcodeImplCode25Interleaved::GetBarPattern(const QString& text) const
{
    if (text.isEmpty() || text.size() % 2 != 0 || !IsDigits(text))
        return {};
    QString p = QLatin1StringView(kInterleavedStart);
    for (qsizetype i = 0; i < text.size(); i += 2) {
        const char* bars = kTable25[text[i].digitValue()];
        const char* spaces = kTable25[text[i + 1].digitValue()];
        for (int k = 0; k < 5; ++k) {
            p += QLatin1Char(bars[k]);
            p += QLatin1Char(spaces[k]);
        }
    }
    p += QLatin1StringView(kInterleavedStop);
    return p;
}

QString TKtBarcodeImplCode25Interleaved::GetDisplayText() const
{
    if (!Drawable())
        return {};
    if (FCalcCheckDigit) {
        const QString padded = FText.size() % 2 == 0 ? QStringLiteral("0") + FText : FText;
        return padded + InterleavedCheckDigit(FText);
    }
    return FText.size() % 2 != 0 ? QStringLiteral("0") + FText : FText;
}

void TKtBarcodeImplCode25Interleaved::Draw(TScaleCanvas& canvas)
{
    GeneralLayout(canvas, true, {kQuiet, 0.1875, 0.35, false, 0.5});
}

TRect TKtBarcodeImplCode25Interleaved::GetBounds(TScaleCanvas& canvas)
{
    return GeneralLayout(canvas, false, {kQuiet, 0.1875, 0.35, false, 0.5});
}

// ---- ITF-14 ----

QString TRwBarcodeImplCodeITF14::GetCheckDigit(const QString& text) const
{
    if (text.size() != kITF14Digits || !IsDigits(text))
        return {};
    return QString::number(WeightedCheckDigit(text, 3, 1, false));
}

void TRwBarcodeImplCodeITF14::SetText(const QString& value)
{
    TKtBarcodeImplCode25Base::SetText(value);
    if (FValid && value.size() != kITF14Digits)
        SetProblem(kBarcodeBadLength);
}

QString TRwBarcodeImplCodeITF14::GetDisplayText() const
{
    if (!Drawable())
        return {};
    // The check digit is part of the symbology: never left out.
    return FText + GetCheckDigit(FText);
}

void TRwBarcodeImplCodeITF14::Draw(TScaleCanvas& canvas)
{
    ITF14Layout(canvas, true);
}

TRect TRwBarcodeImplCodeITF14::GetBounds(TScaleCanvas& canvas)
{
    return ITF14Layout(canvas, false);
}

TRect TRwBarcodeImplCodeITF14::ITF14Layout(TScaleCanvas& canvas, bool paint)
{
    TRect bounds;
    if (!StartLayout(canvas, paint, bounds))
        return bounds;

    const QString display = GetDisplayText();
    const QString pattern = GetBarPattern(display);
    const int units = PatternUnits(pattern);
    const TModuleSize module =
        ChooseModuleSize(BarcodePrinterDpi(), FWidth, units + 2 * kQuiet, kITF14MinMM, kITF14MaxMM);
    const double unit = module.Unit;
    const double width = module.Width;
    const double bearer = 2.1 * unit;
    double textHeight = 0;
    if (FShowText)
        textHeight = FitFont(canvas, display, 10, unit * units);

    double height = (FAECOC ? 62.5 : 31.25) * unit + 2 * bearer + 2 + textHeight;
    if (!FAECOC)
        height = std::max(height, double(FHeight));
    const double y0 = FCenterY - height / 2;
    const double length = height - 2 * (bearer + 1) - textHeight;
    const double xs = FCenterX - width / 2;
    bounds = SetRegion(canvas, xs, y0, xs + width, y0 + height, FAngle);
    if (!paint)
        return bounds;

    canvas.Brush().Style = TBrushStyle::bsSolid;
    canvas.Brush().Color = clWhite;
    canvas.Pen().Style = TPenStyle::psClear;
    canvas.RotatedRectangle(FAngle, xs, y0, xs + width, y0 + height);

    TAffineMatrix matrix;
    BuildRotation(matrix);
    DrawModules(canvas, matrix, xs, y0 + 1 + bearer, length, pattern, unit, kQuiet);

    // Bearer bars over the whole width, quiet zones included, with an outline.
    canvas.Brush().Style = TBrushStyle::bsSolid;
    canvas.Brush().Color = clBlack;
    canvas.Pen().Style = TPenStyle::psSolid;
    canvas.Pen().Color = clBlack;
    canvas.Pen().Width = 1;
    const double tops[2] = {y0 + 1, y0 + 1 + bearer + length};
    for (const double top : tops) {
        const TFloatPoint corners[4] = {TurnPoint(matrix, xs, top), TurnPoint(matrix, xs + width, top),
                                        TurnPoint(matrix, xs + width, top + bearer), TurnPoint(matrix, xs, top + bearer)};
        TPoint points[4];
        for (int i = 0; i < 4; ++i)
            points[i] = {canvas.XToPixel(corners[i].X), canvas.YToPixel(corners[i].Y)};
        canvas.Canvas()->Polygon(points, 4);
    }
    canvas.Brush().Style = TBrushStyle::bsClear;

    if (FShowText) {
        const double textWidth = canvas.TextWidthMM(display);
        DrawTurnedText(canvas, matrix, display, FCenterX - textWidth / 2, y0 + 1 + length + 2 * bearer + 0.5);
    }
    canvas.Pen().Style = TPenStyle::psSolid;
    return bounds;
}
