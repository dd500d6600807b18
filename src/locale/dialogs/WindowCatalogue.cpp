#include "locale/dialogs/WindowCatalogue.h"

#include <QTemporaryDir>
#include <QWidget>
#include <memory>

#include "barcodes/dialogs/Barcode2DDlg.h"
#include "barcodes/dialogs/BarcodeDlg.h"
#include "document/dialogs/DlgAusrichten.h"
#include "document/dialogs/LabelFileDialogs.h"
#include "editor/windows/TChild.h"
#include "editor/windows/TMaster.h"
#include "figures/dialogs/DlgFill.h"
#include "fields/dialogs/DlgVideoFelder.h"
#include "fields/dialogs/ZaehlerfeldDlg.h"
#include "disc/dialogs/DlgFreeDBOptionen.h"
#include "disc/dialogs/DlgTrefferAuswahl.h"
#include "figures/dialogs/DlgFeldAuswahl.h"
#include "figures/dialogs/DlgPosition.h"
#include "figures/dialogs/DlgStift.h"
#include "locale/dialogs/FormLocalizer.h"
#include "pictures/dialogs/DlgFilterHKIG.h"
#include "pictures/dialogs/PictureFileDialog.h"
#include "pictures/dialogs/DlgFilterHSL.h"
#include "pictures/dialogs/DlgFilterSWCol.h"
#include "printing/dialogs/TCILDruckDlg.h"
#include "printing/dialogs/TDlgDruckAbbrechen.h"
#include "browser/dialogs/DlgGrafikDruckAbbrechen.h"
#include "browser/dialogs/DlgGrafikenDrucken.h"
#include "browser/dialogs/DlgSelGrafik.h"
#include "browser/dialogs/IndexPrint.h"
#include "printing/dialogs/TDlgDruckPosition2.h"
#include "printing/dialogs/TDlgDruckauswahl.h"
#include "printing/dialogs/TDlgSelPrinter.h"
#include "printing/dialogs/TKtDruckDlg.h"
#include "richtext/dialogs/CharSymbolDlg.h"
#include "richtext/dialogs/DlgRTFText.h"
#include "dirlist/dialogs/DlgDirOutline.h"
#include "disc/dialogs/DlgTitelTabelle.h"
#include "disc/dialogs/DlgTrackEinlesen.h"
#include "dirlist/dialogs/DlgDirTree.h"
#include "richtext/dialogs/DlgRotateRTFText.h"
#include "richtext/dialogs/DlgTextbausteine.h"
#include "richtext/dialogs/RTFTableDlg.h"
#include "richtext/dialogs/DlgZeichentabelle.h"
#include "shapes/dialogs/DlgWordart.h"
#include "settings/KtRegIniFile.h"
#include "stocks/dialogs/TDlgDefEtikett.h"
#include "stocks/dialogs/TDlgSelEtikett.h"
#include "stocks/dialogs/TDlgVorlagenVerwalten.h"

namespace {
template <class T, class... TArgs>
TWindowFactory Window(const char* className, TArgs... args)
{
    return {QString::fromLatin1(className), [=]() -> QWidget* { return new T(args...); }};
}

// The distribute page exists only for three or more figures and when the setting asks for
// it; a scratch store supplies the setting so that the page's texts are there too.
QWidget* AlignmentDialogWithAllPages()
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return new TDlgAusrichten(3);
    TKtRegIniFile store(folder.filePath(QStringLiteral("align.ini")));
    store.WriteInteger(QStringLiteral("Ausrichten"), QStringLiteral("Verteilen"), 1);
    return new TDlgAusrichten(3, nullptr, &store);
}
} // namespace

std::vector<TWindowFactory> AllWindows()
{
    return {
        // Main window (with its format toolbar and colour bar) and document window.
        Window<TMaster>("TMaster"),
        Window<TChild>("TChild"),

        // Files.
        Window<TOpenLabelDialog>("TOpenLabelDialog"),

        // Label stock.
        Window<TDlgSelEtikett>("TDlgSelEtikett"),
        Window<TDlgDefEtikett>("TDlgDefEtikett"),
        Window<TDlgVorlagenVerwalten>("TDlgVorlagenVerwalten"),

        // Figures and fields; the fill dialog in the form with every page.
        Window<TDlgFill>("TDlgFill", TFillDialogForm::Fill, true),
        {QStringLiteral("TDlgAusrichten"), AlignmentDialogWithAllPages},
        Window<TDlgPosition>("TDlgPosition"),
        Window<TDlgStift>("TDlgStift"),
        Window<TBarcodeDlg>("TBarcodeDlg"),
        Window<TBarcode2DDlg>("TBarcode2DDlg"),
        Window<TDlgWordart>("TDlgWordart"),
        Window<TDlgDirTree>("TDlgDirTree"),
        Window<TDlgDirOutline>("TDlgDirOutline"),
        Window<TDlgVideoFelder>("TDlgVideoFelder"),
        Window<TZaehlerfeldDlg>("TZaehlerfeldDlg"),
        Window<TDlgFeldAuswahl>("TDlgFeldAuswahl"),
        Window<TDlgFilterHKIG>("TDlgFilterHKIG"),
        Window<TPictureFileDialog>("TPictureFileDialog"),
        Window<TDlgFilterHSL>("TDlgFilterHSL"),
        Window<TDlgFilterSWCol>("TDlgFilterSWCol"),

        // Rich text: the text dialogs and what they open.
        Window<TDlgRTFText>("TDlgRTFText"),
        Window<TDlgRotateRTFText>("TDlgRotateRTFText"),
        Window<TDlgZeichentabelle>("TDlgZeichentabelle"),
        Window<TDlgTextbausteine>("TDlgTextbausteine"),
        Window<TCharSymbolDlg>("TCharSymbolDlg"),
        Window<TRTFTableDlg>("TRTFTableDlg"),

        // Audio CDs.
        Window<TDlgTrefferAuswahl>("TDlgTrefferAuswahl"),
        {QStringLiteral("TDlgFreeDBOptionen"), []() -> QWidget* { return new TDlgFreeDBOptionen(Settings()); }},
        Window<TDlgTitelTabelle>("TDlgTitelTabelle"),
        {QStringLiteral("TDlgTrackEinlesen"), []() -> QWidget* { return new TDlgTrackEinlesen(TCDInfo::FromToc({})); }},

        // Printing.
        Window<TDlgDruckauswahl>("TDlgDruckauswahl"),
        Window<TKtDruckDlg>("TKtDruckDlg"),
        Window<TCILDruckDlg>("TCILDruckDlg"),
        Window<TDlgDruckPosition2>("TDlgDruckPosition2", static_cast<const TEtikett*>(nullptr)),
        Window<TDlgDruckAbbrechen>("TDlgDruckAbbrechen"),
        Window<TDlgSelPrinter>("TDlgSelPrinter"),

        // Picture browser and index print.
        Window<TDlgSelGrafik>("TDlgSelGrafik"),
        Window<TDlgGrafikenDrucken>("TDlgGrafikenDrucken"),
        Window<TDlgGrafikDruckAbbrechen>("TDlgGrafikDruckAbbrechen"),
        Window<TIndexPrint>("TIndexPrint"),
    };
}

void ExportAllWindowTexts()
{
    for (const TWindowFactory& entry : AllWindows()) {
        const std::unique_ptr<QWidget> window(entry.Create());
        LocalizeWindow(window.get());
    }
}
