#pragma once
// Parameterised outlines in device pixels (arrows, stars, ellipses ...): the shape base
// classes, their adjustable parameters (the hot-track block) and the registry that creates a
// shape from its class name.
//
// The owning figure hands the shape its geometry in pixels of the canvas about to be drawn on
// (centre, width, height, angle); the outline is rebuilt only when one of them or a parameter
// changed. A shape class is registered in RegisterStandardShapes (ShapeClasses.cpp) with
//   factory.Register<TEllipseShape>("TEllipseShape");

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/Types.h"

class TCanvas;
class TFillData;
class TFloatKontur;
class TMemoryStream;

// One adjustable parameter. Kind 0 (Cartesian): XValue and YValue are fractions of width and
// height measured from the centre (-0.5 = left or top edge). Kind 1 (polar): XValue is a
// radius as a fraction of width and height, YValue an angle in degrees.
struct THotTrackItem {
    std::uint8_t Kind = 0;
    float XValue = 0;
    float XMin = 0;
    float XMax = 0;
    float YValue = 0;
    float YMin = 0;
    float YMax = 0;
    friend bool operator==(const THotTrackItem&, const THotTrackItem&) = default;
};

enum : std::uint8_t { hkCartesian = 0, hkPolar = 1 };

constexpr int kMaxHotTrackItems = 8;
constexpr int kHotTrackItemSize = 28;
constexpr int kHotTrackBlockSize = 4 + kMaxHotTrackItems * kHotTrackItemSize; // 228
// Bounds and values read from outside are kept within +-this, so that no outline computation
// overflows or runs away on absurd numbers.
constexpr float kMaxHotTrackMagnitude = 1.0e6f;

// The parameters of a shape or text effect; also the 228-byte little-endian layout in files:
// Int32 count, then eight items of kind byte, three padding bytes (0) and the six singles.
struct THotTrackBlock {
    std::int32_t Count = 0;
    std::array<THotTrackItem, kMaxHotTrackItems> Items{};

    // The 228 bytes.
    QByteArray ToBytes() const;
    void Write(TMemoryStream& s) const;
    // Reads 228 raw bytes (EReadError when they are not there) and sanitizes them.
    void Read(TMemoryStream& s);
    // Size must be kHotTrackBlockSize, otherwise EReadError. Sanitized.
    static THotTrackBlock FromBytes(const QByteArray& bytes);

    // Makes a block from outside safe to use: count into 0...8; every bound finite and
    // within +-kMaxHotTrackMagnitude (a lost bound takes the other one, or 0), Min <= Max
    // (swapped otherwise); every value finite (NaN becomes Min) and clamped into Min...Max.
    void Sanitize();
    static THotTrackItem SanitizedItem(const THotTrackItem& item);

    friend bool operator==(const THotTrackBlock&, const THotTrackBlock&) = default;
};

class TAbstractAutoShape {
public:
    TAbstractAutoShape() = default;
    virtual ~TAbstractAutoShape() = default;
    TAbstractAutoShape(const TAbstractAutoShape&) = delete;
    TAbstractAutoShape& operator=(const TAbstractAutoShape&) = delete;

    // The name the class is registered under ("TEllipseShape").
    virtual QString ClassName() const = 0;

    // Half-open rectangle in device pixels.
    virtual TRect GetBounds();
    virtual TRect GetUpdateRect();
    // The outline with the canvas's pen.
    virtual void DrawOutline(TCanvas& canvas);
    // The outline filled through fill (none: not filled), then DrawOutline.
    virtual void Draw(TCanvas& canvas, TFillData* fill);
    // outlineOnly: within tolerance of the outline; otherwise inside it.
    virtual bool HitTest(int x, int y, int tolerance, bool outlineOnly);
    // Copies one item; indices outside 0...7 are ignored. The item is sanitized.
    virtual void SetHotTrackItem(int index, const THotTrackItem& item);
    // Hands GetUpdateRect to the window's invalidation.
    virtual void Invalidate(const std::function<void(const TRect&)>& invalidateRect);

    void SetCenterX(int value);
    void SetCenterY(int value);
    void SetWidth(int value);
    void SetHeight(int value);
    void SetAngle(float value);
    // Centre, size and angle at once.
    void SetGeometry(int centerX, int centerY, int width, int height, float angle);
    int CenterX() const { return FCenterX; }
    int CenterY() const { return FCenterY; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    float Angle() const { return FAngle; }

    // Copies the block in (sanitized) and marks the outline for rebuilding.
    void SetHotTrack(const THotTrackBlock& block);
    const THotTrackBlock& HotTrack() const { return FHotTrack; }
    void GetHotTrack(THotTrackBlock& block) const { block = FHotTrack; }
    int HotTrackCount() const { return FHotTrack.Count; }
    const THotTrackItem& HotTrackItem(int index) const { return FHotTrack.Items.at(std::size_t(index)); }

    bool Dirty() const { return FDirty; }
    // Asks the owner to refresh the handles.
    std::function<void()> OnChange;
    void Changed();

    // The box as reals: centre -+ size / 2.
    double Left() const { return FCenterX - FWidth / 2.0; }
    double Top() const { return FCenterY - FHeight / 2.0; }
    double Right() const { return FCenterX + FWidth / 2.0; }
    double Bottom() const { return FCenterY + FHeight / 2.0; }
    // Turned about the centre by the shape's angle, rounded.
    TPoint RotatePoint(TPoint p);
    // (cos(angle)·r·width + cx, sin(angle)·r·height + cy), rounded; angle in degrees.
    TPoint EllipsePoint(double angle, double r) const;
    static double Clamp(double v, double lo, double hi);

protected:
    // Append an item of kind 0 or 1 (ignored beyond eight).
    void AddCartesianItem(float xValue, float xMin, float xMax, float yValue, float yMin, float yMax);
    void AddPolarItem(float xValue, float xMin, float xMax, float yValue, float yMin, float yMax);
    void SetDirty() { FDirty = true; }
    void ClearDirty() { FDirty = false; }

    int FWidth = 0;
    int FCenterY = 0;
    int FCenterX = 0;
    int FHeight = 0;
    float FAngle = 0;
    THotTrackBlock FHotTrack;
    bool FDirty = false;

private:
    void AddItem(std::uint8_t kind, float xValue, float xMin, float xMax, float yValue, float yMin, float yMax);
    double FRotAngle = 0;
    double FCos = 1;
    double FSin = 0;
};

// One closed outline in FPoints (last point = first point).
class TAbstractPolygonShape : public TAbstractAutoShape {
public:
    TRect GetBounds() override;
    void DrawOutline(TCanvas& canvas) override;
    void Draw(TCanvas& canvas, TFillData* fill) override;
    bool HitTest(int x, int y, int tolerance, bool outlineOnly) override;

    // The outline, rebuilt first when dirty.
    const std::vector<TPoint>& Points();

protected:
    // Recomputes the outline (TakeOutline); overrides call the base at the end (clears the
    // dirty flag).
    virtual void BuildOutline();
    void EnsureOutline();
    // Curves of outlines are flattened this finely (pixels): well within the 0.7-pixel rule,
    // since antialiased devices show coarser pieces as facets.
    static constexpr double kDrawingFlatness = 0.1;
    // Takes the built contour turned by the shape's angle: rounded into FPoints for bounds
    // and hit tests, exact into FExactPoints for drawing.
    void TakeOutline(TFloatKontur& contour);
    // FExactPoints belong to FPoints (a class that sets FPoints alone is drawn through them).
    bool HasExactOutline() const;

    std::vector<TPoint> FPoints;
    std::vector<TFloatPoint> FExactPoints;
};

// The plain rectangle; also what an unknown class name gives.
class TDefaultShape : public TAbstractPolygonShape {
public:
    QString ClassName() const override { return QStringLiteral("TDefaultShape"); }

protected:
    void BuildOutline() override;
};

// The outline of the ellipse figure: the full ellipse, or the pie slice between the angles of
// its two polar items (degrees, growing clockwise on the device).
class TEllipseShape : public TAbstractPolygonShape {
public:
    TEllipseShape();
    QString ClassName() const override { return QStringLiteral("TEllipseShape"); }

protected:
    void BuildOutline() override;
};

class TAutoShapeFactory {
public:
    using TCreator = std::function<std::unique_ptr<TAbstractAutoShape>()>;

    // The program's factory, with every shape class registered on first use.
    static TAutoShapeFactory& Instance();

    // Keyed by the upper-cased name; a second registration of a name shows
    // "Doppelter ShapeName registriert: <name>" and keeps the first.
    void Register(const QString& className, TCreator creator);
    template <class T>
    void Register(const QString& className)
    {
        Register(className, []() -> std::unique_ptr<TAbstractAutoShape> { return std::make_unique<T>(); });
    }
    bool IsRegistered(const QString& className) const;
    // A new shape of the class (case-insensitive); an unknown name shows
    // "AutoShape ist nicht registriert: <name>" and gives a TDefaultShape.
    std::unique_ptr<TAbstractAutoShape> CreateShape(const QString& className) const;
    // The registered names as registered, in key order.
    QStringList ClassNames() const;

private:
    struct TAutoShapeMapping {
        QString ClassName;
        TCreator Creator;
    };
    std::map<QString, TAutoShapeMapping> FMappings;
};

// Registers every shape class of the program (ShapeClasses.cpp).
void RegisterStandardShapes(TAutoShapeFactory& factory);

// Shorthand for TAutoShapeFactory::Instance().CreateShape(className).
std::unique_ptr<TAbstractAutoShape> CreateAutoShape(const QString& className);
