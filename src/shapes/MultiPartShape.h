#pragma once
// The shapes of the catalogue drawn from several pieces: a main outline in the figure's fill,
// faces in a darker shade of it (the side of a cube, the flap of a folded corner), and fold
// lines in the pen. Shapes with holes or separate pieces (ring, sun, striped arrow, cloud)
// fill their fill-coloured pieces as one poly-polygon, so that holes stay empty.
//
// Like the single-outline shapes, each class is one definition: its name, its default
// parameters and a function of the box and parameters that appends the pieces.

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "shapes/AutoShape.h"
#include "shapes/CatalogShape.h"

class TFillData;
class TFloatKontur;

// What a piece is painted with.
enum TPartPaint : std::uint8_t {
    ppNone = 0,   // a line only (never filled)
    ppFill = 1,   // the figure's fill
    ppShade1 = 2, // the darker shade of the fill
    ppShade2 = 3, // the lighter shade of the fill
};

// The colour of a shaded face for a fill (none: silver; a pattern: grey): the fill's colour
// (a gradient's first) with the saturation limited to 0.4 and the lightness set to 0.3
// (shade 1), or limited to 0.5 and set to 0.4 (shade 2).
TColor ShapeShadeColor(const TFillData* fill, TPartPaint shade);

struct TShapePart {
    TPartPaint Paint = ppFill;
    // Drawn with the pen.
    bool Outlined = true;
    // The pen's line returns to the first point (a fill always closes).
    bool ClosedLine = true;
    // Rounded device points (bounds, hit tests) and the exact ones (drawing), both turned.
    std::vector<TPoint> Points;
    std::vector<TFloatPoint> Exact;
};

// Hands a definition's build function one outline per piece.
class TPartBuilder {
public:
    TPartBuilder(const TAbstractAutoShape& shape);
    ~TPartBuilder();

    // Starts the next piece; points go to the returned outline until the next Begin.
    TShapeOutline& Begin(TPartPaint paint, bool outlined = true, bool closedLine = true);

    double X(int i = 0) const;
    double Y(int i = 0) const;
    double cx, cy, w, h, L, T, R, B;

    // The pieces turned by the shape's angle; open lines stay open.
    std::vector<TShapePart> Finish(double angle);

private:
    const TAbstractAutoShape& FShape;
    std::vector<std::unique_ptr<TFloatKontur>> FKonturs;
    std::vector<std::unique_ptr<TShapeOutline>> FOutlines;
    std::vector<TShapePart> FParts;
};

struct TMultiPartShapeDefinition {
    const char* ClassName;
    std::vector<THotTrackItem> Items;
    void (*Build)(TPartBuilder&);
    // The fill-coloured pieces form one poly-polygon (alternate rule).
    bool PolyPolygon = false;
    // Narrows limits from the other items' values or the size before every build; the
    // values are then kept within the new limits.
    void (*AdjustLimits)(THotTrackBlock&, int width, int height) = nullptr;
};

class TMultiPartShape : public TAbstractAutoShape {
public:
    explicit TMultiPartShape(const TMultiPartShapeDefinition& definition);
    QString ClassName() const override;

    // The box of every piece (the tip of a callout included), right and bottom plus 1.
    TRect GetBounds() override;
    void DrawOutline(TCanvas& canvas) override;
    // Fills in piece order (shades without outline), then the outlines and lines.
    void Draw(TCanvas& canvas, TFillData* fill) override;
    // outlineOnly: near an outlined piece or line; otherwise inside a painted piece (the
    // poly-polygon's alternate rule for fill pieces that form one).
    bool HitTest(int x, int y, int tolerance, bool outlineOnly) override;

    const std::vector<TShapePart>& Parts();

private:
    void EnsureParts();
    const TMultiPartShapeDefinition& FDefinition;
    std::vector<TShapePart> FParts;
};

// Every multi-part shape of the catalogue.
const std::vector<TMultiPartShapeDefinition>& MultiPartShapeDefinitions();
