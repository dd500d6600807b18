#pragma once
// "Verzeichnis- und Dateistruktur": chooses a folder, lists it in a worker thread (progress
// and cancel; the dialog stays responsive and cannot start a second listing meanwhile),
// shows the entries in a tree with check boxes and sets the layout with a live preview.

#include <QDialog>
#include <QImage>
#include <functional>
#include <memory>

#include "dirlist/DirScanner.h"
#include "dirlist/KtTreeData.h"
#include "locale/dialogs/FormLocalizer.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QThread;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

class TDlgDirTree : public QDialog, public TLocalizerForm {
    Q_OBJECT
public:
    explicit TDlgDirTree(QWidget* parent = nullptr);
    ~TDlgDirTree() override;

    // Starts on the layout page with these data when they hold entries (no way back then).
    void SetData(const TKtTreeData& data, const TFont& font);
    const TKtTreeData& Data() const { return FData; }
    int Page() const;
    bool Listing() const { return FWorker != nullptr; }
    // The running listing was asked to stop (safe from any thread).
    bool CancelRequested() const { return FState != nullptr && FState->Cancel.load(); }
    // The listed folder (null before a listing and after a cancelled one).
    const TDirNode* Root() const { return FRoot.get(); }

    static bool Execute(TKtTreeData& data, const TFont& font, QWidget* parent = nullptr);

    // Test seam: runs in the worker after every entry found.
    static void SetEntryHook(std::function<void(int entries)> hook);

    void AfterLocalize() override;

    QStackedWidget* pcSeiten = nullptr;
    QComboBox* cbLaufwerk = nullptr;
    QPushButton* btnDurchsuchen = nullptr;
    QProgressBar* pbLesen = nullptr;
    QLabel* lblAnzahl = nullptr;
    QPushButton* btnLesenAbbrechen = nullptr;
    QTreeWidget* tvBaum = nullptr;
    QPushButton* btnAlle = nullptr;
    QPushButton* btnKeiner = nullptr;
    QCheckBox* cbAstlinien = nullptr;
    QCheckBox* cbIcons = nullptr;
    QCheckBox* cbPlusMinus = nullptr;
    QCheckBox* cbGroesse = nullptr;
    QCheckBox* cbTyp = nullptr;
    QCheckBox* cbDatum = nullptr;
    QCheckBox* cbUhrzeit = nullptr;
    QRadioButton* rb1Spalte = nullptr;
    QRadioButton* rb2Spalten = nullptr;
    QRadioButton* rb3Spalten = nullptr;
    QLabel* imgVorschau = nullptr;
    QPushButton* btnZurueck = nullptr;
    QPushButton* btnWeiter = nullptr;
    QPushButton* btnAbbrechen = nullptr;

public slots:
    void done(int result) override;

private:
    void GoBack();
    void GoOn();
    void StartListing();
    void CancelListing();
    void ListingFinished();
    void ShowProgress();
    void FillTree();
    void ItemChanged(QTreeWidgetItem* item, int column);
    void CheckAll(bool checked);
    void BuildData();
    void LayoutChanged();
    void UpdatePreview();
    void UpdateButtons();
    void SetPage(int page);

    TKtTreeData FData;
    TFont FFont;
    bool FFixedData = false;
    std::unique_ptr<TDirNode> FRoot;
    std::vector<QImage> FIcons;
    QThread* FWorker = nullptr;
    std::unique_ptr<TDirScanState> FState;
    std::unique_ptr<TDirNode> FWorkerResult;
    QTimer* FProgressTimer = nullptr;
    bool FUpdatingChecks = false;
    bool FUpdatingLayout = false;
};

// Makes the outline figures' Edit open this dialog over the active window.
void InstallDirTreeDialog();
