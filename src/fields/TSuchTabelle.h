#pragma once
// The placeholder table of a design: names in curly braces inside texts are replaced by the
// values kept here whenever the text is drawn. The print engine sets the running numbers;
// the date entries always give the date of the moment they are looked up, so a document
// left open over midnight prints the new day.

#include <QDate>
#include <QList>
#include <QLocale>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// "Token: ..." for every brace group Substitute meets; debug messages are off by default
// (QT_LOGGING_RULES="vornix.placeholders.debug=true" shows them).
Q_DECLARE_LOGGING_CATEGORY(lcPlaceholders)

class TSuchTabelle {
public:
    using TClock = std::function<QDate()>;

    // DATUM, DATUMKURZ, DATUMLANG, LFDNR "1" and GESNR "##", in this order.
    TSuchTabelle();

    // Case-insensitive; replaces the value of an existing name (a date entry then keeps
    // the given text), else appends the name upper-cased.
    void SetValue(const QString& name, const QString& value);
    // value + 1 when the name exists and holds an integer; otherwise nothing.
    void IncrementValue(const QString& name);
    // Case-insensitive, blanks included.
    bool Lookup(const QString& name, QString& value) const;
    void ResetRunningNumbers();

    int Count() const { return FEntries.size(); }
    QStringList Names() const;
    // The current values, dates as of now.
    QStringList Values() const;

    // Today's date by default.
    void SetClock(TClock clock) { FClock = std::move(clock); }
    // The locale of the month name in DATUMLANG; the default locale of the moment when unset.
    void SetLocale(const QLocale& locale) { FLocale = locale; }

    // The text with every brace group that names an entry replaced by its value; unknown
    // names, names with blanks and a brace without its closing one stay as written.
    static QString Substitute(const QString& text, const TSuchTabelle& table);

private:
    enum class TKind { Text, ShortDate, LongDate };
    struct TEntry {
        QString Name; // upper case
        QString Value;
        TKind Kind = TKind::Text;
    };

    int IndexOf(const QString& name) const;
    QString ValueOf(const TEntry& entry) const;

    QList<TEntry> FEntries;
    TClock FClock;
    std::optional<QLocale> FLocale;
};
