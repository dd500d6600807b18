#include "locale/ExportExclusions.h"

#include "locale/Localizer.h"

namespace {
struct TExclusion {
    const char* Form;
    const char* Component;
    const char* Property; // "*" for every property of the component
};

constexpr TExclusion kExclusions[] = {
    // Lists filled from data: stocks, templates, fields, designs, printers.
    {"TDlgSelEtikett", "lbEtikett", "Items"},
    {"TDlgVorlagenVerwalten", "lbStyles", "Items"},
    {"TDlgVideoFelder", "lbFelder", "Items"},
    {"TDlgFill", "lbVorlagen", "Items"},
    {"TDlgDruckauswahl", "lbEtikett", "Items"},
    {"TDlgDruckauswahl", "cbDrucker", "Items"},
    {"TDlgDruckauswahl", "cbTabelle", "Items"},
    {"TDlgDruckauswahl", "cbAnzahlSpalte", "Items"},
    {"TKtDruckDlg", "cbDrucker", "Items"},
    {"TCILDruckDlg", "cbDrucker", "Items"},
    {"TDlgSelPrinter", "lbDrucker", "Items"},
    {"TDlgFreeDBOptionen", "lbServer", "Items"},
    {"TDlgTrefferAuswahl", "lbTreffer", "Items"},
    {"TDlgGrafikenDrucken", "cbDrucker", "Items"},
    {"TDlgSelGrafik", "pStatus", "Caption"},
    {"TDlgSelGrafik", "lblMessage", "Caption"},
    {"TDlgGrafikDruckAbbrechen", "lGrafik", "Caption"},
    {"TDlgGrafikDruckAbbrechen", "lSeite", "Caption"},
    {"TIndexPrint", "lblInfo", "Caption"},
    {"TIndexPrint", "lblInfo2", "Caption"},
    // Printer details and values shown in labels; texts that code sets from message keys.
    {"TDlgDruckauswahl", "DlgDruckauswahl", "Caption"},
    {"TDlgDruckauswahl", "lblDruckpositionHorz", "Caption"},
    {"TDlgDruckauswahl", "lblDruckpositionVert", "Caption"},
    {"TDlgDruckauswahl", "cmdWeiter", "Caption"},
    {"TDlgDruckauswahl", "lblDatenFehler", "Caption"},
    {"TDlgDruckauswahl", "lblDatenUmfang", "Caption"},
    {"TKtDruckDlg", "lblTyp", "Caption"},
    {"TKtDruckDlg", "lblOrt", "Caption"},
    {"TKtDruckDlg", "lblKommentar", "Caption"},
    {"TCILDruckDlg", "lblTyp", "Caption"},
    {"TCILDruckDlg", "lblOrt", "Caption"},
    {"TCILDruckDlg", "lblKommentar", "Caption"},
    {"TDlgDruckPosition2", "labHori", "Caption"},
    {"TDlgDruckPosition2", "labVert", "Caption"},
    {"TBarcodeDlg", "lblText", "Caption"},
    {"TBarcodeDlg", "lblValidEntries", "Caption"},
    {"TBarcodeDlg", "lblPruefziffer", "Caption"},
    {"TBarcodeDlg", "lblInvalidReason", "Caption"},
    {"TBarcode2DDlg", "cbSymbologie", "Items"},
    {"TBarcode2DDlg", "cbFehlerkorrektur", "Items"},
    {"TBarcode2DDlg", "cbGroesse", "Items"},
    {"TBarcode2DDlg", "lblFehler", "Caption"},
    {"TDlgDruckAbbrechen", "lText", "Caption"},
    {"TDlgFill", "tsFarbe", "Caption"},
    {"TDlgFill", "tsVerlauf", "Caption"},
    // Group boxes of radio buttons that carry their own names: no second list of the texts.
    {"TDlgAusrichten", "gbHorizontal", "Items"},
    {"TDlgAusrichten", "gbVertikal", "Items"},
    {"TDlgAusrichten", "gbBezug", "Items"},
    {"TDlgAusrichten", "gbVerteilenH", "Items"},
    {"TDlgAusrichten", "gbVerteilenV", "Items"},
    {"TKtDruckDlg", "gbDruckbereich", "Items"},
    {"TCILDruckDlg", "gbDruckbereich", "Items"},
    {"TCILDruckDlg", "gbDruckstil", "Items"},
    // The main window: the program's name, zoom steps, font names and sizes.
    {"TMaster", "Master", "Caption"},
    {"TMaster", "mnuAnsicht050", "*"},
    {"TMaster", "mnuAnsicht075", "*"},
    {"TMaster", "mnuAnsicht100", "*"},
    {"TMaster", "mnuAnsicht150", "*"},
    {"TMaster", "mnuAnsicht200", "*"},
    {"TMaster", "mnuAnsicht400", "*"},
    {"TMaster", "cbFontName", "Items"},
    {"TMaster", "cbFontSize", "Items"},
    // Rich text dialogs: font names and sizes, zoom steps, modules and faces from data.
    {"TDlgRTFText", "cbFontName", "Items"},
    {"TDlgRTFText", "cbFontSize", "Items"},
    {"TDlgRTFText", "cbZoom", "Items"},
    {"TDlgRotateRTFText", "cbFontName", "Items"},
    {"TDlgRotateRTFText", "cbFontSize", "Items"},
    {"TDlgRotateRTFText", "cbZoom", "Items"},
    {"TRTFTableDlg", "cbFontName", "Items"},
    {"TRTFTableDlg", "cbFontSize", "Items"},
    {"TRTFTableDlg", "cbZoom", "Items"},
    {"TDlgZeichentabelle", "cbSchrift", "Items"},
    {"TCharSymbolDlg", "cbFont", "Items"},
    {"TDlgWordart", "cbFont", "Items"},
    {"TDlgDirTree", "cbLaufwerk", "Items"},
    {"TDlgDirTree", "lblAnzahl", "Caption"},
    {"TDlgDirTree", "btnWeiter", "Caption"},
    {"TDlgZeichentabelle", "lblZeichen", "Caption"},
    {"TDlgTextbausteine", "lbBausteine", "Items"},
    {"TOpenLabelDialog", "TOpenLabelDialog", "Caption"},
    {"TOpenLabelDialog", "fileTypeCombo", "Items"},
    // The file dialog's own controls: the toolkit translates them itself.
    {"TOpenLabelDialog", "lookInLabel", "*"},
    {"TOpenLabelDialog", "lookInCombo", "*"},
    {"TOpenLabelDialog", "backButton", "*"},
    {"TOpenLabelDialog", "forwardButton", "*"},
    {"TOpenLabelDialog", "toParentButton", "*"},
    {"TOpenLabelDialog", "newFolderButton", "*"},
    {"TOpenLabelDialog", "listModeButton", "*"},
    {"TOpenLabelDialog", "detailModeButton", "*"},
    {"TOpenLabelDialog", "fileNameLabel", "*"},
    {"TOpenLabelDialog", "fileTypeLabel", "*"},
    {"TOpenLabelDialog", "qt_rename_action", "*"},
    {"TOpenLabelDialog", "qt_delete_action", "*"},
    {"TOpenLabelDialog", "qt_show_hidden_action", "*"},
    {"TOpenLabelDialog", "qt_new_folder_action", "*"},
    // The picture file dialog: caption and filters are message texts, the rest is the
    // toolkit's file dialog, as above.
    {"TPictureFileDialog", "TPictureFileDialog", "Caption"},
    {"TPictureFileDialog", "fileTypeCombo", "Items"},
    {"TPictureFileDialog", "lookInLabel", "*"},
    {"TPictureFileDialog", "lookInCombo", "*"},
    {"TPictureFileDialog", "backButton", "*"},
    {"TPictureFileDialog", "forwardButton", "*"},
    {"TPictureFileDialog", "toParentButton", "*"},
    {"TPictureFileDialog", "newFolderButton", "*"},
    {"TPictureFileDialog", "listModeButton", "*"},
    {"TPictureFileDialog", "detailModeButton", "*"},
    {"TPictureFileDialog", "fileNameLabel", "*"},
    {"TPictureFileDialog", "fileTypeLabel", "*"},
    {"TPictureFileDialog", "qt_rename_action", "*"},
    {"TPictureFileDialog", "qt_delete_action", "*"},
    {"TPictureFileDialog", "qt_show_hidden_action", "*"},
    {"TPictureFileDialog", "qt_new_folder_action", "*"},
};
} // namespace

void RegisterExportExclusions(TLocalizer& localizer)
{
    for (const TExclusion& e : kExclusions)
        localizer.ExcludeProperty(QString::fromLatin1(e.Form), QString::fromLatin1(e.Component),
                                  QString::fromLatin1(e.Property));
}
