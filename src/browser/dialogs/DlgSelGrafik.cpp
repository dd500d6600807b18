/*
 * Implements the picture browser dialog and the free functions that open it. A folder chosen in
 * the tree is shown only after a pause. ShowFolder then scans it into the picture list, starts
 * thumbnail loading and switches the stacked area between a message label and the thumbnail grid.
 * Every close runs done, which stops loading and marks the window stale, so the next show lists
 * the folder again. BrowsePicture reuses one window held in a static guarded pointer,
 * BrowseClipart makes a new one each time, and PrintGallery drives printing to a printer or PDF
 * file.
 */
#include "browser/dialogs/DlgSelGrafik.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPageSize>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStackedLayout>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "browser/Gallery.h"
#include "browser/PicFileList.h"
#include "browser/dialogs/DlgGrafikDruckAbbrechen.h"
#include "browser/dialogs/DlgGrafikenDrucken.h"
#include "browser/dialogs/ThumbGrid.h"
#include "locale/Localizer.h"
#include "pictures/dialogs/PictureFileDialog.h"
#include "platform/PrinterDevice.h"
#include "printing/TPrinterSupport.h"
#include "settings/KtRegIniFile.h"
#include "settings/UserFolders.h"
#include "settings/dialogs/FormPlacement.h"

namespace {

const QString kSection = QStringLiteral("Vudeder");

// Looks up the text for an ASCII key in the current language.
QString Text(const char* key)
{
    return Localizer().GetText(QString::fromLatin1(key));
}

// The pages of a gallery on a printer or PDF file.
class TPrinterGalleryOutput : public TGalleryOutput {
public:
    // Holds only a reference, so the device must outlive the output; in PrintGallery both live in
    // the same scope.
    explicit TPrinterGalleryOutput(TPrinterDevice& device) : FDevice(device) {}
    bool BeginJob(const QString& title) override { return FDevice.BeginDoc(title); }
    bool NewPage() override { return FDevice.NewPage(); }
    bool EndJob() override { return FDevice.EndDoc(); }
    void Abort() override { FDevice.Abort(); }
    TCanvas* Canvas() override { return FDevice.Canvas(); }
    int OffsetX() const override { return FDevice.PhysicalOffset().X; }
    int OffsetY() const override { return FDevice.PhysicalOffset().Y; }

private:
    TPrinterDevice& FDevice;
};

// A function-local static keeps the name for the whole run; while it is empty, the user is asked
// for a file.
QString& GalleryPdfFile()
{
    static QString file;
    return file;
}

} // namespace

void SetGalleryPdfFile(const QString& fileName)
{
    GalleryPdfFile() = fileName;
}

TDlgSelGrafik::TDlgSelGrafik(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TDlgSelGrafik"));
    setWindowTitle(QStringLiteral("Grafik auswählen"));
    setSizeGripEnabled(true);
    // The list is made before the grid, which is given it below.
    FList = new TPicFileList(this);

    auto* layout = new QVBoxLayout(this);
    auto* splitter = new QSplitter(this);
    FModel = new QFileSystemModel(this);
    // Only folders appear in the tree; the pictures show in the grid.
    FModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    FModel->setRootPath(QDir::rootPath());
    tv = new QTreeView(splitter);
    tv->setObjectName(QStringLiteral("tv"));
    tv->setModel(FModel);
    tv->setHeaderHidden(true);
    // Only column 0, the name, stays visible.
    for (int column = 1; column < FModel->columnCount(); ++column)
        tv->hideColumn(column);
    panGrid = new QWidget(splitter);
    panGrid->setObjectName(QStringLiteral("panGrid"));
    FStack = new QStackedLayout(panGrid);
    lblMessage = new QLabel(panGrid);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setAlignment(Qt::AlignCenter);
    lblMessage->setWordWrap(true);
    FGrid = new TThumbGrid(panGrid);
    FGrid->SetList(FList);
    FStack->addWidget(lblMessage);
    FStack->addWidget(FGrid);
    splitter->addWidget(tv);
    splitter->addWidget(panGrid);
    splitter->setStretchFactor(1, 3);
    layout->addWidget(splitter, 1);

    pStatus = new QLabel(this);
    pStatus->setObjectName(QStringLiteral("pStatus"));
    layout->addWidget(pStatus);

    auto* buttons = new QHBoxLayout;
    BtnDrucken = new QPushButton(QStringLiteral("Galerie &drucken..."), this);
    BtnDrucken->setObjectName(QStringLiteral("BtnDrucken"));
    BtnOK = new QPushButton(QStringLiteral("Übernehmen"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setDefault(true);
    BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    BtnAbbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));
    buttons->addWidget(BtnDrucken);
    buttons->addStretch(1);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnAbbrechen);
    layout->addLayout(buttons);
    resize(760, 520);

    connect(BtnDrucken, &QPushButton::clicked, this, &TDlgSelGrafik::PrintGallery);
    connect(BtnOK, &QPushButton::clicked, this, &TDlgSelGrafik::accept);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &TDlgSelGrafik::reject);
    connect(FGrid, &TThumbGrid::SelectionChanged, this, &TDlgSelGrafik::UpdateStatus);
    connect(FGrid, &TThumbGrid::Activated, this, &TDlgSelGrafik::accept);

    // A folder is shown once the tree has rested on it for a moment.
    FFolderDelay = new QTimer(this);
    FFolderDelay->setSingleShot(true);
    FFolderDelay->setInterval(100);
    connect(FFolderDelay, &QTimer::timeout, this, &TDlgSelGrafik::FolderChosen);
    // Each change of the current item restarts the single-shot timer. Moving through the tree with
    // the keys therefore lists only the folder the user stops on, 100 ms after the last move.
    connect(tv->selectionModel(), &QItemSelectionModel::currentChanged, FFolderDelay, qOverload<>(&QTimer::start));

    for (const QKeySequence& key : {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)}) {
        auto* refresh = new QShortcut(key, this);
        // F5 and Ctrl+R only repaint the grid's viewport; they do not scan the folder again.
        connect(refresh, &QShortcut::activated, FGrid->viewport(), qOverload<>(&QWidget::update));
    }
    RestoreFormPlacement(this, QStringLiteral("DlgSelGrafik"));
}

TDlgSelGrafik::~TDlgSelGrafik()
{
    // Thumbnail loading stops here, before the list, a child of the dialog, is deleted along with
    // it.
    FList->StopLoading();
}

void TDlgSelGrafik::AfterLocalize()
{
    // The text is set again only while the message label stands for a listed folder with no
    // pictures.
    if (FNoPictures && !FShownFolder.isEmpty())
        lblMessage->setText(Text("IDS_VIEWERNOGRAPHIC"));
}

void TDlgSelGrafik::SetFolder(const QString& folder)
{
    QString path = QFileInfo(folder).absoluteFilePath();
    // An empty path, or one that is not a folder, such as a file name, is replaced by the program
    // folder, not by its parent.
    if (folder.isEmpty() || !QFileInfo(path).isDir())
        path = QFileInfo(ProgramFolder()).absoluteFilePath();
    FFolder = QDir::cleanPath(path);
    const QModelIndex index = FModel->index(FFolder);
    if (index.isValid()) {
        // The blocker keeps currentChanged from starting the delay timer, since the folder is
        // shown straight away below.
        QSignalBlocker block(tv->selectionModel());
        tv->setCurrentIndex(index);
        tv->scrollTo(index);
        tv->expand(index);
    }
    FFolderDelay->stop();
    ShowFolder();
}

void TDlgSelGrafik::FolderChosen()
{
    const QString folder = FModel->filePath(tv->currentIndex());
    // An empty path (no current item) or the folder already shown is ignored, so coming back to
    // the same item does not list it again.
    if (!folder.isEmpty() && folder != FFolder) {
        FFolder = folder;
        ShowFolder();
    }
}

void TDlgSelGrafik::ShowFolder()
{
    FFolderDelay->stop();
    FStack->setCurrentWidget(lblMessage);
    lblMessage->setText(Text("IDS_VIEWERLOADING"));
    FList->ScanFolder(FFolder);
    FList->StartLoading();
    FShownFolder = FFolder;
    FGrid->Relayout();
    // The no-pictures text is set for every folder, but the label stays on top only when the list
    // is empty, and then the grid is disabled.
    lblMessage->setText(Text("IDS_VIEWERNOGRAPHIC"));
    FNoPictures = FList->Count() == 0;
    FGrid->setEnabled(!FNoPictures);
    if (!FNoPictures)
        FStack->setCurrentWidget(FGrid);
    UpdateStatus();
}

void TDlgSelGrafik::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Shown again after closing: the folder may have changed meanwhile.
    if (FStale || FShownFolder != FFolder || FFolder.isEmpty())
        SetFolder(FFolder);
    // An empty FFolder, as on the first show of a window never given a folder, also goes through
    // SetFolder and so ends in the program folder.
    FStale = false;
    FGrid->setFocus();
}

QString TDlgSelGrafik::SelectedFile() const
{
    const int index = FGrid->Selected();
    // Any index outside the list, such as -1 for no selection, gives an empty string.
    return index >= 0 && index < FList->Count() ? FList->Entry(index).FFileName : QString();
}

void TDlgSelGrafik::UpdateStatus()
{
    pStatus->setText(QLatin1Char(' ') + SelectedFile());
}

void TDlgSelGrafik::accept()
{
    // Only a chosen picture is an answer.
    if (SelectedFile().isEmpty())
        reject();
    else
        QDialog::accept();
}

void TDlgSelGrafik::done(int result)
{
    // accept, reject and closing the window all end here, so loading stops and the placement is
    // saved each time.
    FList->StopLoading();
    FStale = true;
    SaveFormPlacement(this, QStringLiteral("DlgSelGrafik"));
    QDialog::done(result);
}

void TDlgSelGrafik::PrintGallery()
{
    TDlgGrafikenDrucken options(this);
    // The stored options and the default printer fill the dialog. The accepted options are written
    // back before any device is opened, so they are kept even if printing then fails or is
    // cancelled.
    options.SetSettings(TGallerySettings::Read());
    options.SetPrinterName(PrinterSupport().PrinterName());
    if (options.exec() != QDialog::Accepted)
        return;
    const TGallerySettings settings = options.Settings();
    settings.Write();

    std::unique_ptr<TPrinterDevice> device;
    // The PDF entry writes to a file: the name set by SetGalleryPdfFile when there is one,
    // otherwise the one from a save dialog. Cancelling that dialog ends printing.
    if (options.PrinterName() == TPrinterSupport::PdfPrinterName()) {
        QString file = GalleryPdfFile();
        if (file.isEmpty())
            file = QFileDialog::getSaveFileName(this, options.windowTitle(), TPrinterSupport::DefaultPdfFileName(),
                                                QStringLiteral("PDF (*.pdf)"));
        if (file.isEmpty())
            return;
        device = TPrinterDevice::ForPdf(file);
    } else {
        device = TPrinterDevice::ForPrinter(options.PrinterName());
    }
    // A device that cannot be made ends printing without a message.
    if (!device)
        return;
    // Every gallery is laid out on A4, whatever the printer's own default.
    device->Printer().setPageSize(QPageSize(QPageSize::A4));

    TDlgGrafikDruckAbbrechen progress(this);
    progress.show();
    // The browser is disabled and the progress window, its child, is enabled again, so its cancel
    // button still answers while events run during printing.
    setEnabled(false);
    progress.setEnabled(true);
    progress.Show(Text("IDS_DLGSELGRAFIK28"), QString(), 0);
    // Lets the progress window paint before the file list is gathered.
    QCoreApplication::processEvents();
    TGalleryJob job;
    job.Folder = FFolder;
    job.Entries = GalleryFileList(FFolder, settings.SubDirs);
    job.Settings = settings;
    job.Title = QGuiApplication::applicationDisplayName();
    job.Date = QDate::currentDate();
    // With no pictures nothing is printed, and the progress window closes as it leaves scope.
    if (!job.Entries.isEmpty()) {
        TPrinterGalleryOutput output(*device);
        ::PrintGallery(job, output, progress);
    }
    setEnabled(true);
}

namespace {

QPointer<TDlgSelGrafik>& ProgramBrowser()
{
    // The QPointer turns null when the window is deleted, so a deleted browser is made again on
    // the next call.
    static QPointer<TDlgSelGrafik> browser;
    return browser;
}

} // namespace

TDlgSelGrafik* ProgramPictureBrowser()
{
    return ProgramBrowser().data();
}

QString BrowsePicture(QWidget* parent)
{
    if (HasPictureChooser())
        return ChoosePictureFile(parent);
    QPointer<TDlgSelGrafik>& browser = ProgramBrowser();
    if (!browser) {
        // Lives as long as the main window, which owns it.
        QWidget* owner = parent ? parent->window() : nullptr;
        browser = new TDlgSelGrafik(owner);
        // With this off, closing only hides the window, and the next call reuses it with its
        // folder and selection.
        browser->setAttribute(Qt::WA_DeleteOnClose, false);
        // Only a new window reads the stored folder, with the documents folder as the default; a
        // reused window keeps the folder it was left in.
        browser->SetFolder(Settings().ReadString(kSection, QStringLiteral("LastDir"), DocumentsFolder()));
    }
    if (browser->exec() != QDialog::Accepted)
        return {};
    const QString file = browser->SelectedFile();
    // The folder of the chosen file is stored after each accepted choice, so it survives into the
    // next run.
    Settings().WriteString(kSection, QStringLiteral("LastDir"), QFileInfo(file).absolutePath());
    return file;
}

QString BrowseClipart(QWidget* parent)
{
    if (HasPictureChooser())
        return ChoosePictureFile(parent);
    // A stack-local window: it is destroyed on return, and its destructor stops thumbnail loading.
    TDlgSelGrafik browser(parent);
    browser.SetFolder(Settings().ReadString(QStringLiteral("Clipart"), QStringLiteral("Dir"), ProgramFolder()));
    return browser.exec() == QDialog::Accepted ? browser.SelectedFile() : QString();
}
