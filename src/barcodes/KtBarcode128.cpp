#include "barcodes/KtBarcode128.h"

#include "barcodes/BarcodeTables.h"

namespace {

// The termination space after the stop character.
constexpr char kTrailingSpace[] = "2";

bool IsDigitAt(const QString& text, qsizetype i)
{
    return text[i] >= u'0' && text[i] <= u'9';
}

int PairValue(const QString& text, qsizetype i)
{
    return text[i].digitValue() * 10 + text[i + 1].digitValue();
}

QString PatternOf(const std::vector<int>& values)
{
    if (values.empty())
        return {};
    QString p;
    p.reserve(qsizetype(values.size()) * 6 + 8);
    for (const int v : values)
        p += QLatin1StringView(kTable128[size_t(v)]);
    p += QLatin1StringView(kCode128Stop);
    p += QLatin1StringView(kTrailingSpace);
    return p;
}

QString WithoutParentheses(const QString& text)
{
    QString data = text;
    data.remove(u'(');
    data.remove(u')');
    return data;
}

} // namespace

int Code128ValueB(QChar c)
{
    const char16_t u = c.unicode();
    // Values 0-95 are the characters 32-127; 96 and above are function and switch symbols
    // that no text character may become.
    if (u >= 32 && u <= 127)
        return u - 32;
    switch (u) {
    case u'§': return 32;
    case u'Ä': return 59;
    case u'Ö': return 60;
    case u'Ü': return 61;
    case u'ä': return 91;
    case u'ö': return 92;
    case u'ü': return 93;
    case u'ß': return 94;
    default: return -1;
    }
}

std::vector<int> Code128Values(const QString& text, bool fnc1)
{
    std::vector<int> values;
    const qsizetype n = text.size();
    if (n == 0)
        return values;
    for (const QChar c : text)
        if (Code128ValueB(c) < 0)
            return values;
    values.reserve(size_t(n) + 4);

    bool numeric = true;
    for (qsizetype i = 0; i < n && numeric; ++i)
        numeric = IsDigitAt(text, i);

    if (numeric) {
        values.push_back(kCode128StartC);
        if (fnc1)
            values.push_back(kCode128FNC1);
        const qsizetype pairs = n / 2 * 2;
        for (qsizetype i = 0; i < pairs; i += 2)
            values.push_back(PairValue(text, i));
        if (n % 2 != 0) {
            values.push_back(kCode128CodeB);
            values.push_back(Code128ValueB(text.back()));
        }
    } else {
        bool inC = false;
        for (qsizetype i = 0; i < n;) {
            qsizetype run = 0;
            while (i + run < n && IsDigitAt(text, i + run))
                ++run;
            const qsizetype m = run <= 1 ? 1 : run / 2 * 2;
            if (i == 0) {
                inC = m >= 4;
                values.push_back(inC ? kCode128StartC : kCode128StartB);
                if (fnc1)
                    values.push_back(kCode128FNC1);
            }
            // Set C pays off for a run of 6 or more, for 4 at the very start or the very end.
            const bool toC = (m == 4 && i + m == n) || m >= 6 || (i == 0 && m >= 4);
            if (toC) {
                if (!inC)
                    values.push_back(kCode128CodeC);
                inC = true;
                for (qsizetype k = 0; k < m; k += 2)
                    values.push_back(PairValue(text, i + k));
                i += m;
            } else {
                if (inC)
                    values.push_back(kCode128CodeB);
                inC = false;
                values.push_back(Code128ValueB(text[i]));
                ++i;
            }
        }
    }

    long long sum = values.front();
    for (size_t i = 1; i < values.size(); ++i)
        sum += (long long)i * values[i];
    values.push_back(int(sum % 103));
    return values;
}

// ---- Code 128 ----

void TRwBarcodeImplCode128::SetText(const QString& value)
{
    FText = value;
    ClearProblem();
    FValid = false;
    if (value.isEmpty())
        return;
    for (const QChar c : value) {
        if (Code128ValueB(c) < 0) {
            SetProblem(kBarcodeBadChar, {QString(c)});
            return;
        }
    }
    FValid = true;
}

QString TRwBarcodeImplCode128::GetBarPattern(const QString& text) const
{
    return PatternOf(Code128Values(text, false));
}

QString TRwBarcodeImplCode128::GetDisplayText() const
{
    return Drawable() ? FText : QString();
}

void TRwBarcodeImplCode128::Draw(TScaleCanvas& canvas)
{
    GeneralLayout(canvas, true, {20, 0.175, 0.5, true, 0});
}

TRect TRwBarcodeImplCode128::GetBounds(TScaleCanvas& canvas)
{
    return GeneralLayout(canvas, false, {20, 0.175, 0.5, true, 0});
}

void TRwBarcodeImplCode128::FilterKey(QChar& key, bool ctrlHeld) const
{
    if (ctrlHeld || key.unicode() < 32)
        return;
    if (Code128ValueB(key) < 0)
        key = QChar(0);
}

// ---- EAN 128 ----

void TRwBarcodeImplEAN128::SetText(const QString& value)
{
    TRwBarcodeImplCode128::SetText(value);
    if (FValid && WithoutParentheses(value).isEmpty())
        SetProblem(kBarcodeNoData);
}

QString TRwBarcodeImplEAN128::GetBarPattern(const QString& text) const
{
    return PatternOf(Code128Values(WithoutParentheses(text), true));
}

void TRwBarcodeImplEAN128::Draw(TScaleCanvas& canvas)
{
    GeneralLayout(canvas, true, {20, 0.15, 0.5, true, 0});
}

TRect TRwBarcodeImplEAN128::GetBounds(TScaleCanvas& canvas)
{
    return GeneralLayout(canvas, false, {20, 0.15, 0.5, true, 0});
}
