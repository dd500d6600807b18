/*
 * Draws, measures and hit-tests autoshapes made of several separate outlines, each with its own
 * paint. A definition supplies the class name, handle items, an optional limit adjuster and a
 * Build function that describes the parts through a TPartBuilder. EnsureParts rebuilds the parts
 * only while the shape is dirty, and every public query calls it first. ShapeShadeColor derives
 * the darker tones of shaded parts from the shape's fill.
 */
#include "shapes/MultiPartShape.h"

#include <algorithm>

#include "figures/FillData.h"
#include "figures/Gradient.h"
#include "pictures/HSLColor.h"
#include "platform/Canvas.h"
#include "platform/Region.h"
#include "shapes/TFloatKontur.h"
#include "shapes/TPolyPolygonData.h"

// No fill or an unknown kind gives silver, and pattern fills give grey. Solid and gradient fills
// are darkened in HSL, with gradients taking their first stop and black when there is none.
// Example: solid red (hue 0, s 1) becomes s 0.5, l 0.4 for ppShade2 and s 0.4, l 0.3 otherwise.
TColor ShapeShadeColor(const TFillData* fill, TPartPaint shade)
{
    constexpr TColor kSilver = RGB(192, 192, 192);
    constexpr TColor kGrey = RGB(128, 128, 128);
    if (!fill)
        return kSilver;
    TColor base;
    switch (fill->Kind()) {
    case fkSolid:
        base = fill->Color();
        break;
    case fkGradient:
        base = fill->Palette().StopCount() > 0 ? fill->Palette().Stop(0)->Color() : RGB(0, 0, 0);
        break;
    case fkPattern:
        return kGrey;
    default:
        return kSilver;
    }
    double hue, s, l;
    RGBToHSL(base, hue, s, l);
    if (shade == ppShade2)
        return HSLToRGB(hue, std::min(s, 0.5), 0.4);
    return HSLToRGB(hue, std::min(s, 0.4), 0.3);
}

// ---- TPartBuilder ----

TPartBuilder::TPartBuilder(const TAbstractAutoShape& shape)
    : cx(shape.CenterX()), cy(shape.CenterY()), w(shape.Width()), h(shape.Height()), L(shape.Left()),
      T(shape.Top()), R(shape.Right()), B(shape.Bottom()), FShape(shape)
{
}

TPartBuilder::~TPartBuilder() = default;

TShapeOutline& TPartBuilder::Begin(TPartPaint paint, bool outlined, bool closedLine)
{
    // Each part gets its own contour and outline helper on the heap, so the reference returned
    // stays valid while later parts grow the vectors.
    FKonturs.push_back(std::make_unique<TFloatKontur>(float(cx), float(cy), float(w), float(h)));
    FOutlines.push_back(std::make_unique<TShapeOutline>(*FKonturs.back(), FShape, false));
    TShapePart part;
    part.Paint = paint;
    part.Outlined = outlined;
    // Unpainted parts are never closed, so open strokes stay open.
    part.ClosedLine = closedLine && paint != ppNone;
    FParts.push_back(std::move(part));
    return *FOutlines.back();
}

double TPartBuilder::X(int i) const
{
    // Items past the shape's count read as 0, so Build can ask for items a shape lacks.
    return i < FShape.HotTrackCount() ? double(FShape.HotTrackItem(i).XValue) : 0.0;
}

double TPartBuilder::Y(int i) const
{
    return i < FShape.HotTrackCount() ? double(FShape.HotTrackItem(i).YValue) : 0.0;
}

std::vector<TShapePart> TPartBuilder::Finish(double angle)
{
    for (std::size_t i = 0; i < FParts.size(); ++i) {
        TFloatKontur& k = *FKonturs[i];
        TShapePart& part = FParts[i];
        // Closing appends the first point only when the last differs, so a part already closed
        // gains no duplicate.
        if (part.ClosedLine && k.Count() > 1) {
            const TSinglePoint first = k.Point(0), last = k.Point(k.Count() - 1);
            if (first.X != last.X || first.Y != last.Y)
                k.LineTo(first.X, first.Y);
        }
        part.Points.assign(std::size_t(k.Count()), TPoint{});
        // Both the rounded points (bounds, hit tests) and the exact points (drawing) are rotated
        // by the same angle.
        k.Output(part.Points, angle);
        part.Exact.assign(std::size_t(k.Count()), TFloatPoint{});
        k.OutputExact(part.Exact, angle);
    }
    // The parts are moved out, so a builder can finish only once.
    return std::move(FParts);
}

// ---- TMultiPartShape ----

TMultiPartShape::TMultiPartShape(const TMultiPartShapeDefinition& definition) : FDefinition(definition)
{
    for (const THotTrackItem& item : definition.Items) {
        if (item.Kind == hkPolar)
            AddPolarItem(item.XValue, item.XMin, item.XMax, item.YValue, item.YMin, item.YMax);
        else
            AddCartesianItem(item.XValue, item.XMin, item.XMax, item.YValue, item.YMin, item.YMax);
    }
}

QString TMultiPartShape::ClassName() const
{
    return QString::fromLatin1(FDefinition.ClassName);
}

void TMultiPartShape::EnsureParts()
{
    if (!FDirty)
        return;
    // Adjusted limits can leave values outside them; Sanitize pulls the values back in before the
    // parts are built from them.
    if (FDefinition.AdjustLimits && FHotTrack.Count > 0) {
        FDefinition.AdjustLimits(FHotTrack, FWidth, FHeight);
        FHotTrack.Sanitize();
    }
    TPartBuilder builder(*this);
    FDefinition.Build(builder);
    FParts = builder.Finish(FAngle);
    ClearDirty();
}

const std::vector<TShapePart>& TMultiPartShape::Parts()
{
    EnsureParts();
    return FParts;
}

TRect TMultiPartShape::GetBounds()
{
    EnsureParts();
    bool any = false;
    // The seed is replaced by the first point found, so the centre only matters when there are no
    // points at all.
    TRect r{FCenterX, FCenterY, FCenterX, FCenterY};
    for (const TShapePart& part : FParts)
        for (const TPoint& p : part.Points) {
            if (!any) {
                r = TRect{p.X, p.Y, p.X, p.Y};
                any = true;
            }
            r.Left = std::min(r.Left, p.X);
            r.Top = std::min(r.Top, p.Y);
            r.Right = std::max(r.Right, p.X);
            r.Bottom = std::max(r.Bottom, p.Y);
        }
    if (!any)
        return TAbstractAutoShape::GetBounds();
    // Right and bottom are widened by one, since the points themselves are inclusive pixels.
    ++r.Right;
    ++r.Bottom;
    return r;
}

void TMultiPartShape::DrawOutline(TCanvas& canvas)
{
    EnsureParts();
    for (const TShapePart& part : FParts)
        if (part.Outlined && part.Exact.size() >= 2)
            canvas.PolylineF(part.Exact.data(), int(part.Exact.size()));
}

void TMultiPartShape::Draw(TCanvas& canvas, TFillData* fill)
{
    EnsureParts();
    // Poly-polygon shapes fill all their fill parts in one call at the first fill part, so
    // overlapping parts are filled together; later fill parts are skipped.
    bool polyDone = false;
    for (const TShapePart& part : FParts) {
        if (part.Paint == ppNone || part.Points.size() < 3)
            continue;
        if (part.Paint == ppFill) {
            if (!fill)
                continue;
            if (!FDefinition.PolyPolygon) {
                fill->FillPolygonF(canvas, part.Exact.data(), int(part.Exact.size()));
            } else if (!polyDone) {
                polyDone = true;
                TPolyPolygonData poly;
                for (const TShapePart& p : FParts)
                    if (p.Paint == ppFill && p.Points.size() >= 3) {
                        for (const TPoint& q : p.Points)
                            poly.AddPoint(q.X, q.Y);
                        poly.ClosePolygon();
                    }
                fill->FillPolyPolygon(canvas, poly.Points().data(), poly.Counts().data(), poly.PolygonCount(),
                                      GetBounds());
            }
            continue;
        }
        // Shade parts are filled borderless with a solid derived colour; pen and brush are
        // restored so the fill and outline that follow are unaffected.
        const TPen pen = canvas.Pen;
        const TBrush brush = canvas.Brush;
        canvas.Pen.Style = TPenStyle::psClear;
        canvas.Brush.Color = ShapeShadeColor(fill, part.Paint);
        canvas.Brush.Style = TBrushStyle::bsSolid;
        canvas.PolygonF(part.Exact.data(), int(part.Exact.size()));
        canvas.Pen = pen;
        canvas.Brush = brush;
    }
    // Outlines are drawn last, above every fill and shade.
    DrawOutline(canvas);
}

bool TMultiPartShape::HitTest(int x, int y, int tolerance, bool outlineOnly)
{
    EnsureParts();
    // Outline-only hits test just the stroked parts, within the tolerance.
    if (outlineOnly) {
        for (const TShapePart& part : FParts)
            if (part.Outlined && !part.Points.empty() && PolylineHit(part.Points, x, y, tolerance))
                return true;
        return false;
    }
    if (FDefinition.PolyPolygon) {
        TPolyPolygonData poly;
        for (const TShapePart& p : FParts)
            if (p.Paint == ppFill && p.Points.size() >= 3) {
                for (const TPoint& q : p.Points)
                    poly.AddPoint(q.X, q.Y);
                poly.ClosePolygon();
            }
        if (poly.PolygonCount() > 0 && poly.ToRegion().Contains(x, y))
            return true;
    }
    for (const TShapePart& part : FParts) {
        // Fill parts of poly-polygon shapes were tested above as one region, so they are skipped
        // here.
        if (part.Paint == ppNone || part.Points.size() < 3 || (FDefinition.PolyPolygon && part.Paint == ppFill))
            continue;
        if (TRegion::Polygon(part.Points.data(), int(part.Points.size())).Contains(x, y))
            return true;
    }
    return false;
}
