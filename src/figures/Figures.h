#pragma once
// The figure base: everything that can be placed on a design is a figure with a centre, a
// size and an angle in mm and degrees relative to the label's top-left corner. This fixes
// the geometry, the selection state, the record header every figure's record begins with,
// the snapshot record used by undo, label clipping, and the virtual operations every
// figure answers.

#include <QString>
#include <cstdint>
#include <memory>

#include "figures/CustomTracker.h"
#include "figures/FigureOwner.h"
#include "platform/Types.h"

class QJsonObject;
class TCustomScaler;
class TEtikettFiler;
class TFillData;
class TKtRegIniFile;
class TMemoryStream;
class TRegionScaleCanvas;
class TScaleCanvas;
struct TDataRecord; // a database record; no source of records exists yet

// The class tag of a figure (FKind).
enum TFigureKind : std::uint8_t {
    fkFigure = 0,
    fkLinie = 1,
    fkRechteck = 2,
    fkEllipse = 3,
    fkText = 4,
    fkBild = 5,
    fkFigureGroup = 6,
    fkRotateText = 7,
    fkDirOutline = 8,
    fkFieldText = 9,
    fkRTFText = 10,
    fkRotateRTFText = 11,
    fkBild32 = 12,
    fkAutoForm = 13,
    fkWordart = 14,
    fkBarcode = 15,
    fkDirOutline2 = 16,
    fkCharSymbol = 17,
    fkTracktabelle = 18,
    fkRTFTabelle = 19,
    fkZaehlerfeld = 20,
    fkBarcode2D = 21,
};

// The untagged byte written before a figure's record.
enum TFigureCode : std::uint8_t {
    fcEndOfList = 0,
    fcEmpty = 2, // written by the abstract base only; reads back as no figure
    fcLinie = 4,
    fcRechteck = 5,
    fcEllipse = 6,
    fcText = 7,
    fcBild = 8,
    fcFigureGroup = 9,
    fcRotateText = 10,
    fcDirOutline = 11,
    fcFieldText = 12,
    fcRTFText = 14,
    fcRotateRTFText = 15,
    fcBild32 = 16,
    fcAutoForm = 17,
    fcWordart = 18,
    fcBarcode = 19,
    fcDirOutline2 = 20,
    fcCharSymbol = 21,
    fcTracktabelle = 22,
    fcRTFTabelle = 23,
    fcZaehlerfeld = 25,
    fcBarcode2D = 26, // unknown to readers before it, which refuse the file as for any unknown code
};

// Largest distance from the label's corner, in mm, that a figure's centre, width or height
// may have. Nothing the program makes comes near it; a record beyond it is damaged.
constexpr double kMaxFigureCoordinate = 1.0e6;

// A geometry value of a snapshot (written by this program): raises EReadError when it is
// not finite or beyond kMaxFigureCoordinate.
double CheckedFigureValue(double value);
// A geometry value read from a file: one that is not finite or beyond kMaxFigureCoordinate
// is damaged; the filer notes it and the figure gets the default instead, so one damaged
// number costs neither the figure nor the rest of the file.
double ReadFigureValue(TEtikettFiler& filer, double fallback);
// A geometry value handed to a setter: not finite gives the fallback, huge values are
// limited to kMaxFigureCoordinate.
double SaneFigureValue(double value, double fallback = 0.0);

class TFigure {
public:
    explicit TFigure(TFigureOwner* owner);
    virtual ~TFigure();
    TFigure(const TFigure&) = delete;
    TFigure& operator=(const TFigure&) = delete;

    // Virtual operations, in the order every figure class knows them.

    // Creates the tracker and connects its callbacks (see SetTracker). Called once after
    // construction (MakeFigure).
    virtual void CreateTracker() = 0;
    // Copies the current geometry into the tracker.
    virtual void UpdateTracker();
    // Rebuilds derived state after any geometry change; every setter ends with it.
    virtual void Recalc() = 0;

    virtual void SetCenterX(double value);
    virtual void SetCenterY(double value);
    // A value not greater than 0 is stored as 0.
    virtual void SetHeight(double value);
    // A negative value is stored as 0.
    virtual void SetWidth(double value);
    // Stored reduced into 0 <= angle < 360.
    virtual void SetAngle(double value);

    virtual double GetLeft() const;
    virtual void SetLeft(double value);
    virtual double GetTop() const;
    virtual void SetTop(double value);
    virtual double GetRight() const;
    virtual void SetRight(double value);
    virtual double GetBottom() const;
    virtual void SetBottom(double value);

    // The tracker starts a drag: opens the undo step ("Winkel" for the rotation handle,
    // "Größe" otherwise) and keeps the geometry and repaint rectangle of the start.
    virtual void BeginChange();

    // Pixel rectangle on the screen canvas; empty without a window.
    virtual TRect GetPixelBounds();
    virtual TRect GetRepaintBounds();

    // Geometry from a rectangle dragged on screen, converted to mm and snapped.
    virtual void SetFromPixelRect(int x1, int y1, int x2, int y2) = 0;
    // Moves the centre by the pixel difference converted to mm.
    virtual void MoveByPixels(TPoint newPoint, TPoint oldPoint) = 0;
    // Marks the repaint bounds grown by 20 pixels for repainting, without erasing.
    virtual void Invalidate();

    // On the window's screen canvas, with editor decorations and screen label clipping.
    virtual void Paint() = 0;
    // On an export canvas (clipboard bitmap or metafile), without decorations.
    virtual void PaintTo(TScaleCanvas& canvas) = 0;
    // On any scaled canvas (printer, preview, print bitmap); skipped when label clipping
    // refuses it (LabelClipAllows).
    virtual void Print(TScaleCanvas& canvas) = 0;
    virtual bool HitTest(TPoint point) = 0;

    virtual void SetSelected(bool value);
    virtual void Select();
    virtual void Deselect();
    virtual void PaintTracker();
    virtual void Refresh();

    // The class's file code, then WriteData.
    virtual void WriteToFiler(TEtikettFiler& filer);
    // Each class writes its parent's values first, then its own.
    virtual void WriteData(TEtikettFiler& filer);
    // Reads in the same order, then Recalc. Damaged geometry raises EReadError.
    virtual void ReadData(TEtikettFiler& filer);

    // "ClassName" and "CenterX", "CenterY", "Width", "Height", "Angle" rounded to 0.01.
    virtual void SaveTemplateProperties(TKtRegIniFile& ini, const QString& section);
    // The position dialog (centre, free size, angle); true when confirmed.
    virtual bool EditPosition();
    // The figure's own editor (text, barcode, ... dialog); true when confirmed. Figures
    // without one report false and change nothing.
    virtual bool Edit();

    // Property setters of the format commands: true when the figure has the property and
    // applied it; the base has none of them.
    virtual bool SetPenColor(TColor color);
    virtual bool SetPenWidth(float width);
    virtual bool SetPenStyle(std::uint8_t style);
    virtual bool SetFillColor(TColor color);
    virtual bool SetFillStyle(std::uint8_t style);
    virtual bool SetFontName(const QString& name);
    virtual bool SetFontSize(int size);
    virtual bool SetFontStyle(unsigned style, std::uint8_t second);
    virtual bool SetFill(const TFillData& fill);
    virtual bool SetFontColor(TColor color);
    virtual bool SetTextAlignment(std::uint8_t horizontal, std::uint8_t vertical);

    virtual void MoveBy(double dx, double dy);
    virtual void RotateBy(double delta);
    virtual void ResizeBy(double dw, double dh);

    // A new figure of the same class for the same document, equal to this one; the base
    // makes none.
    virtual std::unique_ptr<TFigure> Clone() const;
    // Copies centre, size, the reserved values and angle; source is of this class or a
    // descendant.
    virtual void Assign(const TFigure& source);

    // The snapshot record: the record's values in the plain encoding.
    virtual void WriteSnapshot(TMemoryStream& stream);
    virtual void ReadSnapshot(TMemoryStream& stream);

    // Only the outline, with the canvas's current pen (rubber bands).
    virtual void PaintOutline(TScaleCanvas& canvas);
    // With the canvas's label clipping (groups draw their members this way).
    virtual void PaintClipped(TScaleCanvas& canvas);
    // Bounding rectangle in the scaler's pixels; the base's is empty.
    virtual TRect GetPixelRect(const TCustomScaler& scaler);

    // Print hooks: before each label a figure may take a database record; the run and
    // label hooks let counters remember, advance and restore their values.
    virtual void BindData(const TDataRecord* record);
    virtual void StartPrintJob(bool preview);
    virtual void EndPrintJob(bool preview);
    virtual void BeforeLabel(bool preview);
    virtual void AfterLabel(bool preview);

    // Not in the record: what the class is called in templates and which file code it has.
    virtual QString ClassName() const;
    virtual std::uint8_t FileCode() const;
    // The record's values by name (lowerCamelCase, without the F), parent's first.
    virtual void DescribeFields(QJsonObject& fields) const;

    // Geometry and state.
    double CenterX() const { return FCenterX; }
    double CenterY() const { return FCenterY; }
    double Width() const { return FWidth; }
    double Height() const { return FHeight; }
    double Angle() const { return FAngle; }
    double Reserved1() const { return FReserved1; }
    double Reserved2() const { return FReserved2; }
    std::uint8_t Kind() const { return FKind; }
    bool Selected() const { return FSelected; }
    TFigureOwner* Child() const { return FChild; }
    TFigureWindow* Window() const { return FWindow; }
    TCustomTracker* Tracker() const { return FTracker.get(); }
    float OldCenterX() const { return FOldCenterX; }
    float OldCenterY() const { return FOldCenterY; }
    float OldWidth() const { return FOldWidth; }
    float OldHeight() const { return FOldHeight; }
    float OldAngle() const { return FOldAngle; }
    const TRect& OldRect() const { return FOldRect; }

    // Helpers.

    // Marks a rectangle of window pixels for repainting, without erasing.
    void InvalidatePixelRect(const TRect& rect);
    // The window's screen canvas; none without a window.
    TScaleCanvas* ScreenCanvas() const;

    // Label clipping. On the screen: selects the first label region of the document that
    // holds the figure's centre as the screen canvas's clip region (none when no region
    // does), when the option is visible and on and clipping is not suppressed.
    void SelectScreenLabelClip();
    // Printing: false when the canvas is a region canvas, the option is visible and on,
    // clipping is not suppressed, and no region of the canvas holds the figure's centre.
    bool LabelClipAllows(TScaleCanvas& canvas) const;
    // Like the screen clip, with the region canvas's own regions (nothing for others).
    void SelectCanvasLabelClip(TScaleCanvas& canvas);

    // While one of these lives (a group drawing its members), figures leave the clipping
    // alone. Nests.
    class TLabelClipSuppression {
    public:
        TLabelClipSuppression();
        ~TLabelClipSuppression();
        TLabelClipSuppression(const TLabelClipSuppression&) = delete;
        TLabelClipSuppression& operator=(const TLabelClipSuppression&) = delete;
    };
    static bool LabelClipSuppressed();

protected:
    // Takes the tracker and connects its start of change to BeginChange and its grid
    // snapping to the document's grid step.
    void SetTracker(std::unique_ptr<TCustomTracker> tracker);
    // The position dialog with a mode; centre and size are clamped into -limit...limit and
    // the angle is taken only when the mode shows it.
    bool EditPositionWith(int mode, double limit);
    // The pixel of the centre on a scaler.
    TPoint CenterPixel(const TCustomScaler& scaler) const;

    TFigureOwner* FChild = nullptr;   // not owned; may be none
    TFigureWindow* FWindow = nullptr; // not owned
    double FCenterX = 0;
    double FCenterY = 0;
    double FWidth = 0;
    double FHeight = 0;
    double FReserved1 = 0;
    double FReserved2 = 0;
    double FAngle = 0;
    std::unique_ptr<TCustomTracker> FTracker;
    float FOldCenterX = 0;
    float FOldCenterY = 0;
    float FOldWidth = 0;
    float FOldHeight = 0;
    float FOldAngle = 0;
    TRect FOldRect;
    std::uint8_t FKind = fkFigure;
    bool FSelected = false;

private:
    // Stores the seven header values after checking them.
    void SetHeader(const double (&values)[7]);
};

// Figures are made through this: constructs, then creates the tracker once the object is
// complete, so each class gets its own kind of tracker.
template <class T, class... TArgs>
std::unique_ptr<T> MakeFigure(TFigureOwner* owner, TArgs&&... args)
{
    auto figure = std::make_unique<T>(owner, std::forward<TArgs>(args)...);
    figure->CreateTracker();
    return figure;
}

// "class", "code" and the figure's fields.
QJsonObject DescribeFigure(const TFigure& figure);
// The shortest decimal that reads back as the same Single, so 0.1 shows as 0.1.
double ShortestDouble(float value);

// Prints a figure of a design. On a region canvas marked as rotated the figure is drawn
// turned by -90 degrees (centre (y, -x), angle - 90) and afterwards restored exactly from a
// snapshot, also when printing fails.
void PrintFigure(TFigure& figure, TScaleCanvas& canvas);
