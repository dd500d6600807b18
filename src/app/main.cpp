// The desktop program.

#include <QElapsedTimer>
#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QSplashScreen>
#include <QThread>

#include "pictures/PicturePasting.h"
#include "barcodes/dialogs/Barcode2DDlg.h"
#include "barcodes/dialogs/BarcodeDlg.h"
#include "editor/windows/TMaster.h"
#include "editor/windows/TVornixApplication.h"
#include "fields/dialogs/DlgVideoFelder.h"
#include "fields/dialogs/ZaehlerfeldDlg.h"
#include "figures/dialogs/DlgFeldAuswahl.h"
#include "figures/dialogs/DlgPosition.h"
#include "locale/DebugTrace.h"
#include "locale/Localizer.h"
#include "locale/PlatformTexts.h"
#include "locale/dialogs/FormLocalizer.h"
#include "locale/dialogs/WindowCatalogue.h"
#include "platform/Resources.h"
#include "platform/dialogs/QtUiServices.h"
#include "dirlist/dialogs/DlgDirOutline.h"
#include "disc/dialogs/DlgTitelTabelle.h"
#include "dirlist/dialogs/DlgDirTree.h"
#include "printing/TPrinterSupport.h"
#include "richtext/dialogs/CharSymbolDlg.h"
#include "disc/dialogs/DlgTrefferAuswahl.h"
#include "richtext/dialogs/DlgRTFText.h"
#include "richtext/dialogs/DlgRotateRTFText.h"
#include "richtext/dialogs/RTFTableDlg.h"
#include "shapes/dialogs/DlgWordart.h"
#include "settings/KtRegIniFile.h"
#include "settings/UserFolders.h"

namespace {

QPixmap SplashPicture()
{
    QPixmap pixmap(480, 260);
    pixmap.fill(QColor(245, 247, 250));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A sheet of labels.
    p.setPen(QPen(QColor(170, 180, 195), 1));
    p.setBrush(Qt::white);
    p.drawRect(30, 30, 130, 190);
    p.setBrush(QColor(220, 232, 248));
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 2; ++col)
            p.drawRoundedRect(38 + col * 60, 38 + row * 30, 54, 24, 4, 4);
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(34);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(40, 70, 120));
    p.drawText(QRect(180, 70, 290, 50), Qt::AlignLeft | Qt::AlignVCenter, QApplication::applicationDisplayName());
    QFont small = title;
    small.setPixelSize(14);
    small.setBold(false);
    p.setFont(small);
    p.setPen(QColor(90, 100, 115));
    p.drawText(QRect(182, 120, 290, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Version ") + QApplication::applicationVersion());
    return pixmap;
}

} // namespace

int main(int argc, char** argv)
{
    TVornixApplication app(argc, argv);
    QApplication::setOrganizationName("Pellmark");
    QApplication::setApplicationName("VornixLabel");
    QApplication::setApplicationDisplayName("VornixLabel");
    QApplication::setApplicationVersion(VORNIX_VERSION);
    QApplication::setDesktopFileName(QStringLiteral("com.pellmark.VornixLabel"));
    EnsureResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/desktop/vornixlabel.svg")));
    TDebugTrace trace;

    // "/RESWRITE [file]" exports every window's texts as a template for translators.
    const QStringList args = QApplication::arguments();
    QString exportFile;
    if (args.size() > 1 && (args[1].compare("/RESWRITE", Qt::CaseInsensitive) == 0 || args[1] == "--reswrite")) {
        Localizer().SetResWrite(true);
        exportFile = args.size() > 2 ? args[2] : UserDataFile("VornixLabel.txt");
        ExportAllWindowTexts();
        if (!Localizer().SaveTemplateExport(exportFile)) {
            qCWarning(lcTrace) << "cannot write" << exportFile;
            return 1;
        }
        return 0;
    }

    QSplashScreen splash(SplashPicture());
    splash.show();
    QElapsedTimer shown;
    shown.start();
    QApplication::processEvents();

    InstallPlatformTexts();
    InstallFormLocalizer(app);
    TQtUiServices services;
    SetUiServices(&services);
    WriteProgramStartValues();
    InstallPositionDialog();
    InstallBarcodeDialog();
    InstallBarcode2DDialog();
    InstallPicturePasting();
    InstallFieldListDialog();
    InstallFieldChoiceDialog();
    InstallRTFTextDialog();
    InstallRotateRTFTextDialog();
    InstallCounterDialog();
    InstallCharSymbolDialog();
    InstallRTFTableDialog();
    InstallWordartDialog();
    InstallCDDBDialogs();
    InstallDirTreeDialog();
    InstallDirOutlineDialog();
    InstallTrackTableDialog();
    Localizer().SelectStartLanguage();
    PrinterSupport().EnsureValidPrinter();

    TMaster master;
    services.SetParent(&master);
    master.setEnabled(false);
    master.show();
    // The start picture stays at least two seconds; the program keeps painting meanwhile.
    while (shown.elapsed() < 2000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    splash.finish(&master);
    master.setEnabled(true);
    master.Start(args.mid(1));
    const int result = app.exec();
    SetUiServices(nullptr);
    return result;
}
