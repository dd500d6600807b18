#include "locale/PlatformTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <cstring>

#include "locale/Languages.h"
#include "locale/Localizer.h"

namespace {
struct TMapping {
    const char* Context;
    const char* Source;
    const char* Key;
    bool StripPlus; // the modifier texts end in "+", which Qt adds itself
};

constexpr TMapping kMappings[] = {
    {"QShortcut", "Backspace", "XSmkcBkSp", false}, {"QShortcut", "Tab", "XSmkcTab", false},
    {"QShortcut", "Esc", "XSmkcEsc", false},        {"QShortcut", "Return", "XSmkcEnter", false},
    {"QShortcut", "Enter", "XSmkcEnter", false},    {"QShortcut", "Space", "XSmkcSpace", false},
    {"QShortcut", "PgUp", "XSmkcPgUp", false},      {"QShortcut", "PgDown", "XSmkcPgDn", false},
    {"QShortcut", "End", "XSmkcEnd", false},        {"QShortcut", "Home", "XSmkcHome", false},
    {"QShortcut", "Left", "XSmkcLeft", false},      {"QShortcut", "Up", "XSmkcUp", false},
    {"QShortcut", "Right", "XSmkcRight", false},    {"QShortcut", "Down", "XSmkcDown", false},
    {"QShortcut", "Ins", "XSmkcIns", false},        {"QShortcut", "Del", "XSmkcDel", false},
    {"QShortcut", "Shift", "XSmkcShift", true},     {"QShortcut", "Ctrl", "XSmkcCtrl", true},
    {"QShortcut", "Alt", "XSmkcAlt", true},
    {"QPlatformTheme", "OK", "IDS_mbOK", false},    {"QPlatformTheme", "Cancel", "IDS_mbCancel", false},
    {"QPlatformTheme", "&Yes", "IDS_mbYes", false}, {"QPlatformTheme", "&No", "IDS_mbNo", false},
    {"QPlatformTheme", "Help", "IDS_mbHelp", false}, {"QPlatformTheme", "Abort", "IDS_mbAbort", false},
    {"QPlatformTheme", "Retry", "IDS_mbRetry", false}, {"QPlatformTheme", "Ignore", "IDS_mbIgnore", false},
    {"QPlatformTheme", "Yes to &All", "IDS_mbYesToAll", false},
    {"QPlatformTheme", "N&o to All", "IDS_mbNoToAll", false},
    {"QMessageBox", "Warning", "IDS_mtWarning", false}, {"QMessageBox", "Error", "IDS_mtError", false},
    {"QMessageBox", "Information", "IDS_mtInformation", false},
};
} // namespace

QString TPlatformTexts::translate(const char* context, const char* sourceText, const char*, int) const
{
    if (!context || !sourceText)
        return {};
    for (const TMapping& m : kMappings) {
        if (std::strcmp(context, m.Context) != 0 || std::strcmp(sourceText, m.Source) != 0)
            continue;
        QString text;
        if (!Localizer().FindSectionText(QStringLiteral("Default"), QLatin1String(m.Key), text))
            return {};
        if (m.StripPlus && text.endsWith(QLatin1Char('+')))
            text.chop(1);
        return text;
    }
    return {};
}

void InstallPlatformTexts()
{
    static TPlatformTexts* translator = nullptr;
    static QTranslator* toolkit = nullptr;
    if (translator || !QCoreApplication::instance())
        return;
    toolkit = new QTranslator(QCoreApplication::instance());
    translator = new TPlatformTexts(QCoreApplication::instance());
    // The toolkit's own dialogs (file and colour choice, ...) in the language, where the
    // system has its translation; the key names and box texts above take precedence.
    const auto follow = [] {
        QCoreApplication::removeTranslator(translator);
        QCoreApplication::removeTranslator(toolkit);
        const QLocale locale(QString::fromLatin1(LanguageInfo(Localizer().Language()).LocaleName));
        if (toolkit->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(toolkit);
        QCoreApplication::installTranslator(translator);
    };
    follow();
    Localizer().AddLanguageListener(follow);
}
