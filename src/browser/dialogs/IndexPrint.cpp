/*
 * Implements the two-page IndexPrint wizard that builds a picture collage. On page 0 the user
 * picks a folder, size, rows and fill form while a TIndexListThread lists the pictures in the
 * background. Next moves to page 1, where a TIndexCollageThread draws into the shared image
 * FCollage under FLock and the preview repaints after each picture. The threads report only
 * through queued signals, and the completion handlers drop a signal whose sender is no longer the
 * current thread. A collage asked for during listing waits until ListingDone starts it.
 * RunIndexPrint returns the image with its size in mm at 300 dpi.
 */
#include "browser/dialogs/IndexPrint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedLayout>
#include <QTreeView>
#include <QVBoxLayout>

#include "locale/Localizer.h"
#include "settings/KtRegIniFile.h"

namespace {

const QString kSection = QStringLiteral("IndexPrint");
// Collage pixels per inch. StartCollage turns mm into pixels with it, and CollageWidthMM and
// CollageHeightMM turn pixels back into mm.
constexpr int kDpi = 300;

struct TPreset {
    double Width, Height;
    int Rows;
    TFillForm Form;
};

// Item 0 of the type box is empty.
const TPreset kPresets[] = {
    {122, 122, 12, TFillForm::Kreis},
    {123, 123, 12, TFillForm::Rechteck},
    {153, 120, 10, TFillForm::Rechteck},
    {210, 15, 1, TFillForm::Rechteck},
};

} // namespace

void TIndexListThread::run()
{
    // The stop callback polls the interruption flag, so StopListing can end the scan early. The
    // count callback emits Found from this worker thread.
    const QStringList files = ListCollageFiles(
        FFolder, FSubDirs, [this] { return isInterruptionRequested(); }, [this](int count) { emit Found(count); });
    // An interrupted listing emits nothing, so a partial list never reaches the dialog.
    if (!isInterruptionRequested())
        emit Listed(files);
}

void TIndexCollageThread::run()
{
    // The builder draws straight into the dialog's image and is given the lock that the preview
    // and the accessors also take.
    TCollageBuilder builder(FCollage, FLock, FRows, FForm);
    const bool anything = builder.Build(FFiles, FRandom, [this] { return isInterruptionRequested(); },
                                        [this] { emit Drawn(); });
    // Complete carries whether anything was drawn; it is not sent after an interruption.
    if (!isInterruptionRequested())
        emit Complete(anything);
}

// Holds references to the dialog's image and lock, so the preview must not outlive the dialog; as
// a child widget it does not.
TIndexPreview::TIndexPreview(const QImage& collage, QMutex& lock, QWidget* parent)
    : QWidget(parent), FCollage(collage), FLock(lock)
{
    setObjectName(QStringLiteral("pbVorschau"));
    setMinimumSize(320, 240);
}

void TIndexPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The lock is held while painting, so the collage thread cannot change the image during a
    // paint.
    QMutexLocker lock(&FLock);
    if (FCollage.isNull())
        return;
    // Fits the collage into the widget with its aspect ratio kept, then centres it: a 3000 x 1500
    // image in a 400 x 300 widget is drawn 400 x 200 at y 50.
    const QSize size = FCollage.size().scaled(this->size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter.drawImage(target, FCollage);
}

TIndexPrint::TIndexPrint(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TIndexPrint"));
    setWindowTitle(QStringLiteral("IndexPrint"));
    auto* layout = new QVBoxLayout(this);
    FPages = new QStackedLayout;
    layout->addLayout(FPages, 1);

    panVerzeichnis = new QWidget(this);
    panVerzeichnis->setObjectName(QStringLiteral("panVerzeichnis"));
    auto* page0 = new QVBoxLayout(panVerzeichnis);
    auto* intro = new QLabel(QStringLiteral("Bitte wählen Sie das Verzeichnis aus, in den sich die Einzelbilder für die "
                                            "Collage befinden und geben Sie die gewünschte Größe der Collage an.."),
                             panVerzeichnis);
    intro->setObjectName(QStringLiteral("lblIntro"));
    intro->setWordWrap(true);
    page0->addWidget(intro);
    auto* row = new QHBoxLayout;
    FModel = new QFileSystemModel(this);
    FModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    FModel->setRootPath(QDir::rootPath());
    FolderTree = new QTreeView(panVerzeichnis);
    FolderTree->setObjectName(QStringLiteral("FolderTree"));
    FolderTree->setModel(FModel);
    FolderTree->setHeaderHidden(true);
    for (int column = 1; column < FModel->columnCount(); ++column)
        FolderTree->hideColumn(column);
    row->addWidget(FolderTree, 1);
    auto* sizes = new QGroupBox(QStringLiteral("Größen"), panVerzeichnis);
    sizes->setObjectName(QStringLiteral("gbGroessen"));
    auto* form = new QFormLayout(sizes);
    const auto label = [&](const QString& text, const QString& name) {
        auto* l = new QLabel(text, sizes);
        l->setObjectName(name);
        return l;
    };
    cbTyp = new QComboBox(sizes);
    cbTyp->setObjectName(QStringLiteral("cbTyp"));
    // The first entry (no preset) is a dash, not blank: an empty item would end the
    // language's item list before the others.
    cbTyp->addItems({QStringLiteral("–"), QStringLiteral("CD Ringetikett"), QStringLiteral("CD Covercard"),
                     QStringLiteral("CD Inlaycard"), QStringLiteral("Bilderstreifen")});
    form->addRow(label(QStringLiteral("Typ:"), QStringLiteral("lblTyp")), cbTyp);
    feBreite = new QDoubleSpinBox(sizes);
    feBreite->setObjectName(QStringLiteral("feBreite"));
    // Both sizes are in mm: width from 1 to 220, height from 1 to 310.
    feBreite->setRange(1, 220);
    feBreite->setDecimals(1);
    form->addRow(label(QStringLiteral("Breite in mm:"), QStringLiteral("lblBreite")), feBreite);
    feHoehe = new QDoubleSpinBox(sizes);
    feHoehe->setObjectName(QStringLiteral("feHoehe"));
    feHoehe->setRange(1, 310);
    feHoehe->setDecimals(1);
    form->addRow(label(QStringLiteral("Höhe in mm:"), QStringLiteral("lblHoehe")), feHoehe);
    seAnzahlZeilen = new QSpinBox(sizes);
    seAnzahlZeilen->setObjectName(QStringLiteral("seAnzahlZeilen"));
    seAnzahlZeilen->setRange(1, 30);
    form->addRow(label(QStringLiteral("Anzahl Zeilen:"), QStringLiteral("lblAnzahlZeilen")), seAnzahlZeilen);
    cbFuellform = new QComboBox(sizes);
    cbFuellform->setObjectName(QStringLiteral("cbFuellform"));
    cbFuellform->addItems({QStringLiteral("Rechteck"), QStringLiteral("Kreis")});
    form->addRow(label(QStringLiteral("Füllform:"), QStringLiteral("lblFuellform")), cbFuellform);
    row->addWidget(sizes);
    page0->addLayout(row, 1);
    cbSubdirs = new QCheckBox(QStringLiteral("Bilder in Unterverzeichnissen einbeziehen"), panVerzeichnis);
    cbSubdirs->setObjectName(QStringLiteral("cbSubdirs"));
    page0->addWidget(cbSubdirs);
    lblInfo2 = new QLabel(panVerzeichnis);
    lblInfo2->setObjectName(QStringLiteral("lblInfo2"));
    page0->addWidget(lblInfo2);
    FPages->addWidget(panVerzeichnis);

    panVorschau = new QWidget(this);
    panVorschau->setObjectName(QStringLiteral("panVorschau"));
    auto* page1 = new QVBoxLayout(panVorschau);
    pbVorschau = new TIndexPreview(FCollage, FLock, panVorschau);
    page1->addWidget(pbVorschau, 1);
    lblInfo = new QLabel(panVorschau);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    page1->addWidget(lblInfo);
    FPages->addWidget(panVorschau);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnZurueck = new QPushButton(QStringLiteral("<< Zurück"), this);
    BtnZurueck->setObjectName(QStringLiteral("BtnZurueck"));
    BtnWeiter = new QPushButton(QStringLiteral("Weiter >>"), this);
    BtnWeiter->setObjectName(QStringLiteral("BtnWeiter"));
    BtnWeiter->setDefault(true);
    BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    BtnAbbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));
    buttons->addWidget(BtnZurueck);
    buttons->addWidget(BtnWeiter);
    buttons->addWidget(BtnAbbrechen);
    layout->addLayout(buttons);
    resize(640, 480);

    // The stored values, without counting as edits by hand.
    TKtRegIniFile& store = Settings();
    FPresetChanging = true;
    feBreite->setValue(store.ReadFloat(kSection, QStringLiteral("Breite"), 100));
    feHoehe->setValue(store.ReadFloat(kSection, QStringLiteral("Hoehe"), 100));
    seAnzahlZeilen->setValue(store.ReadInteger(kSection, QStringLiteral("Zeilen"), 10));
    // Stored indexes are clamped to the items of each box: 0 to 1 for the fill form, 0 to 4 for
    // the type.
    cbFuellform->setCurrentIndex(std::clamp(store.ReadInteger(kSection, QStringLiteral("Fuellform"), 0), 0, 1));
    cbTyp->setCurrentIndex(std::clamp(store.ReadInteger(kSection, QStringLiteral("Typ"), 0), 0, 4));
    cbSubdirs->setChecked(store.ReadBool(kSection, QStringLiteral("Subdirs"), false));
    FPresetChanging = false;

    // activated fires only on a choice by the user, not on setCurrentIndex. When ValuesEdited
    // resets the type to 0, no preset is applied again.
    connect(cbTyp, qOverload<int>(&QComboBox::activated), this, &TIndexPrint::ApplyPreset);
    connect(feBreite, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &TIndexPrint::ValuesEdited);
    connect(feHoehe, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &TIndexPrint::ValuesEdited);
    connect(seAnzahlZeilen, qOverload<int>(&QSpinBox::valueChanged), this, &TIndexPrint::ValuesEdited);
    connect(cbFuellform, qOverload<int>(&QComboBox::currentIndexChanged), this, &TIndexPrint::ValuesEdited);
    // clicked fires only on a user click, and a new listing then runs with the new subfolder
    // setting.
    connect(cbSubdirs, &QCheckBox::clicked, this, &TIndexPrint::StartListing);
    connect(BtnWeiter, &QPushButton::clicked, this, &TIndexPrint::Next);
    connect(BtnZurueck, &QPushButton::clicked, this, &TIndexPrint::Back);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &TIndexPrint::reject);
    // Each change of the current item lists the new folder at once, with no delay; StartListing
    // stops the previous listing first.
    connect(FolderTree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
        const QString folder = FModel->filePath(index);
        if (!folder.isEmpty() && folder != FFolder) {
            FFolder = folder;
            StartListing();
        }
    });

    const QString last = store.ReadString(kSection, QStringLiteral("LastDir"), QString());
    // Page 0 comes first, so the button texts are set before any listing starts. A stored folder
    // that no longer exists is skipped and the list stays empty.
    ShowPage(0);
    if (!last.isEmpty() && QFileInfo(last).isDir())
        SetFolder(last);
}

TIndexPrint::~TIndexPrint()
{
    // Both stop calls wait for their thread, so no thread still writes to FCollage or emits to
    // this dialog once its members are destroyed.
    StopCollage();
    StopListing();
}

void TIndexPrint::AfterLocalize()
{
    // The button and information texts depend on the page and the listing.
    const bool enabled = BtnWeiter->isEnabled();
    ShowPage(FPage);
    // ShowPage enables the button on page 0, so the state from before is put back, which keeps it
    // off while a collage is being drawn.
    BtnWeiter->setEnabled(enabled);
}

void TIndexPrint::SetFolder(const QString& folder)
{
    // There is no fallback folder: a path the model has no index for leaves the tree as it is, but
    // the path is still listed.
    FFolder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QModelIndex index = FModel->index(FFolder);
    if (index.isValid()) {
        // The blocker keeps the tree's currentChanged handler from listing the same folder a
        // second time.
        QSignalBlocker block(FolderTree->selectionModel());
        FolderTree->setCurrentIndex(index);
        FolderTree->scrollTo(index);
    }
    StartListing();
}

QImage TIndexPrint::Collage() const
{
    QMutexLocker lock(&FLock);
    // The deep copy is made under the lock, so the caller's image shares no data with the one the
    // thread draws into.
    return FCollage.copy();
}

double TIndexPrint::CollageWidthMM() const
{
    QMutexLocker lock(&FLock);
    // Pixels back to mm: 1441 px at 300 dpi gives 1441 * 25.4 / 300, about 122.0 mm.
    return FCollage.width() * 25.4 / kDpi;
}

double TIndexPrint::CollageHeightMM() const
{
    QMutexLocker lock(&FLock);
    return FCollage.height() * 25.4 / kDpi;
}

QString TIndexPrint::FoundText(int count) const
{
    return Localizer().FormatText(QStringLiteral("IDS_INDEXPRINTFOUND"), {count});
}

void TIndexPrint::SetInfo(const QString& text)
{
    lblInfo->setText(text);
    lblInfo2->setText(text);
}

void TIndexPrint::ShowPage(int page)
{
    FPage = page;
    FPages->setCurrentIndex(page);
    // Back is usable only on the preview page.
    BtnZurueck->setEnabled(page == 1);
    if (page == 0) {
        BtnWeiter->setText(Localizer().GetText(QStringLiteral("IDS_DLGDRUCKENWEITER")) + QStringLiteral(" >>"));
        // On page 0 Weiter is enabled even before any picture has been listed.
        BtnWeiter->setEnabled(true);
        // While Listing() is true, the Found signals keep the text current. Only otherwise is the
        // count of the finished list shown.
        if (!Listing())
            SetInfo(FoundText(int(FFiles.size())));
    } else {
        BtnWeiter->setText(Localizer().GetText(QStringLiteral("IDS_INDEXPRINTOK")));
    }
}

void TIndexPrint::Next()
{
    if (FPage == 0) {
        StopCollage();
        ShowPage(1);
        // Weiter stays disabled until CollageDone reports a drawn collage.
        BtnWeiter->setEnabled(false);
        StartCollage();
    } else if (FPage == 1) {
        StopCollage();
        // Settings are written only when the wizard finishes with OK, not on cancel.
        WriteSettings();
        accept();
    }
}

void TIndexPrint::Back()
{
    if (FPage == 1) {
        StopCollage();
        ShowPage(0);
    }
}

void TIndexPrint::StartListing()
{
    StopListing();
    // The old list is cleared at once, so a collage started now waits for the new listing instead
    // of using the previous folder's files.
    FFiles.clear();
    if (FFolder.isEmpty())
        return;
    // A new thread for each listing; StopListing has already stopped and destroyed the previous
    // one.
    FListThread = std::make_unique<TIndexListThread>(FFolder, cbSubdirs->isChecked());
    connect(FListThread.get(), &TIndexListThread::Found, this, [this](int count) { SetInfo(FoundText(count)); },
            Qt::QueuedConnection);
    connect(FListThread.get(), &TIndexListThread::Listed, this, &TIndexPrint::ListingDone, Qt::QueuedConnection);
    SetInfo(FoundText(0));
    FListThread->start();
}

void TIndexPrint::StopListing()
{
    if (!FListThread)
        return;
    FListThread->requestInterruption();
    // wait blocks the GUI thread until the scan sees the request. A Listed signal it sent earlier
    // may still arrive, and ListingDone drops it because the pointer no longer matches.
    FListThread->wait();
    FListThread.reset();
}

void TIndexPrint::ListingDone(const QStringList& files)
{
    // A Listed signal from a thread that was stopped or replaced is dropped here.
    if (!FListThread || sender() != FListThread.get())
        return;
    // run ends right after emitting Listed, so the wait lasts only until the thread returns.
    FListThread->wait();
    FListThread.reset();
    FFiles = files;
    SetInfo(FoundText(int(FFiles.size())));
    // The collage was asked for while the folder was still being listed.
    if (FCollageWaiting && FPage == 1)
        StartCollage();
}

void TIndexPrint::StartCollage()
{
    StopCollage();
    // 122 mm is 4.8 inches, about 1441 pixels at 300 dpi.
    const QSize size = CollagePixelSize(feBreite->value(), feHoehe->value(), kDpi);
    {
        // The preview may be painting the image, so it is replaced under the lock. No collage
        // thread runs now, since StopCollage waited for it.
        QMutexLocker lock(&FLock);
        FCollage = QImage(size, QImage::Format_RGB32);
        FCollage.fill(Qt::white);
    }
    pbVorschau->update();
    // While the folder is still being listed, only a blank canvas is shown, and ListingDone starts
    // the drawing later.
    if (Listing()) {
        FCollageWaiting = true;
        return;
    }
    FCollageWaiting = false;
    SetInfo(FoundText(int(FFiles.size())));
    if (FFiles.isEmpty())
        return;
    // The thread gets its own shuffled copy, so FFiles keeps its order for the count and for a
    // later restart.
    QStringList files = FFiles;
    SortAndShuffle(files, FRandom);
    // Fill form item 1 maps to Kreis and any other index to Rechteck.
    FCollageThread = std::make_unique<TIndexCollageThread>(
        FCollage, FLock, files, seAnzahlZeilen->value(),
        cbFuellform->currentIndex() == 1 ? TFillForm::Kreis : TFillForm::Rechteck, FRandom);
    // Each Drawn signal repaints the preview on the GUI thread.
    connect(FCollageThread.get(), &TIndexCollageThread::Drawn, pbVorschau, qOverload<>(&QWidget::update),
            Qt::QueuedConnection);
    connect(FCollageThread.get(), &TIndexCollageThread::Complete, this, &TIndexPrint::CollageDone,
            Qt::QueuedConnection);
    FCollageThread->start();
}

void TIndexPrint::StopCollage()
{
    // The wait flag is cleared too, so a listing that finishes later does not start a collage the
    // user has left.
    FCollageWaiting = false;
    if (!FCollageThread)
        return;
    FCollageThread->requestInterruption();
    FCollageThread->wait();
    FCollageThread.reset();
}

void TIndexPrint::CollageDone(bool anything)
{
    if (!FCollageThread || sender() != FCollageThread.get())
        return;
    FCollageThread->wait();
    FCollageThread.reset();
    pbVorschau->update();
    // Weiter is enabled and the done text shown only when something was drawn and the preview page
    // is still up.
    if (anything && FPage == 1) {
        BtnWeiter->setEnabled(true);
        SetInfo(Localizer().GetText(QStringLiteral("IDS_INDEXPRINTDONE")));
    }
}

void TIndexPrint::ApplyPreset(int item)
{
    // Item 0 is the dash for no preset. Items 1 to 4 read kPresets at item - 1, so item 2 gives
    // 123 x 123 mm, 12 rows, Rechteck.
    if (item < 1 || item > 4)
        return;
    const TPreset& preset = kPresets[item - 1];
    // The flag keeps ValuesEdited from resetting the type box to 0 while the preset's own values
    // go in.
    FPresetChanging = true;
    feBreite->setValue(preset.Width);
    feHoehe->setValue(preset.Height);
    seAnzahlZeilen->setValue(preset.Rows);
    // Relies on the enum values matching the box order, Rechteck then Kreis.
    cbFuellform->setCurrentIndex(int(preset.Form));
    FPresetChanging = false;
}

void TIndexPrint::ValuesEdited()
{
    // Any change by hand turns the type back to the dash, since the values no longer match a
    // preset.
    if (!FPresetChanging)
        cbTyp->setCurrentIndex(0);
}

void TIndexPrint::WriteSettings()
{
    TKtRegIniFile& store = Settings();
    store.WriteString(kSection, QStringLiteral("LastDir"), FFolder);
    store.WriteBool(kSection, QStringLiteral("Subdirs"), cbSubdirs->isChecked());
    store.WriteFloat(kSection, QStringLiteral("Breite"), feBreite->value());
    store.WriteFloat(kSection, QStringLiteral("Hoehe"), feHoehe->value());
    store.WriteInteger(kSection, QStringLiteral("Zeilen"), seAnzahlZeilen->value());
    store.WriteInteger(kSection, QStringLiteral("Fuellform"), cbFuellform->currentIndex());
    store.WriteInteger(kSection, QStringLiteral("Typ"), cbTyp->currentIndex());
}

void TIndexPrint::done(int result)
{
    // Every close, cancel included, waits for both threads; when the destructor repeats the calls,
    // it finds no thread left.
    StopCollage();
    StopListing();
    QDialog::done(result);
}

TIndexPrintResult RunIndexPrint(QWidget* parent)
{
    TIndexPrint dialog(parent);
    TIndexPrintResult result;
    // A cancelled wizard returns the result as it was default-constructed.
    if (dialog.exec() != QDialog::Accepted)
        return result;
    // Read after exec while the dialog still exists; Next stopped the collage thread before
    // accepting, so the copy is final.
    result.Collage = dialog.Collage();
    result.WidthMM = dialog.CollageWidthMM();
    result.HeightMM = dialog.CollageHeightMM();
    return result;
}
