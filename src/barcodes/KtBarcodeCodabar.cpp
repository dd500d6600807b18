#include "barcodes/KtBarcodeCodabar.h"

#include <string>

#include "barcodes/BarcodeTables.h"

namespace {

constexpr char kDataChars[] = "0123456789-$:/.+";
constexpr char kGap[] = "2";

bool IsStartStop(QChar c)
{
    return c >= u'A' && c <= u'D';
}

int ValueCodabar(QChar c)
{
    if (c.unicode() > 0x7F || c == u'\0')
        return -1;
    const char* at = std::char_traits<char>::find(kCodabarChars, 20, char(c.unicode()));
    return at ? int(at - kCodabarChars) : -1;
}

// A completed text that carries at least one data character and nothing else between its
// start and stop characters.
bool IsCompleteSymbol(const QString& text)
{
    return text.size() >= 3 && IsStartStop(text.front()) && IsStartStop(text.back())
        && !FirstCharNotIn(text.mid(1, text.size() - 2), kDataChars);
}

QChar CheckCharacter(const QString& completed)
{
    int sum = 0;
    for (const QChar c : completed)
        sum += ValueCodabar(c);
    return QLatin1Char(kCodabarChars[(16 - sum % 16) % 16]);
}

} // namespace

QString TRwBarcodeImplCodeCodabar::Complete(const QString& text)
{
    if (text.isEmpty())
        return text;
    QString result = text;
    if (!IsStartStop(result.front()))
        result.prepend(u'A');
    if (!IsStartStop(result.back()))
        result.append(u'A');
    return result;
}

QString TRwBarcodeImplCodeCodabar::GetCheckDigit(const QString& text) const
{
    const QString completed = Complete(AsciiUpper(text));
    if (!IsCompleteSymbol(completed))
        return {};
    return QString(CheckCharacter(completed));
}

void TRwBarcodeImplCodeCodabar::SetText(const QString& value)
{
    FText = Complete(AsciiUpper(value));
    ClearProblem();
    FValid = false;
    if (FText.isEmpty())
        return;
    const QString data = FText.mid(1, FText.size() - 2);
    // Start and stop characters alone carry nothing to read.
    if (data.isEmpty()) {
        SetProblem(kBarcodeNoData);
        return;
    }
    if (const auto bad = FirstCharNotIn(data, kDataChars)) {
        SetProblem(kBarcodeBadChar, {QString(*bad)});
        return;
    }
    FValid = true;
}

QString TRwBarcodeImplCodeCodabar::GetBarPattern(const QString& text) const
{
    QString completed = text;
    if (!IsCompleteSymbol(completed)) {
        const bool stored = Drawable();
        completed = QString(stored ? FText.front() : QChar(u'A')) + text + (stored ? FText.back() : QChar(u'A'));
        if (!IsCompleteSymbol(completed))
            return {};
    }
    completed.insert(completed.size() - 1, CheckCharacter(completed));
    QString p;
    for (qsizetype i = 0; i < completed.size(); ++i) {
        if (i > 0)
            p += QLatin1StringView(kGap);
        p += QLatin1StringView(kTableCodabar[size_t(ValueCodabar(completed[i]))]);
    }
    return p;
}

QString TRwBarcodeImplCodeCodabar::GetDisplayText() const
{
    if (!Drawable())
        return {};
    return FText.mid(1, FText.size() - 2);
}

void TRwBarcodeImplCodeCodabar::Draw(TScaleCanvas& canvas)
{
    GeneralLayout(canvas, true, {20, 0.15, 0.5, true, 0});
}

TRect TRwBarcodeImplCodeCodabar::GetBounds(TScaleCanvas& canvas)
{
    return GeneralLayout(canvas, false, {20, 0.15, 0.5, true, 0});
}

void TRwBarcodeImplCodeCodabar::FilterKey(QChar& key, bool ctrlHeld) const
{
    if (ctrlHeld || key.unicode() < 32)
        return;
    if (key >= u'a' && key <= u'd')
        key = QChar(key.unicode() - (u'a' - u'A'));
    const bool ok = key == u'$' || key == u'+' || (key >= u'-' && key <= u':') || IsStartStop(key);
    if (!ok)
        key = QChar(0);
}
