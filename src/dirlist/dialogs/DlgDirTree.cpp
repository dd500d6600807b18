/*
 * A three-page wizard that builds a directory listing figure. The folder page reads a folder on a
 * worker thread, with a busy bar and a live entry count. The tree page shows the result for
 * checking entries in or out, and the layout page sets the switches of a TKtTreeData with a drawn
 * preview. The dialog owns the listing's TDirNode tree, and each view row holds a raw pointer into
 * it. The flags FUpdatingChecks and FUpdatingLayout stop the dialog's own widget changes from
 * feeding back through the change slots.
 */
#include "dirlist/dialogs/DlgDirTree.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMimeDatabase>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "dirlist/DirIcons.h"
#include "dirlist/DirOutline.h"
#include "figures/BmpScaleCanvas.h"
#include "locale/Localizer.h"

namespace {

// Indexes of the stacked pages, in the order they are added; Next and Back move one page at a
// time.
enum { kPageFolder = 0, kPageTree = 1, kPageLayout = 2 };
constexpr int kNodeRole = Qt::UserRole;
// The preview shows a box of this size (mm) at this many pixels per mm.
constexpr double kPreviewWidthMM = 110;
constexpr double kPreviewHeightMM = 70;
// The preview label is sized from these: 110 × 4 = 440 by 70 × 4 = 280 pixels.
constexpr double kPreviewPixelsPerMM = 4;

// The hook each later listing copies as its OnEntry. It is kept for the life of the program, so it
// can be set before any dialog exists.
std::function<void(int)>& EntryHook()
{
    static std::function<void(int)> hook;
    return hook;
}

QString Text(const char* key)
{
    // The localized text of a resource key.
    return Localizer().GetText(QString::fromLatin1(key));
}

// The node a row stands for, stored by FillTree as an integer in the first column's user role. It
// points into FRoot's tree and is valid only while that tree lives.
TDirNode* NodeOf(const QTreeWidgetItem* item)
{
    return reinterpret_cast<TDirNode*>(item->data(0, kNodeRole).value<quintptr>());
}

// The theme's icon of a file type, else our own.
QImage TypeIcon(const QString& mimeName, bool folder)
{
    // Folders take the theme's folder icon. Files try the MIME type's own icon name, then its
    // generic one, and fall back to the built-in icon. Theme icons are rendered square at
    // kDirIconSide pixels.
    if (folder) {
        const QIcon icon = QIcon::fromTheme(QStringLiteral("folder"));
        return icon.isNull() ? DefaultFolderIcon()
                             : icon.pixmap(kDirIconSide, kDirIconSide).toImage().convertToFormat(QImage::Format_ARGB32);
    }
    const QMimeType type = QMimeDatabase().mimeTypeForName(mimeName);
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    if (icon.isNull())
        return DefaultFileIcon();
    return icon.pixmap(kDirIconSide, kDirIconSide).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

void TDlgDirTree::SetEntryHook(std::function<void(int)> hook)
{
    // Takes effect at the next StartListing, which copies the hook into the new scan state; a
    // listing already running keeps its copy.
    EntryHook() = std::move(hook);
}

TDlgDirTree::TDlgDirTree(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TDlgDirTree"));
    setWindowTitle(QStringLiteral("Verzeichnis- und Dateistruktur"));
    auto* layout = new QVBoxLayout(this);
    pcSeiten = new QStackedWidget(this);
    pcSeiten->setObjectName(QStringLiteral("pcSeiten"));
    layout->addWidget(pcSeiten, 1);

    // Folder page
    auto* folderPage = new QWidget(pcSeiten);
    folderPage->setObjectName(QStringLiteral("tsLaufwerk"));
    auto* fl = new QGridLayout(folderPage);
    auto* folderLabel = new QLabel(QStringLiteral("Verzeichnis:"), folderPage);
    folderLabel->setObjectName(QStringLiteral("lblLaufwerk"));
    cbLaufwerk = new QComboBox(folderPage);
    cbLaufwerk->setObjectName(QStringLiteral("cbLaufwerk"));
    cbLaufwerk->setEditable(true);
    cbLaufwerk->setInsertPolicy(QComboBox::NoInsert);
    folderLabel->setBuddy(cbLaufwerk);
    // The home folder comes first, then each mounted volume root that is valid, ready and not
    // already listed.
    QStringList roots{QDir::homePath()};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    cbLaufwerk->addItems(roots);
    btnDurchsuchen = new QPushButton(QStringLiteral("Durchsuchen..."), folderPage);
    btnDurchsuchen->setObjectName(QStringLiteral("btnDurchsuchen"));
    pbLesen = new QProgressBar(folderPage);
    pbLesen->setObjectName(QStringLiteral("pbLesen"));
    pbLesen->setRange(0, 0); // how much is left is not known: a busy bar
    pbLesen->setVisible(false);
    lblAnzahl = new QLabel(folderPage);
    lblAnzahl->setObjectName(QStringLiteral("lblAnzahl"));
    btnLesenAbbrechen = new QPushButton(QStringLiteral("Lesen abbrechen"), folderPage);
    btnLesenAbbrechen->setObjectName(QStringLiteral("btnLesenAbbrechen"));
    btnLesenAbbrechen->setEnabled(false);
    fl->addWidget(folderLabel, 0, 0);
    fl->addWidget(cbLaufwerk, 0, 1);
    fl->addWidget(btnDurchsuchen, 0, 2);
    fl->addWidget(pbLesen, 1, 0, 1, 2);
    fl->addWidget(btnLesenAbbrechen, 1, 2);
    fl->addWidget(lblAnzahl, 2, 0, 1, 3);
    fl->setRowStretch(3, 1);
    fl->setColumnStretch(1, 1);
    pcSeiten->addWidget(folderPage);

    // Tree page
    auto* treePage = new QWidget(pcSeiten);
    treePage->setObjectName(QStringLiteral("tsBaum"));
    auto* tl = new QVBoxLayout(treePage);
    tvBaum = new QTreeWidget(treePage);
    tvBaum->setObjectName(QStringLiteral("tvBaum"));
    tvBaum->setColumnCount(5);
    tvBaum->setUniformRowHeights(true);
    tvBaum->setMinimumSize(560, 300);
    tl->addWidget(tvBaum, 1);
    auto* checkRow = new QHBoxLayout;
    btnAlle = new QPushButton(QStringLiteral("Alle"), treePage);
    btnAlle->setObjectName(QStringLiteral("btnAlle"));
    btnKeiner = new QPushButton(QStringLiteral("Keiner"), treePage);
    btnKeiner->setObjectName(QStringLiteral("btnKeiner"));
    checkRow->addWidget(btnAlle);
    checkRow->addWidget(btnKeiner);
    checkRow->addStretch(1);
    tl->addLayout(checkRow);
    pcSeiten->addWidget(treePage);

    // Layout page
    auto* layoutPage = new QWidget(pcSeiten);
    layoutPage->setObjectName(QStringLiteral("tsDarstellung"));
    auto* ll = new QHBoxLayout(layoutPage);
    auto* switches = new QVBoxLayout;
    // Each switch, and each column radio below, sends its toggle to LayoutChanged, which redraws
    // the preview.
    auto box = [&](QCheckBox*& b, const char* name, const char* caption) {
        b = new QCheckBox(QString::fromUtf8(caption), layoutPage);
        b->setObjectName(QString::fromLatin1(name));
        switches->addWidget(b);
        connect(b, &QCheckBox::toggled, this, &TDlgDirTree::LayoutChanged);
    };
    box(cbAstlinien, "cbAstlinien", "Astlinien");
    box(cbIcons, "cbIcons", "Icons");
    box(cbPlusMinus, "cbPlusMinus", "Plus- und Minuszeichen");
    box(cbGroesse, "cbGroesse", "Dateigröße");
    box(cbTyp, "cbTyp", "Dateityp");
    box(cbDatum, "cbDatum", "Dateidatum");
    box(cbUhrzeit, "cbUhrzeit", "Dateiuhrzeit");
    // The group makes the three column buttons exclusive.
    auto* columns = new QButtonGroup(this);
    auto radio = [&](QRadioButton*& b, const char* name, const char* caption) {
        b = new QRadioButton(QString::fromUtf8(caption), layoutPage);
        b->setObjectName(QString::fromLatin1(name));
        columns->addButton(b);
        switches->addWidget(b);
        connect(b, &QRadioButton::toggled, this, &TDlgDirTree::LayoutChanged);
    };
    radio(rb1Spalte, "rb1Spalte", "1 Spalte");
    radio(rb2Spalten, "rb2Spalten", "2 Spalten");
    radio(rb3Spalten, "rb3Spalten", "3 Spalten");
    switches->addStretch(1);
    ll->addLayout(switches);
    imgVorschau = new QLabel(layoutPage);
    imgVorschau->setObjectName(QStringLiteral("imgVorschau"));
    imgVorschau->setFixedSize(int(kPreviewWidthMM * kPreviewPixelsPerMM), int(kPreviewHeightMM * kPreviewPixelsPerMM));
    imgVorschau->setFrameShape(QFrame::Box);
    ll->addWidget(imgVorschau, 1);
    pcSeiten->addWidget(layoutPage);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnZurueck = new QPushButton(QStringLiteral("<< Zurück"), this);
    btnZurueck->setObjectName(QStringLiteral("btnZurueck"));
    btnWeiter = new QPushButton(this);
    btnWeiter->setObjectName(QStringLiteral("btnWeiter"));
    btnWeiter->setDefault(true);
    btnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    btnAbbrechen->setObjectName(QStringLiteral("btnAbbrechen"));
    buttons->addWidget(btnZurueck);
    buttons->addWidget(btnWeiter);
    buttons->addWidget(btnAbbrechen);
    layout->addLayout(buttons);

    // While a listing runs, the entry count is read from the shared scan state every 50 ms; the
    // worker itself never touches widgets.
    FProgressTimer = new QTimer(this);
    FProgressTimer->setInterval(50);
    connect(FProgressTimer, &QTimer::timeout, this, &TDlgDirTree::ShowProgress);
    connect(btnZurueck, &QPushButton::clicked, this, &TDlgDirTree::GoBack);
    connect(btnWeiter, &QPushButton::clicked, this, &TDlgDirTree::GoOn);
    connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnLesenAbbrechen, &QPushButton::clicked, this, &TDlgDirTree::CancelListing);
    // Only a chosen folder replaces the text; cancelling the picker leaves the text as it was.
    connect(btnDurchsuchen, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, QString(), cbLaufwerk->currentText());
        if (!folder.isEmpty())
            cbLaufwerk->setEditText(folder);
    });
    connect(tvBaum, &QTreeWidget::itemChanged, this, &TDlgDirTree::ItemChanged);
    connect(btnAlle, &QPushButton::clicked, this, [this] { CheckAll(true); });
    connect(btnKeiner, &QPushButton::clicked, this, [this] { CheckAll(false); });

    // The preview font until SetData brings the figure's font: Arial at size 10 and 72 pixels per
    // inch.
    FFont.Name = QStringLiteral("Arial");
    FFont.PixelsPerInch = 72;
    FFont.SetSize(10);
    SetPage(kPageFolder);
    // Fills the header labels and the Next button text from their localized keys.
    AfterLocalize();
}

TDlgDirTree::~TDlgDirTree()
{
    // Stops a running listing and waits for it. The worker writes into FState and FWorkerResult,
    // which are destroyed only after this body runs.
    CancelListing();
    if (FWorker != nullptr) {
        FWorker->wait();
        delete FWorker;
        FWorker = nullptr;
    }
}

void TDlgDirTree::AfterLocalize()
{
    tvBaum->setHeaderLabels({Text("IDS_DIRTREEDLG3"), Text("IDS_DIRTREEDLG4"), Text("IDS_DIRTREEDLG5"),
                             Text("IDS_DIRTREEDLG6"), Text("IDS_DIRTREEDLG7")});
    UpdateButtons();
    ShowProgress();
}

int TDlgDirTree::Page() const
{
    return pcSeiten->currentIndex();
}

void TDlgDirTree::SetPage(int page)
{
    pcSeiten->setCurrentIndex(page);
    UpdateButtons();
}

void TDlgDirTree::UpdateButtons()
{
    // A listing runs exactly while FWorker is set.
    const bool listing = FWorker != nullptr;
    const int page = Page();
    btnWeiter->setText(page == kPageLayout ? Text("IDS_DIRTREEDLG2") : Text("IDS_DIRTREEDLG1") + QStringLiteral(" >>"));
    // One listing at a time: nothing that starts or leaves one while it runs.
    btnWeiter->setEnabled(!listing);
    // Back is off on the first page. It is also off on the layout page for data given to SetData,
    // since no listing lies behind that page.
    btnZurueck->setEnabled(!listing && page != kPageFolder && !(FFixedData && page == kPageLayout));
    cbLaufwerk->setEnabled(!listing);
    btnDurchsuchen->setEnabled(!listing);
    btnLesenAbbrechen->setEnabled(listing);
    pbLesen->setVisible(listing);
}

void TDlgDirTree::SetData(const TKtTreeData& data, const TFont& font)
{
    // The font is always taken. Data without entries leaves the dialog on the folder page for a
    // fresh listing.
    FFont = font;
    if (data.Items.empty())
        return;
    FData.Assign(data);
    // Marks the data as the caller's: BuildData then keeps these switches, and Back on the layout
    // page stays off.
    FFixedData = true;
    // Setting the boxes fires LayoutChanged; the flag stops it from writing half-set switches back
    // into FData.
    FUpdatingLayout = true;
    cbAstlinien->setChecked(FData.ShowLines);
    cbIcons->setChecked(FData.ShowIcons);
    cbPlusMinus->setChecked(FData.ShowPlusMinus);
    cbGroesse->setChecked(FData.ShowSize);
    cbTyp->setChecked(FData.ShowType);
    cbDatum->setChecked(FData.ShowDate());
    cbUhrzeit->setChecked(FData.ShowTime());
    cbUhrzeit->setEnabled(FData.ShowDate());
    (FData.Columns() == 1 ? rb1Spalte : FData.Columns() == 2 ? rb2Spalten : rb3Spalten)->setChecked(true);
    FUpdatingLayout = false;
    SetPage(kPageLayout);
    UpdatePreview();
}

void TDlgDirTree::GoBack()
{
    // Back is ignored while a listing runs or on the first page.
    if (FWorker != nullptr || Page() == kPageFolder)
        return;
    SetPage(Page() - 1);
}

void TDlgDirTree::GoOn()
{
    if (FWorker != nullptr)
        return;
    switch (Page()) {
    // The move to the tree page happens in ListingFinished, once the worker is done.
    case kPageFolder: StartListing(); break;
    case kPageTree:
        // The data is rebuilt from the nodes each time the tree page is left, so it picks up the
        // latest checks and open folders.
        BuildData();
        SetPage(kPageLayout);
        UpdatePreview();
        break;
    // On the layout page Next accepts; done refuses the accept while there are no entries.
    default: accept(); break;
    }
}

void TDlgDirTree::StartListing()
{
    const QString folder = cbLaufwerk->currentText().trimmed();
    // Nothing starts while another listing runs or when the folder text is empty after trimming.
    if (FWorker != nullptr || folder.isEmpty())
        return;
    // A new state for each listing, with the hook as it stands at this moment.
    FState = std::make_unique<TDirScanState>();
    FState->OnEntry = EntryHook();
    FWorkerResult.reset();
    TDirScanState* state = FState.get();
    // The worker gets raw pointers to FState and FWorkerResult. Both must outlive it, so the
    // destructor and done wait for the thread before letting them go.
    std::unique_ptr<TDirNode>* result = &FWorkerResult;
    FWorker = QThread::create([folder, state, result] { *result = ScanFolder(folder, *state); });
    FWorker->setObjectName(QStringLiteral("DirListing"));
    // Queued, so ListingFinished runs on the dialog's thread after the worker has emitted
    // finished.
    connect(FWorker, &QThread::finished, this, &TDlgDirTree::ListingFinished, Qt::QueuedConnection);
    UpdateButtons();
    ShowProgress();
    FProgressTimer->start();
    FWorker->start();
}

void TDlgDirTree::CancelListing()
{
    // Only sets the cancel flag in the scan state; ListingFinished or done then waits for the
    // thread and deletes it.
    if (FState != nullptr)
        FState->Cancel = true;
}

void TDlgDirTree::ShowProgress()
{
    if (FState == nullptr) {
        lblAnzahl->clear();
        return;
    }
    // Entries is read atomically while the worker may still be raising it.
    lblAnzahl->setText(Localizer().FormatText(QStringLiteral("IDS_DIRTREEREAD"), {FState->Entries.load()}));
}

void TDlgDirTree::ListingFinished()
{
    // A queued finished signal can still arrive after done has already waited for and deleted the
    // worker; then there is nothing left to do.
    if (FWorker == nullptr)
        return;
    // Waits until the thread has fully ended, so deleting it is allowed.
    FWorker->wait();
    delete FWorker;
    FWorker = nullptr;
    FProgressTimer->stop();
    ShowProgress();
    // A null result counts as cancelled as well, so the tree page never opens without a root.
    const bool cancelled = FState->Cancel.load() || FWorkerResult == nullptr;
    if (cancelled) {
        FWorkerResult.reset();
        lblAnzahl->setText(Text("IDS_DIRTREECANCELLED"));
        UpdateButtons();
        return;
    }
    // Move-assigning FRoot frees the previous tree. FillTree then clears the rows that pointed
    // into it.
    FRoot = std::move(FWorkerResult);
    // A new listing replaces data given by SetData, so BuildData sets the switches from the newly
    // built data.
    FFixedData = false;
    FillTree();
    SetPage(kPageTree);
}

void TDlgDirTree::FillTree()
{
    // Creating rows and setting their check states fires itemChanged; the flag keeps ItemChanged
    // out.
    FUpdatingChecks = true;
    tvBaum->clear();
    FIcons.clear();
    // Folders share one icon under the key "/folder", and files get one icon per MIME name. FIcons
    // and shown grow together, so a node's ImageIndex indexes both, and after SetImages it also
    // indexes the data's images.
    QHash<QString, int> iconOf;
    std::vector<QIcon> shown; // one per icon, shared by its items
    auto iconIndex = [&](const TDirNode& node) {
        const QString key = node.IsDir ? QStringLiteral("/folder") : node.MimeName;
        auto it = iconOf.find(key);
        if (it == iconOf.end()) {
            it = iconOf.insert(key, int(FIcons.size()));
            FIcons.push_back(TypeIcon(node.MimeName, node.IsDir));
            shown.emplace_back(QPixmap::fromImage(FIcons.back()));
        }
        return *it;
    };
    // Depth first with an explicit stack. Each parent's children are appended to its row in the
    // node's own order, so the view keeps the tree order even though the stack pops in reverse.
    std::vector<std::pair<TDirNode*, QTreeWidgetItem*>> stack;
    auto make = [&](TDirNode* node, QTreeWidgetItem* parent) {
        node->ImageIndex = iconIndex(*node);
        QStringList texts{node->Name};
        // Folders show only their name. Files fill all five columns: name, size, type, short date
        // and short time.
        if (!node->IsDir)
            texts << FileSizeText(node->Size) << node->TypeName
                  << QLocale().toString(node->Modified.date(), QLocale::ShortFormat)
                  << QLocale().toString(node->Modified.time(), QLocale::ShortFormat);
        auto* item = parent != nullptr ? new QTreeWidgetItem(parent, texts) : new QTreeWidgetItem(tvBaum, texts);
        item->setData(0, kNodeRole, QVariant::fromValue(quintptr(node)));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, node->Checked ? Qt::Checked : Qt::Unchecked);
        item->setIcon(0, shown[std::size_t(node->ImageIndex)]);
        stack.emplace_back(node, item);
    };
    make(FRoot.get(), nullptr);
    while (!stack.empty()) {
        auto [node, item] = stack.back();
        stack.pop_back();
        for (auto& child : node->Children)
            make(child.get(), item);
    }
    // The root is the only top-level row.
    tvBaum->topLevelItem(0)->setExpanded(true);
    tvBaum->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    FUpdatingChecks = false;
}

void TDlgDirTree::ItemChanged(QTreeWidgetItem* item, int column)
{
    // Only changes to the check column count, and none made by the dialog itself.
    if (FUpdatingChecks || column != 0)
        return;
    TDirNode* node = NodeOf(item);
    const bool checked = item->checkState(0) == Qt::Checked;
    // Skips rows whose check state already matches the node, such as another change in column 0.
    if (node == nullptr || node->Checked == checked)
        return;
    FUpdatingChecks = true;
    SetNodeChecked(*node, checked);
    // Checking an entry checks each of its ancestors in the view; unchecking it unchecks its whole
    // subtree. The node itself is set through SetNodeChecked.
    if (checked) {
        for (QTreeWidgetItem* p = item->parent(); p != nullptr; p = p->parent())
            p->setCheckState(0, Qt::Checked);
    } else {
        std::vector<QTreeWidgetItem*> stack{item};
        while (!stack.empty()) {
            QTreeWidgetItem* i = stack.back();
            stack.pop_back();
            i->setCheckState(0, Qt::Unchecked);
            for (int c = 0; c < i->childCount(); ++c)
                stack.push_back(i->child(c));
        }
    }
    FUpdatingChecks = false;
}

void TDlgDirTree::CheckAll(bool checked)
{
    if (FRoot == nullptr || tvBaum->topLevelItemCount() == 0)
        return;
    FUpdatingChecks = true;
    std::vector<QTreeWidgetItem*> stack{tvBaum->topLevelItem(0)};
    while (!stack.empty()) {
        QTreeWidgetItem* i = stack.back();
        stack.pop_back();
        // "Keiner" keeps the first entry: a listing without its root shows nothing.
        const bool on = checked || i->parent() == nullptr;
        i->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
        // The node is set directly, since ItemChanged is held off by the flag.
        NodeOf(i)->Checked = on;
        for (int c = 0; c < i->childCount(); ++c)
            stack.push_back(i->child(c));
    }
    FUpdatingChecks = false;
}

void TDlgDirTree::BuildData()
{
    if (FRoot == nullptr)
        return;
    // Copies each row's open state into its node before the data is built from the nodes.
    std::vector<QTreeWidgetItem*> stack{tvBaum->topLevelItem(0)};
    while (!stack.empty()) {
        QTreeWidgetItem* i = stack.back();
        stack.pop_back();
        NodeOf(i)->Expanded = i->isExpanded();
        for (int c = 0; c < i->childCount(); ++c)
            stack.push_back(i->child(c));
    }
    FData.BuildFrom(*FRoot);
    // The icon list matches the ImageIndex values that FillTree gave the nodes.
    FData.SetImages(FIcons);
    // Data given by SetData keeps the caller's switches; otherwise the boxes take the switch
    // values of the newly built FData.
    if (!FFixedData) {
        FUpdatingLayout = true;
        cbAstlinien->setChecked(FData.ShowLines);
        cbIcons->setChecked(FData.ShowIcons);
        cbPlusMinus->setChecked(FData.ShowPlusMinus);
        cbGroesse->setChecked(FData.ShowSize);
        cbTyp->setChecked(FData.ShowType);
        cbDatum->setChecked(FData.ShowDate());
        cbUhrzeit->setChecked(FData.ShowTime());
        cbUhrzeit->setEnabled(FData.ShowDate());
        (FData.Columns() == 1 ? rb1Spalte : FData.Columns() == 2 ? rb2Spalten : rb3Spalten)->setChecked(true);
        FUpdatingLayout = false;
    }
}

void TDlgDirTree::LayoutChanged()
{
    if (FUpdatingLayout)
        return;
    // Reads every switch, not only the one that changed.
    FData.ShowLines = cbAstlinien->isChecked();
    FData.ShowIcons = cbIcons->isChecked();
    FData.ShowPlusMinus = cbPlusMinus->isChecked();
    FData.ShowSize = cbGroesse->isChecked();
    FData.ShowType = cbTyp->isChecked();
    // Date comes before time, because SetShowTime keeps the time only while the date is on. For
    // example, date off with the time box still ticked gives ShowTime false; the time box is
    // greyed but keeps its tick for when the date comes back.
    FData.SetShowDate(cbDatum->isChecked());
    cbUhrzeit->setEnabled(cbDatum->isChecked());
    FData.SetShowTime(cbUhrzeit->isChecked());
    FData.SetColumns(rb3Spalten->isChecked() ? 3 : rb2Spalten->isChecked() ? 2 : 1);
    UpdatePreview();
}

void TDlgDirTree::UpdatePreview()
{
    // A new bitmap of the label's size, 440 by 280 pixels. At 4 pixels per mm, the 110 by 70 mm
    // box, centred at (55, 35) mm and not turned, fills it exactly.
    TBmpScaleCanvas canvas(imgVorschau->width(), imgVorschau->height());
    canvas.SetPixelsPerMMX(kPreviewPixelsPerMM);
    canvas.SetPixelsPerMMY(kPreviewPixelsPerMM);
    FData.Draw(canvas, FFont, 0, kPreviewHeightMM, kPreviewWidthMM, kPreviewHeightMM / 2, kPreviewWidthMM / 2);
    imgVorschau->setPixmap(QPixmap::fromImage(canvas.Snapshot()));
}

// Accept, Cancel, Escape and the window's close button all end here.
void TDlgDirTree::done(int result)
{
    // Closing while a listing runs stops it first: the worker writes into this dialog.
    if (FWorker != nullptr) {
        CancelListing();
        FWorker->wait();
        delete FWorker;
        FWorker = nullptr;
        FProgressTimer->stop();
        FWorkerResult.reset();
        // An accept made during a listing is turned into a reject, and the listing is dropped.
        if (result == QDialog::Accepted)
            result = QDialog::Rejected;
    }
    // An accept with no entries is ignored and the dialog stays open.
    if (result == QDialog::Accepted && FData.Items.empty())
        return;
    QDialog::done(result);
}

bool TDlgDirTree::Execute(TKtTreeData& data, const TFont& font, QWidget* parent)
{
    TDlgDirTree dialog(parent);
    // Data with entries opens the dialog on the layout page.
    dialog.SetData(data, font);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The caller's data changes only on accept.
    data.Assign(dialog.Data());
    return true;
}

void InstallDirTreeDialog()
{
    SetDirTreeDialogHandler([](TKtTreeData& data, const TFont& font) {
        // The handler opens the dialog over the active window.
        return TDlgDirTree::Execute(data, font, QApplication::activeWindow());
    });
}
