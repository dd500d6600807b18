// The desktop program.

#include <QApplication>
#include <QMainWindow>

#include "app/SheetView.h"
#include "barcodes/dialogs/BarcodeDlg.h"
#include "figures/dialogs/DlgPosition.h"
#include "platform/dialogs/QtUiServices.h"
#include "settings/KtRegIniFile.h"
#include "settings/dialogs/FormPlacement.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Pellmark");
    QApplication::setApplicationName("VornixLabel");
    QApplication::setApplicationDisplayName("VornixLabel");
    QApplication::setApplicationVersion(VORNIX_VERSION);

    QMainWindow window;
    TQtUiServices services(&window);
    SetUiServices(&services);
    auto* view = new TSheetView(&window);
    window.setCentralWidget(view);
    window.resize(1000, 750);
    WriteProgramStartValues();
    InstallPositionDialog();
    InstallBarcodeDialog();
    RestoreFormPlacement(&window, "MDIFrame");
    window.show();
    const int result = app.exec();
    SaveFormPlacement(&window, "MDIFrame");
    SetUiServices(nullptr);
    return result;
}
