#pragma once
// Document templates ("Vorlagen"): whole label documents saved under a description in the
// template folder as "STIL<number>.sty", described by "styles.ini" in that folder (section
// "Styles": file name = description; section "Allgemein": "Max" = the last number used).

#include <QString>
#include <functional>
#include <vector>

// The template folder: settings "StyleDir"/"StyleDir", by default "Styles/" in the user data
// folder; always with a trailing "/".
QString TemplateFolder();

struct TTemplateInfo {
    QString Key; // file name within the template folder
    QString Description;
};

class TTemplateStore {
public:
    explicit TTemplateStore(const QString& folder = TemplateFolder());

    const QString& Folder() const { return FFolder; }
    QString IniPath() const { return FFolder + QStringLiteral("styles.ini"); }

    // All described templates, by number.
    std::vector<TTemplateInfo> Templates() const;

    // Saves a new template through saveDocument (which writes the document to the path it is
    // given) and returns its key. The number after "Max" whose file already exists is
    // skipped; "styles.ini" changes only once the document was written. Raises
    // EValidationError for an empty description, and ELocalizedError when no file can be
    // created; an exception of saveDocument passes through after its file is removed.
    QString Save(const QString& description, const std::function<void(const QString& path)>& saveDocument);

    // Gives a described template a new description; false when the key is not listed.
    bool Rename(const QString& key, const QString& description);

    // Deletes a template's file and its description. Only keys of the form "STIL" + number
    // + ".sty" name a file; another key (the list is a text file anyone may edit) only loses
    // its description. False, with nothing changed, when the file exists but cannot be removed.
    bool Delete(const QString& key);

    static bool IsTemplateKey(const QString& key);
    static QString KeyOf(int number) { return QStringLiteral("STIL%1.sty").arg(number); }

private:
    QString FFolder;
};
