#pragma once
// The per-user settings store: named sections of named values, every value kept as text.
// It lives in an INI file under the XDG config folder (~/.config/Pellmark/VornixLabel.ini).
// A section name with backslashes ("freedb\Sites") names a nested section; the empty name
// is the root. Section and value names match without regard to letter case. A value name
// must not contain "/" or "\" (it would name a value of a subsection).
//
// There is no cache: every read first picks up what another object or process wrote, and
// every write is flushed to disk at once. Reads never create anything. A write that cannot
// reach the disk reports nothing; its value then lasts for this run only.

#include <QLocale>
#include <QSettings>
#include <QString>
#include <QStringList>

class TKtRegIniFile {
public:
    // The program's store in the user's XDG config folder.
    TKtRegIniFile();
    // A store in the given INI file (tests, tools).
    explicit TKtRegIniFile(const QString& iniFile);

    TKtRegIniFile(const TKtRegIniFile&) = delete;
    TKtRegIniFile& operator=(const TKtRegIniFile&) = delete;

    QString FileName() const;

    QString ReadString(const QString& section, const QString& name, const QString& def) const;
    int ReadInteger(const QString& section, const QString& name, int def) const;
    // Stored as "1" or "0"; any integer other than 0 reads as true.
    bool ReadBool(const QString& section, const QString& name, bool def) const;
    // Reads "." first, then the number format of the user's locale, so values written by
    // older versions in a localised format still read.
    double ReadFloat(const QString& section, const QString& name, double def) const;

    void WriteString(const QString& section, const QString& name, const QString& value);
    void WriteInteger(const QString& section, const QString& name, int value);
    void WriteBool(const QString& section, const QString& name, bool value);
    // Always written with "." so the value survives a change of locale.
    void WriteFloat(const QString& section, const QString& name, double value);

    // Clears list and fills it with the value names of exactly this section (not of its
    // subsections), sorted by name; nothing when the section does not exist.
    void ReadSection(const QString& section, QStringList& list) const;
    void DeleteValue(const QString& section, const QString& name);
    // Removes the section with its subsections; the empty name clears the whole store.
    void DeleteSection(const QString& section);

    // The locale whose number format ReadFloat accepts after "."; the system's by default.
    void SetNumberLocale(const QLocale& locale) { FNumberLocale = locale; }

    // Float text as written to the store, and its reading in a given locale (shared with
    // callers that keep numbers in text lists).
    static QString FloatToText(double value);
    static bool TextToFloat(const QString& text, const QLocale& fallback, double& value);

private:
    // The stored group path of section ("a/b"), matched case-insensitively level by level.
    // Returns false when a level is missing and create is false; with create, missing
    // levels take the given spelling.
    bool ResolveGroup(const QString& section, bool create, QString& group) const;
    // Stored keys (full paths) of name in group, exact spelling first.
    QStringList MatchingKeys(const QString& group, const QString& name) const;
    bool ReadText(const QString& section, const QString& name, QString& text) const;
    void WriteText(const QString& section, const QString& name, const QString& text);

    mutable QSettings FRegIni;
    QLocale FNumberLocale;
};

// The process-wide store, created at first use.
TKtRegIniFile& Settings();

// Written at every program start: "InstallDir" (the program's folder with a trailing "/"),
// "Version" and "VersionDetail" in the root section.
void WriteProgramStartValues(TKtRegIniFile& store, const QString& programFolder);
// The same for the program's own store and folder.
void WriteProgramStartValues();
