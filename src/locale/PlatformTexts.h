#pragma once
// The toolkit's own texts (key names in shortcut texts, message box buttons) follow the
// program's language: a translator answers Qt's lookups from the localizer's key names
// ("XSmkcCtrl" ...) and button texts ("IDS_mbYes" ...).

#include <QTranslator>

class TPlatformTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

// Installs one translator for the process (idempotent), together with the toolkit's own
// translation of the current language when the system has it, following every switch.
void InstallPlatformTexts();
