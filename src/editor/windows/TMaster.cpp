/*
 * The label editor's main MDI window: it builds every command as a named action, lays those
 * actions out in menus and toolbars, and routes each command to the active TChild document window.
 * Actions are kept by object name in FActions, menus in FMenus and drawing tools by tool code in
 * FToolActions, and the rest of the window finds them through Action and Menu. A document is built
 * by CreateChild, which wires the child's callbacks back to this window, and is then shown by
 * AddChildWindow; NewDocument, OpenFile and the save methods follow that path. Enabled and visible
 * states are recomputed by UpdateCommandStates, which RequestCommandStates defers so that many
 * requests in one event-loop pass produce a single update. The constructor's order matters:
 * BuildActions must run before BuildMenus and BuildToolbars, because both look actions up by name.
 */
#include "editor/windows/TMaster.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QComboBox>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include "document/Etifiler.h"
#include "document/LabelClipboard.h"
#include "document/TEinzelEtikett.h"
#include "document/TLabelDocument.h"
#include "document/dialogs/LabelFileDialogs.h"
#include "editor/windows/TChild.h"
#include "editor/windows/TColorBar.h"
#include "editor/windows/TColorPopup.h"
#include "editor/windows/TAutoFormPopup.h"
#include "editor/windows/TFormatToolbar.h"
#include "editor/windows/TMMWindow.h"
#include "editor/windows/TPenWidthButton.h"
#include "editor/windows/ToolIcons.h"
#include "fields/TFeldListe.h"
#include "figures/FillData.h"
#include "figures/Figures.h"
#include "figures/Rechteck.h"
#include "figures/dialogs/DlgFill.h"
#include "figures/dialogs/DlgStift.h"
#include "locale/Languages.h"
#include "locale/Localizer.h"
#include "platform/Errors.h"
#include "platform/ProgramFiles.h"
#include "platform/UiServices.h"
#include "platform/dialogs/QtUiServices.h"
#include "printing/TPrinterSupport.h"
#include "printing/dialogs/TDlgDruckPosition2.h"
#include "printing/dialogs/TDlgSelPrinter.h"
#include "printing/dialogs/UiPrintDialogs.h"
#include "settings/KtRegIniFile.h"
#include "settings/UserFolders.h"
#include "settings/dialogs/FormPlacement.h"
#include "stocks/dialogs/TDlgSelEtikett.h"
#include "stocks/dialogs/TDlgVorlagenVerwalten.h"

namespace {

// Settings section used for every value this window reads and writes, apart from the language
// index.
const QString kGeneral = QStringLiteral("Allgemein");

// Appends a slash unless the folder is empty or already ends in one. For example, "C:/Labels"
// becomes "C:/Labels/", while "" stays "", so a file name joined to it stays a bare name.
QString WithSeparator(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// The figure a format dialog starts from: the selected one when it is the only one.
TFigure* SingleSelected(TChild& child)
{
    // With no selection or with several selected figures the result is nullptr, and the format
    // dialogs then fall back to the toolbar's values or the last chosen ones.
    TEinzelEtikett& design = child.Design();
    return design.SelectedCount() == 1 ? design.Selected(0) : nullptr;
}

// The folder new documents are named in and the file dialogs start in.
QString SaveFolder(const QString& fallback)
{
    // The stored "SaveDir" is used only while it still names an existing directory. A folder
    // removed since it was stored falls back to the caller's value, which is usually FLastFolder.
    const QString folder = Settings().ReadString(kGeneral, QStringLiteral("SaveDir"), fallback);
    return QFileInfo(folder).isDir() ? folder : fallback;
}

} // namespace

// FFill holds the fill last edited in the fill dialog and keeps it between dialog calls.
// LoadSettings runs after BuildToolbars because it passes the grid step to FFormat, and
// UpdateRecentMenu needs the recent-file actions and FRecentSeparator that BuildActions and
// BuildMenus create.
TMaster::TMaster(QWidget* parent) : QMainWindow(parent), FFill(std::make_unique<TFillData>())
{
    setObjectName(QStringLiteral("Master"));
    setWindowTitle(QApplication::applicationDisplayName());
    setAcceptDrops(true);
    // FLastFolder starts as the user's documents folder and afterwards follows the folder of the
    // last file opened successfully.
    FLastFolder = DocumentsFolder();

    FMdi = new QMdiArea(this);
    FMdi->setObjectName(QStringLiteral("MDIClient"));
    FMdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FMdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Activation history order lets ActiveChild take the last entry of that list as the most
    // recently active document when no sub-window is active at the moment.
    FMdi->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(FMdi);
    // Each activation change re-syncs the view toggles to the new document and schedules a
    // command-state refresh.
    connect(FMdi, &QMdiArea::subWindowActivated, this, [this] { ActiveChildChanged(); });

    BuildActions();
    BuildMenus();
    BuildToolbars();
    statusBar()->setObjectName(QStringLiteral("StatusBar"));

    // Window placement: never larger than the screen, centred, then as stored.
    resize(1100, 780);
    // The default size is fitted to the primary screen's free area with a 30-pixel margin and then
    // centred. For example, 1100x780 on a 1024x768 area becomes 994x738. A placement stored
    // earlier then overrides this.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        QSize size = this->size();
        if (size.width() > area.width())
            size.setWidth(area.width() - 30);
        if (size.height() > area.height())
            size.setHeight(area.height() - 30);
        resize(size);
        move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    }
    // Uses the same "MDIFrame" key that SaveSettings writes at exit.
    RestoreFormPlacement(this, QStringLiteral("MDIFrame"));

    LoadSettings();
    // The handle is kept so that the destructor can remove the listener. After a language switch
    // the recent-file captions are rebuilt and the command states refreshed, because the default
    // undo captions come from Localizer.
    FLanguageListener = Localizer().AddLanguageListener([this] { UpdateRecentMenu(); RequestCommandStates(); });
    // "Einfügen" follows the clipboard, whoever changes it.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { RequestCommandStates(); });
    // Runs directly rather than deferred, so the window is first painted already showing the
    // no-document state.
    UpdateRecentMenu();
    UpdateCommandStates();
}

TMaster::~TMaster()
{
    // Setting FClosing first makes RequestCommandStates and UpdateCommandStates return at once
    // while the window is torn down.
    FClosing = true;
    Localizer().RemoveLanguageListener(FLanguageListener);
    // The document windows go while this window is still whole: they signal as they go.
    FMdi->disconnect(this);
    for (TChild* child : Children())
        child->disconnect(this);
    // FMdi is deleted here, while the toolbars and actions that the children's signals would touch
    // still exist.
    delete FMdi;
}

// Actions and menus

QAction* TMaster::MakeAction(const QString& name, const QString& caption, const QKeySequence& shortcut,
                             std::function<void()> command)
{
    // The action is parented to this window and stored in FActions under its object name. A second
    // call with the same name replaces the map entry, but the earlier action stays on the window.
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    // The command is moved into the slot, so every action owns its own copy of the callable.
    connect(action, &QAction::triggered, this, [command = std::move(command)] { command(); });
    // Actions live on the window too, so their shortcuts work while a menu is hidden.
    addAction(action);
    // Action relies on this entry: names missing from the map give nullptr there.
    FActions[name] = action;
    return action;
}

// Wraps the command so that it runs only when ActiveChild returns a document. Without one the
// trigger does nothing, whatever the enabled state shows.
QAction* TMaster::MakeChildAction(const QString& name, const QString& caption, const QKeySequence& shortcut,
                                  std::function<void(TChild&)> command)
{
    return MakeAction(name, caption, shortcut, [this, command = std::move(command)] {
        if (TChild* child = ActiveChild())
            command(*child);
    });
}

// The action's own triggered command is empty; the work runs on toggled instead. It therefore also
// runs when code calls setChecked, which is why UpdateViewChecks blocks signals while syncing the
// checks to a document.
QAction* TMaster::MakeToggle(const QString& name, const QString& caption,
                             std::function<void(TChild&, bool)> command)
{
    QAction* action = MakeAction(name, caption, {}, [] {});
    action->setCheckable(true);
    connect(action, &QAction::toggled, this, [this, command = std::move(command)](bool on) {
        if (TChild* child = ActiveChild())
            command(*child, on);
    });
    return action;
}

// Returns nullptr for an unknown name. Most callers in this window use the result without checking
// it, so every name passed in must match one registered in BuildActions.
QAction* TMaster::Action(const QString& objectName) const
{
    const auto it = FActions.find(objectName);
    return it == FActions.end() ? nullptr : it->second;
}

// Same lookup for the menus that BuildMenus registers. UpdateCommandStates relies on the four
// document menus being present.
QMenu* TMaster::Menu(const QString& objectName) const
{
    const auto it = FMenus.find(objectName);
    return it == FMenus.end() ? nullptr : it->second;
}

// Creates every command as a named action. These names are the keys that BuildMenus,
// BuildToolbars, the hint table and UpdateCommandStates use, so a renamed action must be renamed
// in all of them.
void TMaster::BuildActions()
{
    QStyle* style = QApplication::style();
    // "Datei".
    MakeAction("mnuNeu", "&Neu...", QKeySequence(Qt::CTRL | Qt::Key_N), [this] { NewDocument(); })
        ->setIcon(style->standardIcon(QStyle::SP_FileIcon));
    MakeAction("mnuOeffnen", "&Öffnen...", QKeySequence(Qt::CTRL | Qt::Key_O), [this] { OpenDocument(); })
        ->setIcon(style->standardIcon(QStyle::SP_DialogOpenButton));
    MakeAction("mnuSpeichern", "&Speichern", QKeySequence(Qt::CTRL | Qt::Key_S), [this] { Save(); })
        ->setIcon(style->standardIcon(QStyle::SP_DialogSaveButton));
    MakeAction("mnuSpeichernUnter", "Speichern &unter...", {}, [this] { SaveAs(); });
    MakeChildAction("mnuVorlageSpeichern", "Speichern als &Vorlage ...", {}, [this](TChild& c) { SaveAsTemplate(c); });
    MakeAction("mnuVorlagenVerwalten", "V&orlagen verwalten ...", {}, [this] {
        TDlgVorlagenVerwalten dialog(this);
        dialog.exec();
    });
    MakeChildAction("mnuAuswahlExportieren", "Auswahl e&xportieren...", {}, [](TChild& c) { c.ExportSelection(); });
    MakeAction("mnuSchliessen", "Sch&ließen", QKeySequence(Qt::CTRL | Qt::Key_F4), [this] { CloseDocument(); });
    MakeAction("mnuDrucken", "&Drucken...", QKeySequence(Qt::CTRL | Qt::Key_P), [this] { Print(); })
        ->setIcon(CommandIcon(QStringLiteral("print")));
    MakeAction("mnuDruckereinrichtung", "Drucker&einrichtung...", {}, [this] { PrinterSetup(); });
    MakeAction("mnuDruckposition", "Druck&position...", {}, [this] { PrintPosition(); });
    MakeAction("mnuBeenden", "&Beenden", QKeySequence(Qt::ALT | Qt::Key_F4), [this] { close(); });
    // Adds one hidden action per recent-file slot, named mnuLD1 up to the slot count. Slot i opens
    // entry i of the list as it stands when triggered, so the lambda captures the index, not a
    // file name.
    for (int i = 0; i < TLast4Files::kMaxFiles; ++i) {
        FRecentActions[i] = MakeAction(QStringLiteral("mnuLD%1").arg(i + 1), QString(), {},
                                       [this, i] { OpenRecentFile(i); });
        FRecentActions[i]->setVisible(false);
    }

    // "Bearbeiten".
    MakeChildAction("mnuRueckgaengig", "Rückgängig", QKeySequence(Qt::CTRL | Qt::Key_Z), [](TChild& c) { c.Undo(); })
        ->setIcon(style->standardIcon(QStyle::SP_ArrowBack));
    MakeChildAction("mnuWiederholen", "Wiederholen", QKeySequence(Qt::CTRL | Qt::Key_Y), [](TChild& c) { c.Redo(); })
        ->setIcon(style->standardIcon(QStyle::SP_ArrowForward));
    // Replaces the single Ctrl+Y given above with two shortcuts, Ctrl+Y and Ctrl+Shift+Z.
    Action("mnuWiederholen")->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    MakeChildAction("mnuAusschneiden", "&Ausschneiden", QKeySequence(Qt::CTRL | Qt::Key_X), [](TChild& c) { c.Cut(); })
        ->setIcon(CommandIcon(QStringLiteral("cut")));
    MakeChildAction("mnuKopieren", "&Kopieren", QKeySequence(Qt::CTRL | Qt::Key_C), [](TChild& c) { c.Copy(); })
        ->setIcon(CommandIcon(QStringLiteral("copy")));
    // Called without a filter argument, unlike the two entries that follow.
    MakeChildAction("mnuBildHKIG", "&Bildnachbearbeitung...", {}, [](TChild& c) { c.FilterPictureCommand(); });
    MakeChildAction("mnuBildHSL", "&Farbton und Sättigung...", {},
                    [](TChild& c) { c.FilterPictureCommand(TPictureFilter::HSL); });
    MakeChildAction("mnuBildSWCol", "&Einfärben...", {},
                    [](TChild& c) { c.FilterPictureCommand(TPictureFilter::Colorize); });
    MakeChildAction("mnuGrafikEinfuegen", "&Grafik einfügen...", {}, [](TChild& c) { c.InsertPictureCommand(); });
    MakeChildAction("mnuEinfuegen", "&Einfügen", QKeySequence(Qt::CTRL | Qt::Key_V), [](TChild& c) { c.Paste(); })
        ->setIcon(CommandIcon(QStringLiteral("paste")));
    MakeChildAction("mnuLoeschen", "&Löschen", QKeySequence(Qt::Key_Delete), [](TChild& c) { c.DeleteSelection(); });
    MakeChildAction("mnuDuplizieren", "&Duplizieren", QKeySequence(Qt::CTRL | Qt::Key_D), [](TChild& c) { c.Duplicate(); });
    // Tab and Shift+Tab reach the drawing surface's own key handling; elsewhere they move the
    // focus, so the menu only names them.
    MakeChildAction("mnuNaechstesElement", "Nächstes Element auswählen", QKeySequence(Qt::Key_Tab),
                    [](TChild& c) { c.SelectNext(); })
        ->setShortcutContext(Qt::WidgetShortcut);
    MakeChildAction("mnuVorherigesElement", "Vorheriges Element auswählen", QKeySequence(Qt::SHIFT | Qt::Key_Tab),
                    [](TChild& c) { c.SelectPrevious(); })
        ->setShortcutContext(Qt::WidgetShortcut);
    MakeChildAction("mnuAusrichten", "Elemente ausrichten...", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_A),
                    [](TChild& c) { c.AlignDialog(); });
    MakeChildAction("mnuAllesAuswaehlen", "A&lles auswählen", QKeySequence(Qt::CTRL | Qt::Key_A),
                    [](TChild& c) { c.SelectAll(); });
    // Only invalidates the drawing surface so it repaints; the document is not touched.
    MakeChildAction("mnuNeuZeichnen", "Neu zeichnen", QKeySequence(Qt::CTRL | Qt::Key_W),
                    [](TChild& c) { c.Surface().Invalidate(); });
    MakeChildAction("mnuEinsNachVorne", "Eins nach v&orne", QKeySequence(Qt::CTRL | Qt::Key_PageUp),
                    [](TChild& c) { c.OneUp(); })
        ->setIcon(CommandIcon(QStringLiteral("oneup")));
    MakeChildAction("mnuNachVorne", "Nach &vorne setzen", QKeySequence(Qt::SHIFT | Qt::Key_PageUp),
                    [](TChild& c) { c.ToFront(); })
        ->setIcon(CommandIcon(QStringLiteral("tofront")));
    MakeChildAction("mnuEinsNachHinten", "Eins nach h&inten", QKeySequence(Qt::CTRL | Qt::Key_PageDown),
                    [](TChild& c) { c.OneDown(); })
        ->setIcon(CommandIcon(QStringLiteral("onedown")));
    MakeChildAction("mnuNachHinten", "Nach &hinten setzen", QKeySequence(Qt::SHIFT | Qt::Key_PageDown),
                    [](TChild& c) { c.ToBack(); })
        ->setIcon(CommandIcon(QStringLiteral("toback")));
    MakeChildAction("mnuEtikettUmbenennen", "Etikett &umbenennen...", QKeySequence(Qt::CTRL | Qt::Key_E),
                    [](TChild& c) { c.RenameDesign(); });
    MakeChildAction("mnuGruppieren", "Gruppieren", QKeySequence(Qt::CTRL | Qt::Key_G), [](TChild& c) { c.Group(); });
    MakeChildAction("mnuUnGroup", "Gruppierung auflösen", QKeySequence(Qt::CTRL | Qt::Key_U),
                    [](TChild& c) { c.Ungroup(); });

    // "Ansicht".
    MakeChildAction("mnuOriginalgroesse", "Originalgröße", {}, [](TChild& c) { c.ZoomLevel(1); });
    MakeChildAction("mnuVorlagenbreite", "Vorlagenbreite", {}, [](TChild& c) { c.ZoomLabelWidth(); });
    MakeChildAction("mnuVorlagenhoehe", "Vorlagenhöhe", {}, [](TChild& c) { c.ZoomLabelHeight(); });
    MakeChildAction("mnuGanzeVorlage", "Ganze Vorlage", QKeySequence(Qt::SHIFT | Qt::Key_F4),
                    [](TChild& c) { c.ZoomWholeLabel(); });
    MakeChildAction("mnuAlleObjekte", "Auf alle Objekte zoomen", QKeySequence(Qt::Key_F4),
                    [](TChild& c) { c.ZoomAllFigures(); });
    MakeChildAction("mnuAuswahlZoom", "Auf Auswahl zoomen", QKeySequence(Qt::SHIFT | Qt::Key_F2),
                    [](TChild& c) { c.ZoomSelection(); });
    // The object name pads the percentage to three digits, so 50 gives "mnuAnsicht050" and 400
    // gives "mnuAnsicht400". The zoom factor is percent / 100.0, so 75 gives 0.75. BuildMenus and
    // UpdateCommandStates use these padded names.
    for (int percent : {50, 75, 100, 150, 200, 400})
        MakeChildAction(QStringLiteral("mnuAnsicht%1").arg(percent, 3, 10, QLatin1Char('0')),
                        QStringLiteral("%1%").arg(percent), {},
                        [percent](TChild& c) { c.ZoomLevel(percent / 100.0); });
    MakeChildAction("cmdZoomIn", "Vergrößern", {}, [](TChild& c) { c.ZoomIn(); })
        ->setIcon(CommandIcon(QStringLiteral("zoomin")));
    MakeChildAction("cmdZoomOut", "Verkleinern", {}, [](TChild& c) { c.ZoomOut(); })
        ->setIcon(CommandIcon(QStringLiteral("zoomout")));
    MakeToggle("mnuDruckerrand", "Druckerränder", [](TChild& c, bool on) { c.SetShowPrinterBorders(on); })
        ->setIcon(CommandIcon(QStringLiteral("borders")));
    MakeToggle("mnuGitter", "Gitter", [](TChild& c, bool on) { c.SetShowGrid(on); })
        ->setIcon(CommandIcon(QStringLiteral("grid")));
    MakeChildAction("mnuGitterfarbe", "Gitterfarbe...", {}, [](TChild& c) { c.ChooseGridColor(); });
    MakeToggle("mnuClipRing", "Etiketten abgrenzen", [](TChild& c, bool on) { c.SetClipToLabels(on); })
        ->setIcon(CommandIcon(QStringLiteral("clip")));
    // The back-of-sheet and rotated views switch a variant flag on the sheet and repaint. Their
    // check marks are re-synced per document in UpdateViewChecks.
    MakeToggle("mnuBogenRueckseite", "Bogenrueckseite anzeigen", [](TChild& c, bool on) {
        c.Sheet().SetInlayVariant(on);
        c.Surface().Invalidate();
    });
    MakeToggle("mnuBogenGedreht", "Bogen gedreht anzeigen", [](TChild& c, bool on) {
        c.Sheet().SetRingVariant(on);
        c.Surface().Invalidate();
    });
    // Offscreen drawing is one setting for the whole window: the toggle reaches every open child,
    // CreateChild copies it into each new one, and the settings store it.
    QAction* offscreen = MakeAction("mnuOffscreenBMP", "Im Hintergrund zeichnen", {}, [] {});
    offscreen->setCheckable(true);
    connect(offscreen, &QAction::toggled, this, [this](bool on) {
        for (TChild* child : Children())
            child->Surface().SetUseOffscreenBitmap(on);
    });

    // "Format": the dialog commands of the design, and the label type.
    MakeChildAction("mnuGroesseUndPosition", "Größe und Position...", {}, [](TChild& c) { c.EditPosition(); });
    // Pen colour and fill use plain actions, because ChooseMoreColor and EditFillDialog check for
    // an active document themselves.
    MakeAction("mnuStiftfarbe", "Stiftfarbe...", {}, [this] { ChooseMoreColor(TFillDialogForm::Pen); });
    MakeChildAction("mnuStiftdicke", "Stiftdicke...", {}, [this](TChild& c) { EditPen(c); });
    MakeAction("mnuFuellung", "Füllung...", {}, [this] { EditFillDialog(false); });
    MakeChildAction("mnuText", "Text...", QKeySequence(Qt::CTRL | Qt::Key_T), [](TChild& c) { c.EditText(); });
    MakeChildAction("mnuFont", "Font...", QKeySequence(Qt::CTRL | Qt::Key_F), [](TChild& c) { c.EditFont(); });
    MakeChildAction("mnuAusrichtung", "Ausrichtung...", {}, [](TChild& c) { c.EditTextAlignment(); });
    MakeChildAction("mnuEigenschaften", "Eigenschaften...", QKeySequence(Qt::ALT | Qt::Key_Return),
                    [](TChild& c) { c.EditProperties(); });
    MakeChildAction("mnuEtikettentyp", "Etikettentyp...", QKeySequence(Qt::CTRL | Qt::Key_Q),
                    [](TChild& c) { c.ChangeLabelType(); });

    // "Felder" (never shown; its shortcut works).
    MakeAction("mnuFelderBearbeiten", "&Bearbeiten", QKeySequence(Qt::CTRL | Qt::Key_B), [this] { EditFields(); });

    // "Fenster".
    MakeAction("mnuUebereinander", "&Übereinander", {}, [this] { TileWindows(true); });
    MakeAction("mnuNebeneinander", "&Nebeneinander", {}, [this] { TileWindows(false); });
    // Cascading uses QMdiArea's own arrangement, while both tilings go through TileWindows.
    MakeAction("mnuUeberlappend", "&Überlappend", {}, [this] { FMdi->cascadeSubWindows(); });
    MakeAction("mnuSymboleAnordnen", "&Symbole anordnen", {}, [this] { ArrangeIcons(); });

    // "Hilfe".
    MakeAction("mnuAnleitung", "&Anleitung", QKeySequence(Qt::Key_F1), [this] { ShowManual(); });
    MakeAction("mnuUeber", "&Über", {}, [this] { About(); });

    // Drawing tools.
    FToolGroup = new QActionGroup(this);
    FToolGroup->setExclusive(true);
    // Each entry pairs a tool code with the action's object name and caption. Text and RTF share
    // the caption "Text" and differ only in their hints.
    const struct {
        int Code;
        const char* Name;
        const char* Caption;
    } tools[] = {
        {tcSelect, "cmdPfeil", "Auswahl"},     {tcLine, "cmdLinie", "Linie"},
        {tcRectangle, "cmdRechteck", "Rechteck"}, {tcEllipse, "cmdEllipse", "Ellipse"},
        {tcText, "cmdText", "Text"},           {tcRTF, "cmdRTF", "Text"},
        {tcRotateText, "cmdRotateText", "Rundtext"}, {tcFieldText, "cmdFieldText", "Feld"},
        {tcWordart, "cmdWordart", "Text mit Effekt"}, {tcAutoForm, "cmdAutoForm", "Autoform"},
        {tcBarcode, "cmdBarcode", "Barcode"},  {tcPicture, "cmdGrafik", "Grafik"},
        {tcSymbol, "cmdSymbol", "Symbol"},     {tcCounter, "cmdZaehler", "Zähler"},
        {tcDirOutline, "cmdDirOutline", "Verzeichnis"}, {tcTrackTable, "cmdTrackliste", "Trackliste"},
        {tcRTFTable, "cmdRTFTabelle", "Tabelle"}, {tcIndexPrint, "cmdIndexPrint", "Indexprint"},
        {tcCode2D, "cmdCode2D", "2D-Code"},
        {tcZoom, "cmdZoom", "Zoom"},
    };
    // The code is copied into a local so that the lambda captures an int by value.
    for (const auto& tool : tools) {
        const int code = tool.Code;
        // The autoform's button opens the shape flyout; picking a shape selects the tool.
        QAction* action = MakeChildAction(tool.Name, tool.Caption, {}, [this, code](TChild& c) {
            // FShapeButton stays null until BuildToolbars calls AddShapeButton; until then the
            // autoform action selects the tool directly.
            if (code == tcAutoForm && FShapeButton)
                FShapeButton->OpenPopup();
            else
                c.SetTool(code);
        });
        action->setCheckable(true);
        action->setIcon(ToolIcon(code));
        FToolGroup->addAction(action);
        // BuildToolbars places the drawing buttons by iterating this map, and UpdateCommandStates
        // looks tools up in it by code.
        FToolActions[code] = action;
    }

    // Hints: the tool tip names the command, the status bar explains it.
    const std::pair<const char*, const char*> hints[] = {
        {"mnuNeu", "Neues Etikett|Legt ein neues Etikett auf einem Etikettenbogen an"},
        {"mnuOeffnen", "Öffnen|Öffnet eine gespeicherte Etikettendatei"},
        {"mnuSpeichern", "Speichern|Speichert das aktuelle Etikett"},
        {"mnuAuswahlExportieren", "Auswahl exportieren|Speichert die markierten Elemente als Grafik (EMF oder SVG)"},
        {"mnuDrucken", "Drucken|Druckt die Etiketten ab einer beliebigen Position des Bogens"},
        {"mnuRueckgaengig", "Rückgängig|Nimmt die letzte Änderung zurück"},
        {"mnuVorlageSpeichern", "Speichern als Vorlage|Speichert das Etikett als Vorlage für neue Etiketten"},
        {"mnuVorlagenVerwalten", "Vorlagen verwalten|Benennt gespeicherte Vorlagen um oder löscht sie"},
        {"mnuDuplizieren", "Duplizieren|Legt Kopien der markierten Elemente über die Originale"},
        {"mnuWiederholen", "Wiederholen|Führt die zuletzt zurückgenommene Änderung wieder aus"},
        {"mnuAusschneiden", "Ausschneiden|Verschiebt die markierten Elemente in die Zwischenablage"},
        {"mnuKopieren", "Kopieren|Kopiert die markierten Elemente in die Zwischenablage"},
        {"mnuEinfuegen", "Einfügen|Fügt den Inhalt der Zwischenablage ein"},
        {"mnuGrafikEinfuegen", "Grafik einfügen|Fügt ein Bild aus einer Datei ein"},
        {"mnuEinsNachVorne", "Eins nach vorne|Setzt die markierten Elemente eine Ebene nach vorne"},
        {"mnuNachVorne", "Nach vorne setzen|Setzt die markierten Elemente ganz nach vorne"},
        {"mnuEinsNachHinten", "Eins nach hinten|Setzt die markierten Elemente eine Ebene nach hinten"},
        {"mnuNachHinten", "Nach hinten setzen|Setzt die markierten Elemente ganz nach hinten"},
        {"cmdZoomIn", "Vergrößern|Zeigt das Etikett größer an"},
        {"cmdZoomOut", "Verkleinern|Zeigt das Etikett kleiner an"},
        {"mnuDruckerrand", "Druckerränder|Zeigt die Bereiche, die der Drucker nicht bedrucken kann"},
        {"mnuGitter", "Gitter|Zeigt das Gitter, an dem Elemente ausgerichtet werden"},
        {"mnuClipRing", "Etiketten abgrenzen|Zeigt nur, was auf dem Etikett liegt"},
        {"cmdPfeil", "Auswahl|Markiert, verschiebt und ändert Elemente"},
        {"cmdLinie", "Linie|Zeichnet eine Linie"},
        {"cmdRechteck", "Rechteck|Zeichnet ein Rechteck (Strg: Quadrat)"},
        {"cmdEllipse", "Ellipse|Zeichnet eine Ellipse (Strg: Kreis)"},
        {"cmdText", "Text|Schreibt einen Text"},
        {"cmdRTF", "Text|Schreibt einen formatierten Text in einen Rahmen"},
        {"cmdRotateText", "Rundtext|Schreibt einen Text entlang eines Kreises"},
        {"cmdFieldText", "Feld|Fügt ein Feld ein"},
        {"cmdWordart", "Texteffekt|Schreibt einen Text mit Effekt"},
        {"cmdAutoForm", "Autoform|Zeichnet eine Form"},
        {"cmdBarcode", "Barcode|Zeichnet einen Barcode"},
        {"cmdCode2D", "2D-Code|Zeichnet einen QR-Code, Data Matrix oder anderen 2D-Code"},
        {"cmdGrafik", "Grafik|Fügt ein Bild ein"},
        {"cmdSymbol", "Symbol|Fügt ein Symbolzeichen ein"},
        {"cmdZaehler", "Zähler|Fügt einen Zähler ein, der bei jedem Etikett weiterzählt"},
        {"cmdDirOutline", "Verzeichnis|Fügt ein Verzeichnis eines Datenträgers ein"},
        {"cmdTrackliste", "Trackliste|Fügt die Titelliste einer Audio-CD ein"},
        {"cmdRTFTabelle", "Tabelle|Fügt eine Tabelle ein"},
        {"cmdIndexPrint", "Indexprint|Fügt eine Collage der Bilder eines Ordners ein"},
        {"cmdZoom", "Zoom|Klick vergrößert, Strg + Klick verkleinert, Ziehen zoomt auf den Bereich"},
    };
    // Each hint is split at the first '|': section 0 becomes the tool tip and the rest the status
    // tip. For example, "Linie|Zeichnet eine Linie" gives the tool tip "Linie". Every name in the
    // table must be registered, because Action's result is used unchecked.
    for (const auto& [name, hint] : hints) {
        // Hints are decoded as UTF-8 because of their umlauts; the names are plain ASCII.
        const QString text = QString::fromUtf8(hint);
        QAction* action = Action(QString::fromLatin1(name));
        action->setToolTip(text.section(QLatin1Char('|'), 0, 0));
        action->setStatusTip(text.section(QLatin1Char('|'), 1));
    }

    // Languages: the choice relabels every window at once and is kept for the next start.
    auto* languages = new QActionGroup(this);
    for (int i = 0; i < kLanguageCount; ++i) {
        const TLanguageInfo& info = LanguageInfo(i);
        // The action's object name comes from the language table's MenuItem entry, and the index i
        // is passed to ChooseLanguage.
        QAction* action = MakeAction(QString::fromLatin1(info.MenuItem), QString::fromUtf8(info.Caption), {},
                                     [this, i] { ChooseLanguage(i); });
        action->setCheckable(true);
        languages->addAction(action);
        // FLanguageActions keeps table order, so list position equals language index;
        // UpdateLanguageMenu depends on this.
        FLanguageActions << action;
    }
}

// Lays out the menu bar from the named actions and registers each menu in FMenus, so that
// UpdateCommandStates can hide whole menus by name.
void TMaster::BuildMenus()
{
    QMenuBar* bar = menuBar();
    // Creates a top-level menu, or a submenu when a parent is given, then names it and registers
    // it.
    auto menu = [&](const QString& name, const QString& title, QMenu* parent = nullptr) {
        QMenu* m = parent ? parent->addMenu(title) : bar->addMenu(title);
        m->setObjectName(name);
        FMenus[name] = m;
        return m;
    };
    // In a name list an empty string adds a separator, and any other name adds the registered
    // action.
    auto add = [this](QMenu* m, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            if (!*name)
                m->addSeparator();
            else
                m->addAction(Action(QString::fromLatin1(name)));
        }
    };

    QMenu* file = menu("mnuDatei", "&Datei");
    add(file, {"mnuNeu", "mnuOeffnen", "mnuSpeichern", "mnuSpeichernUnter", "mnuAuswahlExportieren", "mnuSchliessen", "",
               "mnuVorlageSpeichern", "mnuVorlagenVerwalten", "", "mnuDrucken", "mnuDruckereinrichtung",
               "mnuDruckposition"});
    // FRecentSeparator is kept so UpdateRecentMenu can hide it while the list is empty.
    FRecentSeparator = file->addSeparator();
    FRecentSeparator->setObjectName(QStringLiteral("mnuSepLD"));
    for (QAction* action : FRecentActions)
        file->addAction(action);
    file->addSeparator();
    file->addAction(Action("mnuBeenden"));

    QMenu* edit = menu("mnuBearbeiten", "&Bearbeiten");
    // Not every step refreshes the command states: the caption is set again when it shows.
    add(edit, {"mnuRueckgaengig", "mnuWiederholen", "", "mnuAusschneiden", "mnuKopieren", "mnuEinfuegen",
               "mnuGrafikEinfuegen", "mnuLoeschen", "mnuDuplizieren", "", "mnuAusrichten", "mnuAllesAuswaehlen",
               "mnuNaechstesElement", "mnuVorherigesElement", "mnuNeuZeichnen", "", "mnuEinsNachVorne", "mnuNachVorne",
               "mnuEinsNachHinten", "mnuNachHinten", "", "mnuEtikettUmbenennen", "", "mnuGruppieren", "mnuUnGroup", ""});
    // The region commands of sheets with several label regions, one entry per region.
    QMenu* copyTo = menu("mnuKopierenAuf", "Auswahl kopieren auf", edit);
    QMenu* moveTo = menu("mnuVerschiebenAuf", "Auswahl verschieben auf", edit);
    QMenu* centreOn = menu("mnuZentrierenAuf", "Zentrieren auf", edit);
    // Runs each time Bearbeiten opens. The undo captions are refreshed, and the three region
    // submenus are shown only when the sheet has more than one region; in that case the child
    // refills them. With a single region all three are hidden and FillRegionMenus is not called.
    connect(edit, &QMenu::aboutToShow, this, [this, copyTo, moveTo, centreOn] {
        TChild* child = ActiveChild();
        UpdateUndoCaption(child);
        // If there is no document, child is null, the check short-circuits and the submenus are
        // hidden.
        const bool regions = child && child->Sheet().Regions().Count() > 1;
        for (QMenu* m : {copyTo, moveTo, centreOn})
            m->menuAction()->setVisible(regions);
        if (regions)
            child->FillRegionMenus(copyTo, moveTo, centreOn);
    });

    QMenu* view = menu("mnuAnsicht", "&Ansicht");
    add(view, {"mnuOriginalgroesse", "mnuVorlagenbreite", "mnuVorlagenhoehe", "mnuGanzeVorlage", "mnuAlleObjekte",
               "mnuAuswahlZoom"});
    QMenu* zoom = menu("mnuZoom", "Zoom", view);
    add(zoom, {"mnuAnsicht050", "mnuAnsicht075", "mnuAnsicht100", "mnuAnsicht150", "mnuAnsicht200", "mnuAnsicht400"});
    add(view, {"", "mnuDruckerrand", "mnuGitter", "mnuGitterfarbe", "mnuClipRing", "mnuBogenRueckseite", "mnuBogenGedreht", "",
               "mnuOffscreenBMP"});

    QMenu* format = menu("mnuFormat", "&Format");
    add(format, {"mnuGroesseUndPosition", "mnuStiftfarbe", "mnuStiftdicke", "mnuFuellung", "mnuText", "mnuFont",
                 "mnuAusrichtung", "mnuEigenschaften", "mnuBildHKIG", "mnuBildHSL", "mnuBildSWCol", "",
                 "mnuEtikettentyp"});

    QMenu* fields = menu("mnuFelder", "Fe&lder");
    add(fields, {"mnuFelderBearbeiten"});
    // Hiding the menu's action removes only its title from the bar; its actions stay on the
    // window.
    fields->menuAction()->setVisible(false);

    QMenu* language = menu("mnuSprache", "Sprache");
    // Language entries keep language index order.
    for (QAction* action : FLanguageActions)
        language->addAction(action);

    QMenu* window = menu("mnuFenster", "&Fenster");
    add(window, {"mnuUebereinander", "mnuNebeneinander", "mnuUeberlappend", "mnuSymboleAnordnen"});

    QMenu* help = menu("mnuHilfe", "&Hilfe");
    add(help, {"mnuAnleitung", "", "mnuUeber"});
}

// The toolbar builds a button for the action, and the button gets its own object name, such as
// "cmdNeu" for the action "mnuNeu". Drawing tools reuse the action's name.
void TMaster::AddToolButton(QToolBar* bar, QAction* action, const QString& buttonName)
{
    bar->addAction(action);
    if (QWidget* button = bar->widgetForAction(action))
        button->setObjectName(buttonName);
}

// The autoform tool gets a popup button instead of a plain toolbar button. Its default action is
// the tool action, so it takes over that action's icon, check and enabled state.
void TMaster::AddShapeButton(QAction* action)
{
    FShapeButton = new TAutoFormPopupButton(FDrawBar);
    FShapeButton->setObjectName(action->objectName());
    FShapeButton->setDefaultAction(action);
    // addWidget returns a holder action. The button's visibility on the toolbar is controlled
    // through that holder, not through the button itself.
    QAction* holder = FDrawBar->addWidget(FShapeButton);
    // The toolbar shows the button as the tool's action says.
    holder->setVisible(action->isVisible());
    // UpdateCommandStates shows and hides tools through the tool action's visibility. The changed
    // signal carries that to the holder, so the popup button follows.
    connect(action, &QAction::changed, holder, [holder, action] { holder->setVisible(action->isVisible()); });
    // The shape class name is set before the tool, so the autoform tool starts with the shape just
    // picked.
    connect(FShapeButton, &TAutoFormPopupButton::shapePicked, this, [this](const QString& className) {
        if (TChild* child = ActiveChild()) {
            child->SetShapeName(className);
            child->SetTool(tcAutoForm);
        }
    });
    // Cancelling the flyout puts the active document back on the selection tool.
    connect(FShapeButton, &TAutoFormPopupButton::pickCancelled, this, [this] {
        if (TChild* child = ActiveChild())
            child->SetTool(tcSelect);
    });
}

// Builds four bars: main commands, format, drawing tools and colours. It must run after
// BuildActions, and before the first CreateChild, which reads FFormat's colours.
void TMaster::BuildToolbars()
{
    FMainBar = addToolBar(QStringLiteral("Symbolleiste"));
    FMainBar->setObjectName(QStringLiteral("tbMain"));
    FMainBar->setIconSize(QSize(20, 20));
    // Each pair maps an action name to its button's object name; an empty pair adds a separator.
    const std::pair<const char*, const char*> main[] = {
        {"mnuNeu", "cmdNeu"},
        {"mnuOeffnen", "cmdOeffnen"},
        {"mnuSpeichern", "cmdSpeichern"},
        {"mnuDrucken", "cmdDrucken"},
        {"", ""},
        {"mnuRueckgaengig", "cmdZurueck"},
        {"mnuWiederholen", "cmdWiederholen"},
        {"mnuAusschneiden", "cmdAusschneiden"},
        {"mnuKopieren", "cmdKopieren"},
        {"mnuEinfuegen", "cmdEinfuegen"},
        {"", ""},
        {"mnuEinsNachVorne", "cmdEinsNachVorn"},
        {"mnuNachVorne", "cmdGanzNachVorn"},
        {"mnuEinsNachHinten", "cmdEinsNachHinten"},
        {"mnuNachHinten", "cmdGanzNachHinten"},
        {"", ""},
        {"cmdZoomIn", "btnZoomIn"},
        {"cmdZoomOut", "btnZoomOut"},
        {"mnuDruckerrand", "cmdDruckerrand"},
        {"mnuGitter", "cmdGitter"},
        {"mnuClipRing", "cmdClipRing"},
    };
    for (const auto& [action, button] : main) {
        if (!*action)
            FMainBar->addSeparator();
        else
            AddToolButton(FMainBar, Action(QString::fromLatin1(action)), QString::fromLatin1(button));
    }

    FFormat = new TFormatToolbar(this);
    addToolBar(FFormat);
    ConnectFormatToolbar();

    FDrawBar = new QToolBar(QStringLiteral("Werkzeuge"), this);
    FDrawBar->setObjectName(QStringLiteral("tbWerkzeuge"));
    FDrawBar->setIconSize(QSize(22, 22));
    addToolBar(Qt::LeftToolBarArea, FDrawBar);
    // Every tool gets a button named after its action, except autoform, which gets the shape popup
    // button.
    for (const auto& [code, action] : FToolActions) {
        if (code == tcAutoForm)
            AddShapeButton(action);
        else
            AddToolButton(FDrawBar, action, action->objectName());
    }

    auto* colors = new QToolBar(QStringLiteral("Farben"), this);
    colors->setObjectName(QStringLiteral("tbFarben"));
    FColorBar = new TColorBar(colors);
    colors->addWidget(FColorBar);
    addToolBar(Qt::BottomToolBarArea, colors);
    // The hint of the control under the mouse goes to the status bar, as actions do with
    // theirs.
    for (QWidget* control : FFormat->findChildren<QWidget*>())
        control->installEventFilter(this);
    // This window filters Enter and Leave on each child widget that the format toolbar has at this
    // point, and on the colour bar. eventFilter then shows their tool tips in the status bar.
    FColorBar->installEventFilter(this);
    // Colour bar choices go to the same Apply methods as the format toolbar's colour popups.
    connect(FColorBar, &TColorBar::fillColorChosen, this, &TMaster::ApplyFillColor);
    connect(FColorBar, &TColorBar::penColorChosen, this, &TMaster::ApplyPenColor);
    connect(FColorBar, &TColorBar::fontColorChosen, this, &TMaster::ApplyFontColor);
}

// Each format choice reaches the active document's design through ApplyToDesign; with no document
// nothing happens.
void TMaster::ConnectFormatToolbar()
{
    TFormatToolbar* f = FFormat;
    connect(f, &TFormatToolbar::fontNameChosen, this,
            [this](const QString& name) { ApplyToDesign([name](TChild& c) { c.Design().ApplyFontName(name); }); });
    // After an entry in the toolbar, the keyboard focus goes back to the drawing surface.
    connect(f, &TFormatToolbar::focusBackRequested, this, [this] {
        if (TChild* child = ActiveChild())
            child->Surface().setFocus();
    });
    connect(f, &TFormatToolbar::fontSizeChosen, this,
            [this](int size) { ApplyToDesign([size](TChild& c) { c.Design().ApplyFontSize(size); }); });
    // The style bits and button value pass unchanged to the design's ApplyFontStyle.
    connect(f, &TFormatToolbar::fontStyleClicked, this, [this](unsigned style, std::uint8_t button) {
        ApplyToDesign([style, button](TChild& c) { c.Design().ApplyFontStyle(style, button); });
    });
    connect(f, &TFormatToolbar::textAlignmentChosen, this, [this](std::uint8_t h, std::uint8_t v) {
        ApplyToDesign([h, v](TChild& c) { c.Design().ApplyTextAlignment(h, v); });
    });
    connect(f, &TFormatToolbar::penColorChosen, this, &TMaster::ApplyPenColor);
    connect(f, &TFormatToolbar::penWidthChosen, this, &TMaster::ApplyPenWidth);
    connect(f, &TFormatToolbar::fillColorChosen, this, &TMaster::ApplyFillColor);
    connect(f, &TFormatToolbar::fontColorChosen, this, &TMaster::ApplyFontColor);
    connect(f, &TFormatToolbar::fillStyleChosen, this, [this](std::uint8_t style) {
        ApplyToDesign([style](TChild& c) { c.Design().ApplyFillStyle(style); });
    });
    connect(f, &TFormatToolbar::penMoreColorsRequested, this, [this] { ChooseMoreColor(TFillDialogForm::Pen); });
    connect(f, &TFormatToolbar::fillMoreColorsRequested, this, [this] { ChooseMoreColor(TFillDialogForm::Fill); });
    connect(f, &TFormatToolbar::fontMoreColorsRequested, this, [this] { ChooseMoreColor(TFillDialogForm::Text); });
    connect(f, &TFormatToolbar::fillDialogRequested, this, [this](bool gradient) { EditFillDialog(gradient); });
    // The grid step is held statically on TChild and shared by all documents, so every surface
    // repaints. TChild::SaveGridStep stores it at exit.
    connect(f, &TFormatToolbar::gridStepChosen, this, [this](double step) {
        TChild::SetGridStep(step);
        for (TChild* child : Children())
            child->Surface().Invalidate();
    });
}

// Documents

TChild* TMaster::ActiveChild() const
{
    // Gives the document of the active sub-window, or the most recently active one when none is
    // active. Returns nullptr when there are no sub-windows.
    QMdiSubWindow* window = FMdi->activeSubWindow();
    if (!window) {
        // Without focus (another program active) the last active one still counts.
        const auto list = FMdi->subWindowList(QMdiArea::ActivationHistoryOrder);
        // Under ActivationHistoryOrder, the last list entry is the most recently activated window.
        window = list.isEmpty() ? nullptr : list.last();
    }
    // qobject_cast gives nullptr when a sub-window holds a widget other than a TChild.
    return window ? qobject_cast<TChild*>(window->widget()) : nullptr;
}

// Lists the documents in the MDI area's default subWindowList order, skipping sub-windows that
// hold other widgets.
QList<TChild*> TMaster::Children() const
{
    QList<TChild*> children;
    for (QMdiSubWindow* window : FMdi->subWindowList())
        if (auto* child = qobject_cast<TChild*>(window->widget()))
            children << child;
    return children;
}

// The new child is neither shown nor added to the MDI area. The caller must pass it to
// AddChildWindow or delete it, as OpenFile does on failure.
TChild* TMaster::CreateChild()
{
    auto* child = new TChild;
    // A new document draws with what the format toolbar shows.
    child->FPenColor = FFormat->PenColorPopup()->Color();
    child->FPenWidth = FFormat->PenWidthButton()->PenWidth();
    child->FFillColor = FFormat->FillColorPopup()->Color();
    // Changes in the child go through the deferred refresh, so a burst of edits triggers one
    // UpdateCommandStates.
    child->OnCommandStates = [this] { RequestCommandStates(); };
    child->OnStatusText = [this](const QString& text) { statusBar()->showMessage(text); };
    // The callback captures the child's pointer and is stored in that child, so it lives exactly
    // as long as the child.
    child->FSaveDocument = [this, child] { return SaveChild(*child); };
    // When the FAskSave hook is set it replaces the yes/no/cancel dialog, for example in automated
    // runs.
    child->FAskSave = [this](const QString& text) {
        if (FAskSave)
            return FAskSave(text);
        return AskYesNoCancel(this, text);
    };
    // The defaults are read each time the child asks, so new text figures take the toolbar's state
    // at that moment, not at creation.
    child->FTextDefaults = [this] {
        TChild::TTextDefaults d;
        d.FontName = FFormat->FontName().trimmed();
        // An empty size box means no size was chosen.
        if (!FFormat->FontSizeBox()->currentText().trimmed().isEmpty())
            d.FontSize = FFormat->FontSize();
        d.FontStyle = FFormat->FontStyle();
        const TColor color = FFormat->FontColorPopup()->Color();
        // A "no colour" value leaves FontColor unset instead of passing it on.
        if (!IsNoColor(color))
            d.FontColor = color;
        d.HAlign = FFormat->HorizontalAlignment();
        d.VAlign = FFormat->VerticalAlignment();
        return d;
    };
    // The view toggles are copied from the window-wide actions, which LoadSettings filled from the
    // stored values.
    child->SetShowGrid(Action("mnuGitter")->isChecked());
    child->SetShowPrinterBorders(Action("mnuDruckerrand")->isChecked());
    child->Surface().SetUseOffscreenBitmap(Action("mnuOffscreenBMP")->isChecked());
    // Once a document is gone, the command states are refreshed without it.
    connect(child, &QObject::destroyed, this, [this] { RequestCommandStates(); });
    return child;
}

QMdiSubWindow* TMaster::AddChildWindow(TChild* child)
{
    LocalizeWindow(child);
    // Checked before adding the window, so that the first document opens maximised and later ones
    // open normal.
    const bool only = FMdi->subWindowList().isEmpty();
    QMdiSubWindow* window = FMdi->addSubWindow(child);
    // Closing the frame deletes both the frame and its TChild, which fires the destroyed refresh
    // wired up in CreateChild.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowIcon(windowIcon());
    // The frame's own close key (Ctrl+F4, on some desktops Ctrl+W) would make the menu's
    // "Schließen" and "Neu zeichnen" ambiguous while the document has the focus.
    if (QMenu* menu = window->systemMenu())
        for (QAction* action : menu->actions())
            action->setShortcuts({});
    if (only)
        window->showMaximized();
    else
        window->show();
    FMdi->setActiveSubWindow(window);
    return window;
}

// When the FChooseStock hook is set it replaces the stock dialog. Otherwise the dialog preselects
// the sheet that matches the active document.
void TMaster::NewDocument()
{
    TStockChoice choice;
    if (FChooseStock) {
        choice = FChooseStock(FOfferOpen);
    } else {
        TDlgSelEtikett dialog(this);
        dialog.SetOpenButtonVisible(FOfferOpen);
        if (TChild* child = ActiveChild())
            dialog.SelectMatching(child->Sheet());
        choice.Result = dialog.exec();
        if (choice.Result == QDialog::Accepted && dialog.SelectedSheet())
            choice.Sheet = *dialog.SelectedSheet();
    }
    // FOfferOpen is cleared whatever the outcome, so the open button is offered on one dialog at
    // most.
    FOfferOpen = false;
    // mrOeffnen means the user chose to open an existing file instead of creating a new one.
    if (choice.Result == TDlgSelEtikett::mrOeffnen) {
        OpenDocument();
        return;
    }
    // A cancelled dialog, or an accepted one without a sheet, creates nothing.
    if (choice.Result != QDialog::Accepted || !choice.Sheet)
        return;
    TChild* child = CreateChild();
    // The name is only a proposal. With folder "C:/Labels", the localized base name and counter 3,
    // it becomes "C:/Labels/<base>3.lab", and the counter moves on to 4. SetHasFile is not called,
    // unlike in OpenFile.
    const QString name = WithSeparator(SaveFolder(FLastFolder)) + Localizer().GetText(QStringLiteral("IDS_DATEINAME"))
                         + QString::number(FUntitledCounter++) + QStringLiteral(".lab");
    child->Document().SetFileName(name);
    // "[*]" is Qt's placeholder for the modified marker in a window title.
    child->setWindowTitle(QFileInfo(name).fileName() + QStringLiteral("[*]"));
    child->ApplySheet(*choice.Sheet);
    // Cleared after ApplySheet, so a fresh, untouched document does not ask to be saved.
    child->Document().SetModified(false);
    AddChildWindow(child);
    // Zooming runs after AddChildWindow, so it fits the label into the window's real size.
    child->ZoomWholeLabel();
    child->Surface().Invalidate();
    RequestCommandStates();
}

void TMaster::OpenDocument()
{
    // When the FChooseOpenFile hook is set, it replaces the file dialog.
    std::optional<QString> file;
    if (FChooseOpenFile) {
        file = FChooseOpenFile();
    } else {
        QString folder = SaveFolder(FLastFolder);
        // The preview choice is read, handed to the dialog, which may change it, and written back.
        bool preview = Settings().ReadBool(kGeneral, QStringLiteral("Preview"), true);
        file = ChooseLabelFileToOpen(this, folder, preview);
        Settings().WriteBool(kGeneral, QStringLiteral("Preview"), preview);
    }
    if (!file)
        return;
    // The folder is remembered only after a successful open, both in FLastFolder and in "SaveDir".
    if (OpenFile(*file)) {
        FLastFolder = QFileInfo(*file).absolutePath();
        Settings().WriteString(kGeneral, QStringLiteral("SaveDir"), FLastFolder);
    }
    if (TChild* child = ActiveChild())
        child->Surface().Invalidate();
}

bool TMaster::OpenFile(const QString& fileName)
{
    // The wait cursor is restored on both paths below before any message or return.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TChild* child = CreateChild();
    // The surface stays hidden while loading and is shown only once the window is placed and
    // zoomed.
    child->Surface().hide();
    bool ok = false;
    try {
        TEtikettFiler filer(&child->Document());
        ok = filer.LoadFromFile(fileName);
    } catch (const ELocalizedError& e) {
        QApplication::restoreOverrideCursor();
        delete child;
        UiServices().ShowError(e.Message());
        return false;
    }
    QApplication::restoreOverrideCursor();
    if (!ok) {
        delete child;
        return false;
    }
    const QFileInfo info(fileName);
    // The absolute path is stored, so later saves and the recent-file list use the full name.
    child->Document().SetFileName(info.absoluteFilePath());
    child->SetHasFile(true);
    child->setWindowTitle(info.fileName() + QStringLiteral("[*]"));
    // Runs after the name is set and before the modified flag is cleared, so any change
    // SheetLoaded makes does not count as an edit.
    child->SheetLoaded();
    child->Document().SetModified(false);
    AddChildWindow(child);
    child->ZoomWholeLabel();
    child->Surface().show();
    // The status bar held load progress until this point.
    statusBar()->clearMessage(); // the loading progress is over
    RequestCommandStates();
    return true;
}

bool TMaster::Save()
{
    TChild* child = ActiveChild();
    // Without a document both Save and SaveAs return false.
    return child && SaveChild(*child);
}

bool TMaster::SaveAs()
{
    TChild* child = ActiveChild();
    return child && SaveChildAs(*child);
}

bool TMaster::SaveChild(TChild& child)
{
    const QString file = child.Document().FileName();
    // A document without a file, or one whose file lies on an optical drive, goes through
    // SaveChildAs. SaveChildAs sets the new name and HasFile and then calls back here.
    if (!child.HasFile() || IsOnOpticalDrive(file))
        return SaveChildAs(child);
    bool ok = false;
    try {
        TEtikettFiler filer(&child.Document());
        ok = filer.SaveToFile(file);
    } catch (const ELocalizedError& e) {
        UiServices().ShowError(e.Message());
        return false;
    }
    if (!ok)
        return false;
    child.Document().SetModified(false);
    // Each successful save moves the file into the recent list and rebuilds those menu entries.
    FRecentFiles.Add(QFileInfo(file).absoluteFilePath());
    UpdateRecentMenu();
    // Undo steps recorded before a save are not offered afterwards.
    for (int i = 0; i < child.Document().DesignCount(); ++i)
        child.Document().Design(i).UndoList().Clear();
    RequestCommandStates();
    return true;
}

// The global SaveAsTemplate chooses the path. This callback writes the document to that path and
// reports a failed write by throwing a localized error.
void TMaster::SaveAsTemplate(TChild& child)
{
    ::SaveAsTemplate(this, [&child](const QString& path) {
        TEtikettFiler filer(&child.Document());
        if (!filer.SaveToFile(path))
            throw ELocalizedError("IDS_CANNOTSAVEFILE", {path});
    });
}

bool TMaster::SaveChildAs(TChild& child)
{
    // current and hadFile are kept so that a failed save can restore both the old name and the old
    // HasFile state.
    const QString current = child.Document().FileName();
    std::optional<QString> file;
    if (FChooseSaveFile)
        file = FChooseSaveFile(current);
    else
        file = ChooseLabelFileToSave(this, current, SaveFolder(FLastFolder));
    // A cancelled dialog leaves the document and its undo histories as they are.
    if (!file)
        return false;
    const bool hadFile = child.HasFile();
    child.Document().SetFileName(*file);
    child.SetHasFile(true);
    // SaveChild now sees HasFile true and writes directly, unless the new path is on an optical
    // drive.
    if (!SaveChild(child)) {
        child.Document().SetFileName(current);
        child.SetHasFile(hadFile);
        return false;
    }
    // The title and "SaveDir" change only after success; FLastFolder is not updated here.
    child.setWindowTitle(QFileInfo(*file).fileName() + QStringLiteral("[*]"));
    Settings().WriteString(kGeneral, QStringLiteral("SaveDir"), QFileInfo(*file).absolutePath());
    return true;
}

// Looks for the frame that holds the active document and closes it. Through WA_DeleteOnClose the
// frame's close handling then deletes it.
void TMaster::CloseDocument()
{
    // The active document window, wherever the keyboard focus is (the format toolbar, or
    // another program's window).
    if (TChild* child = ActiveChild())
        for (QMdiSubWindow* window : FMdi->subWindowList())
            if (window->widget() == child) {
                window->close();
                return;
            }
}

void TMaster::Print()
{
    TChild* child = ActiveChild();
    if (!child)
        return;
    // When the FPrint hook is set it replaces the print dialog and job.
    if (FPrint)
        FPrint(*child);
    else
        PrintDocument(child->Document(), this); // the whole main window rests during the job
    // Repaints the surface after printing, whichever path was taken.
    child->Surface().Invalidate();
}

void TMaster::PrinterSetup()
{
    TDlgSelPrinter dialog(this);
    dialog.exec();
    // Every document updates its printer borders, since the printer chosen may differ in its
    // printable area.
    for (TChild* child : Children())
        child->UpdatePrinterBorders();
}

void TMaster::PrintPosition()
{
    TChild* child = ActiveChild();
    // Without a document the dialog gets a null sheet.
    TDlgDruckPosition2 dialog(child ? &child->Sheet() : nullptr, this);
    dialog.exec();
}

void TMaster::OpenRecentFile(int index)
{
    const QStringList files = FRecentFiles.Files();
    // The index is checked against the list as it is now, so a slot with no entry does nothing.
    if (index < 0 || index >= files.size())
        return;
    const QString file = files[index];
    // A missing file only brings a warning; its entry stays in the list.
    if (!QFileInfo(file).isFile()) {
        UiServices().ShowWarning(Localizer().FormatText(QStringLiteral("IDS_LAST4DAT1"), {file}));
        return;
    }
    OpenFile(file);
}

void TMaster::EditFields()
{
    TChild* child = ActiveChild();
    if (!child)
        return;
    // Only a true result from the field editor marks the document modified and refreshes the field
    // texts.
    if (child->Design().Fields().Edit()) {
        child->Document().SetModified(true);
        child->Design().RefreshFieldTexts();
    }
}

void TMaster::ShowManual()
{
    OpenManual(this);
}

void TMaster::About()
{
    QMessageBox box(this);
    box.setObjectName(QStringLiteral("AboutBox"));
    box.setWindowTitle(QApplication::applicationDisplayName());
    box.setIconPixmap(windowIcon().pixmap(64, 64));
    // Plain text, so the version and about text are not parsed as rich text.
    box.setTextFormat(Qt::PlainText);
    box.setText(QStringLiteral("%1 %2\n\n%3").arg(QApplication::applicationDisplayName(),
                                                   QApplication::applicationVersion(),
                                                   Localizer().GetText(QStringLiteral("IDS_ABOUTTEXT"))));
    box.exec();
    if (TChild* child = ActiveChild())
        child->Surface().Invalidate();
}

// Format commands

void TMaster::ApplyToDesign(const std::function<void(TChild&)>& apply)
{
    // The shared gate for all format commands: the callable runs on the active document, or not at
    // all.
    if (TChild* child = ActiveChild())
        apply(*child);
}

// New figures take the pen and fill the user chose last.
void TMaster::ApplyPenColor(TColor color)
{
    // The colour becomes the child's pen colour for new figures and is also applied to the design.
    // Only the active child is changed.
    ApplyToDesign([color](TChild& c) {
        c.FPenColor = color;
        c.Design().ApplyPenColor(color);
    });
}

void TMaster::ApplyPenWidth(float width)
{
    ApplyToDesign([width](TChild& c) {
        c.FPenWidth = width;
        c.Design().ApplyPenWidth(width);
    });
}

void TMaster::ApplyFillColor(TColor color)
{
    ApplyToDesign([color](TChild& c) {
        c.FFillColor = color;
        c.Design().ApplyFillColor(color);
    });
}

void TMaster::ApplyFontColor(TColor color)
{
    ApplyToDesign([color](TChild& c) { c.Design().ApplyFontColor(color); });
}

// The default is width 0.25 in the format toolbar's pen colour. A single selected figure that
// casts to TLinie supplies its own width and colour instead.
void TMaster::EditPen(TChild& child)
{
    // From the one selected figure, else a new pen in the toolbar's colour.
    TPenChoice pen{0.25f, FFormat->PenColorPopup()->Color()};
    if (const auto* line = dynamic_cast<const TLinie*>(SingleSelected(child)))
        pen = {line->PenWidth(), line->PenColor()};
    // The pen is applied only when the dialog returns a choice; cancelling changes nothing.
    if (const std::optional<TPenChoice> chosen = TDlgStift::Execute(this, pen))
        child.Design().ApplyPen(chosen->Color, chosen->Width);
}

void TMaster::ChooseMoreColor(TFillDialogForm kind)
{
    TChild* child = ActiveChild();
    if (!child)
        return;
    // The dialog starts from the one selected figure's colour, else from the last chosen.
    TColor current = kind == TFillDialogForm::Pen ? child->FPenColor : child->FFillColor;
    TFigure* selected = SingleSelected(*child);
    if (const auto* line = dynamic_cast<const TLinie*>(selected); line && kind == TFillDialogForm::Pen)
        current = line->PenColor();
    // A single TRechteck supplies its fill colour when editing fill. A fill of kind fkNone gives
    // clNoColor rather than its stored colour.
    if (const auto* shape = dynamic_cast<const TRechteck*>(selected); shape && kind == TFillDialogForm::Fill)
        current = shape->Fill().Kind() == fkNone ? clNoColor : shape->Fill().Color();
    const std::optional<TColor> color = TDlgFill::ChooseColor(this, kind, current);
    if (!color)
        return;
    // Each kind forwards to its Apply method, which also updates the child's defaults for new
    // figures.
    switch (kind) {
    case TFillDialogForm::Pen: ApplyPenColor(*color); break;
    case TFillDialogForm::Fill: ApplyFillColor(*color); break;
    case TFillDialogForm::Text: ApplyFontColor(*color); break;
    }
}

// FFill keeps the last fill edited. It is replaced by a single selected TRechteck's fill, and the
// gradient page opens when the caller asks for it or when that fill is already a gradient.
void TMaster::EditFillDialog(bool gradientPage)
{
    TChild* child = ActiveChild();
    if (!child)
        return;
    // The one selected figure's fill, else the last one chosen.
    if (const auto* shape = dynamic_cast<const TRechteck*>(SingleSelected(*child))) {
        FFill->Assign(shape->Fill());
        gradientPage = gradientPage || shape->Fill().Kind() == fkGradient;
    }
    // The fill is applied only when the dialog is accepted; FFill keeps the dialog's result either
    // way.
    if (TDlgFill::EditFill(this, *FFill, gradientPage))
        child->Design().ApplyFill(*FFill);
}

// Windows

void TMaster::TileWindows(bool horizontal)
{
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : FMdi->subWindowList())
        if (!window->isMinimized())
            windows << window;
    if (windows.isEmpty())
        return;
    const QRect area = FMdi->viewport()->rect();
    const int n = int(windows.size());
    // Each band's edges come from integer division, so heights add up exactly and the leftover
    // pixels go to later bands. For example, height 601 with three windows gives edges 0, 200, 400
    // and 601, so the heights are 200, 200 and 201.
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* window = windows[i];
        // The window is restored to normal first, so the geometry applies to a window that is not
        // maximised.
        window->showNormal();
        if (horizontal) {
            const int top = area.height() * i / n, bottom = area.height() * (i + 1) / n;
            window->setGeometry(0, top, area.width(), bottom - top);
        } else {
            const int left = area.width() * i / n, right = area.width() * (i + 1) / n;
            window->setGeometry(left, 0, right - left, area.height());
        }
    }
}

// Places the minimised windows left to right along the bottom edge of the viewport. Two of width
// 160 land at x 0 and x 160.
void TMaster::ArrangeIcons()
{
    const QRect area = FMdi->viewport()->rect();
    int x = 0;
    for (QMdiSubWindow* window : FMdi->subWindowList()) {
        if (!window->isMinimized())
            continue;
        const QSize size = window->size();
        window->move(x, area.height() - size.height());
        x += size.width();
    }
}

// Command states

void TMaster::RequestCommandStates()
{
    // Drops the request while the window closes, while the application shuts down, or while a
    // refresh is already queued. Many requests in one event-loop pass therefore lead to one
    // update.
    if (FClosing || FRefreshPending || QCoreApplication::closingDown())
        return;
    FRefreshPending = true;
    // With this window as the context object, the queued call is dropped if the window is
    // destroyed first.
    QTimer::singleShot(0, this, [this] {
        FRefreshPending = false;
        UpdateCommandStates();
    });
}

void TMaster::ActiveChildChanged()
{
    TChild* child = ActiveChild();
    UpdateViewChecks(child);
    RequestCommandStates();
}

// Only the check marks are touched. With no document the checks keep their last state.
void TMaster::UpdateViewChecks(TChild* child)
{
    if (!child)
        return;
    const auto set = [this](const char* name, bool on) {
        QAction* action = Action(QString::fromLatin1(name));
        // Blocking signals keeps setChecked from firing toggled, which MakeToggle would otherwise
        // send back to the child as a change.
        const QSignalBlocker block(action);
        action->setChecked(on);
    };
    set("mnuGitter", child->ShowGrid());
    set("mnuDruckerrand", child->ShowPrinterBorders());
    set("mnuClipRing", child->ClipToLabels());
    set("mnuBogenRueckseite", child->Sheet().InlayVariant());
    set("mnuBogenGedreht", child->Sheet().RingVariant());
}

// Recomputes the enabled, visible and checked state of every command from the active document, or
// from the absence of one.
void TMaster::UpdateCommandStates()
{
    if (FClosing)
        return;
    TChild* child = ActiveChild();
    const bool open = child != nullptr;
    const auto enable = [this](const char* name, bool on) { Action(QString::fromLatin1(name))->setEnabled(on); };
    const auto show = [this](const char* name, bool on) { Action(QString::fromLatin1(name))->setVisible(on); };

    // Menus and file commands shown only with documents.
    for (const char* name : {"mnuBearbeiten", "mnuAnsicht", "mnuFormat", "mnuFenster"})
        Menu(QString::fromLatin1(name))->menuAction()->setVisible(open);
    for (const char* name : {"mnuSpeichern", "mnuSpeichernUnter", "mnuAuswahlExportieren", "mnuSchliessen", "mnuDrucken",
                             "mnuDruckereinrichtung", "mnuDruckposition", "mnuVorlageSpeichern"})
        show(name, open);
    for (const char* name : {"mnuSpeichern", "mnuSpeichernUnter", "mnuSchliessen", "mnuDrucken",
                             "mnuDruckereinrichtung", "mnuDruckposition", "mnuOriginalgroesse", "mnuVorlagenbreite",
                             "mnuVorlagenhoehe", "mnuGanzeVorlage", "mnuAlleObjekte", "mnuAuswahlZoom",
                             "mnuAnsicht050", "mnuAnsicht075", "mnuAnsicht100", "mnuAnsicht150", "mnuAnsicht200",
                             "mnuAnsicht400", "cmdZoomIn", "cmdZoomOut", "mnuDruckerrand", "mnuGitter",
                             "mnuNeuZeichnen", "mnuEtikettentyp", "mnuFelderBearbeiten", "mnuGrafikEinfuegen", "mnuBildHKIG", "mnuBildHSL", "mnuBildSWCol", "mnuUebereinander",
                             "mnuNebeneinander", "mnuUeberlappend", "mnuSymboleAnordnen", "mnuOffscreenBMP"})
        enable(name, open);
    // Text, field text and clipart tools are never shown. Without a document only the standard
    // tools are visible, and all tools are disabled. With a document, both visibility and enabled
    // state follow ToolAvailable.
    for (const auto& [code, action] : FToolActions) {
        const bool hidden = code == tcText || code == tcFieldText ||
                            code == tcClipart;
        // The tcLine to tcEllipse range relies on the numeric order of those tool codes.
        const bool standard = code == tcSelect || code == tcZoom || (code >= tcLine && code <= tcEllipse) ||
                              code == tcRTF || code == tcRotateText;
        action->setVisible(!hidden && (open ? child->ToolAvailable(code) : standard));
        action->setEnabled(open && child->ToolAvailable(code));
    }
    FFormat->SetControlsEnabled(open);
    FColorBar->setEnabled(open);

    // Without a document the selection-dependent commands are disabled, the undo captions fall
    // back to their localized defaults, and the method returns early.
    if (!open) {
        for (const char* name : {"mnuRueckgaengig", "mnuWiederholen", "mnuVorlageSpeichern", "mnuDuplizieren",
                                 "mnuNaechstesElement", "mnuVorherigesElement", "mnuGitterfarbe", "mnuAusschneiden", "mnuKopieren", "mnuAuswahlExportieren",
                                 "mnuEinfuegen", "mnuLoeschen",
                                 "mnuAusrichten", "mnuAllesAuswaehlen", "mnuEinsNachVorne", "mnuNachVorne",
                                 "mnuEinsNachHinten", "mnuNachHinten", "mnuEtikettUmbenennen", "mnuGruppieren",
                                 "mnuUnGroup", "mnuClipRing", "mnuBogenRueckseite", "mnuBogenGedreht",
                                 "mnuGroesseUndPosition", "mnuStiftfarbe", "mnuStiftdicke", "mnuFuellung", "mnuText",
                                 "mnuFont", "mnuAusrichtung", "mnuEigenschaften"})
            enable(name, false);
        UpdateUndoCaption(nullptr);
        return;
    }

    TEinzelEtikett& design = child->Design();
    const TEtikett& sheet = child->Sheet();
    const int selected = design.SelectedCount();
    const bool selection = selected > 0;
    // Unchecking the selection tool first clears the exclusive group's check for a tool code that
    // has no action; then the current tool's action is checked if it exists.
    FToolActions.at(tcSelect)->setChecked(false);
    if (const auto it = FToolActions.find(child->Tool()); it != FToolActions.end())
        it->second->setChecked(true);

    enable("mnuAusschneiden", selection);
    enable("mnuKopieren", selection);
    enable("mnuAuswahlExportieren", selection);
    enable("mnuLoeschen", selection);
    enable("mnuDuplizieren", selection);
    enable("mnuVorlageSpeichern", true);
    enable("mnuGitterfarbe", true);
    for (const char* name : {"mnuNaechstesElement", "mnuVorherigesElement"})
        enable(name, design.FigureCount() > 0);
    // CanPaste looks at the clipboard. This is why clipboard changes and window activation both
    // request a refresh.
    enable("mnuEinfuegen", CanPaste());
    enable("mnuRueckgaengig", design.UndoList().CanUndo());
    enable("mnuWiederholen", design.UndoList().CanRedo());
    UpdateUndoCaption(child);
    // Moving a figure in the stacking order needs a selection and at least two figures.
    const bool stack = selection && design.FigureCount() > 1;
    for (const char* name : {"mnuEinsNachVorne", "mnuNachVorne", "mnuEinsNachHinten", "mnuNachHinten"})
        enable(name, stack);
    enable("mnuAllesAuswaehlen", design.FigureCount() > 0);
    enable("mnuAusrichten", selection);
    // Renaming is offered only on sheets with more than one label.
    show("mnuEtikettUmbenennen", sheet.LabelCount() > 1);
    enable("mnuEtikettUmbenennen", sheet.LabelCount() > 1);
    enable("mnuGruppieren", selected > 1);
    // Ungrouping needs exactly one selected figure, and it must be a group.
    enable("mnuUnGroup", selected == 1 && design.Selected(0)->Kind() == fkFigureGroup);
    const bool clipVisible = child->Document().ClipOptionVisible();
    show("mnuClipRing", clipVisible);
    enable("mnuClipRing", clipVisible);
    // The back-of-sheet and rotated views appear only when the sheet's restriction bits include
    // the matching variant.
    show("mnuBogenRueckseite", (sheet.Restrictions() & TEtikett::rsInlayVariant) != 0);
    enable("mnuBogenRueckseite", true);
    show("mnuBogenGedreht", (sheet.Restrictions() & TEtikett::rsRingVariant) != 0);
    enable("mnuBogenGedreht", true);
    UpdateViewChecks(child);
    enable("mnuGroesseUndPosition", selected == 1);
    enable("mnuStiftdicke", design.HasPen());
    enable("mnuStiftfarbe", design.HasPen());
    enable("mnuFuellung", design.HasFill());
    enable("mnuText", design.CanEditText() && selected == 1);
    enable("mnuFont", design.HasFont());
    // Enabled when the sum of the KindCount values for text, field text and RTF text is above
    // zero.
    enable("mnuAusrichtung", design.KindCount(fkText) + design.KindCount(fkFieldText) + design.KindCount(fkRTFText) > 0);
    enable("mnuEigenschaften", design.HasPropertiesDialog());
}

void TMaster::UpdateUndoCaption(TChild* child)
{
    // With a document the captions come from its undo list; without one the localized defaults are
    // used.
    Action("mnuRueckgaengig")
        ->setText(child ? child->Design().UndoList().MenuCaption()
                        : Localizer().GetText(QStringLiteral("IDS_MNURUECKGAENGIG")));
    Action("mnuWiederholen")
        ->setText(child ? child->Design().UndoList().RedoMenuCaption()
                        : Localizer().GetText(QStringLiteral("IDS_MNUWIEDERHOLEN")));
}

// Settings, language, events

void TMaster::LoadSettings()
{
    TKtRegIniFile& settings = Settings();
    // The grid step is loaded into TChild's shared value and then shown in the format toolbar.
    TChild::LoadGridStep();
    FFormat->SetGridStep(TChild::GridStep());
    // All three view settings default to on. No documents exist yet, so setChecked only sets the
    // state for CreateChild to copy.
    Action("mnuGitter")->setChecked(settings.ReadBool(kGeneral, QStringLiteral("Gitter"), true));
    Action("mnuDruckerrand")->setChecked(settings.ReadBool(kGeneral, QStringLiteral("DruckerRand"), true));
    Action("mnuOffscreenBMP")->setChecked(settings.ReadBool(kGeneral, QStringLiteral("OffscreenBMP"), true));
    FRecentFiles.Load(settings);
    UpdateLanguageMenu();
}

// A failed switch shows the exception's text. The index is stored, under an empty section name,
// only if Localizer actually reports the new language afterwards.
void TMaster::ChooseLanguage(int index)
{
    try {
        Localizer().SetLanguage(index);
    } catch (const std::exception& e) {
        UiServices().ShowMessage(QString::fromUtf8(e.what()));
    }
    if (Localizer().Language() == index)
        Settings().WriteInteger(QString(), QStringLiteral("Sprache"), index);
    UpdateLanguageMenu();
}

void TMaster::UpdateLanguageMenu()
{
    // Each language is checked if it is the current one and enabled only if it is available.
    const int current = Localizer().Language();
    for (int i = 0; i < FLanguageActions.size(); ++i) {
        QAction* action = FLanguageActions[i];
        action->setChecked(i == current);
        action->setEnabled(Localizer().IsLanguageAvailable(i));
        // The language's own name beside the caption, once.
        const QString native = QString::fromUtf8(LanguageInfo(i).NativeName);
        // The suffix is first stripped and then added again, so repeated calls never double it.
        // For example, "German" with native name "Deutsch" becomes "German (Deutsch)". No suffix
        // is added when the caption already equals the native name, ignoring case, or when
        // ResWrite is set.
        const QString suffix = QStringLiteral(" (") + native + QLatin1Char(')');
        QString text = action->text();
        if (text.endsWith(suffix))
            text.chop(suffix.size());
        if (!Localizer().ResWrite() && text.compare(native, Qt::CaseInsensitive) != 0)
            text += suffix;
        action->setText(text);
    }
}

void TMaster::SaveSettings()
{
    TKtRegIniFile& settings = Settings();
    // Stores the shared grid step, the three view toggles, the window placement and the recent
    // list; closeEvent calls it once per exit.
    TChild::SaveGridStep();
    settings.WriteBool(kGeneral, QStringLiteral("OffscreenBMP"), Action("mnuOffscreenBMP")->isChecked());
    settings.WriteBool(kGeneral, QStringLiteral("Gitter"), Action("mnuGitter")->isChecked());
    settings.WriteBool(kGeneral, QStringLiteral("DruckerRand"), Action("mnuDruckerrand")->isChecked());
    SaveFormPlacement(this, QStringLiteral("MDIFrame"));
    FRecentFiles.Save(settings);
}

void TMaster::UpdateRecentMenu()
{
    // Slot i gets a caption built from its number i + 1 and the file; at most the slot count is
    // filled.
    const QStringList files = FRecentFiles.Files();
    FRecentSeparator->setVisible(!files.isEmpty());
    for (int i = 0; i < files.size() && i < TLast4Files::kMaxFiles; ++i) {
        FRecentActions[i]->setText(TLast4Files::MenuCaption(i + 1, files[i]));
        FRecentActions[i]->setVisible(true);
    }
}

// Re-adds what localization overwrites: the recent-file captions and the native-name suffixes of
// the language entries.
void TMaster::AfterLocalize()
{
    UpdateRecentMenu();
    UpdateLanguageMenu();
}

void TMaster::Start(const QStringList& arguments)
{
    // Exactly one argument that names an existing file opens that file; any other argument list
    // opens the new-document dialog.
    if (arguments.size() == 1 && QFileInfo(arguments[0]).isFile())
        OpenFile(arguments[0]);
    else
        NewDocument();
}

// Enter shows the watched control's tool tip in the status bar, with a leading space and each line
// break replaced by ", "; Leave clears it. The event is always passed on.
bool TMaster::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter) {
        // The cast holds because only widgets get this filter in BuildToolbars.
        const QString hint = static_cast<QWidget*>(watched)->toolTip();
        if (!hint.isEmpty())
            statusBar()->showMessage(QLatin1Char(' ') + QString(hint).replace(QLatin1Char('\n'), QLatin1String(", ")));
    } else if (event->type() == QEvent::Leave) {
        statusBar()->clearMessage();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMaster::closeEvent(QCloseEvent* event)
{
    // Every document window asks to save first; one refusal keeps the program running with
    // every document as it was (those answered "Nein" still modified).
    for (QMdiSubWindow* window : FMdi->subWindowList()) {
        auto* child = qobject_cast<TChild*>(window->widget());
        if (child && !child->CloseQuery()) {
            event->ignore();
            return;
        }
    }
    // FClosing is set before the windows close, so their destroyed signals schedule no refresh.
    FClosing = true;
    SaveSettings();
    // Every CloseQuery has already passed, so the modified flags are cleared and
    // closeAllSubWindows does not ask a second time.
    for (TChild* child : Children())
        child->Document().SetModified(false);
    FMdi->closeAllSubWindows();
    event->accept();
}

void TMaster::changeEvent(QEvent* event)
{
    // Another program may have changed the clipboard meanwhile.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        RequestCommandStates();
    QMainWindow::changeEvent(event);
}

void TMaster::dragEnterEvent(QDragEnterEvent* event)
{
    // Any drag that carries URLs is accepted here; the drop sorts them afterwards.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TMaster::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    event->acceptProposedAction();
    // Each local file is opened in its own window through OpenFile; other URLs are skipped, and a
    // failed open shows no further message here.
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            OpenFile(url.toLocalFile());
}
