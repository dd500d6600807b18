#pragma once
// Texts by key in the current language, falling back to the German defaults registered by
// code. Languages are Qt resources (":/lang/<100+index>.ini", UTF-8 INI text); German is
// built in: its window texts are the windows' own and its messages the registered defaults.
// Windows are relabelled through listeners that the user interface registers, since this
// object knows no widgets. In the template export mode windows write their texts into the
// language data instead of reading them, and SaveTemplateExport writes them out.

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <map>

#include "locale/MyMemIniFile.h"

class TLocalizer {
public:
    TLocalizer();

    // The text of key in section "Default".
    QString GetText(const QString& key) const;
    // GetText followed by printf-like formatting; the unformatted text when it fails.
    QString FormatText(const QString& key, const QVariantList& args) const;
    // Lookup in the language data, then the defaults, then "kein Defaultwert definiert";
    // "#13#" and "#10#" become CR and LF.
    QString GetSectionText(const QString& section, const QString& name) const;
    // Like GetSectionText, but false when neither the language nor the defaults have it.
    bool FindSectionText(const QString& section, const QString& name, QString& text) const;
    void SetDefaultText(const QString& section, const QString& name, const QString& text);
    // The sections and names of the registered defaults, in registration order.
    QStringList DefaultSections() const { return FDefaults.Sections(); }
    QStringList DefaultNames(const QString& section) const { return FDefaults.Names(section); }
    // The names of a section of the current language data (or of the collected export).
    QStringList LanguageNames(const QString& section) const { return FLanguageData.Names(section); }

    // Languages. Index 0 (German) is always available; others when their resource exists.
    static constexpr unsigned kAllLanguages = (1U << 22) - 1;
    bool IsLanguageAvailable(int index) const;
    int Language() const { return FLanguage; }
    QString LanguageCode() const;
    // Switches the language and relabels every window (listeners). In export mode, or for
    // an unavailable language, shows a message and changes nothing; a resource that cannot
    // be read raises std::runtime_error with the "NoLanguageFile" text and the code.
    void SetLanguage(int index);
    // From the setting "Sprache" or the user's locale; errors are ignored.
    void SelectStartLanguage();
    void SetAllowedLanguages(unsigned allowed) { FAllowedLanguages = allowed; }

    // Called after every language switch (the UI relabels its windows).
    int AddLanguageListener(std::function<void()> listener);
    void RemoveLanguageListener(int id);

    // Template export ("/RESWRITE").
    bool ResWrite() const { return FResWrite; }
    // Switching the export on registers the built-in list of texts never exported.
    void SetResWrite(bool value);
    void ExcludeProperty(const QString& form, const QString& component, const QString& property);
    bool IsExcluded(const QString& form, const QString& component, const QString& property) const;
    // Stores a window text found while exporting (CR and LF escaped).
    void WriteExportText(const QString& section, const QString& name, const QString& text);
    // Merges the defaults into the collected texts, merges them into the text file (entries
    // of an existing file are kept unless replaced) and saves it as UTF-8. False when the
    // file cannot be written.
    bool SaveTemplateExport(const QString& fileName) const;

    // For tests: language data loaded from text, as if from a resource.
    void LoadLanguageText(const QByteArray& bytes);

private:
    static QString Unescape(QString text);
    static QString Escape(QString text);

    TMyMemIniFile FLanguageData;
    TMyMemIniFile FDefaults;
    QStringList FExcluded;
    bool FResWrite = false;
    int FLanguage = 0;
    unsigned FAllowedLanguages = kAllLanguages;
    std::map<int, std::function<void()>> FListeners;
    int FNextListener = 1;
};

// The process-wide localizer, created at first use.
TLocalizer& Localizer();

// Formats like the original platform's Format: %s %d %u %x %f %g %e %n %m %% with flags,
// width and precision. Returns false when the arguments do not match the format.
bool FormatPrintf(const QString& format, const QVariantList& args, QString& out);
