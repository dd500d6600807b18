#pragma once
// An INI store in memory for language texts: ordered sections of ordered "name=value"
// lines. Lookups ignore letter case; a value is the text after the first "=". Order is kept
// so that an exported text file reads like the windows it came from.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

class TMyMemIniFile {
public:
    void Clear();

    // "[" section "]" starts a section; empty lines and lines beginning with ";" are
    // skipped, as are lines before the first section and lines without "=". UTF-16 text
    // with its byte order mark is accepted as well as UTF-8.
    void LoadFromBytes(const QByteArray& bytes);
    void LoadFromText(const QString& text);
    // Sections in order, each followed by an empty line; UTF-8.
    QByteArray SaveToBytes() const;

    bool ValueExists(const QString& section, const QString& name) const;
    // The value, or fallback when the section or the name is missing.
    QString ReadString(const QString& section, const QString& name, const QString& fallback = {}) const;
    // Replaces the line of an existing name, else appends one (and the section).
    void WriteString(const QString& section, const QString& name, const QString& value);

    QStringList Sections() const;
    // Names of a section in order.
    QStringList Names(const QString& section) const;
    bool IsEmpty() const { return FSections.empty(); }

    // Writes every value of other into this store (existing names are replaced).
    void Merge(const TMyMemIniFile& other);

private:
    struct TLine {
        QString Name;
        QString Value;
    };
    struct TSection {
        QString Name;
        std::vector<TLine> Lines;
        QHash<QString, int> Index; // lower-cased name -> line
    };
    const TSection* FindSection(const QString& name) const;
    TSection& EnsureSection(const QString& name);

    std::vector<TSection> FSections;
    QHash<QString, int> FSectionIndex; // lower-cased name -> section
};
