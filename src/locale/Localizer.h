#pragma once
// Texts by key in the current language, falling back to the German defaults registered by
// code. Language resources and the window localization grow on this object.

#include <QHash>
#include <QString>
#include <QVariantList>

class TLocalizer {
public:
    TLocalizer();

    // The text of key in section "Default".
    QString GetText(const QString& key) const;
    // GetText followed by printf-like formatting; the unformatted text when it fails.
    QString FormatText(const QString& key, const QVariantList& args) const;
    // Lookup in the language data, then the defaults, then "kein Defaultwert definiert".
    QString GetSectionText(const QString& section, const QString& name) const;
    void SetDefaultText(const QString& section, const QString& name, const QString& text);

private:
    // Section and name, both lower-cased: lookups ignore letter case.
    using TTextTable = QHash<QString, QString>;
    static QString Slot(const QString& section, const QString& name);
    TTextTable FLanguageData;
    TTextTable FDefaults;
};

// The process-wide localizer, created at first use.
TLocalizer& Localizer();

// Formats like the original platform's Format: %s %d %u %x %f %g %e %n %m %% with flags,
// width and precision. Returns false when the arguments do not match the format.
bool FormatPrintf(const QString& format, const QVariantList& args, QString& out);
