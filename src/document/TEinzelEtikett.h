#pragma once
// A design: one layout of a label, shown as one tab of its document. It owns its figures
// (bottom first), keeps the selection in selection order with a count per figure kind,
// the undo history, the field list and the placeholder table. Every editing command on the
// selection is an operation of the design; the window only turns input into these calls.

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "undo/KtUndo.h"
#include "undo/KtUndoDesign.h"
#include "figures/FigureList.h"
#include "platform/Types.h"

class TEtikettFiler;
class TExportCanvas;
class TFeldListe;
class TFigure;
class TFillData;
class TKtRegIniFile;
class TLabelDocument;
class TRegionScaleCanvas;
class TScaleCanvas;
class TSuchTabelle;
struct TDataRecord;

// Bounds in mm of a set of figures.
struct TMMBounds {
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;
};

// Flags of Align, as the alignment dialog returns them.
enum TAlignFlag : unsigned {
    alLeft = 1,
    alCenterH = 2,
    alRight = 4,
    alTop = 8,
    alCenterV = 16,
    alBottom = 32,
    alDistLeft = 64,
    alDistCenterH = 128,
    alDistRight = 256,
    alDistGapH = 512,
    alDistTop = 1024,
    alDistCenterV = 2048,
    alDistBottom = 4096,
    alDistGapV = 8192,
    alRefSelection = 16384,
    alRefDesign = 32768,
    alRefLastSelected = 65536,
    alDistOverDesign = 131072,
};

class TEinzelEtikett : public TKtUndoDesign {
public:
    explicit TEinzelEtikett(TLabelDocument& document);
    ~TEinzelEtikett() override;
    TEinzelEtikett(const TEinzelEtikett&) = delete;
    TEinzelEtikett& operator=(const TEinzelEtikett&) = delete;

    TLabelDocument& Document() const { return FChild; }

    // Called after every change of the selection.
    std::function<void()> FOnSelectionChange;

    // Figures and selection.
    int FigureCount() const { return FFigures.Count(); }
    TFigure* Figures(int index) const { return FFigures[index]; }
    int SelectedCount() const { return FSelection.Count(); }
    TFigure* Selected(int index) const { return FSelection[index]; }
    int IndexOf(const TFigure* figure) const { return FFigures.IndexOf(figure); }

    // Takes ownership; records the creation unless recording is suspended.
    void AddFigure(std::unique_ptr<TFigure> figure, bool select);
    void DeselectAll() override;
    void SelectFigure(int index) override;
    void DeselectSelected(int selectionIndex);
    void ToggleFigure(int index);
    void SelectInRect(TRect pixelRect);
    void SelectAll();
    void SelectNext();
    void SelectPrevious();
    void ShowTrackers(int state) override;
    int TrackerState() const { return FTrackerState; }
    int FigureAt(int x, int y);
    int SelectedFigureAt(int x, int y);
    int FigureAtEx(int x, int y, bool& isSelected);
    bool TrackerAt(int x, int y);
    void CursorAt(int x, int y);
    TRect SelectionRepaintBounds();
    TRect SelectionPixelBounds();
    TRect SelectionRectOn(TScaleCanvas& canvas);
    TMMBounds SelectionBoundsMM();
    TMMBounds FiguresBoundsMM();

    // Selection capability queries.
    int KindCount(int kind) const;
    bool HasTextAlignment() const;
    bool CanApplyImageFilter() const;
    bool HasPropertiesDialog() const;
    bool HasFill() const;
    bool HasPen() const;
    bool CanEditText() const;
    bool HasFont() const;
    int SelectionKind() const;

    // Painting, printing and persistence.
    void PaintAll();
    void PaintTrackers();
    void PaintSelectionOutline(TScaleCanvas& canvas);
    void PaintAllOutlines(TScaleCanvas& canvas);
    void PrintAll(TRegionScaleCanvas& canvas);
    void PrintSelected(TRegionScaleCanvas& canvas);
    bool PrintSelectedOnly() const { return FPrintSelectedOnly; }
    void BindData(const TDataRecord* record);
    void StartPrintJob(bool preview);
    void EndPrintJob(bool preview);
    void BeforeLabel(bool preview);
    void AfterLabel(bool preview);
    void WriteFigures(TEtikettFiler& filer);
    void WriteSelected(TEtikettFiler& filer);
    void ExportSelected(TScaleCanvas& canvas);
    void SaveTemplate(TKtRegIniFile& ini);
    void SetModified(int value);

    // Property commands: true when at least one selected figure took the value.
    bool ApplyPenColor(TColor color);
    bool ApplyPenWidth(float width);
    // Width and colour of the pen dialog as one step.
    bool ApplyPen(TColor color, float width);
    bool ApplyFillColor(TColor color);
    bool ApplyFillStyle(std::uint8_t style);
    bool ApplyFill(const TFillData& fill);
    bool ApplyFontName(const QString& name);
    bool ApplyFontSize(int size);
    bool ApplyFontStyle(unsigned style, std::uint8_t second);
    bool ApplyFontColor(TColor color);
    bool ApplyTextAlignment(std::uint8_t horizontal, std::uint8_t vertical);
    // The font dialog's choice: name, size and style as one step "Schriftart".
    bool ApplyFont(const QString& name, int size, unsigned style);

    // Dialog commands: each records its undo step, keeps it when the user confirmed and
    // drops it when not; without a suitable selection only a beep. True when confirmed.
    // "Text ändern": the editor of the one selected text, round text or rich text.
    bool EditText();
    // "Feldtext ändern": the field choice of the one selected field text.
    bool EditFieldText();
    // "Eigenschaften": the dialog of the first selected figure that has one (barcode,
    // wordart, directory, track table, table, counter).
    bool EditProperties();
    // "Größe und Position" of the one selected figure.
    bool EditPosition();
    // The editor a double click opens on the one selected figure: a text's text editor,
    // a field text's field choice, else the properties dialog, else size and position.
    bool EditSelected();
    // Kinds whose figures have a properties dialog.
    static bool HasPropertiesKind(int kind);

    // Geometry commands.
    void MoveSelectionByPixels(TPoint from, TPoint to);
    void CentreSelectionAt(double x, double y);
    void MoveSelectionBy(double dx, double dy);
    void RotateSelectionBy(double degrees);
    void ResizeSelectionBy(double dw, double dh);
    void Align(unsigned flags);

    // Stacking order.
    void OneUp();
    void ToFront();
    void OneDown();
    void ToBack();

    // Structure commands.
    void Delete();
    void Duplicate();
    void Group();
    void Ungroup();

    // Regions of special stocks (disc ring sheets): the region nearest to the selection's
    // centre, -1 without regions or selection.
    int RegionOfSelection();
    void MoveSelectionToRegion(int region);
    void CopySelectionToRegion(int region);
    void CentreSelectionOnRegion(int region);

    // Undo.
    TKtUndoList& UndoList() { return FUndoList; }
    void RecordProperties(const QString& caption) { FUndoList.RecordProperties(caption); }
    void RecordCreation(const QString& caption) { FUndoList.RecordCreation(caption); }
    void RecordOrder(const QString& caption) { FUndoList.RecordOrder(caption); }
    void SaveUndoBitmapEffekt(const QString& caption) { FUndoList.SaveUndoBitmapEffekt(caption); }
    void DropLastUndo() { FUndoList.DropLastUndo(); }
    QString LastUndoCaption() const { return FUndoList.LastUndoCaption(); }
    void Undo();
    void Redo();
    bool UndoSuspended() const { return FUndoList.Suspended(); }
    void SetUndoSuspended(bool value) { FUndoList.SetSuspended(value); }

    // Fields and placeholders.
    TFeldListe& Fields() const { return *FFields; }
    TSuchTabelle& SearchTable() const { return *FSearchTable; }
    void RefreshFieldTexts(int fieldId = -1);

    // TKtUndoDesign
    TFigureList& FigureList() override { return FFigures; }
    const TFigureList& SelectionList() const override { return FSelection; }
    void RepaintAll() override;
    void RefreshToolbar() override;
    TFigureList GroupMembers(TFigure& group) override;
    void ReleaseGroupMembers(TFigure& group) override;
    bool HoldsUndoBitmap(TFigure& figure) override;
    void SaveUndoBitmap(TFigure& figure, TMemoryStream& stream) override;
    void LoadUndoBitmap(TFigure& figure, TMemoryStream& stream) override;

private:
    // Toolbar refresh and FOnSelectionChange after a change of the selection.
    void SelectionChanged();
    void CountKind(const TFigure& figure, int delta);
    // Opens the undo step, asks every selected figure, drops the step when none took it.
    bool ApplyProperty(const char* captionKey, bool refreshToolbar, const std::function<bool(TFigure&)>& apply);
    // Runs a figure's dialog inside one undo step (see EditText).
    bool RunEditor(TFigure& figure, const QString& caption, const std::function<bool(TFigure&)>& edit);
    // Hides the trackers, records the positions, runs the change and shows them again.
    void ChangeGeometry(const char* captionKey, const std::function<void(TFigure&)>& change);
    // The screen canvas of the window, or none without one.
    TScaleCanvas* ScreenCanvas() const;
    // Union of the figures' pixel rectangles on the measuring scale, back in mm.
    TMMBounds BoundsMM(const TFigureList& list) const;
    // Centres of the sheet's regions in mm.
    std::vector<TFloatPoint> RegionCentres() const;

    TLabelDocument& FChild;
    bool FPrintSelectedOnly = false;
    int FTrackersShown = 0;
    int FTrackerState = 0;
    int FModified = 0;
    TFigureList FFigures;
    TFigureList FSelection;
    std::array<int, 22> FKindCount{}; // index = kind 1..21
    std::unique_ptr<TFeldListe> FFields;
    std::unique_ptr<TSuchTabelle> FSearchTable;
    TKtUndoList FUndoList; // last: its items refer to figures above
};
