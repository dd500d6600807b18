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
    {"IDS_NOCOPYELEMENT", "Es ist kein Element markiert."},
    {"IDS_CANNOTPASTE", "Es konnte kein Element eingefügt werden"},
    {"IDS_INVALIDELEMENT", "Ungültiges Element gefunden. Die Datei ist wahrscheinlich beschädigt."},
    {"IDS_UNDOANGLE", "Winkel"},
    {"IDS_UNDOSIZE", "Größe"},
    {"IDS_UNDOPOSITION", "Position"},
    {"IDS_UNDOPENCOLOR", "Stiftfarbe"},
    {"IDS_UNDOPENWIDTH", "Stiftdicke"},
    {"IDS_UNDOPEN", "Stift"},
    {"IDS_UNDOFILLCOLOR", "Füllfarbe"},
    {"IDS_UNDOFILLSTYLE", "Füllstil"},
    {"IDS_UNDOFILL", "Füllung"},
    {"IDS_UNDOFONTNAME", "Schriftart"},
    {"IDS_UNDOFONTSIZE", "Schriftgröße"},
    {"IDS_UNDOFONTSTYLE", "Schriftstil"},
    {"IDS_UNDOFONTCOLOR", "Schriftfarbe"},
    {"IDS_UNDOTEXTALIGN", "Textausrichtung"},
    {"IDS_UNDOCHANGETEXT", "Text ändern"},
    {"IDS_UNDOPROPERTIES", "Eigenschaften"},
    {"IDS_UNDOONEUP", "Eins nach vorne"},
    {"IDS_UNDOTOFRONT", "Ganz nach vorne"},
    {"IDS_UNDOONEDOWN", "Eins nach hinten"},
    {"IDS_UNDOTOBACK", "Ganz nach hinten"},
    {"IDS_UNDODELETE", "Löschen"},
    {"IDS_UNDODUPLICATE", "Duplizieren"},
    {"IDS_UNDOGROUP", "Gruppieren"},
    {"IDS_UNDOUNGROUP", "Gruppierung aufheben"},
    {"IDS_UNDONEWELEMENT", "Neues Element"},
    {"IDS_UNDOPASTE", "Aus Zwischenablage einfügen"},
    {"IDS_MNURUECKGAENGIG", "Rückgängig"},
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
    {"IDS_DLGPOSDRUCKMSG1", "mm nach rechts"},
    {"IDS_DLGPOSDRUCKMSG2", "mm nach links"},
    {"IDS_DLGPOSDRUCKMSG3", "keine Verschiebung"},
    {"IDS_DLGPOSDRUCKMSG4", "mm nach unten"},
    {"IDS_DLGPOSDRUCKMSG5", "mm nach oben"},
    {"IDS_PRINTSUPP1", "Die Eigenschaftenseite kann nicht angezeigt werden: "},
    {"IDS_PRINTSUPP2", "Standarddrucker"},
    {"IDS_PRINTSUPP3", "Bereit"},
    {"IDS_PRINTSUPP4", "Der Drucker ist beschäftigt bzw nicht bereit. (%x)."},
    {"IDS_DLGDRUCKABBRECHENMSG1", "Drucke Seite %d"},
    {"IDS_DLGDRUCKABBRECHENMSG2", "Drucke Design %d auf Seite %d"},
    {"IDS_DLGDRUCKABBRECHENMSG3", "Die Seite wird zum Drucker gesendet."},
    {"IDS_DLGDRUCKENCAPTION", "Drucken"},
    {"IDS_DRUCKDLG1", "Ist der Drucker %s ein Tintenstrahldrucker"},
    {"IDS_PRINTERERROR", "Der Drucker meldet einen Fehler:"},
    {"IDS_PRINTNODESIGN", "Bitte wählen Sie mindestens ein Design zum Drucken aus."},
    {"IDS_PRINTTOOMANY", "So viele Etiketten können nicht gedruckt werden. Bitte geben Sie eine kleinere Anzahl an."},
    {"IDS_NOPRINTER", "Sie benötigen für das Programm mindestens einen installierten Drucker."},
    {"IDS_GRADIENT1", "Gradient speichern"},
    {"IDS_GRADIENT2", "Bitte geben Sie einen Namen zum Speichern des Gradients ein."},
    {"IDS_GRADIENT3", "Der Eintrag %s ist bereits vorhanden. Soll er überschrieben werden?"},
    {"IDS_GRADIENT4", "Der Name muß mindestens ein Zeichen lang sein"},
    {"IDS_GRADIENT5", "Soll der Verlauf %s gelöscht werden?"},
    {"IDS_BARCODE1", "Bitte geben Sie 7 Ziffern ein:"},
    {"IDS_BARCODE2", "Alle Ziffern"},
    {"IDS_BARCODE3", "Bitte geben Sie 12 Ziffern ein:"},
    {"IDS_BARCODE4", "Bitte geben Sie bis zu 48 Ziffern ein:"},
    {"IDS_BARCODE5", "Bitte geben Sie bis zu 30 Ziffern ein:"},
    {"IDS_BARCODE6", "Bitte geben Sie bis zu 70 Zeichen ein:"},
    {"IDS_BARCODE7", "Bitte geben Sie bis zu 30 Zeichen ein:"},
    {"IDS_BARCODE8", "Code ungültig"},
    {"IDS_BARCODE9", "Bitte geben Sie 11 Ziffern ein:"},
    {"IDS_BARCODE10", "Bitte geben Sie 6 Ziffern ein:"},
    {"IDS_BARCODE11", "Bitte geben Sie 13 Ziffern ein:"},
    {"IDS_BARCODEBADCHAR", "Das Zeichen \"%s\" ist in diesem Code nicht erlaubt."},
    {"IDS_BARCODEBADLENGTH", "Die Anzahl der Zeichen passt nicht zu diesem Code."},
    {"IDS_BARCODEBADCHECKDIGIT", "Die Prüfziffer ist falsch, richtig wäre %s."},
    {"IDS_BARCODENOUPCE", "Diese Nummer lässt sich nicht als UPC-E darstellen."},
    {"IDS_BARCODENODATA", "Der Code enthält keine Daten."},
    {"IDS_CHILDMSG1", "Design"},
    {"IDS_CHILDMSG2", "Soll das Design %s wirklich entfernt werden?"},
    {"IDS_CHILDMSG3", "Es sind zuviele Designs für das ausgewählte neue Format angelegt. Bitte entfernen Sie zuerst die überzähligen Designs."},
    {"IDS_CHILDMSG4", "Design umbenennen"},
    {"IDS_CHILDMSG5", "Bitte geben Sie die neue Bezeichnung des Designs an."},
    {"IDS_CHILDMSG6", "Sollen die aktuellen Elemente auf das neue Design kopiert werden?"},
    {"IDS_CHILDMSG7", "Strg -> gleiche Höhe und Breite, Shift -> 1.Punkt als Zentrum"},
    {"IDS_CHILDSAVE3", "Die Datei %s wurde noch nicht gespeichert. Wollen Sie sie jetzt speichern?"},
    {"IDS_CHILDZoom1", "Zoom:"},
    {"IDS_CHILDZoom2", "Seite"},
    {"IDS_Druckrichtung", "Druckrichtung"},
    {"IDS_DLGSELETIKETTMSG1", "Soll der Eintrag wirklich gelöscht werden?"},
    {"IDS_TEMPLATENONAME", "Vorlage ohne Namen kann nicht gespeichert werden"},
    {"IDS_TEMPLATESAVED", "Vorlage wurde gespeichert"},
    {"IDS_TEMPLATEDELETE", "Soll die markierte Vorlage\n\n\"%s\"\n\nwirklich gelöscht werden?"},
    {"IDS_TEMPLATENODELETE", "Die Vorlage \"%s\" konnte nicht gelöscht werden."},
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
// Message box captions and button texts.
constexpr TDefault kBoxTexts[] = {
    {"IDS_mtWarning", "Warnung"},      {"IDS_mtError", "Fehler"},
    {"IDS_mtInformation", "Information"}, {"IDS_mtConfimation", "Bestätigen"},
    {"IDS_mbYes", "&Ja"},              {"IDS_mbNo", "&Nein"},
    {"IDS_mbOK", "OK"},                {"IDS_mbCancel", "Abbrechen"},
    {"IDS_mbHelp", "&Hilfe"},          {"IDS_mbAbort", "&Abbrechen"},
    {"IDS_mbRetry", "&Wiederholen"},   {"IDS_mbIgnore", "&Ignorieren"},
    {"IDS_mbAll", "&Alle"},            {"IDS_mbNoToAll", "N&ein für alle"},
    {"IDS_mbYesToAll", "Ja für &alle"},
};
} // namespace

void RegisterDefaultTexts(TLocalizer& localizer)
{
    localizer.SetDefaultText("Localizer", "NoLanguageFile", "Die Sprache wird nicht unterstützt");
    for (const auto& d : kKeyNames)
        localizer.SetDefaultText("Default", d.key, QString::fromUtf8(d.text));
    for (const auto& d : kBoxTexts)
        localizer.SetDefaultText("Default", d.key, QString::fromUtf8(d.text));
    for (const auto& d : kDefaults)
        localizer.SetDefaultText("Default", d.key, QString::fromUtf8(d.text));
}
