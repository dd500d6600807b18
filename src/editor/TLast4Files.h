#pragma once
// The list of the last four saved files, most recent first, kept in the settings section
// "RecentFiles" as "File0" … "File3". Paths keep their spelling and compare exactly: on
// Linux "/a/Label.lab" and "/a/label.lab" are two different files.

#include <QString>
#include <QStringList>

class TKtRegIniFile;

class TLast4Files {
public:
    static constexpr int kMaxFiles = 4;

    // Reads the list from the program's settings store or from the given one; entries that
    // are empty are left out.
    void Load();
    void Load(const TKtRegIniFile& store);
    // Writes entry i as "File<i>" and deletes the values of the unused numbers up to 3.
    void Save() const;
    void Save(TKtRegIniFile& store) const;

    // Puts path at the top; an entry already there moves up, a fifth entry drops the
    // oldest. Empty paths are ignored.
    void Add(const QString& path);
    const QStringList& Files() const { return FFiles; }

    // The caption of the i-th menu item (1 … 4): "&<i> " and the path, with every "&" of the
    // path doubled so that no letter of the path becomes a mnemonic. The menu keeps the
    // path itself for opening; the caption is for display only.
    static QString MenuCaption(int i, const QString& path);

private:
    QStringList FFiles;
};
