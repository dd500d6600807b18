// The desktop program.

#include <QApplication>
#include <QMainWindow>

#include "app/SheetView.h"
#include "barcodes/dialogs/BarcodeDlg.h"
#include "fields/dialogs/DlgVideoFelder.h"
#include "figures/dialogs/DlgPosition.h"
#include "locale/DebugTrace.h"
#include "locale/Localizer.h"
#include "locale/PlatformTexts.h"
#include "locale/dialogs/FormLocalizer.h"
#include "platform/dialogs/QtUiServices.h"
#include "settings/KtRegIniFile.h"
#include "settings/UserFolders.h"
#include "settings/dialogs/FormPlacement.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Pellmark");
    QApplication::setApplicationName("VornixLabel");
    QApplication::setApplicationDisplayName("VornixLabel");
    QApplication::setApplicationVersion(VORNIX_VERSION);
    TDebugTrace trace;

    // "/RESWRITE [file]" exports every window's texts as a template for translators.
    const QStringList args = QApplication::arguments();
    QString exportFile;
    if (args.size() > 1 && (args[1].compare("/RESWRITE", Qt::CaseInsensitive) == 0 || args[1] == "--reswrite")) {
        Localizer().SetResWrite(true);
        exportFile = args.size() > 2 ? args[2] : UserDataFile("VornixLabel.txt");
    }
    InstallPlatformTexts();
    InstallFormLocalizer(app);

    QMainWindow window;
    TQtUiServices services(&window);
    SetUiServices(&services);
    auto* view = new TSheetView(&window);
    window.setCentralWidget(view);
    window.resize(1000, 750);
    WriteProgramStartValues();
    InstallPositionDialog();
    InstallBarcodeDialog();
    InstallFieldListDialog();
    Localizer().SelectStartLanguage();
    RestoreFormPlacement(&window, "MDIFrame");
    window.show();
    const int result = app.exec();
    SaveFormPlacement(&window, "MDIFrame");
    SetUiServices(nullptr);
    if (Localizer().ResWrite() && !Localizer().SaveTemplateExport(exportFile))
        qCWarning(lcTrace) << "cannot write" << exportFile;
    return result;
}
