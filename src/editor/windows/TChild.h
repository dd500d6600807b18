#pragma once
// The window of one open document: the drawing surface with rulers, the tab row of the
// designs with its buttons, and the editing logic that turns mouse and key input on the
// surface into operations of the current design (creating figures with the drawing tools,
// selecting, moving, nudging, zooming, clipboard, tabs, label type, close query). The
// main window wires its menus and tool buttons to the public slots.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "document/DocumentHost.h"
#include "document/TEtikett.h"
#include "editor/windows/ToolCodes.h"
#include "locale/dialogs/FormLocalizer.h"
#include "platform/Types.h"

class QLabel;
class QMenu;
class QPushButton;
class QTabBar;
class QToolButton;
class TEinzelEtikett;
class TFigure;
class TFigureOwner;
class TLabelDocument;
class TMMWindow;
class TRuler;
class TScaleCanvas;
struct TPrinterBorders;

// The picture filter dialogs: tone values; hue, saturation and lightness; colouring.
enum class TPictureFilter { ToneValues, HSL, Colorize };

class TRTFTabelleDataManipulator;

class TChild : public QWidget, public TDocumentHost, public TLocalizerForm {
    Q_OBJECT
public:
    explicit TChild(QWidget* parent = nullptr);
    ~TChild() override;

    TLabelDocument& Document() { return *FDocument; }
    TEtikett& Sheet();
    TEinzelEtikett& Design();
    TMMWindow& Surface() { return *FSurface; }
    QTabBar& Tabs() { return *FTabs; }
    TRuler& HorizontalRuler() { return *FRulerH; }
    TRuler& VerticalRuler() { return *FRulerV; }
    int Tool() const { return FTool; }
    bool Modified() const;

    // The editor-wide grid step in mm. Values outside 0.001...100 mm or not finite read
    // from the settings give 1 mm; a step of 0 set by the user counts as 0.1 mm.
    static double GridStep();
    static void SetGridStep(double step);
    static void LoadGridStep();
    // The step stored in the settings, checked as above.
    static double GridStepFromSettings();
    static void SaveGridStep();
    // A window pixel snapped to the grid on the current screen canvas (unchanged when the
    // conversion fails).
    int SnapPixelX(int px);
    int SnapPixelY(int py);

    // What the main window's pen, fill and style buttons show; new figures take them.
    TColor FPenColor = clBlack;
    float FPenWidth = 0.25f;
    TColor FFillColor = clNoColor;
    // What the format toolbar shows for text; new texts take it.
    struct TTextDefaults {
        QString FontName = QStringLiteral("Arial");
        int FontSize = 12;
        unsigned FontStyle = 0; // 1 bold, 2 italic, 4 underline
        TColor FontColor = clBlack;
        std::uint8_t HAlign = 0; // 0 left, 1 centre, 2 right, 3 justified
        std::uint8_t VAlign = 0; // 0 top, 1 centre, 2 bottom
    };
    // The main window's toolbar; without it the defaults above.
    std::function<TTextDefaults()> FTextDefaults;
    // Gives a new text figure the toolbar's font, colour, style and alignment; a rich text
    // starts empty in that format.
    void ApplyTextDefaults(TFigure& figure) const;

    // Printer borders reaching into the label grid, mm (positive left/top and negative
    // right/bottom reach into the labels).
    struct TBorderInset {
        double Left = 0, Top = 0, Right = 0, Bottom = 0;
    };
    static TBorderInset ComputeBorderInset(const TEtikett& sheet, const TPrinterBorders& borders);
    // Borders further into the labels than this are drawn.
    static constexpr double kBorderTolerance = 0.12;
    TBorderInset BorderInset() const { return FBorder; }
    void SetBorderInset(const TBorderInset& inset);

    // Hooks for dialogs another part of the program provides; tests replace them.
    // The stock selection dialog preset with the current sheet; no value when cancelled.
    // Without a hook the program's stock dialog is shown.
    std::function<std::optional<TEtikett>(const TEtikett& current)> FSelectStock;
    // Yes / no / cancel for the close query: QMessageBox::Yes, No or Cancel.
    std::function<int(const QString& text)> FAskSave;
    // Saves the document; false when cancelled or failed (the window then stays open).
    std::function<bool()> FSaveDocument;
    // Text input for renaming; no value when cancelled.
    std::function<std::optional<QString>(const QString& title, const QString& prompt, const QString& text)> FInputText;
    // The main window refreshes its command states / shows a status text.
    std::function<void()> OnCommandStates;
    std::function<void(const QString&)> OnStatusText;

    // Creates the figure of a drawing tool from two pixel corners; dialog-driven tools
    // return none when their editor is cancelled. Tools without a maker keep their buttons
    // hidden.
    using TFigureMaker = std::function<std::unique_ptr<TFigure>(TChild& child, TPoint from, TPoint to)>;
    void SetFigureMaker(int tool, TFigureMaker maker);
    // The maker of a text tool: the figure made by create over the two corners, in the
    // toolbar's text format; with an editor, that opens first and cancelling it makes nothing.
    static TFigureMaker TextMaker(std::function<std::unique_ptr<TFigure>(TFigureOwner*)> create, bool withEditor);
    bool ToolAvailable(int tool) const;

    // What the window shows.
    bool ShowGrid() const { return FShowGrid; }
    bool ShowPrinterBorders() const { return FShowBorders; }
    bool ClipToLabels() const;
    TColor GridColor() const { return FGridColor; }
    // The rubber band / creation preview of a running drag, window pixels; empty when none.
    TRect OverlayRect() const { return FOverlayRect; }
    int DragMode() const { return FDragMode; }
    // The visible part of the design while painting, mm.
    QRectF VisibleArea() const { return FVisibleArea; }
    QMenu* SurfaceMenu() const { return FPopup; }
    QMenu* TabMenu() const { return FTabMenu; }
    QPushButton* AddDesignButton() const { return FPlus; }
    QPushButton* RemoveDesignButton() const { return FMinus; }

    // Replaces the sheet when it has room for every design (true), else warns.
    bool ApplySheet(const TEtikett& sheet);
    // Shows the sheet and the designs of a document just read into the window.
    void SheetLoaded();
    // The document was read from or saved to its file name; a new one has only a name.
    bool HasFile() const { return FHasFile; }
    void SetHasFile(bool value) { FHasFile = value; }
    // Asks to save a modified document; false keeps the window open. "Nein" leaves the
    // document modified: whoever asked closes the window or keeps it as it was.
    bool CloseQuery();

    // TDocumentHost
    TFigureWindow* Window() override;
    void SetStatusText(const QString& text) override;
    void RefreshToolbar() override;
    void DocumentModified() override;
    void SetSurfaceCursor(int cursor) override;
    void SelectArrowTool() override;
    void DesignsChanged() override;
    double SnapStep() const override { return GridStep(); }

public slots:
    void SetTool(int code);
    // Zoom commands.
    void ZoomWholeLabel();
    void ZoomLabelWidth();
    void ZoomLabelHeight();
    void ZoomLevel(double zoom);
    void ZoomIn();
    void ZoomOut();
    void ZoomAllFigures();
    void ZoomSelection();
    // Editing commands on the current design.
    void Cut();
    void Copy();
    // "Auswahl exportieren...": the selection as an enhanced metafile or SVG file.
    void ExportSelection();
    void Paste();
    // Asks for a picture file and inserts it centred on the label.
    void InsertPictureCommand();
    // Loads a picture file into a new picture figure over the pixel box (none: centred on
    // the label at 90 % of its size), fitted to the picture's proportions, added and
    // selected. False, after the warning, when the file cannot be loaded.
    bool InsertPicture(const QString& path, const TRect* pixelBox = nullptr);
    // A filter dialog on the one selected raster picture, as one undo step; nothing for any
    // other selection.
    void FilterPictureCommand(TPictureFilter filter = TPictureFilter::ToneValues);
    void DeleteSelection();
    void SelectAll();
    void Undo();
    void Redo();
    void Duplicate();
    // Only the figure after (before) the first selected one, wrapping around.
    void SelectNext();
    void SelectPrevious();
    void RotateSelection(double degrees);
    // Sheets with several label regions (disc ring sheets): the selection copied or moved
    // onto another region, or centred on one.
    void CopySelectionToRegion(int region);
    void MoveSelectionToRegion(int region);
    void CentreSelectionOnRegion(int region);
    // One entry per region, named as the region; the copy and move menus leave out the
    // region that holds the selection. A menu without entries is disabled.
    void FillRegionMenus(QMenu* copyTo, QMenu* moveTo, QMenu* centreOn);
    void OneUp();
    void ToFront();
    void OneDown();
    void ToBack();
    void Group();
    void Ungroup();
    void Align(unsigned flags);
    // "Elemente ausrichten...".
    void AlignDialog();
    // The dialog commands of the design, each one undo step kept when confirmed:
    // "Größe und Position...", "Text...", "Eigenschaften..." and the editor a double click
    // opens (text editor, field choice, properties, else size and position).
    void EditPosition();
    void EditText();
    void EditProperties();
    void EditFigure();
    // Font and text alignment of the selection through their dialogs.
    void EditFont();
    void EditTextAlignment();
    // Designs.
    void AddDesign();
    void RemoveDesign();
    void RenameDesign();
    void MoveDesignLeft();
    void MoveDesignRight();
    void SelectDesign(int index);
    void ChangeLabelType();
    // View options.
    void SetShowGrid(bool on);
    void SetGridColor(TColor color);
    // "Gitterfarbe...": the colour dialog, stored in the settings.
    void ChooseGridColor();
    void SetShowPrinterBorders(bool on);
    void SetClipToLabels(bool on);
    void UpdatePrinterBorders();

protected:
    // The zoom bar's texts come from message keys.
    void AfterLocalize() override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Picture files dropped onto the design become picture figures at the drop point; other
    // drops (label files) are left to the main window.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildLayout();
    void UpdateBottomBar();
    void UpdateRulers();
    void UpdateTemplateSize();
    void Changed();

    // Surface input.
    void MouseDown(Qt::MouseButton button, int x, int y, unsigned shift, bool doubleClick);
    void MouseMove(int x, int y, unsigned shift);
    void MouseUp(Qt::MouseButton button, int x, int y, unsigned shift);
    bool KeyDown(int key, unsigned shift);
    void SelectionDown(int x, int y, unsigned shift);
    void ContextMenuAt(int x, int y);
    void BuildSurfaceMenu();
    // Shows the entries that fit the selection and enables them.
    void UpdateSurfaceMenu();
    void StartRubberBand(int x, int y);
    void StartMove(int x, int y);
    void UpdateMoveOffset(int x, int y, unsigned shift);
    // The creation rectangle of a drawing tool drag with the modifiers applied.
    void CreationPoints(TPoint& from, TPoint& to, unsigned shift) const;
    void CreateFigure(TPoint from, TPoint to);
    void ZoomToolUp(int x, int y, unsigned shift);
    void SetOverlay(const TRect& rect);
    void EndDrag();

    // Painting of the surface.
    void PaintSurface(TScaleCanvas& canvas, const TRect& update);
    void PaintGrid(TScaleCanvas& canvas);
    void PaintPrinterBorders(TScaleCanvas& canvas);
    void PaintOverlay(TScaleCanvas& canvas);
    // The handles of the one selected table, made anew when the selection changed, with the
    // figure's geometry copied; none unless exactly one table is selected.
    TRTFTabelleDataManipulator* TableManipulator();

    std::unique_ptr<TLabelDocument> FDocument;
    TMMWindow* FSurface = nullptr;
    TRuler* FRulerH = nullptr;
    TRuler* FRulerV = nullptr;
    QWidget* FPanel2 = nullptr;
    QTabBar* FTabs = nullptr;
    QPushButton* FPlus = nullptr;
    QPushButton* FMinus = nullptr;
    QWidget* FZoomBar = nullptr;
    QMenu* FPopup = nullptr;
    QMenu* FTabMenu = nullptr;

    int FTool = tcSelect;
    bool FMouseDown = false;
    int FDragMode = 0;
    bool FTrackOpenedUndo = false; // the tracker drag began with a new undo step
    TPoint FStartPoint;
    TPoint FCurrentPoint;
    TRect FDragBounds;
    TPoint FMoveOffset;
    bool FMoved = false;
    unsigned FDragShift = 0;
    Qt::MouseButton FDragButton = Qt::NoButton;
    TRect FOverlayRect;
    TColor FGridColor = RGB(240, 240, 240);
    bool FShowGrid = false;
    bool FShowBorders = false;
    TBorderInset FBorder;
    QRectF FVisibleArea{-1000, -1000, 2000, 2000};
    QString FShapeName = QStringLiteral("TPfeilShape");
    std::map<int, TFigureMaker> FMakers;
    bool FUpdatingTabs = false;
    static constexpr int kNoCursor = -1000;
    int FCursorNumber = kNoCursor;
    bool FHasFile = false;
    std::unique_ptr<TRTFTabelleDataManipulator> FManipulator;
    TFigure* FManipulated = nullptr; // the table the manipulator works on; compared, never used
};
