#include "barcodes/KtBarcode93.h"

#include <algorithm>
#include <string>
#include <vector>

#include "barcodes/BarcodeTables.h"

namespace {

constexpr int kDataChars = 43;

// Value of a data character; the shift characters are not data.
int Value93(QChar c)
{
    if (c.unicode() > 0x7F || c == u'\0')
        return -1;
    const char* at = std::char_traits<char>::find(kCode93Chars, kDataChars, char(c.unicode()));
    return at ? int(at - kCode93Chars) : -1;
}

// Sum of value x weight, the weights running 1 .. maxWeight from the right and starting over.
int WeightedSum(const std::vector<int>& values, int maxWeight)
{
    int sum = 0;
    int weight = 1;
    for (auto it = values.rbegin(); it != values.rend(); ++it) {
        sum += *it * weight;
        weight = weight == maxWeight ? 1 : weight + 1;
    }
    return sum;
}

// The values of the text followed by C and K; empty for a text with other characters.
std::vector<int> ValuesWithChecks(const QString& text)
{
    std::vector<int> values;
    values.reserve(size_t(text.size()) + 2);
    for (const QChar c : text) {
        const int v = Value93(c);
        if (v < 0)
            return {};
        values.push_back(v);
    }
    if (values.empty())
        return {};
    values.push_back(WeightedSum(values, 20) % 47);
    values.push_back(WeightedSum(values, 15) % 47);
    return values;
}

} // namespace

QString TKtBarcodeImplCode93::GetCheckDigit(const QString& text) const
{
    const std::vector<int> values = ValuesWithChecks(AsciiUpper(text));
    if (values.empty())
        return {};
    return QString(QLatin1Char(kCode93Chars[values[values.size() - 2]]))
        + QLatin1Char(kCode93Chars[values.back()]);
}

void TKtBarcodeImplCode93::SetText(const QString& value)
{
    FText = AsciiUpper(value);
    ClearProblem();
    FValid = false;
    if (FText.isEmpty())
        return;
    for (const QChar c : FText) {
        if (Value93(c) < 0) {
            SetProblem(kBarcodeBadChar, {QString(c)});
            return;
        }
    }
    FValid = true;
}

QString TKtBarcodeImplCode93::GetBarPattern(const QString& text) const
{
    const std::vector<int> values = ValuesWithChecks(text);
    if (values.empty())
        return {};
    QString p = QLatin1StringView(kCode93StartStop);
    for (const int v : values)
        p += QLatin1StringView(kTable93[size_t(v)]);
    p += QLatin1StringView(kCode93Stop);
    return p;
}

QString TKtBarcodeImplCode93::GetDisplayText() const
{
    return Drawable() ? FText : QString();
}

double TKtBarcodeImplCode93::BaseHeight(int units, double unit) const
{
    return std::max(units * unit / 4, 20.0) + 2;
}

void TKtBarcodeImplCode93::Draw(TScaleCanvas& canvas)
{
    GeneralLayout(canvas, true, {10, 0.3, 0.7, false, 0});
}

TRect TKtBarcodeImplCode93::GetBounds(TScaleCanvas& canvas)
{
    return GeneralLayout(canvas, false, {10, 0.3, 0.7, false, 0});
}

void TKtBarcodeImplCode93::FilterKey(QChar& key, bool ctrlHeld) const
{
    if (ctrlHeld || key.unicode() < 32)
        return;
    if (key >= u'a' && key <= u'z')
        key = QChar(key.unicode() - (u'a' - u'A'));
    if (Value93(key) < 0)
        key = QChar(0);
}
