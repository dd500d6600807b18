#include "barcodes/KtBarcodeEAN.h"

#include <algorithm>

#include "barcodes/BarcodeTables.h"
#include "figures/ScaleCanvas.h"

namespace {

constexpr int kRetailQuiet = 10;
constexpr double kRetailMinMM = 0.27;
constexpr double kRetailMaxMM = 0.66;
// The space between symbol and add-on: 5 modules, a bar of no width, 5 modules.
constexpr char kAddOnGap[] = "505";
constexpr char kGuard[] = "111";
constexpr char kCentreGuard[] = "11111";
constexpr char kUpcEEndGuard[] = "111111";
constexpr char kAddOnStart[] = "112";
constexpr char kAddOnSeparator[] = "11";

int Digit(const QString& text, int index)
{
    return text[index].digitValue();
}

// Appends the digits text[first..last] (0-based) in the number sets the parity letters name.
void AppendDigits(QString& pattern, const QString& text, int first, int last, const char* parity)
{
    for (int i = first; i <= last; ++i) {
        const int d = Digit(text, i);
        const char set = parity ? parity[i - first] : 'C';
        pattern += QLatin1StringView(set == 'A' ? kEanSetA[d] : set == 'B' ? kEanSetB[d] : kEanSetC[d]);
    }
}

bool IsDigitText(const QString& text, qsizetype length)
{
    return text.size() == length && IsDigits(text);
}

} // namespace

QString AddOnPattern(const QString& addOn)
{
    if (!IsDigits(addOn) || (addOn.size() != 2 && addOn.size() != 5))
        return {};
    const char* parity;
    if (addOn.size() == 2) {
        parity = kAddOn2Parity[(Digit(addOn, 0) * 10 + Digit(addOn, 1)) % 4];
    } else {
        const int c = (3 * (Digit(addOn, 0) + Digit(addOn, 2) + Digit(addOn, 4))
                       + 9 * (Digit(addOn, 1) + Digit(addOn, 3))) % 10;
        parity = kAddOn5Parity[c];
    }
    QString pattern = QLatin1StringView(kAddOnStart);
    for (int i = 0; i < addOn.size(); ++i) {
        if (i > 0)
            pattern += QLatin1StringView(kAddOnSeparator);
        const int d = Digit(addOn, i);
        pattern += QLatin1StringView(parity[i] == 'A' ? kEanSetA[d] : kEanSetB[d]);
    }
    return pattern;
}

// ---- shared retail behaviour ----

void TKtBarcodeImplRetail::SetAddOn(const QString& value)
{
    FAddOn = value;
    FAddOnValid = IsDigits(value) && (value.size() == 2 || value.size() == 5);
}

QString TKtBarcodeImplRetail::GetBarPattern(const QString& text) const
{
    QString pattern = MainPattern(text);
    if (!pattern.isEmpty() && FAddOnValid)
        pattern += QLatin1StringView(kAddOnGap) + AddOnPattern(FAddOn);
    return pattern;
}

void TKtBarcodeImplRetail::FilterKey(QChar& key, bool ctrlHeld) const
{
    if (ctrlHeld || key.unicode() < 32)
        return;
    if (key < u'0' || key > u'9')
        key = QChar(0);
}

void TKtBarcodeImplRetail::ValidateDigits(const QString& text, int length, int lengthWithCheck)
{
    FValid = false;
    ClearProblem();
    if (text.isEmpty())
        return;
    if (const auto bad = FirstCharNotIn(text, "0123456789")) {
        SetProblem(kBarcodeBadChar, {QString(*bad)});
        return;
    }
    if (text.size() != length && text.size() != lengthWithCheck) {
        SetProblem(kBarcodeBadLength);
        return;
    }
    // A typed check digit that does not match would print a symbol no scanner accepts.
    if (text.size() == lengthWithCheck) {
        const QString expected = GetCheckDigit(text.left(length));
        if (expected.isEmpty() || text.back() != expected.front()) {
            SetProblem(kBarcodeBadCheckDigit, {expected});
            return;
        }
    }
    FValid = true;
}

void TKtBarcodeImplRetail::Draw(TScaleCanvas& canvas)
{
    RetailLayout(canvas, true);
}

TRect TKtBarcodeImplRetail::GetBounds(TScaleCanvas& canvas)
{
    return RetailLayout(canvas, false);
}

TRect TKtBarcodeImplRetail::RetailLayout(TScaleCanvas& canvas, bool paint)
{
    TRect bounds;
    if (!StartLayout(canvas, paint, bounds))
        return bounds;

    const TRetailLayout& k = Layout();
    const QString display = GetDisplayText();
    const QString pattern = GetBarPattern(display);
    const int units = PatternUnits(pattern);
    const TModuleSize module =
        ChooseModuleSize(BarcodePrinterDpi(), FWidth, units + 2 * kRetailQuiet, kRetailMinMM, kRetailMaxMM);
    const double unit = module.Unit;
    const double width = module.Width;

    const int addOnDigits = FAddOnValid ? int(FAddOn.size()) : 0;
    const int available = units - k.K - (addOnDigits == 2 ? 30 : addOnDigits == 5 ? 56 : 0);
    double textHeight = 0;
    if (FShowText)
        textHeight = FitFont(canvas, display, 12, unit * available);

    double height = unit * (FAECOC ? k.AECOCFactor : 30.0) + 2;
    if (FShowText)
        height += textHeight + 0.1;
    if (!FAECOC)
        height = std::max(height, double(FHeight));
    const double y0 = FCenterY - height / 2;
    const double length = height - 2 - (FShowText ? textHeight : 0.0);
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
    const double y1 = y0 + 1;
    const double guardExt = FShowText ? canvas.TextHeightMM(QStringLiteral("Xy")) / 2 : 0.0;
    const double drop = FShowText ? canvas.TextHeightMM(QStringLiteral("88")) : 0.0;
    auto inGuards = [&k](int i) {
        return std::any_of(k.Guards.begin(), k.Guards.end(),
                           [i](const TGuardRange& g) { return i >= g.First && i <= g.Last; });
    };
    const double start = xs + kRetailQuiet * unit;
    std::vector<TModuleRun> runs;
    int done = 0;
    for (int i = 1; i <= pattern.size(); ++i) {
        const int d = std::max(0, pattern[i - 1].digitValue());
        if (d > 0 && i % 2 == 1) {
            const double ext = inGuards(i) ? guardExt : 0.0;
            const double top = y1 + (i > k.AddOnThreshold ? drop : 0.0);
            AddModuleRun(runs, start + done * unit, top, start + (done + d) * unit, y1 + length + ext);
        }
        done += d;
    }
    canvas.Brush().Color = clBlack;
    FillModules(canvas, matrix, runs);
    canvas.Brush().Style = TBrushStyle::bsClear;

    if (FShowText) {
        const double textTop = y0 + 1.1 + length;
        if (k.FirstDigitLeft) {
            const QString first = display.left(1);
            const double w = canvas.TextWidthMM(first);
            DrawTurnedText(canvas, matrix, first, xs + kRetailQuiet * unit - w - 0.3, textTop);
        }
        for (const TTextGroup& g : k.Groups) {
            if (g.First == 0)
                continue;
            const QString part = display.mid(g.First - 1, g.Last - g.First + 1);
            const double w = canvas.TextWidthMM(part);
            DrawTurnedText(canvas, matrix, part, xs + g.Centre * unit - w / 2, textTop);
        }
        if (addOnDigits > 0) {
            const double centre = addOnDigits == 2 ? k.AddOn2Centre : k.AddOn5Centre;
            const double w = canvas.TextWidthMM(FAddOn);
            DrawTurnedText(canvas, matrix, FAddOn, xs + centre * unit - w / 2, y0 + 0.8);
        }
    }
    canvas.Pen().Style = TPenStyle::psSolid;
    return bounds;
}

// ---- EAN 8 ----

QString TKtBarcodeImplCodeEAN8::GetCheckDigit(const QString& text) const
{
    if (!IsDigitText(text, 7))
        return {};
    return QString::number(WeightedCheckDigit(text, 3, 1, false));
}

void TKtBarcodeImplCodeEAN8::SetText(const QString& value)
{
    FText = value;
    ValidateDigits(value, 7, 8);
}

QString TKtBarcodeImplCodeEAN8::GetDisplayText() const
{
    if (!Drawable())
        return {};
    return FText.size() == 7 ? FText + GetCheckDigit(FText) : FText;
}

const TKtBarcodeImplRetail::TRetailLayout& TKtBarcodeImplCodeEAN8::Layout() const
{
    static const TRetailLayout layout{15, 64.58, {{{1, 4}, {20, 24}, {41, 150}}}, 44, false,
                                      {{{1, 4, 27.5}, {5, 8, 60.5}, {0, 0, 0}}}, 98, 111};
    return layout;
}

QString TKtBarcodeImplCodeEAN8::MainPattern(const QString& display) const
{
    if (!IsDigitText(display, 8))
        return {};
    QString p = QLatin1StringView(kGuard);
    AppendDigits(p, display, 0, 3, "AAAA");
    p += QLatin1StringView(kCentreGuard);
    AppendDigits(p, display, 4, 7, nullptr);
    p += QLatin1StringView(kGuard);
    return p;
}

// ---- EAN 13 ----

QString TKtBarcodeImplCodeEAN13::GetCheckDigit(const QString& text) const
{
    if (!IsDigitText(text, 12))
        return {};
    return QString::number(WeightedCheckDigit(text, 1, 3, false));
}

void TKtBarcodeImplCodeEAN13::SetText(const QString& value)
{
    FText = value;
    ValidateDigits(value, 12, 13);
}

QString TKtBarcodeImplCodeEAN13::GetDisplayText() const
{
    if (!Drawable())
        return {};
    return FText.size() == 12 ? FText + GetCheckDigit(FText) : FText;
}

const TKtBarcodeImplRetail::TRetailLayout& TKtBarcodeImplCodeEAN13::Layout() const
{
    static const TRetailLayout layout{15, 79.58, {{{1, 4}, {28, 32}, {56, 150}}}, 60, true,
                                      {{{2, 7, 34.5}, {8, 13, 80.5}, {0, 0, 0}}}, 125, 138};
    return layout;
}

QString TKtBarcodeImplCodeEAN13::MainPattern(const QString& display) const
{
    if (!IsDigitText(display, 13))
        return {};
    QString p = QLatin1StringView(kGuard);
    AppendDigits(p, display, 1, 6, kEan13Parity[Digit(display, 0)]);
    p += QLatin1StringView(kCentreGuard);
    AppendDigits(p, display, 7, 12, nullptr);
    p += QLatin1StringView(kGuard);
    return p;
}

// ---- UPC-A ----

QString TRwBarcodeImplCodeUPC_A::GetCheckDigit(const QString& text) const
{
    if (!IsDigitText(text, 11))
        return {};
    return QString::number(WeightedCheckDigit(text, 3, 1, false));
}

void TRwBarcodeImplCodeUPC_A::SetText(const QString& value)
{
    FText = value;
    ValidateDigits(value, 11, -1);
}

QString TRwBarcodeImplCodeUPC_A::GetDisplayText() const
{
    if (!Drawable())
        return {};
    return FText + GetCheckDigit(FText);
}

const TKtBarcodeImplRetail::TRetailLayout& TRwBarcodeImplCodeUPC_A::Layout() const
{
    static const TRetailLayout layout{13, 79.58, {{{1, 8}, {28, 32}, {53, 59}}}, 60, true,
                                      {{{2, 6, 37.5}, {7, 11, 78.5}, {12, 12, 107.5}}}, 125, 138};
    return layout;
}

QString TRwBarcodeImplCodeUPC_A::MainPattern(const QString& display) const
{
    if (!IsDigitText(display, 12))
        return {};
    QString p = QLatin1StringView(kGuard);
    AppendDigits(p, display, 0, 5, "AAAAAA");
    p += QLatin1StringView(kCentreGuard);
    AppendDigits(p, display, 6, 11, nullptr);
    p += QLatin1StringView(kGuard);
    return p;
}

// ---- UPC-E ----

QString TRwBarcodeImplCodeUPC_E::ExpandToUpcA(const QString& completed)
{
    if (!IsDigitText(completed, 7))
        return {};
    const QChar d6 = completed[6];
    QString upcA;
    if (d6 <= u'2')
        upcA = completed.left(3) + d6 + QStringLiteral("0000") + completed.mid(3);
    else if (d6 == u'3')
        upcA = completed.left(4) + QStringLiteral("00000") + completed.mid(4);
    else if (d6 == u'4')
        upcA = completed.left(5) + QStringLiteral("00000") + completed.mid(5);
    else
        upcA = completed.left(6) + QStringLiteral("0000") + completed.mid(6);
    return upcA.left(11);
}

QString TRwBarcodeImplCodeUPC_E::GetCheckDigit(const QString& text) const
{
    const QString completed = text.size() == 6 ? QStringLiteral("0") + text : text;
    if (!IsDigitText(completed, 7) || completed[0] != u'0')
        return {};
    return QString::number(WeightedCheckDigit(ExpandToUpcA(completed), 3, 1, false));
}

void TRwBarcodeImplCodeUPC_E::SetText(const QString& value)
{
    FText = value.size() == 6 && IsDigits(value) ? QStringLiteral("0") + value : value;
    ValidateDigits(FText, 7, -1);
    if (!FValid)
        return;
    // Numbers the zero suppression cannot have produced, and other number systems.
    const auto d = [this](int i) { return Digit(FText, i); };
    if (d(0) != 0 || (d(6) == 3 && d(3) <= 2) || (d(6) == 4 && d(4) == 0) || (d(6) >= 5 && d(5) == 0))
        SetProblem(kBarcodeNoUpcE);
}

QString TRwBarcodeImplCodeUPC_E::GetDisplayText() const
{
    if (!Drawable())
        return {};
    return FText + GetCheckDigit(FText);
}

const TKtBarcodeImplRetail::TRetailLayout& TRwBarcodeImplCodeUPC_E::Layout() const
{
    static const TRetailLayout layout{9, 64.58, {{{1, 4}, {28, 33}, {0, -1}}}, 33, true,
                                      {{{2, 7, 34.5}, {8, 8, 63.5}, {0, 0, 0}}}, 81, 94};
    return layout;
}

QString TRwBarcodeImplCodeUPC_E::MainPattern(const QString& display) const
{
    if (!IsDigitText(display, 8))
        return {};
    QString p = QLatin1StringView(kGuard);
    AppendDigits(p, display, 1, 6, kUpcEParity[Digit(display, 7)]);
    p += QLatin1StringView(kUpcEEndGuard);
    return p;
}
