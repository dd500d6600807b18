#include "barcodes/KtBarcode39.h"

#include <string>

#include "barcodes/BarcodeTables.h"

namespace {

constexpr int kStartStop = 43;
constexpr char kGap[] = "2";

int Value39(QChar c)
{
    if (c.unicode() > 0x7F || c == u'\0')
        return -1;
    const char* at = std::char_traits<char>::find(kCode39Chars, 43, char(c.unicode()));
    return at ? int(at - kCode39Chars) : -1;
}

} // namespace

QString TRwBarcodeImplCode39::GetCheckDigit(const QString& text) const
{
    const QString upper = AsciiUpper(text);
    if (upper.isEmpty())
        return {};
    int sum = 0;
    for (const QChar c : upper) {
        const int v = Value39(c);
        if (v < 0)
            return {};
        sum += v;
    }
    return QString(QLatin1Char(kCode39Chars[sum % 43]));
}

void TRwBarcodeImplCode39::SetText(const QString& value)
{
    FText = AsciiUpper(value);
    ClearProblem();
    FValid = false;
    if (FText.isEmpty())
        return;
    for (const QChar c : FText) {
        if (Value39(c) < 0) {
            SetProblem(kBarcodeBadChar, {QString(c)});
            return;
        }
    }
    FValid = true;
}

QString TRwBarcodeImplCode39::GetBarPattern(const QString& text) const
{
    QString p = QLatin1StringView(kTable39[kStartStop]) + QLatin1StringView(kGap);
    for (const QChar c : text) {
        const int v = Value39(c);
        if (v < 0)
            return {};
        p += QLatin1StringView(kTable39[v]) + QLatin1StringView(kGap);
    }
    p += QLatin1StringView(kTable39[kStartStop]);
    return p;
}

QString TRwBarcodeImplCode39::GetDisplayText() const
{
    if (!Drawable())
        return {};
    return FCalcCheckDigit ? FText + GetCheckDigit(FText) : FText;
}

void TRwBarcodeImplCode39::Draw(TScaleCanvas& canvas)
{
    GeneralLayout(canvas, true, {20, 0.15, 0.5, true, 0});
}

TRect TRwBarcodeImplCode39::GetBounds(TScaleCanvas& canvas)
{
    return GeneralLayout(canvas, false, {20, 0.15, 0.5, true, 0});
}

void TRwBarcodeImplCode39::FilterKey(QChar& key, bool ctrlHeld) const
{
    if (ctrlHeld || key.unicode() < 32)
        return;
    if (key >= u'a' && key <= u'z')
        key = QChar(key.unicode() - (u'a' - u'A'));
    if (Value39(key) < 0)
        key = QChar(0);
}
