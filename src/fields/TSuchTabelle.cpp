/*
 * Holds the placeholder entries as one list of upper-case name, text value and kind, and replaces
 * brace groups in texts with them. Text entries give their stored value; the date kinds build
 * their text at each lookup from the injected clock or the current date, and from the set or
 * default locale. SetValue turns any entry into text, IncrementValue counts a numeric text entry
 * up, and Substitute scans a text once, asking Lookup for each brace group.
 */
#include "fields/TSuchTabelle.h"

#include <limits>

Q_LOGGING_CATEGORY(lcPlaceholders, "vornix.placeholders", QtInfoMsg)

namespace {
QString TwoDigits(int n)
{
    // Only the last two digits, zero-padded: 123 gives "23", 5 gives "05".
    return QStringLiteral("%1").arg(n % 100, 2, 10, QLatin1Char('0'));
}
} // namespace

TSuchTabelle::TSuchTabelle()
{
    FEntries = {
        {QStringLiteral("DATUM"), QString(), TKind::ShortDate},
        {QStringLiteral("DATUMKURZ"), QString(), TKind::ShortDate},
        {QStringLiteral("DATUMLANG"), QString(), TKind::LongDate},
        {QStringLiteral("LFDNR"), QStringLiteral("1"), TKind::Text},
        {QStringLiteral("GESNR"), QStringLiteral("##"), TKind::Text},
    };
}

int TSuchTabelle::IndexOf(const QString& name) const
{
    // Both sides upper-cased: the stored names are, and case folding alone would not
    // match every letter whose upper case differs ("ß").
    const QString key = name.toUpper();
    for (int i = 0; i < FEntries.size(); ++i)
        if (FEntries.at(i).Name.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TSuchTabelle::ValueOf(const TEntry& entry) const
{
    if (entry.Kind == TKind::Text)
        return entry.Value;
    // A clock that returns an invalid date makes every date entry empty.
    const QDate date = FClock ? FClock() : QDate::currentDate();
    if (!date.isValid())
        return QString();
    // Digits are always ASCII, as in the "dd.mm.yy" pattern; only the month name follows
    // the locale.
    if (entry.Kind == TKind::ShortDate)
        return TwoDigits(date.day()) + u'.' + TwoDigits(date.month()) + u'.' + TwoDigits(date.year());
    const QLocale locale = FLocale.value_or(QLocale());
    // The long form pads the full year to four digits instead of cutting it to two.
    return TwoDigits(date.day()) + QStringLiteral(". ") + locale.monthName(date.month(), QLocale::LongFormat)
        + u' ' + QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
}

void TSuchTabelle::SetValue(const QString& name, const QString& value)
{
    const int i = IndexOf(name);
    if (i < 0) {
        // Stored upper-cased so later lookups find it the same way as the built-in names.
        FEntries.append({name.toUpper(), value, TKind::Text});
        return;
    }
    FEntries[i].Value = value;
    // After SetValue("DATUM", "x") the entry is plain text and no longer follows the clock.
    FEntries[i].Kind = TKind::Text;
}

void TSuchTabelle::IncrementValue(const QString& name)
{
    const int i = IndexOf(name);
    if (i < 0 || FEntries.at(i).Kind != TKind::Text)
        return;
    bool ok = false;
    // Blanks around the number are ignored, so " 5" becomes "6"; "##" fails to parse and stays.
    const qlonglong n = FEntries.at(i).Value.trimmed().toLongLong(&ok, 10);
    // At the top of the range there is no next number; the value stays as it is.
    if (!ok || n == std::numeric_limits<qlonglong>::max())
        return;
    FEntries[i].Value = QString::number(n + 1);
}

bool TSuchTabelle::Lookup(const QString& name, QString& value) const
{
    const int i = IndexOf(name);
    if (i < 0)
        return false;
    value = ValueOf(FEntries.at(i));
    return true;
}

void TSuchTabelle::ResetRunningNumbers()
{
    // IndexOf folds case, so "lfdNr" hits LFDNR; both go back to the constructor's values.
    SetValue(QStringLiteral("lfdNr"), QStringLiteral("1"));
    SetValue(QStringLiteral("GesNr"), QStringLiteral("##"));
}

QStringList TSuchTabelle::Names() const
{
    QStringList names;
    for (const TEntry& e : FEntries)
        names << e.Name;
    return names;
}

QStringList TSuchTabelle::Values() const
{
    QStringList values;
    for (const TEntry& e : FEntries)
        values << ValueOf(e);
    return values;
}

QString TSuchTabelle::Substitute(const QString& text, const TSuchTabelle& table)
{
    QString result;
    result.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        // Each pass copies the text up to the next "{" and takes the name up to the first "}"
        // after it; a second "{" inside becomes part of the name, e.g. "{a{DATUM}" looks up
        // "a{DATUM".
        const qsizetype open = text.indexOf(u'{', pos);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(u'}', open + 1);
        // An unclosed "{" ends the scan; it and the rest are copied after the loop.
        if (close < 0)
            break;
        result += QStringView(text).mid(pos, open - pos);
        const QString name = text.mid(open + 1, close - open - 1);
        qCDebug(lcPlaceholders, "Token: %s", qUtf8Printable(name));
        QString value;
        if (table.Lookup(name, value))
            result += value;
        else
            result += QStringView(text).mid(open, close - open + 1);
        // Scanning resumes after the "}", so an inserted value is never scanned for further
        // groups.
        pos = close + 1;
    }
    result += QStringView(text).mid(pos);
    return result;
}
