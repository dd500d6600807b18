#pragma once
// The INI file of the gradient presets: named sections of integer values, matched without
// regard to letter case as on the original platform. Section names are whatever the user
// typed (spaces, slashes and umlauts included), so the file is handled here line by line
// rather than through QSettings, which would nest or escape such names.
//
// The whole file is read when the object is made; changes are kept in memory until
// UpdateFile writes them back. Files of older installations in the ANSI code page read too;
// the file is written as UTF-8.

#include <QString>
#include <QStringList>
#include <vector>

class TGradientIniFile {
public:
    explicit TGradientIniFile(QString fileName);

    const QString& FileName() const { return FFileName; }

    // Section names in file order.
    QStringList Sections() const;
    bool SectionExists(const QString& section) const;
    // The value as a decimal integer; def when missing or not a number.
    int ReadInteger(const QString& section, const QString& name, int def) const;
    QString ReadString(const QString& section, const QString& name, const QString& def) const;
    void WriteInteger(const QString& section, const QString& name, int value);
    void WriteString(const QString& section, const QString& name, const QString& value);
    void EraseSection(const QString& section);

    // Writes the content back; false when the file could not be written.
    bool UpdateFile() const;

private:
    struct TEntry {
        QString Name;
        QString Value;
    };
    struct TSection {
        QString Name;
        std::vector<TEntry> Entries;
    };

    void Load();
    const TSection* Find(const QString& section) const;
    TSection& FindOrAdd(const QString& section);

    QString FFileName;
    std::vector<TSection> FSections;
};
