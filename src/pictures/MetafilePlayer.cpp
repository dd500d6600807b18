/*
 * Plays Windows metafiles (after their placeable header) and enhanced metafiles onto a TCanvas,
 * one record at a time. PlayWmf and PlayEmf walk the records and read each record's parameters
 * through a bounds-checked TRecord. They then hand the work to one TPlayer, which holds the
 * mapping from logical units to the target box, a table of pens, brushes and fonts, an open path
 * bracket, and the clip layered inside the canvas clip found at the start. The player's
 * constructor saves the canvas state and its destructor restores it. Every change to mapping state
 * must be followed by Recompute before Map reflects it. Every mapped coordinate is clamped to
 * ±kMaxDevice.
 */
#include "pictures/MetafilePlayer.h"

#include <QPainter>
#include <QPolygon>
#include <QTransform>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "pictures/PackedDib.h"
#include "platform/Canvas.h"
#include "shapes/TFloatKontur.h"

namespace {

// Saturate and SaturateF clamp to this, so a mapped point always fits an int and a huge value
// cannot reach the canvas.
constexpr double kMaxDevice = 1.0e7;  // mapped coordinates are kept within this
// Upper bound in device pixels that MakePen applies after mapping the record's width.
constexpr int kMaxPenWidth = 10000;
// Store ignores object indices from this value up, and Add stops growing the table at this size.
constexpr int kMaxObjects = 65536;
constexpr double kCurveTolerance = 0.25; // device pixels a flattened curve may stray
// Total points one path bracket may hold; AddPoints drops any beyond this.
constexpr std::size_t kMaxPathPoints = 1000000;
// PlayClipRegion skips a region record that declares more rectangles than this.
constexpr std::uint32_t kMaxClipRects = 10000;

// NaN or infinity give 0; anything else is clamped before rounding, so the conversion to int
// cannot overflow. For example, 2.5e9 becomes 10000000 and −3.5 becomes −4.
int Saturate(double v)
{
    if (!std::isfinite(v))
        return 0;
    return int(std::lround(std::clamp(v, -kMaxDevice, kMaxDevice)));
}

// The same clamp without rounding, for points the canvas draws with fractions of a pixel.
double SaturateF(double v)
{
    return std::isfinite(v) ? std::clamp(v, -kMaxDevice, kMaxDevice) : 0.0;
}

// Only the low four bits choose the style; 0, and any value from 7 to 15, give a solid line.
TPenStyle PenStyleOf(std::uint32_t style)
{
    switch (style & 0xF) {
    case 1: return TPenStyle::psDash;
    case 2: return TPenStyle::psDot;
    case 3: return TPenStyle::psDashDot;
    case 4: return TPenStyle::psDashDotDot;
    case 5: return TPenStyle::psClear;
    case 6: return TPenStyle::psInsideFrame;
    default: return TPenStyle::psSolid;
    }
}

// Style 1 gives a clear brush and style 2 a hatch chosen by index 0 to 5; a hatch index out of
// range, or any other style, gives a solid brush. The colour always loses its top byte.
TBrush BrushOf(std::uint32_t style, TColor color, std::uint32_t hatch)
{
    TBrush brush{color & 0xFFFFFF, TBrushStyle::bsSolid};
    if (style == 1)
        brush.Style = TBrushStyle::bsClear;
    else if (style == 2) {
        static const TBrushStyle hatches[] = {TBrushStyle::bsHorizontal, TBrushStyle::bsVertical, TBrushStyle::bsFDiagonal,
                                              TBrushStyle::bsBDiagonal, TBrushStyle::bsCross, TBrushStyle::bsDiagCross};
        brush.Style = hatch < 6 ? hatches[hatch] : TBrushStyle::bsSolid;
    }
    return brush;
}

// The part of a polygon inside the box (edge by edge), so that no region is built from far
// beyond the device: a region costs a band for every pixel row it spans.
std::vector<TPoint> ClippedToBox(std::vector<TPoint> polygon, const TRect& box)
{
    // Polygon clipping in the Sutherland–Hodgman manner: one pass per box edge. Each pass keeps
    // the vertices on the inner side of the line and adds a crossing point wherever a polygon edge
    // crosses it.
    struct TEdge {
        bool Vertical; // x = At, else y = At
        double At;
        bool KeepBelow; // keeps coordinates below At
    };
    // Left and top keep coordinates at or above the line; right and bottom keep those at or below
    // it. A point lying on the line counts as inside.
    const TEdge edges[] = {{true, double(box.Left), false}, {true, double(box.Right), true},
                           {false, double(box.Top), false}, {false, double(box.Bottom), true}};
    for (const TEdge& e : edges) {
        // Once a pass leaves no vertices, the polygon lies wholly outside the box and the empty
        // vector is returned.
        if (polygon.empty())
            break;
        auto coordinate = [&](const TPoint& p) { return double(e.Vertical ? p.X : p.Y); };
        auto inside = [&](const TPoint& p) { return e.KeepBelow ? coordinate(p) <= e.At : coordinate(p) >= e.At; };
        auto cut = [&](const TPoint& a, const TPoint& b) {
            // cut is only reached when one end is inside and the other outside, so the two
            // coordinates differ and the divisor is never zero. Example: edge x = 10, a = (0, 0),
            // b = (20, 40) gives t = 0.5 and the point (10, 20).
            const double t = (e.At - coordinate(a)) / (coordinate(b) - coordinate(a));
            const double x = a.X + (double(b.X) - a.X) * t, y = a.Y + (double(b.Y) - a.Y) * t;
            return e.Vertical ? TPoint{int(e.At), int(std::lround(y))} : TPoint{int(std::lround(x)), int(e.At)};
        };
        std::vector<TPoint> out;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const TPoint& current = polygon[i];
            // For i = 0 the previous vertex wraps to the last one, so the closing edge is cut as
            // well.
            const TPoint& previous = polygon[(i + polygon.size() - 1) % polygon.size()];
            if (inside(current)) {
                if (!inside(previous))
                    out.push_back(cut(previous, current));
                out.push_back(current);
            } else if (inside(previous)) {
                out.push_back(cut(previous, current));
            }
        }
        polygon = std::move(out);
    }
    return polygon;
}

// One slot of the object table. Kind decides which of the three values Select applies; Other marks
// a placeholder that holds an index but changes nothing when selected.
struct TObject {
    enum { Pen, Brush, Font, Other } Kind = Other;
    TPen PenValue;
    TBrush BrushValue;
    TFont FontValue;
};

// Bounded little-endian reads of one record's parameters.
class TRecord {
public:
    // Keeps only a pointer, so the bytes must outlive the record.
    TRecord(const char* data, qint64 size) : FData(data), FSize(size) {}
    // Each typed reader passes through this test and yields 0 for a field outside the record, so a
    // short record reads as zeros.
    bool Has(qint64 offset, qint64 count) const { return offset >= 0 && count >= 0 && offset + count <= FSize; }
    std::int16_t I16(qint64 o) const { return Has(o, 2) ? qFromLittleEndian<std::int16_t>(FData + o) : 0; }
    std::uint16_t U16(qint64 o) const { return Has(o, 2) ? qFromLittleEndian<std::uint16_t>(FData + o) : 0; }
    std::int32_t I32(qint64 o) const { return Has(o, 4) ? qFromLittleEndian<std::int32_t>(FData + o) : 0; }
    std::uint32_t U32(qint64 o) const { return Has(o, 4) ? qFromLittleEndian<std::uint32_t>(FData + o) : 0; }
    float F32(qint64 o) const { return Has(o, 4) ? qFromLittleEndian<float>(FData + o) : 0.0f; }
    // Unlike the readers, At makes no bounds test; its callers establish the range first, with Has
    // or a word count.
    const char* At(qint64 o) const { return FData + o; }
    qint64 Size() const { return FSize; }

private:
    const char* FData;
    qint64 FSize;
};

// State of one playback: mapping, objects, path and clip. Because the destructor unwinds every
// SaveDC still open and then the constructor's own save, playing a picture leaves the canvas pen,
// brush, font and clip as they were.
class TPlayer {
public:
    TPlayer(TCanvas& canvas, const TRect& source, const TRect& target, double angle)
        : FCanvas(canvas), FSource(source), FTarget(target), FAngle(angle)
    {
        FCanvas.SaveState();
        FCanvas.Pen = TPen{};
        FCanvas.Brush = TBrush{};
        FCanvas.Font = TFont{};
        // The canvas clip on entry becomes the meta region, and every clip the records set is
        // intersected with it.
        FMeta = FCanvas.ClipRegion();
    }
    ~TPlayer()
    {
        // Unwinds the SaveDC states still open before restoring the state the constructor saved.
        for (; FSaved > 0; --FSaved)
            FCanvas.RestoreState();
        FCanvas.RestoreState();
    }

    // Mapping state.
    QPointF WindowOrg{0, 0}, WindowExt{1, 1}, ViewportOrg{0, 0}, ViewportExt{1, 1};
    // 8 (anisotropic) is the default that PlayWmf relies on; PlayEmf sets 1 before its first
    // Recompute.
    int MapMode = 8;
    // 2 makes Recompute apply World; any transform record sets it.
    int GraphicsMode = 1;
    int PolyFillMode = 1; // 1 alternate, 2 winding
    unsigned TextAlign = 0;
    QTransform World;
    // Reference-device pixels per logical unit, set by the map mode record of enhanced files; a
    // negative y value makes the axis grow upward.
    double UnitScaleX = 1, UnitScaleY = 1; // for the fixed map modes (enhanced files)

    // Builds two transforms. The frame maps the source rectangle onto the target box and turns it
    // about the box centre. The logical map goes from window to viewport, with World applied first
    // in mode 2. FPoint is the logical map followed by the frame. On a zero source or window
    // extent the result is false and the previous mapping stays in force.
    bool Recompute()
    {
        const double sw = FSource.Right - FSource.Left, sh = FSource.Bottom - FSource.Top;
        if (sw == 0 || sh == 0)
            return false;
        // Example: a source 1000 wide onto a target 100 wide gives sx = 0.1, so a logical unit at
        // the identity window maps to a tenth of a pixel.
        const double sx = (FTarget.Right - FTarget.Left) / sw, sy = (FTarget.Bottom - FTarget.Top) / sh;
        QTransform frame;
        frame.translate(-FSource.Left, -FSource.Top);
        frame *= QTransform::fromScale(sx, sy);
        frame *= QTransform::fromTranslate(FTarget.Left, FTarget.Top);
        if (FAngle != 0) {
            const double cx = (FTarget.Left + FTarget.Right) / 2, cy = (FTarget.Top + FTarget.Bottom) / 2;
            QTransform turn;
            turn.translate(cx, cy);
            // Qt turns positive degrees clockwise on a y-down device, matching the clockwise turn
            // on the page.
            turn.rotate(FAngle);
            turn.translate(-cx, -cy);
            frame *= turn;
        }
        double kx = UnitScaleX, ky = UnitScaleY;
        // Modes 7 and 8 take the scale from the extents and mode 1 uses one unit per pixel. Any
        // other mode keeps the UnitScale values last set by the map mode record.
        if (MapMode == 7 || MapMode == 8) {
            if (WindowExt.x() == 0 || WindowExt.y() == 0)
                return false;
            kx = ViewportExt.x() / WindowExt.x();
            ky = ViewportExt.y() / WindowExt.y();
            // Example: kx = 2, ky = −0.5 become 0.5 and −0.5.
            if (MapMode == 7) // isotropic: the smaller scale on both axes, signs kept
                kx = std::copysign(std::min(std::abs(kx), std::abs(ky)), kx),
                ky = std::copysign(std::min(std::abs(kx), std::abs(ky)), ky);
        } else if (MapMode == 1) {
            kx = ky = 1;
        }
        QTransform logical = QTransform::fromTranslate(-WindowOrg.x(), -WindowOrg.y());
        logical *= QTransform::fromScale(kx, ky);
        logical *= QTransform::fromTranslate(ViewportOrg.x(), ViewportOrg.y());
        // In Qt, A * B applies A first, so points pass through World before the window-to-viewport
        // step.
        if (GraphicsMode == 2)
            logical = World * logical;
        FFrame = frame;
        // The frame comes last, so the turn and the fit to the target apply to everything the
        // records map.
        FPoint = logical * frame;
        // Length scales for widths and heights: frame scale times logical scale, times the length
        // of World's x or y axis vector in mode 2. They are absolute values, so a mirrored mapping
        // still gives positive pen widths.
        FSizeX = std::abs(sx * kx * (GraphicsMode == 2 ? std::hypot(World.m11(), World.m12()) : 1.0));
        FSizeY = std::abs(sy * ky * (GraphicsMode == 2 ? std::hypot(World.m21(), World.m22()) : 1.0));
        return true;
    }

    // The point mapping every drawing record uses; results are saturated to ints.
    TPoint Map(double x, double y) const
    {
        const QPointF p = FPoint.map(QPointF(x, y));
        return TPoint{Saturate(p.x()), Saturate(p.y())};
    }
    TFloatPoint MapF(double x, double y) const
    {
        const QPointF p = FPoint.map(QPointF(x, y));
        return TFloatPoint{SaturateF(p.x()), SaturateF(p.y())};
    }
    // Device units of the recording device (regions of enhanced files): the frame alone.
    TPoint MapDevice(double x, double y) const
    {
        const QPointF p = FFrame.map(QPointF(x, y));
        return TPoint{Saturate(p.x()), Saturate(p.y())};
    }
    // Length mappings for pen widths, font heights and text advances; the sign of the input is
    // kept, because the scales are non-negative.
    int MapWidth(double w) const { return Saturate(w * FSizeX); }
    int MapHeight(double h) const { return Saturate(h * FSizeY); }

    // Objects.
    std::vector<std::optional<TObject>> Objects;
    // Enhanced records name their index. The table grows with empty slots up to it, and indices
    // from kMaxObjects up are dropped.
    void Store(std::size_t index, const TObject& object)
    {
        if (index >= std::size_t(kMaxObjects))
            return;
        if (index >= Objects.size())
            Objects.resize(index + 1);
        Objects[index] = object;
    }
    // Windows metafile records carry no index, so the object takes the lowest empty slot; later
    // select and delete records find it by that slot. When the table is full at kMaxObjects, the
    // object is dropped.
    void Add(const TObject& object)
    {
        for (auto& slot : Objects)
            if (!slot) {
                slot = object;
                return;
            }
        if (Objects.size() < std::size_t(kMaxObjects))
            Objects.push_back(object);
    }
    void Select(std::size_t index)
    {
        // An index that is empty or beyond the table is ignored.
        if (index >= Objects.size() || !Objects[index])
            return;
        const TObject& o = *Objects[index];
        if (o.Kind == TObject::Pen)
            FCanvas.Pen = o.PenValue;
        else if (o.Kind == TObject::Brush)
            FCanvas.Brush = o.BrushValue;
        else if (o.Kind == TObject::Font) {
            // A selected font keeps the current text colour, which only the text colour records
            // change.
            const TColor color = FCanvas.Font.Color;
            FCanvas.Font = o.FontValue;
            FCanvas.Font.Color = color;
        }
    }
    // Only frees the slot; a pen or brush already on the canvas stays in use.
    void Delete(std::size_t index)
    {
        if (index < Objects.size())
            Objects[index].reset();
    }
    // Stock index after the high bit is removed: 0 to 4 are solid brushes from white to black, 5 a
    // hollow brush, 6 and 7 white and black one-pixel pens, and 8 a hollow pen. Every other index
    // is ignored.
    void SelectStock(std::uint32_t stock)
    {
        switch (stock) {
        case 0: FCanvas.Brush = TBrush{clWhite, TBrushStyle::bsSolid}; break;
        case 1: FCanvas.Brush = TBrush{RGB(192, 192, 192), TBrushStyle::bsSolid}; break;
        case 2: FCanvas.Brush = TBrush{RGB(128, 128, 128), TBrushStyle::bsSolid}; break;
        case 3: FCanvas.Brush = TBrush{RGB(64, 64, 64), TBrushStyle::bsSolid}; break;
        case 4: FCanvas.Brush = TBrush{clBlack, TBrushStyle::bsSolid}; break;
        case 5: FCanvas.Brush.Style = TBrushStyle::bsClear; break;
        case 6: FCanvas.Pen = TPen{clWhite, 1, TPenStyle::psSolid}; break;
        case 7: FCanvas.Pen = TPen{clBlack, 1, TPenStyle::psSolid}; break;
        case 8: FCanvas.Pen.Style = TPenStyle::psClear; break;
        default: break;
        }
    }
    // The width is mapped on both axes and the two results are averaged. Example: FSizeX 2, FSizeY
    // 4 and width 3 give (6 + 12) / 2 = 9. A width of 0 stays 0.
    TPen MakePen(std::uint32_t style, double width, TColor color) const
    {
        const int w = std::clamp((MapWidth(width) + MapHeight(width)) / 2, 0, kMaxPenWidth);
        return TPen{color & 0xFFFFFF, w, PenStyleOf(style)};
    }
    TFont MakeFont(std::int32_t height, std::int32_t width, std::int32_t escapement, std::int32_t weight, bool italic,
                   bool underline, bool strike, const QString& face) const
    {
        (void)width;
        TFont font;
        if (!face.isEmpty())
            font.Name = face;
        // The mapped height is held to ±100000 pixels.
        font.Height = std::clamp(MapHeight(height), -100000, 100000);
        // A negative record height stays negative after mapping.
        if (height < 0 && font.Height > 0)
            font.Height = -font.Height;
        // Bold starts at weight 600; the other styles come from the three flags.
        font.Style = (weight >= 600 ? fsBold : 0) | (italic ? fsItalic : 0) | (underline ? fsUnderline : 0) |
            (strike ? fsStrikeOut : 0);
        // The picture's turn (clockwise) lowers the counter-clockwise escapement.
        font.Escapement = int((std::int64_t(escapement) - std::lround(FAngle * 10)) % 3600);
        // Example for the escapement above: 900 tenths with a 30° picture turn gives 900 − 300 =
        // 600, and the remainder keeps it within ±3599. Orientation copies it.
        font.Orientation = font.Escapement;
        return font;
    }

    // Drawing. Inside a path bracket the outlines are collected instead of drawn.
    void Polygon(const std::vector<TPoint>& points)
    {
        // Inside a path bracket the points become a figure whatever their number; outside, fewer
        // than two points draw nothing.
        if (FPathOpen)
            AddFigure(points, true);
        else if (points.size() >= 2)
            FCanvas.Polygon(points.data(), int(points.size()));
    }
    void Polyline(const std::vector<TPoint>& points)
    {
        if (FPathOpen)
            AddFigure(points, false);
        else if (points.size() >= 2)
            FCanvas.Polyline(points.data(), int(points.size()));
    }
    // Flattened curves keep their fractions of a pixel where the device places them.
    void Outline(const std::vector<TFloatPoint>& points, bool closed)
    {
        // Path figures hold whole device points, so the flattened fractions are rounded here.
        if (FPathOpen) {
            std::vector<TPoint> rounded;
            for (const TFloatPoint& p : points)
                rounded.push_back(TPoint{Saturate(p.X), Saturate(p.Y)});
            AddFigure(rounded, closed);
        } else if (points.size() >= 2) {
            closed ? FCanvas.PolygonF(points.data(), int(points.size()))
                   : FCanvas.PolylineF(points.data(), int(points.size()));
        }
    }
    // In a path, a move opens a one-point figure; AddFigure replaces it if another figure follows,
    // while PolylineTo extends it. The canvas pen position moves in both cases.
    void MoveTo(double x, double y)
    {
        const TPoint p = Map(x, y);
        if (FPathOpen)
            AddFigure({p}, false);
        FCanvas.MoveTo(p.X, p.Y);
    }
    void LineTo(double x, double y)
    {
        const TPoint p = Map(x, y);
        // A single point, so outside a path this becomes a canvas LineTo.
        PolylineTo({p});
    }
    // Lines on from the current position, which moves to the last point.
    void PolylineTo(const std::vector<TPoint>& points)
    {
        // No points: the pen position stays where it is.
        if (points.empty())
            return;
        if (FPathOpen) {
            // Opens a new figure at the pen position unless the last figure is still open and ends
            // exactly there.
            if (FPath.empty() || FPath.back().Closed || FPath.back().Points.empty() ||
                FPath.back().Points.back() != FCanvas.PenPos())
                AddFigure({FCanvas.PenPos()}, false);
            AddPoints(FPath.back(), points);
        } else if (points.size() == 1) {
            // The canvas LineTo moves the pen itself, so the MoveTo below is skipped.
            FCanvas.LineTo(points[0].X, points[0].Y);
            return;
        } else {
            // Several points become one polyline that starts at the pen position.
            std::vector<TPoint> line{FCanvas.PenPos()};
            line.insert(line.end(), points.begin(), points.end());
            FCanvas.Polyline(line.data(), int(line.size()));
        }
        // Leaves the pen at the last point, so a following PolylineTo or LineTo continues from it.
        FCanvas.MoveTo(points.back().X, points.back().Y);
    }
    // Start point, then control, control, end per cubic piece; flattened on the device.
    static std::vector<TPoint> Beziers(const std::vector<TPoint>& points)
    {
        // With fewer than four points, a single point gives nothing, and two or three come back
        // unchanged and draw as straight lines. Points after the last complete group of three are
        // ignored: seven points make two pieces, and eight still make two.
        if (points.size() < 4)
            return points.size() == 1 ? std::vector<TPoint>{} : points;
        // The curve is flattened in the points' own units, which are already device pixels here.
        TFloatKontur k(0, 0, 1, 1, kCurveTolerance);
        k.MoveTo(float(points[0].X), float(points[0].Y));
        for (std::size_t i = 1; i + 2 < points.size(); i += 3)
            k.CubicTo(float(points[i].X), float(points[i].Y), float(points[i + 1].X), float(points[i + 1].Y),
                      float(points[i + 2].X), float(points[i + 2].Y));
        // Sized from the flattened count before Output fills it.
        std::vector<TPoint> flat(std::size_t(k.Count()));
        k.Output(flat, 0);
        return flat;
    }
    void Rectangle(double l, double t, double r, double b)
    {
        Polygon({Map(l, t), Map(r, t), Map(r, b), Map(l, b), Map(l, t)});
    }
    // The arc of the ellipse about (cx, cy) with radii (rx, ry) from angle a to b (radians,
    // logical coordinates), flattened after mapping, so it stays exact at any turn or scale.
    void AppendArc(TFloatKontur& k, double cx, double cy, double rx, double ry, double a, double b) const
    {
        // Each angle's point is mapped before flattening, so the tolerance is measured in device
        // pixels.
        const auto at = [&](double t) {
            const TFloatPoint p = MapF(cx + rx * std::cos(t), cy + ry * std::sin(t));
            return TSinglePoint{float(p.X), float(p.Y)};
        };
        // The first arc starts the outline; each later arc is joined to the previous end by a
        // straight line, which gives RoundRect its straight edges.
        if (k.Count() == 0) {
            const TSinglePoint p = at(a);
            k.MoveTo(p.X, p.Y);
        } else {
            const TSinglePoint p = at(a);
            k.LineTo(p.X, p.Y);
        }
        // Quarter turns at most per piece, so the flatness test cannot miss a bulge.
        const int pieces = std::max(1, int(std::ceil(std::abs(b - a) / (M_PI / 2))));
        // Example: a full turn of 2π makes four pieces and 0.1 radians makes one; each piece
        // receives the point function and its start and end angles.
        for (int i = 0; i < pieces; ++i)
            k.CurveTo(at, a + (b - a) * i / pieces, a + (b - a) * (i + 1) / pieces);
    }
    // Takes the flattened points with their fractions of a pixel.
    static std::vector<TFloatPoint> Points(TFloatKontur& k)
    {
        std::vector<TFloatPoint> points(std::size_t(k.Count()));
        k.OutputExact(points, 0);
        return points;
    }
    // The ellipse of the box, or the part of it from the start to the end point's angle
    // (counter-clockwise); kind 0 ellipse, 1 arc, 2 chord, 3 pie.
    void EllipticShape(double l, double t, double r, double b, int kind, double x1 = 0, double y1 = 0, double x2 = 0,
                       double y2 = 0)
    {
        // The radii come out negative when the box is given reversed; the shape is still traced,
        // just mirrored.
        const double cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l) / 2, ry = (b - t) / 2;
        double a1 = 0, a2 = -2 * M_PI;
        // The angles are the directions of the given points from the centre, not scaled by the
        // radii, so the points need not lie on the ellipse.
        if (kind != 0) {
            a1 = std::atan2(y1 - cy, x1 - cx);
            a2 = std::atan2(y2 - cy, x2 - cx);
            // Counter-clockwise on a y-down page is decreasing angle.
            while (a2 >= a1)
                a2 -= 2 * M_PI;
            // Example: a start at angle 0 and an end at −π/2 (above the centre on a y-down page)
            // keep a2 = −π/2, a quarter arc; an end at +π/2 becomes −3π/2. Coinciding angles draw
            // the whole ellipse.
            if (a1 - a2 < 1e-9)
                a2 = a1 - 2 * M_PI;
        }
        TFloatKontur k(0, 0, 1, 1, kCurveTolerance);
        AppendArc(k, cx, cy, rx, ry, a1, a2);
        // A pie adds the centre; a chord closes straight back to the start; an arc stays open.
        if (kind == 3) {
            const TFloatPoint c = MapF(cx, cy);
            k.LineTo(float(c.X), float(c.Y));
        }
        Outline(Points(k), kind != 1);
    }
    // Straight edges and the quarter ellipses of the corners (ew, eh: the corner ellipse's
    // size, at most the box's).
    void RoundRect(double l, double t, double r, double b, double ew, double eh)
    {
        // The box is normalised first, so the corner centres below lie inside it.
        if (l > r)
            std::swap(l, r);
        if (t > b)
            std::swap(t, b);
        // Example: a 100 × 40 box with a 60 × 60 corner ellipse gives rx = 30 and ry = 20, capped
        // at half the box.
        const double rx = std::min(std::abs(ew), r - l) / 2, ry = std::min(std::abs(eh), b - t) / 2;
        TFloatKontur k(0, 0, 1, 1, kCurveTolerance);
        // Corners go clockwise from the top right on a y-down page; −π/2 lies straight up from a
        // corner centre.
        AppendArc(k, r - rx, t + ry, rx, ry, -M_PI / 2, 0);
        AppendArc(k, r - rx, b - ry, rx, ry, 0, M_PI / 2);
        AppendArc(k, l + rx, b - ry, rx, ry, M_PI / 2, M_PI);
        AppendArc(k, l + rx, t + ry, rx, ry, M_PI, 1.5 * M_PI);
        Outline(Points(k), true);
    }

    // Paths: figures in device points, drawn or made the clip by the path records.
    void BeginPath()
    {
        // A new bracket discards any figures left from an earlier one.
        FPath.clear();
        FPathPoints = 0;
        FPathOpen = true;
    }
    // The figures stay, for DrawPath or SelectClipPath to use.
    void EndPath() { FPathOpen = false; }
    void AbortPath()
    {
        FPath.clear();
        FPathPoints = 0;
        FPathOpen = false;
    }
    void CloseFigure()
    {
        if (FPathOpen && !FPath.empty())
            FPath.back().Closed = true;
    }
    // fill: the figures filled with the brush (closed); stroke: outlined with the pen.
    void DrawPath(bool fill, bool stroke)
    {
        if (FPathOpen)
            return; // only a closed bracket is drawn
        // All figures of three points or more are filled in one PolyPolygon with the pen hidden,
        // and the pen is restored for the stroke pass.
        if (fill) {
            std::vector<TPoint> points;
            std::vector<int> counts;
            for (const TFigure& f : FPath)
                if (f.Points.size() >= 3) {
                    points.insert(points.end(), f.Points.begin(), f.Points.end());
                    counts.push_back(int(f.Points.size()));
                }
            if (!counts.empty()) {
                const TPen pen = FCanvas.Pen;
                FCanvas.Pen.Style = TPenStyle::psClear;
                FCanvas.PolyPolygon(points.data(), counts.data(), int(counts.size()));
                FCanvas.Pen = pen;
            }
        }
        if (stroke)
            for (const TFigure& f : FPath) {
                std::vector<TPoint> line = f.Points;
                // A figure that is filled is stroked closed even if no record closed it.
                if ((f.Closed || fill) && line.size() >= 2)
                    line.push_back(line.front());
                if (line.size() >= 2)
                    FCanvas.Polyline(line.data(), int(line.size()));
            }
        // The path is consumed whether it was filled, stroked or both.
        AbortPath();
    }
    void SelectClipPath(std::uint32_t mode)
    {
        if (FPathOpen)
            return;
        std::vector<TPoint> points;
        std::vector<int> counts;
        for (const TFigure& f : FPath)
            if (const std::vector<TPoint> q = DevicePolygon(f.Points); q.size() >= 3) {
                points.insert(points.end(), q.begin(), q.end());
                counts.push_back(int(q.size()));
            }
        // PolyFillMode 2 builds the region with the winding rule; a path without usable figures
        // gives an empty region.
        CombineClip(TRegion::PolyPolygon(points.data(), counts.data(), int(counts.size()), PolyFillMode == 2), mode);
        AbortPath();
    }

    // Clipping: the records' clip in device pixels, always within the clip the canvas had
    // when playback began (the meta region).
    // Device points cut to the meta region's box (with a pixel to spare): nothing outside
    // it can show.
    std::vector<TPoint> DevicePolygon(const std::vector<TPoint>& logical) const
    {
        // Goes through the canvas's own logical-to-device mapping, since regions are held in
        // device pixels.
        std::vector<TPoint> device;
        for (const TPoint& p : logical)
            device.push_back(FCanvas.LogicalToDevice(p));
        const TRect box = FMeta.BoundingBox();
        // The box is widened by a pixel on each side.
        return ClippedToBox(std::move(device), TRect{box.Left - 1, box.Top - 1, box.Right + 1, box.Bottom + 1});
    }
    TRegion DeviceQuad(TPoint a, TPoint b, TPoint c, TPoint d) const
    {
        const std::vector<TPoint> q = DevicePolygon({a, b, c, d});
        // A quad cut away entirely gives an empty region.
        return q.size() >= 3 ? TRegion::Polygon(q.data(), int(q.size())) : TRegion{};
    }
    TRegion LogicalRect(double l, double t, double r, double b) const
    {
        return DeviceQuad(Map(l, t), Map(r, t), Map(r, b), Map(l, b));
    }
    // Modes: 1 and, 2 or, 3 exclusive or, 4 difference, 5 copy.
    void CombineClip(const TRegion& region, std::uint32_t mode)
    {
        // Without a clip record in force, the meta region stands in as the current clip.
        const TRegion current = FClip ? *FClip : FMeta;
        switch (mode) {
        case 1: FClip = current.Intersected(region); break;
        case 2: FClip = current.United(region); break;
        case 3: FClip = current.Xored(region); break;
        case 4: FClip = current.Subtracted(region); break;
        case 5: FClip = region; break;
        // An unknown mode leaves the clip and the canvas untouched.
        default: return;
        }
        ApplyClip();
    }
    // With the clip removed, only the meta region applies.
    void ResetClip()
    {
        FClip.reset();
        ApplyClip();
    }
    // Nothing moves until a clip record is in force. The offset is mapped as the difference of two
    // mapped points, so scale, mirroring and turn apply: at a scale of 0.5, (10, 0) moves the clip
    // 5 pixels.
    void OffsetClip(double dx, double dy)
    {
        if (!FClip)
            return;
        const TPoint o = FCanvas.LogicalToDevice(Map(0, 0)), p = FCanvas.LogicalToDevice(Map(dx, dy));
        FClip->Offset(p.X - o.X, p.Y - o.Y);
        ApplyClip();
    }
    // The current clip becomes the meta region; the clip is reset.
    void SetMetaRegion()
    {
        // The meta region narrows to the current clip; after that only a smaller clip can be set
        // within it.
        if (FClip)
            FMeta = FMeta.Intersected(*FClip);
        ResetClip();
    }
    // Each clip sent to the canvas lies within the meta region.
    void ApplyClip()
    {
        const TRegion clip = FClip ? FMeta.Intersected(*FClip) : FMeta;
        FCanvas.SelectClipRegion(&clip);
    }

    void Text(double x, double y, const QString& text, const std::vector<double>& advances)
    {
        // Empty text draws nothing and measures nothing.
        if (text.isEmpty())
            return;
        TPoint p = Map(x, y);
        // The canvas writes from the top-left corner; other alignments move the start along
        // the turned text's own axes.
        double dx = 0, dy = 0;
        // Alignment bits: 6 means centre (half the width) and 2 means right (the whole width). For
        // the vertical shift, 24 means baseline (the ascent) and 8 alone means bottom (the full
        // height). No bits means top-left and no shift.
        if ((TextAlign & 6) == 6 || (TextAlign & 6) == 2) {
            const double width = FCanvas.TextExtent(text).cx;
            dx = (TextAlign & 6) == 6 ? width / 2 : width;
        }
        if ((TextAlign & 24) == 24)
            dy = FCanvas.GetTextMetrics().Ascent;
        else if (TextAlign & 8)
            dy = FCanvas.GetTextMetrics().Height;
        if (dx != 0 || dy != 0) {
            // Escapement is in tenths of a degree, counter-clockwise. Example: centred text 40
            // wide at escapement 0 moves 20 left; at 900, where the text runs upward, the start
            // moves 20 down instead.
            const double e = FCanvas.Font.Escapement * M_PI / 1800;
            p.X = Saturate(p.X - dx * std::cos(e) - dy * std::sin(e));
            p.Y = Saturate(p.Y + dx * std::sin(e) - dy * std::cos(e));
        }
        // Advances are used only if there is at least one per character; otherwise the canvas
        // spaces the text itself.
        if (advances.size() >= std::size_t(text.size())) {
            // Running sums mapped, so rounding does not add up.
            std::vector<int> mapped;
            // Example: advances 10, 10, 10 at scale 0.35 map the sums 10, 20 and 30 to 4, 7 and
            // 11, giving steps 4, 3 and 4. Rounding each advance alone would give 12 in total.
            double sum = 0;
            int previous = 0;
            for (qsizetype i = 0; i < text.size(); ++i) {
                sum += advances[std::size_t(i)];
                const int at = MapWidth(sum);
                mapped.push_back(at - previous);
                previous = at;
            }
            FCanvas.TextOutAdvances(p.X, p.Y, text, mapped);
        } else {
            FCanvas.TextOut(p.X, p.Y, text);
        }
    }
    // Saves beyond 1000 are ignored.
    void SaveDC()
    {
        if (FSaved >= 1000)
            return;
        FCanvas.SaveState();
        ++FSaved;
        // The clip and meta region are saved too, so a restore undoes clip records made after the
        // save.
        FStates.push_back({WindowOrg, WindowExt, ViewportOrg, ViewportExt, MapMode, GraphicsMode, World, TextAlign,
                           PolyFillMode, FClip, FMeta});
    }
    // level < 0: that many states back; level > 0: back to the state saved as that number.
    // A level beyond the saved states is ignored.
    void RestoreDC(int level = -1)
    {
        // Example: with three states saved, level 2 pops two and leaves one, and level −1 pops
        // one. Level 0 gives a count of FSaved + 1 and is ignored.
        const int count = level < 0 ? -level : FSaved - level + 1;
        if (count <= 0 || count > FSaved)
            return;
        for (int i = 0; i < count; ++i) {
            FCanvas.RestoreState();
            --FSaved;
            const TState s = FStates.back();
            FStates.pop_back();
            WindowOrg = s.WindowOrg, WindowExt = s.WindowExt, ViewportOrg = s.ViewportOrg, ViewportExt = s.ViewportExt;
            MapMode = s.MapMode, GraphicsMode = s.GraphicsMode, World = s.World, TextAlign = s.TextAlign;
            PolyFillMode = s.PolyFillMode, FClip = s.Clip, FMeta = s.Meta;
        }
        // The mapping state came back from the snapshot, so the transforms are rebuilt.
        Recompute();
    }

    // Public, because the free functions below draw on the canvas directly.
    TCanvas& FCanvas;
    // Degrees clockwise; MakeFont also uses it to lower the escapement of text.
    double FAngle;

private:
    // One snapshot per SaveDC, paired with one canvas SaveState.
    struct TState {
        QPointF WindowOrg, WindowExt, ViewportOrg, ViewportExt;
        int MapMode, GraphicsMode;
        QTransform World;
        unsigned TextAlign;
        int PolyFillMode;
        std::optional<TRegion> Clip;
        TRegion Meta;
    };
    // Points are in device pixels; Closed comes from CloseFigure or from a closed shape.
    struct TFigure {
        std::vector<TPoint> Points;
        bool Closed = false;
    };
    void AddFigure(const std::vector<TPoint>& points, bool closed)
    {
        // An open figure of one point is a move with nothing drawn from it, so the new figure
        // replaces it.
        if (!FPath.empty() && FPath.back().Points.size() == 1 && !FPath.back().Closed)
            FPath.pop_back(); // a lone move
        FPath.push_back(TFigure{{}, closed});
        AddPoints(FPath.back(), points);
    }
    void AddPoints(TFigure& figure, const std::vector<TPoint>& points)
    {
        // The min keeps the unsigned subtraction from wrapping. Once the bracket holds
        // kMaxPathPoints points, further points are dropped without notice.
        const std::size_t room = kMaxPathPoints - std::min(kMaxPathPoints, FPathPoints);
        const std::size_t n = std::min(room, points.size());
        figure.Points.insert(figure.Points.end(), points.begin(), points.begin() + std::ptrdiff_t(n));
        FPathPoints += n;
    }

    TRect FSource, FTarget;
    // Source rectangle to target box, including the turn.
    QTransform FFrame;
    // Logical coordinates to device: the logical map, then the frame.
    QTransform FPoint;
    // Absolute length scales for MapWidth and MapHeight.
    double FSizeX = 1, FSizeY = 1;
    // Number of open SaveDC states; it always equals the size of FStates.
    int FSaved = 0;
    std::vector<TState> FStates;
    std::vector<TFigure> FPath;
    std::size_t FPathPoints = 0;
    bool FPathOpen = false;
    // Unset means no clip record is in force.
    std::optional<TRegion> FClip;
    // The canvas clip at the start, narrowed by SetMetaRegion; its bounding box limits every clip
    // polygon.
    TRegion FMeta;
};

// Each byte becomes the code point 0 to 255; zero bytes are kept, not taken as an end.
QString Latin1Text(const char* data, int count)
{
    QString text;
    for (int i = 0; i < count; ++i) {
        const char c = data[i];
        text += QChar(std::uint8_t(c));
    }
    return text;
}

// Enhanced ExtSelectClipRgn: region data in the recording device's pixels, combined with
// the clip by the record's mode; a copy without data resets the clip.
void PlayClipRegion(TPlayer& player, const TRecord& r)
{
    // Size of the region data and the combine mode.
    const std::uint32_t size = r.U32(0), mode = r.U32(4);
    if (size == 0) {
        if (mode == 5)
            player.ResetClip();
        return;
    }
    // Region header: its size, type, rectangle count, data size, bounds; then the rectangles.
    const std::uint32_t n = r.U32(16);
    // A 32-byte region header starts at parameter offset 8, with the rectangle count at header
    // offset 8. The declared rectangles must fit after it: a size of 64 holds at most two.
    if (size < 32 || !r.Has(8, size) || n > kMaxClipRects || qint64(n) * 16 > qint64(size) - 32)
        return;
    std::vector<TRegion> parts;
    for (std::uint32_t k = 0; k < n; ++k) {
        // The rectangles follow the header: left, top, right, bottom as 32-bit values.
        const qint64 at = 40 + 16 * qint64(k);
        const double l = r.I32(at), t = r.I32(at + 4), rr = r.I32(at + 8), b = r.I32(at + 12);
        // Corners are mapped by the frame alone, since they are recording-device pixels, then cut
        // to the meta box.
        parts.push_back(player.DeviceQuad(player.MapDevice(l, t), player.MapDevice(rr, t), player.MapDevice(rr, b),
                                          player.MapDevice(l, b)));
    }
    // United pairwise, so many rectangles do not cost a pass over the growing region each.
    while (parts.size() > 1) {
        // Each round halves the list, e.g. 5 regions become 3, then 2, then 1.
        std::vector<TRegion> next;
        for (std::size_t k = 0; k + 1 < parts.size(); k += 2)
            next.push_back(parts[k].United(parts[k + 1]));
        if (parts.size() % 2)
            next.push_back(parts.back());
        parts = std::move(next);
    }
    // A record with no rectangles gives an empty region: intersecting then empties the clip, and
    // copying clips everything away.
    player.CombineClip(parts.empty() ? TRegion{} : parts.front(), mode);
}

// Enhanced BitBlt and StretchBlt whose raster operation takes nothing from a source (or
// that carry no bitmap): the operations that need no destination either fill the box with
// the brush, black or white; true when the record is done with.
bool FillBlockWithoutSource(TPlayer& player, const TRecord& r, TPoint a, TPoint right, TPoint across, TPoint down)
{
    // The raster-operation byte sits in bits 16 to 23 of the operation dword.
    const std::uint32_t rop3 = (r.U32(32) >> 16) & 0xFF;
    // Compares the result bits for source 1 with those for source 0 under each pattern and
    // destination; if they are equal, the source does not matter.
    const bool usesSource = ((rop3 >> 2) & 0x33) != (rop3 & 0x33);
    // A record whose bitmap-info size is nonzero and whose operation uses the source goes back to
    // the caller to draw the bitmap. This is the same field the caller reads as cbBmi.
    if (r.U32(80) != 0 && usesSource)
        return false;
    TCanvas& canvas = player.FCanvas;
    TBrush brush = canvas.Brush;
    // 0x00 fills black, 0xFF white, and 0xF0 fills with the current brush.
    if (rop3 == 0x00)
        brush = TBrush{clBlack, TBrushStyle::bsSolid};
    else if (rop3 == 0xFF)
        brush = TBrush{clWhite, TBrushStyle::bsSolid};
    else if (rop3 != 0xF0)
        return true; // other operations on the destination are not drawn
    // The brush and pen are restored, so the fill leaves no trace on the canvas state.
    const TBrush saved = canvas.Brush;
    const TPen pen = canvas.Pen;
    canvas.Brush = brush;
    canvas.Pen.Style = TPenStyle::psClear;
    // Goes through Polygon, so inside a path bracket the box becomes a figure.
    player.Polygon({a, right, across, down});
    canvas.Brush = saved;
    canvas.Pen = pen;
    return true;
}

} // namespace

void PlayWmf(TCanvas& canvas, const QByteArray& data, const TRect& source, const TRect& target, double angle)
{
    // The 22-byte placeable header and the 18-byte standard header come before the first record.
    constexpr qint64 kPlaceable = 22, kStandardHeader = 18;
    if (data.size() < kPlaceable + kStandardHeader)
        return;
    TPlayer player(canvas, source, target, angle);
    // Window and viewport both equal the source rectangle, so the logical map starts as the
    // identity.
    player.WindowOrg = QPointF(source.Left, source.Top);
    player.WindowExt = QPointF(source.Right - source.Left, source.Bottom - source.Top);
    player.ViewportOrg = player.WindowOrg;
    player.ViewportExt = player.WindowExt;
    if (!player.Recompute())
        return;
    const char* base = data.constData();
    const qint64 end = data.size();
    // The object count at standard-header offset 10 presizes the table with ten spare slots; Add
    // fills them from slot 0.
    const int objectCount = qFromLittleEndian<std::uint16_t>(base + kPlaceable + 10);
    player.Objects.resize(std::size_t(objectCount) + 10);
    // Each record is a dword size in 16-bit words, then a 16-bit function code, then the
    // parameters.
    for (qint64 at = kPlaceable + kStandardHeader; at + 6 <= end;) {
        const std::uint32_t words = qFromLittleEndian<std::uint32_t>(base + at);
        // Three words is the record head alone, so smaller sizes cannot be a record.
        if (words < 3 || qint64(words) * 2 > end - at)
            break; // a size of 0 or past the end stops the playback
        const std::uint16_t function = qFromLittleEndian<std::uint16_t>(base + at + 4);
        const TRecord r(base + at + 6, qint64(words) * 2 - 6);
        // The position moves on before dispatch, so a case that breaks out early still continues
        // at the next record.
        at += qint64(words) * 2;
        // Parameters are 16-bit words; coordinates come y before x.
        auto w = [&](int i) { return r.I16(2 * i); };
        // Whole parameter words; the checks below compare word indices against this.
        const int count = int(r.Size() / 2);
        switch (function) {
        // The end record stops playback.
        case 0x0000:
            return;
        case 0x001E: player.SaveDC(); break;
        // Without a parameter, restores one state back.
        case 0x0127: player.RestoreDC(count >= 1 ? w(0) : -1); break;
        case 0x0103: player.MapMode = w(0); player.Recompute(); break;
        // Coordinate pairs arrive y first, hence w(1) as x.
        case 0x020B: player.WindowOrg = QPointF(w(1), w(0)); player.Recompute(); break;
        case 0x020C: player.WindowExt = QPointF(w(1), w(0)); player.Recompute(); break;
        case 0x020D: player.ViewportOrg = QPointF(w(1), w(0)); player.Recompute(); break;
        case 0x020E: player.ViewportExt = QPointF(w(1), w(0)); player.Recompute(); break;
        case 0x020F: player.WindowOrg += QPointF(w(1), w(0)); player.Recompute(); break;
        case 0x0211: player.ViewportOrg += QPointF(w(1), w(0)); player.Recompute(); break;
        case 0x0410:
        case 0x0412: {
            // Parameters: y denominator, y numerator, x denominator, x numerator. Example: an
            // extent of 100 with x numerator 3 and x denominator 2 becomes 150.
            if (count < 4 || w(0) == 0 || w(2) == 0)
                break; // a zero denominator skips the record
            QPointF& ext = function == 0x0410 ? player.WindowExt : player.ViewportExt;
            ext = QPointF(ext.x() * w(3) / w(2), ext.y() * w(1) / w(0));
            player.Recompute();
            break;
        }
        case 0x0201: break; // background colour: text is drawn transparent
        case 0x012E: player.TextAlign = r.U16(0); break;
        // The text colour lives on the canvas font, and Select keeps it when a font changes.
        case 0x0209: canvas.Font.Color = TColor(r.U32(0)) & 0xFFFFFF; break;
        case 0x0214: player.MoveTo(w(1), w(0)); break;
        case 0x0213: player.LineTo(w(1), w(0)); break;
        case 0x0106: player.PolyFillMode = w(0); break;
        case 0x0415: case 0x0416: // exclude, intersect: bottom, right, top, left
            if (count >= 4)
                player.CombineClip(player.LogicalRect(w(3), w(2), w(1), w(0)), function == 0x0416 ? 1 : 4);
            break;
        case 0x0220: player.OffsetClip(w(1), w(0)); break;
        // The index is read unsigned, so a negative word names a high slot that is usually empty.
        case 0x012D: player.Select(std::uint16_t(w(0))); break;
        case 0x01F0: player.Delete(std::uint16_t(w(0))); break;
        case 0x02FA: { // pen: style, width x, width y, colour
            TObject o;
            o.Kind = TObject::Pen;
            // The y width in word 2 is skipped; the colour is the dword from word 3.
            o.PenValue = player.MakePen(r.U16(0), w(1), r.U32(6));
            player.Add(o);
            break;
        }
        case 0x02FC: { // brush: style, colour, hatch
            TObject o;
            o.Kind = TObject::Brush;
            o.BrushValue = BrushOf(r.U16(0), r.U32(2), r.U16(6));
            player.Add(o);
            break;
        }
        // A solid brush of the colour in the first dword.
        case 0x00F8: {
            TObject o;
            o.Kind = TObject::Brush;
            o.BrushValue = BrushOf(0, r.U32(0), 0);
            player.Add(o);
            break;
        }
        case 0x02FB: { // height, width, escapement, orientation, weight, italic/underline, strike/charset, ..., face
            // Nine words cover the bytes 10 to 12 read below.
            if (count < 9)
                break;
            int faceLength = 0;
            // The face runs to 32 bytes at most, stopping at a zero byte or the record end.
            while (18 + faceLength < r.Size() && faceLength < 32 && r.At(18)[faceLength])
                ++faceLength;
            TObject o;
            o.Kind = TObject::Font;
            o.FontValue = player.MakeFont(w(0), w(1), w(2), w(4), r.At(10)[0] != 0, r.At(11)[0] != 0,
                                          r.At(12)[0] != 0, Latin1Text(r.At(18), faceLength));
            player.Add(o);
            break;
        }
        // These creation records only hold an index so later indices stay in line.
        case 0x00F7: case 0x0142: case 0x02FD: case 0x06FE: case 0x06FF:
            player.Add(TObject{}); // keeps the table's indices in step
            break;
        // A count, then x, y pairs — x first here, unlike the single coordinates.
        case 0x0324: case 0x0325: {
            const int n = w(0);
            // A negative count, or more pairs than words, skips the record.
            if (n < 0 || 1 + 2 * n > count)
                break;
            std::vector<TPoint> points;
            for (int i = 0; i < n; ++i)
                points.push_back(player.Map(w(1 + 2 * i), w(2 + 2 * i)));
            function == 0x0324 ? player.Polygon(points) : player.Polyline(points);
            break;
        }
        // Polygon count, the count of each polygon, then all their x, y pairs.
        case 0x0538: {
            const int polygons = w(0);
            if (polygons < 0 || 1 + polygons > count)
                break;
            int index = 1 + polygons;
            for (int k = 0; k < polygons; ++k) {
                const int n = w(1 + k);
                // The first polygon that does not fit ends the record; polygons before it stay
                // drawn.
                if (n < 0 || index + 2 * n > count)
                    break;
                std::vector<TPoint> points;
                for (int i = 0; i < n; ++i)
                    points.push_back(player.Map(w(index + 2 * i), w(index + 1 + 2 * i)));
                index += 2 * n;
                player.Polygon(points);
            }
            break;
        }
        // Parameters run bottom, right, top, left, so the last word is the left edge.
        case 0x041B: if (count >= 4) player.Rectangle(w(3), w(2), w(1), w(0)); break;
        case 0x0418: if (count >= 4) player.EllipticShape(w(3), w(2), w(1), w(0), 0); break;
        // w(1) is the corner ellipse's width and w(0) its height.
        case 0x061C: if (count >= 6) player.RoundRect(w(5), w(4), w(3), w(2), w(1), w(0)); break;
        // The start point is (w(3), w(2)) and the end point (w(1), w(0)), before the box.
        case 0x0817: case 0x081A: case 0x0830:
            if (count >= 8)
                player.EllipticShape(w(7), w(6), w(5), w(4), function == 0x0817 ? 1 : function == 0x0830 ? 2 : 3, w(3),
                                     w(2), w(1), w(0));
            break;
        case 0x0521: { // count, string (padded to even), y, x
            const int n = w(0);
            // Example: n = 5 pads to 3 words, so y is w(4) and x is w(5), and the record needs 6
            // words.
            const int words2 = (n + 1) / 2;
            if (n < 0 || 1 + words2 + 2 > count)
                break;
            player.Text(w(2 + words2), w(1 + words2), Latin1Text(r.At(2), n), {});
            break;
        }
        case 0x0A32: { // y, x, count, options, [rect], string, [advances]
            if (count < 4)
                break;
            const int n = w(2);
            const int options = r.U16(6);
            // Nonzero options put a four-word rectangle before the string.
            const int textAt = options ? 8 : 4;
            const int words2 = (n + 1) / 2;
            if (n < 0 || textAt + words2 > count)
                break;
            std::vector<double> advances;
            // Advances are read only when all n of them fit.
            if (textAt + words2 + n <= count)
                for (int i = 0; i < n; ++i)
                    advances.push_back(w(textAt + words2 + i));
            player.Text(w(1), w(0), Latin1Text(r.At(2 * textAt), n), advances);
            break;
        }
        default:
            break;
        }
    }
}

// Records start at the file's beginning, with the header as record 1; all offsets below include
// the 8-byte record head.
void PlayEmf(TCanvas& canvas, const QByteArray& data, const TRect& source, const TRect& target, double angle)
{
    if (data.size() < 100)
        return;
    TPlayer player(canvas, source, target, angle);
    // Starts in mode 1, one logical unit per recording pixel, before any map mode record.
    player.MapMode = 1;
    const TRecord header(data.constData(), data.size());
    // Reference device: pixels per millimetre, for the fixed map modes.
    const double pxPerMmX = header.I32(80) > 0 ? double(header.I32(72)) / header.I32(80) : 1.0;
    const double pxPerMmY = header.I32(84) > 0 ? double(header.I32(76)) / header.I32(84) : 1.0;
    if (!player.Recompute())
        return;
    // Playback stops at the header's total size or the end of the data, whichever comes first.
    const qint64 end = std::min<qint64>(data.size(), header.U32(48));
    const char* base = data.constData();
    for (qint64 at = 0; at + 8 <= end;) {
        const std::uint32_t type = qFromLittleEndian<std::uint32_t>(base + at);
        const std::uint32_t size = qFromLittleEndian<std::uint32_t>(base + at + 4);
        // A size below 8, not a multiple of 4, or running past the end stops playback.
        if (size < 8 || size % 4 != 0 || qint64(size) > end - at)
            break;
        // Parameters follow the 8-byte head, so record offset k is parameter offset k − 8.
        const TRecord r(base + at + 8, qint64(size) - 8);
        at += size;
        auto i32 = [&](int k) { return r.I32(4 * k); };
        // A dword count, then 16-bit x, y pairs; if the pairs do not all fit, the result is empty
        // and nothing is drawn.
        auto points16 = [&](int countAt, int pointsAt) {
            std::vector<TPoint> points;
            const std::uint32_t n = r.U32(countAt);
            if (!r.Has(pointsAt, qint64(n) * 4))
                return points;
            for (std::uint32_t k = 0; k < n; ++k)
                points.push_back(player.Map(r.I16(pointsAt + 4 * k), r.I16(pointsAt + 4 * k + 2)));
            return points;
        };
        auto points32 = [&](int countAt, int pointsAt) {
            std::vector<TPoint> points;
            const std::uint32_t n = r.U32(countAt);
            if (!r.Has(pointsAt, qint64(n) * 8))
                return points;
            for (std::uint32_t k = 0; k < n; ++k)
                points.push_back(player.Map(r.I32(pointsAt + 8 * k), r.I32(pointsAt + 8 * k + 4)));
            return points;
        };
        switch (type) {
        // The end record stops playback.
        case 14:
            return;
        case 9: player.WindowExt = QPointF(i32(0), i32(1)); player.Recompute(); break;
        case 10: player.WindowOrg = QPointF(i32(0), i32(1)); player.Recompute(); break;
        case 11: player.ViewportExt = QPointF(i32(0), i32(1)); player.Recompute(); break;
        case 12: player.ViewportOrg = QPointF(i32(0), i32(1)); player.Recompute(); break;
        case 17: {
            // The fixed modes in reference pixels; y grows upwards in all of them.
            const int mode = i32(0);
            // Millimetres per unit for modes 2 to 6. Example: mode 2 at 3.78 pixels per millimetre
            // gives 0.378 pixels per unit, with y negated.
            static const double mmPerUnit[] = {0, 0, 0.1, 0.01, 0.254, 0.0254, 25.4 / 1440};
            player.MapMode = mode;
            if (mode >= 2 && mode <= 6) {
                player.UnitScaleX = mmPerUnit[mode] * pxPerMmX;
                player.UnitScaleY = -mmPerUnit[mode] * pxPerMmY;
            }
            player.Recompute();
            break;
        }
        case 31: case 32: {
            // Order: x numerator, x denominator, y numerator, y denominator; a zero denominator
            // skips the record.
            if (i32(1) == 0 || i32(3) == 0)
                break;
            QPointF& ext = type == 31 ? player.ViewportExt : player.WindowExt;
            ext = QPointF(ext.x() * i32(0) / i32(1), ext.y() * i32(2) / i32(3));
            player.Recompute();
            break;
        }
        case 33: player.SaveDC(); break;
        // A negative level counts back; a positive one names a saved state.
        case 34: player.RestoreDC(i32(0)); break;
        case 19: player.PolyFillMode = i32(0); break;
        case 29: case 30: // exclude, intersect
            // Type 30 intersects (mode 1) and 29 excludes (mode 4); the rectangle is left, top,
            // right, bottom.
            player.CombineClip(player.LogicalRect(i32(0), i32(1), i32(2), i32(3)), type == 30 ? 1 : 4);
            break;
        case 26: player.OffsetClip(i32(0), i32(1)); break;
        case 28: player.SetMetaRegion(); break;
        case 75: PlayClipRegion(player, r); break;
        case 59: player.BeginPath(); break;
        case 60: player.EndPath(); break;
        case 61: player.CloseFigure(); break;
        case 62: player.DrawPath(true, false); break;
        case 63: player.DrawPath(true, true); break;
        case 64: player.DrawPath(false, true); break;
        case 67: player.SelectClipPath(r.U32(0)); break;
        case 68: player.AbortPath(); break;
        case 35: case 36: {
            // Six floats: m11, m12, m21, m22, dx, dy.
            const QTransform x(r.F32(0), r.F32(4), r.F32(8), r.F32(12), r.F32(16), r.F32(20));
            bool finite = true;
            for (int k = 0; k < 6; ++k)
                finite = finite && std::isfinite(r.F32(4 * k));
            if (!finite)
                break;
            // Type 35 replaces the transform (treated as mode 4). For type 36, mode 1 resets, 2
            // applies x before the current transform, and 3 after it; other modes keep World.
            const std::uint32_t mode = type == 35 ? 4 : r.U32(24);
            if (mode == 1)
                player.World = QTransform();
            else if (mode == 2)
                player.World = x * player.World;
            else if (mode == 3)
                player.World = player.World * x;
            else if (mode == 4)
                player.World = x;
            // Any transform record turns world mode on, so later mapping includes World.
            player.GraphicsMode = 2;
            player.Recompute();
            break;
        }
        case 22: player.TextAlign = r.U32(0); break;
        case 24: canvas.Font.Color = TColor(r.U32(0)) & 0xFFFFFF; break;
        case 27: player.MoveTo(i32(0), i32(1)); break;
        case 54: player.LineTo(i32(0), i32(1)); break;
        case 37: {
            const std::uint32_t index = r.U32(0);
            // The high bit marks a stock object.
            if (index & 0x80000000u)
                player.SelectStock(index & 0x7FFFFFFFu);
            else
                player.Select(index);
            break;
        }
        case 40: player.Delete(r.U32(0)); break;
        case 38: { // index, style, width (x, y), colour
            TObject o;
            o.Kind = TObject::Pen;
            // The x width is at offset 8; the y width at 12 is ignored, and the colour is at 16.
            o.PenValue = player.MakePen(r.U32(4), i32(2), r.U32(16));
            player.Store(r.U32(0), o);
            break;
        }
        case 95: { // index, offsets..., style, width, brush style, colour
            TObject o;
            o.Kind = TObject::Pen;
            // Style at 20, width at 24 and colour at 32; the brush style at 28 is skipped.
            o.PenValue = player.MakePen(r.U32(20), r.U32(24), r.U32(32));
            player.Store(r.U32(0), o);
            break;
        }
        case 39: {
            TObject o;
            o.Kind = TObject::Brush;
            o.BrushValue = BrushOf(r.U32(4), r.U32(8), r.U32(12));
            player.Store(r.U32(0), o);
            break;
        }
        case 93: case 94: case 49: {
            // Placeholders at the record's index, so a later select finds an entry that changes
            // nothing.
            player.Store(r.U32(0), TObject{});
            break;
        }
        case 82: { // index, LOGFONTW: height, width, escapement, orientation, weight, italic.., face at 28
            // The index plus the 92-byte font structure must be present.
            if (!r.Has(4, 92))
                break;
            QString face;
            for (int k = 0; k < 32; ++k) {
                // The face is UTF-16, at most 32 units, ending at a zero unit.
                const std::uint16_t c = r.U16(4 + 28 + 2 * k);
                if (!c)
                    break;
                face += QChar(c);
            }
            TObject o;
            o.Kind = TObject::Font;
            o.FontValue = player.MakeFont(r.I32(4), r.I32(8), r.I32(12), r.I32(20), r.At(24)[0] != 0,
                                          r.At(25)[0] != 0, r.At(26)[0] != 0, face);
            player.Store(r.U32(0), o);
            break;
        }
        case 43: player.Rectangle(i32(0), i32(1), i32(2), i32(3)); break;
        case 44: player.RoundRect(i32(0), i32(1), i32(2), i32(3), i32(4), i32(5)); break;
        case 42: player.EllipticShape(i32(0), i32(1), i32(2), i32(3), 0); break;
        case 45: case 46: case 47:
            player.EllipticShape(i32(0), i32(1), i32(2), i32(3), type == 45 ? 1 : type == 46 ? 2 : 3, i32(4), i32(5),
                                 i32(6), i32(7));
            break;
        case 3: player.Polygon(points32(16, 20)); break;
        case 4: player.Polyline(points32(16, 20)); break;
        // These Bezier records carry their own start point.
        case 2: player.Polyline(TPlayer::Beziers(points32(16, 20))); break;
        case 86: player.Polygon(points16(16, 20)); break;
        case 87: player.Polyline(points16(16, 20)); break;
        case 85: player.Polyline(TPlayer::Beziers(points16(16, 20))); break;
        case 6: player.PolylineTo(points32(16, 20)); break;
        case 89: player.PolylineTo(points16(16, 20)); break;
        case 5: case 88: {
            // The curve starts at the pen position; its first flattened point is that position and
            // is dropped before PolylineTo.
            std::vector<TPoint> points{canvas.PenPos()};
            const auto more = type == 5 ? points32(16, 20) : points16(16, 20);
            points.insert(points.end(), more.begin(), more.end());
            const auto flat = TPlayer::Beziers(points);
            if (flat.size() >= 2)
                player.PolylineTo(std::vector<TPoint>(flat.begin() + 1, flat.end()));
            break;
        }
        case 90: case 91: case 7: case 8: {
            // bounds, polygons, total points, counts, points
            const std::uint32_t polygons = r.U32(16), total = r.U32(20);
            const bool wide = type == 7 || type == 8;
            const qint64 countsAt = 24, pointsAt = countsAt + qint64(polygons) * 4;
            // Both the count array and the declared total of points must fit in the record.
            if (!r.Has(countsAt, qint64(polygons) * 4) || !r.Has(pointsAt, qint64(total) * (wide ? 8 : 4)))
                break;
            qint64 next = 0;
            for (std::uint32_t k = 0; k < polygons; ++k) {
                const std::uint32_t n = r.U32(countsAt + 4 * k);
                // A polygon that would pass the declared total ends the record.
                if (next + n > total)
                    break;
                std::vector<TPoint> points;
                for (std::uint32_t j = 0; j < n; ++j, ++next)
                    points.push_back(wide ? player.Map(r.I32(pointsAt + 8 * next), r.I32(pointsAt + 8 * next + 4))
                                          : player.Map(r.I16(pointsAt + 4 * next), r.I16(pointsAt + 4 * next + 2)));
                (type == 91 || type == 8) ? player.Polygon(points) : player.Polyline(points);
            }
            break;
        }
        case 83: case 84: { // bounds, mode, scales, EMRTEXT: reference, count, offString, options, rect, offDx
            const qint64 text = 28; // record offset 36 less the 8-byte record head
            const std::int32_t x = r.I32(text), y = r.I32(text + 4);
            const std::uint32_t n = r.U32(text + 8), offString = r.U32(text + 12), offDx = r.U32(text + 36);
            const qint64 charSize = type == 84 ? 2 : 1;
            // More than 100000 characters, or a string running outside the record, skips it;
            // offsets count from the record start.
            if (n > 100000 || !r.Has(qint64(offString) - 8, qint64(n) * charSize))
                break;
            QString string;
            for (std::uint32_t k = 0; k < n; ++k)
                string += type == 84 ? QChar(r.U16(qint64(offString) - 8 + 2 * k))
                                     : QChar(std::uint8_t(r.At(qint64(offString) - 8 + k)[0]));
            std::vector<double> advances;
            // An advance offset below 8 cannot point into the record, so the text is spaced by the
            // canvas.
            if (offDx >= 8 && r.Has(qint64(offDx) - 8, qint64(n) * 4))
                for (std::uint32_t k = 0; k < n; ++k)
                    advances.push_back(r.I32(qint64(offDx) - 8 + 4 * k));
            player.Text(x, y, string, advances);
            break;
        }
        case 76: case 77: case 80: case 81: {
            // The bitmap records, at any angle: the source part goes onto the parallelogram of
            // the mapped destination corners. BitBlt and StretchBlt count source rows from
            // the top, SetDIBitsToDevice and StretchDIBits from the bottom of the DIB. A turned
            // one is drawn through an image of its box, at most this large:
            constexpr double kMaxTurnedPixels = 16.0e6;
            // Bound on the turned box's coordinates, so its size fits an int.
            constexpr int kMaxTurnedSide = 1 << 24;
            struct TBlt {
                std::int32_t dx, dy, dw, dh, sx, sy, sw, sh;
                std::uint32_t offBmi, cbBmi, offBits, cbBits;
            } b{};
            // 76 and 77 count source rows from the top.
            const bool fromTop = type == 76 || type == 77;
            // Each layout fills the same fields; a record too short for its layout is skipped.
            if (type == 81 && r.Has(0, 72))
                b = {i32(4), i32(5), i32(16), i32(17), i32(6), i32(7), i32(8), i32(9),
                     r.U32(40), r.U32(44), r.U32(48), r.U32(52)};
            else if (type == 80 && r.Has(0, 64))
                b = {i32(4), i32(5), i32(8), i32(9), i32(6), i32(7), i32(8), i32(9),
                     r.U32(40), r.U32(44), r.U32(48), r.U32(52)};
            else if (type == 76 && r.Has(0, 92))
                b = {i32(4), i32(5), i32(6), i32(7), i32(9), i32(10), i32(6), i32(7),
                     r.U32(76), r.U32(80), r.U32(84), r.U32(88)};
            else if (type == 77 && r.Has(0, 100))
                b = {i32(4), i32(5), i32(6), i32(7), i32(9), i32(10), i32(23), i32(24),
                     r.U32(76), r.U32(80), r.U32(84), r.U32(88)};
            else
                break;
            // 64-bit sums keep the far edges from overflowing. right is the end of the top edge
            // and down the end of the left edge.
            const TPoint a = player.Map(b.dx, b.dy), right = player.Map(qint64(b.dx) + b.dw, b.dy),
                         down = player.Map(b.dx, qint64(b.dy) + b.dh);
            // The fourth corner completes the parallelogram.
            const TPoint across{right.X + down.X - a.X, right.Y + down.Y - a.Y};
            // Only the two records with a raster operation can need no source.
            if (fromTop && FillBlockWithoutSource(player, r, a, right, across, down))
                break;
            // Without a bitmap header there is nothing to draw.
            if (b.cbBmi == 0)
                break;
            // Offsets count from the record start, so anything below 8 points into the head.
            if (b.offBmi < 8 || b.offBits < 8 || !r.Has(qint64(b.offBmi) - 8, b.cbBmi) ||
                !r.Has(qint64(b.offBits) - 8, b.cbBits))
                break;
            // Header and bits are joined into one packed DIB for UnpackDib.
            QByteArray dib(r.At(qint64(b.offBmi) - 8), qsizetype(b.cbBmi));
            dib.append(r.At(qint64(b.offBits) - 8), qsizetype(b.cbBits));
            const QImage image = UnpackDib(dib);
            if (image.isNull())
                break;
            // Example for rows counted from the bottom: image height 100, sy 10 and sh 20 give top
            // row 70.
            const QRect source = QRect(b.sx, fromTop ? b.sy : image.height() - b.sy - b.sh, b.sw, b.sh)
                                     .normalized()
                                     .intersected(image.rect());
            if (source.isEmpty())
                break;
            // Axis-aligned corners. The source's right and bottom are made exclusive, since a
            // QRect's are inclusive.
            if (a.Y == right.Y && a.X == down.X) {
                // Upright, perhaps mirrored: the canvas stretches it itself.
                canvas.StretchDraw(TRect{a.X, a.Y, right.X, down.Y}, image,
                                   TRect{source.left(), source.top(), source.right() + 1, source.bottom() + 1});
                break;
            }
            const QPolygon corners({QPoint(a.X, a.Y), QPoint(right.X, right.Y), QPoint(across.X, across.Y),
                                    QPoint(down.X, down.Y)});
            // The box is clamped to ±kMaxTurnedSide before its area is taken.
            const QRect box = corners.boundingRect().intersected(
                QRect(QPoint(-kMaxTurnedSide, -kMaxTurnedSide), QPoint(kMaxTurnedSide, kMaxTurnedSide)));
            if (box.isEmpty())
                break;
            // Turned into an image of the corners' box, transparent around the picture,
            // reduced when that box would be too large to hold.
            const double area = double(box.width()) * box.height();
            // Example: a box of 8000 × 4000 (32e6 pixels) gives a factor of about 0.707, so the
            // image is about 5656 × 2828.
            const double reduce = area > kMaxTurnedPixels ? std::sqrt(kMaxTurnedPixels / area) : 1.0;
            QImage turned(std::max(1, int(box.width() * reduce)), std::max(1, int(box.height() * reduce)),
                          QImage::Format_ARGB32_Premultiplied);
            if (turned.isNull())
                break;
            turned.fill(Qt::transparent);
            const QImage part = image.copy(source);
            // Maps the part's pixel corners onto the device corners: (0, 0) to a, (width, 0) to
            // right, and (0, height) to down.
            const QTransform toDevice(double(right.X - a.X) / part.width(), double(right.Y - a.Y) / part.width(),
                                      double(down.X - a.X) / part.height(), double(down.Y - a.Y) / part.height(),
                                      a.X, a.Y);
            {
                // The painter lives in its own scope, so it finishes before the image is drawn.
                QPainter painter(&turned);
                painter.setTransform(toDevice * QTransform::fromTranslate(-box.left(), -box.top()) *
                                     QTransform::fromScale(reduce, reduce));
                painter.drawImage(0, 0, part);
            }
            // StretchDraw scales the reduced image back up to the full box.
            canvas.StretchDraw(TRect{box.left(), box.top(), box.left() + box.width(), box.top() + box.height()},
                               turned);
            break;
        }
        default:
            break;
        }
    }
}
