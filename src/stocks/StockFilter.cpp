/*
 * Decides whether a label sheet passes the text typed into the stock list filter. Text of the form
 * width x height is compared as numbers against both label sides through SidesMatch. Any other
 * text is split into words, and each word must appear in a haystack of name, article, formatted
 * size and tags. LengthText formats lengths and ParseNumber reads them, both with the C locale,
 * and a comma is accepted as the decimal sign.
 */
#include "stocks/StockFilter.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

#include "document/TEtikett.h"

namespace {
// The shortest text of a length in mm with at most two decimals: 38.1, 70, 66.68.
QString LengthText(float value)
{
    // 70 prints as 70. 38.1f, stored as 38.099998..., still prints as 38.1 because it is rounded
    // to hundredths first.
    const double rounded = std::round(double(value) * 100) / 100;
    return QLocale::c().toString(rounded, 'f', QLocale::FloatingPointShortest);
}

bool ParseNumber(QString text, double& value)
{
    // "63,5" is read as 63.5.
    text.replace(',', '.');
    bool ok = false;
    value = QLocale::c().toDouble(text, &ok);
    return ok && std::isfinite(value);
}

// The first number equals a side, and the other side's text begins with the second (which
// may be empty while the user is still typing).
bool SidesMatch(float side, float other, double first, const QString& second)
{
    if (std::abs(double(side) - first) > 0.05)
        return false;
    if (second.isEmpty())
        return true;
    double typed = 0;
    if (!ParseNumber(second, typed))
        return false;
    QString normalised = second;
    normalised.replace(',', '.');
    // Either the typed number lies within 0.05 of the other side, or that side's text starts with
    // it. For a 70 x 37 label, a typed 3 fails the first test, but "37" starts with "3".
    return std::abs(double(other) - typed) <= 0.05 || LengthText(other).startsWith(normalised);
}
} // namespace

bool StockMatchesFilter(const TEtikett& sheet, const QStringList& tags, const QString& filter)
{
    const QString text = filter.simplified();
    if (text.isEmpty())
        return true;

    static const QRegularExpression size(
        QStringLiteral("^(\\d+(?:[.,]\\d*)?)\\s*[x×*]\\s*(\\d+(?:[.,]\\d*)?)?\\s*(?:mm)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = size.match(text);
    if (m.hasMatch()) {
        double first = 0;
        if (!ParseNumber(m.captured(1), first))
            return false;
        const QString second = m.captured(2);
        return SidesMatch(sheet.LabelWidth(), sheet.LabelHeight(), first, second)
            || SidesMatch(sheet.LabelHeight(), sheet.LabelWidth(), first, second);
    }

    const QString width = LengthText(sheet.LabelWidth());
    const QString height = LengthText(sheet.LabelHeight());
    QString decimalComma = width + " x " + height;
    // The haystack holds both 63.5 x 38.1 and 63,5 x 38,1, so a size typed with either decimal
    // sign is found.
    decimalComma.replace('.', ',');
    const QString haystack = QStringList{sheet.Name(), sheet.Article(), width + " x " + height + " mm",
                                         decimalComma, tags.join(' ')}
                                 .join(' ');
    const QStringList words = text.split(' ', Qt::SkipEmptyParts);
    for (const QString& word : words)
        if (!haystack.contains(word, Qt::CaseInsensitive))
            return false;
    return true;
}
