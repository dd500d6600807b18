#include "locale/DefaultTexts.h"

#include "locale/Localizer.h"

namespace {
struct TDefault {
    const char* key;
    const char* text;
};

// Section "Default": messages and captions of the code.
constexpr TDefault kDefaults[] = {
    {"IDS_ERROR", "Ein Problem ist aufgetreten:"},
    {"IDS_INVALIDFILE", "Die Datei hat nicht das richtige Format."},
    {"IDS_CANNOTREADFILE", "Die Datei %s konnte nicht geladen werden."},
    {"IDS_CANNOTSAVEFILE", "Die Datei %s konnte nicht gespeichert werden."},
    {"IDS_CANNOTSAVEFILE2",
     "Die Datei %s ist schreibgeschützt. Bitte speichern Sie sie unter einem anderen Namen ab."},
    {"IDS_CANNOTOPENDATABASE", "Die Datenbankverbindung konnte nicht wiederhergestellt werden."},
    {"IDS_LOADFILE", "Datei wird geladen - %d Elemente"},
    {"IDS_INVALIDELEMENT", "Ungültiges Element gefunden. Die Datei ist wahrscheinlich beschädigt."},
    {"IDS_CHILDZoom3", "Vorderseite"},
    {"IDS_CHILDZoom4", "Rückseite"},
    {"IDS_CHILDZoom5", "Ring"},
    {"IDS_CHILDZoom6", "Etikett"},
    {"IDS_DLGDEFETIKETTMSG1",
     "Es muß mindestens eine Vorlage in waagrechter und senkrechter Richtung geben."},
    {"IDS_DLGDEFETIKETTMSG2", "Breite und Höhe müssen größer 0 sein."},
    {"IDS_DLGDEFETIKETTMSG3", "Die angegebenen Werte sind zu breit für die Papiergröße"},
    {"IDS_DLGDEFETIKETTMSG4", "Die angegebenen Werte sind zu hoch für die Papiergröße"},
    {"IDS_DLGDEFETIKETTMSG5", "Es sind nur bis zu 1024 Vorlagen auf einer Seite zulässig"},
};

// Key names used in shortcut texts.
constexpr TDefault kKeyNames[] = {
    {"XSmkcBkSp", "Rück"},      {"XSmkcTab", "Tab"},          {"XSmkcEsc", "Esc"},
    {"XSmkcEnter", "Enter"},    {"XSmkcSpace", "Leertaste"},  {"XSmkcPgUp", "BildAuf"},
    {"XSmkcPgDn", "BildAb"},    {"XSmkcEnd", "Ende"},         {"XSmkcHome", "Pos1"},
    {"XSmkcLeft", "Links"},     {"XSmkcUp", "Nach oben"},     {"XSmkcRight", "Rechts"},
    {"XSmkcDown", "Nach unten"}, {"XSmkcIns", "Einfg"},       {"XSmkcDel", "Entf"},
    {"XSmkcShift", "Umsch+"},   {"XSmkcCtrl", "Strg+"},       {"XSmkcAlt", "Alt+"},
};
} // namespace

void RegisterDefaultTexts(TLocalizer& localizer)
{
    localizer.SetDefaultText("Localizer", "NoLanguageFile", "Die Sprache wird nicht unterstützt");
    for (const auto& d : kKeyNames)
        localizer.SetDefaultText("Default", d.key, QString::fromUtf8(d.text));
    for (const auto& d : kDefaults)
        localizer.SetDefaultText("Default", d.key, QString::fromUtf8(d.text));
}
