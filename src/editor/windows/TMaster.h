#pragma once
// The program's main window: a multi-document frame holding the document windows, the menu
// bar, the main, drawing and format toolbars, the colour bar and the status bar. It creates,
// opens, saves, prints and closes documents, keeps the recent-file list, takes dropped files,
// forwards every editing command to the active document window and keeps the enabled state
// of all commands up to date through one deferred refresh.

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "document/TEtikett.h"
#include "editor/TLast4Files.h"
#include "locale/dialogs/FormLocalizer.h"

class QAction;
class QActionGroup;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class TChild;
class TColorBar;
class TFillData;
class TFormatToolbar;
enum class TFillDialogForm;

class TMaster : public QMainWindow, public TLocalizerForm {
    Q_OBJECT
public:
    explicit TMaster(QWidget* parent = nullptr);
    ~TMaster() override;

    // After the window is shown: opens the one existing file named on the command line,
    // otherwise runs "Neu".
    void Start(const QStringList& arguments);

    QMdiArea* MdiArea() const { return FMdi; }
    TChild* ActiveChild() const;
    QList<TChild*> Children() const;
    TLast4Files& RecentFiles() { return FRecentFiles; }
    QAction* Action(const QString& objectName) const;
    QMenu* Menu(const QString& objectName) const;
    TFormatToolbar* FormatToolbar() const { return FFormat; }
    TColorBar* ColorBar() const { return FColorBar; }
    QToolBar* MainToolbar() const { return FMainBar; }
    QToolBar* DrawToolbar() const { return FDrawBar; }
    // A command-state refresh is waiting to run.
    bool CommandStatesPending() const { return FRefreshPending; }

    // Hooks for the dialogs; tests replace them. Without a hook the real dialog is shown.
    struct TStockChoice {
        int Result = 0; // QDialog::Accepted, Rejected or TDlgSelEtikett::mrOeffnen
        std::optional<TEtikett> Sheet;
    };
    std::function<TStockChoice(bool offerOpen)> FChooseStock;
    std::function<std::optional<QString>()> FChooseOpenFile;
    std::function<std::optional<QString>(const QString& current)> FChooseSaveFile;
    // Yes / no / cancel of the document windows' close query (QMessageBox::Yes, No, Cancel).
    std::function<int(const QString& text)> FAskSave;
    // Prints a document; the real print dialogs without a hook.
    std::function<void(TChild&)> FPrint;

public slots:
    // "Datei".
    void NewDocument();
    void OpenDocument();
    // Opens a file in a new document window; false (and no window) when it cannot be read.
    bool OpenFile(const QString& fileName);
    bool Save();
    bool SaveAs();
    void CloseDocument();
    void Print();
    void PrinterSetup();
    void PrintPosition();
    void OpenRecentFile(int index);
    // Hidden "Felder" menu: the field list of the active document.
    void EditFields();
    void ShowManual();
    void About();
    // Posts one command-state refresh; many requests in one command give one refresh.
    void RequestCommandStates();
    // The refresh itself.
    void UpdateCommandStates();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void AfterLocalize() override;

private:
    void BuildActions();
    void BuildMenus();
    void BuildToolbars();
    void ConnectFormatToolbar();
    QAction* MakeAction(const QString& name, const QString& caption, const QKeySequence& shortcut,
                        std::function<void()> command);
    QAction* MakeChildAction(const QString& name, const QString& caption, const QKeySequence& shortcut,
                             std::function<void(TChild&)> command);
    QAction* MakeToggle(const QString& name, const QString& caption, std::function<void(TChild&, bool)> command);
    void AddToolButton(QToolBar* bar, QAction* action, const QString& buttonName);

    TChild* CreateChild();
    QMdiSubWindow* AddChildWindow(TChild* child);
    bool SaveChild(TChild& child);
    bool SaveChildAs(TChild& child);
    // "Stiftdicke...": the pen dialog on the selection, as one step.
    void EditPen(TChild& child);
    // "Speichern als Vorlage": the whole document as a new template.
    void SaveAsTemplate(TChild& child);
    void UpdateRecentMenu();
    void ActiveChildChanged();
    void UpdateViewChecks(TChild* child);
    // "Rückgängig - " and the caption of the newest step of the child's design.
    void UpdateUndoCaption(TChild* child);
    void LoadSettings();
    void SaveSettings();
    // Applies a format command to the active design's selection.
    void ApplyToDesign(const std::function<void(TChild&)>& apply);
    void ApplyPenColor(TColor color);
    void ApplyPenWidth(float width);
    void ApplyFillColor(TColor color);
    void ApplyFontColor(TColor color);
    void EditFillDialog(bool gradientPage);
    void ChooseMoreColor(TFillDialogForm form);
    void TileWindows(bool horizontal);
    void ArrangeIcons();
    void ChooseLanguage(int index);
    void UpdateLanguageMenu();

    QMdiArea* FMdi = nullptr;
    QToolBar* FMainBar = nullptr;
    QToolBar* FDrawBar = nullptr;
    TFormatToolbar* FFormat = nullptr;
    TColorBar* FColorBar = nullptr;
    QActionGroup* FToolGroup = nullptr;
    std::map<QString, QAction*> FActions;
    std::map<QString, QMenu*> FMenus;
    std::map<int, QAction*> FToolActions;
    QAction* FRecentSeparator = nullptr;
    QAction* FRecentActions[TLast4Files::kMaxFiles] = {};
    QList<QAction*> FLanguageActions;
    int FLanguageListener = -1;

    int FUntitledCounter = 1;
    QString FLastFolder;
    bool FOfferOpen = true;
    bool FClosing = false;
    bool FRefreshPending = false;
    TLast4Files FRecentFiles;
    std::unique_ptr<TFillData> FFill;
};
