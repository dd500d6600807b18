#include "platform/PainterCanvas.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRawFont>
#include <algorithm>
#include <cmath>

#include "platform/QtColor.h"
#include "platform/Rounding.h"

namespace {

// Dash patterns of styled one-pixel pens, in pixels.
QList<qreal> ThinDashPattern(TPenStyle style)
{
    switch (style) {
    case TPenStyle::psDash: return {18, 6};
    case TPenStyle::psDot: return {3, 3};
    case TPenStyle::psDashDot: return {9, 6, 3, 6};
    case TPenStyle::psDashDotDot: return {9, 3, 3, 3, 3, 3};
    default: return {};
    }
}

// The same, in pen widths, for wide pens.
QList<qreal> WideDashPattern(TPenStyle style)
{
    switch (style) {
    case TPenStyle::psDash: return {3, 1};
    case TPenStyle::psDot: return {1, 1};
    case TPenStyle::psDashDot: return {3, 1, 1, 1};
    case TPenStyle::psDashDotDot: return {3, 1, 1, 1, 1, 1};
    default: return {};
    }
}

// Four corners in order that span an upright rectangle.
bool IsUprightRect(const TPoint* p)
{
    return (p[0].Y == p[1].Y && p[1].X == p[2].X && p[2].Y == p[3].Y && p[3].X == p[0].X)
        || (p[0].X == p[1].X && p[1].Y == p[2].Y && p[2].X == p[3].X && p[3].Y == p[0].Y);
}

// Any style value outside the known ones draws solid.
bool IsStyled(TPenStyle style)
{
    return style == TPenStyle::psDash || style == TPenStyle::psDot || style == TPenStyle::psDashDot
        || style == TPenStyle::psDashDotDot;
}

void Normalize(int& a, int& b)
{
    if (a > b)
        std::swap(a, b);
}

int ReadU16(const QByteArray& table, int offset)
{
    if (offset < 0 || offset + 2 > table.size())
        return -1;
    return (uchar(table[offset]) << 8) | uchar(table[offset + 1]);
}

int ReadS16(const QByteArray& table, int offset)
{
    const int v = ReadU16(table, offset);
    return v >= 0x8000 ? v - 0x10000 : v;
}

// Takes out the '&' mnemonic markers: "&&" stands for one '&'.
QString StripPrefixes(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            if (i + 1 < text.size())
                result += text[++i];
            continue;
        }
        result += text[i];
    }
    return result;
}

constexpr double kMaxEm = 32000;

} // namespace

std::unique_ptr<TCanvas> CreatePainterCanvas(QPaintDevice* device, TDeviceKind kind)
{
    return std::make_unique<TPainterCanvas>(device, kind);
}

TPainterCanvas::TPainterCanvas(QPaintDevice* device, TDeviceKind kind) : FDevice(device), FKind(kind)
{
    FOwnPainter = std::make_unique<QPainter>();
    FPainter = FOwnPainter.get();
    if (device)
        FPainter->begin(device);
    Init();
}

TPainterCanvas::TPainterCanvas(QPainter* painter, TDeviceKind kind)
    : FPainter(painter), FDevice(painter ? painter->device() : nullptr), FKind(kind)
{
    if (!FPainter) {
        FOwnPainter = std::make_unique<QPainter>();
        FPainter = FOwnPainter.get();
    }
    Init();
}

TPainterCanvas::~TPainterCanvas()
{
    if (FOwnPainter && FOwnPainter->isActive())
        FOwnPainter->end();
}

void TPainterCanvas::Init()
{
    FAntialiased = FKind == TDeviceKind::Screen || FKind == TDeviceKind::Bitmap;
    if (!IsActive())
        return;
    FPainter->resetTransform();
    FPainter->setClipRegion(QRegion(), Qt::NoClip);
    FPainter->setRenderHint(QPainter::Antialiasing, FAntialiased);
    FPainter->setRenderHint(QPainter::SmoothPixmapTransform, FAntialiased);
    FPainter->setRenderHint(QPainter::TextAntialiasing, true);
}

bool TPainterCanvas::IsActive() const
{
    return FPainter && FPainter->isActive();
}

void TPainterCanvas::SetAntialiased(bool on)
{
    FAntialiased = on;
    if (!IsActive())
        return;
    FPainter->setRenderHint(QPainter::Antialiasing, on);
    FPainter->setRenderHint(QPainter::SmoothPixmapTransform, on);
}

int TPainterCanvas::PixelsPerInchX() const
{
    return FDevice && FDevice->logicalDpiX() > 0 ? FDevice->logicalDpiX() : 96;
}

int TPainterCanvas::PixelsPerInchY() const
{
    return FDevice && FDevice->logicalDpiY() > 0 ? FDevice->logicalDpiY() : 96;
}

TRect TPainterCanvas::DeviceRect() const
{
    if (!FDevice)
        return {};
    return {0, 0, FDevice->width(), FDevice->height()};
}

// ---- pen and brush ----

bool TPainterCanvas::HasPen() const
{
    return Pen.Style != TPenStyle::psClear && !IsNoColor(Pen.Color);
}

bool TPainterCanvas::HasBrush() const
{
    return Brush.Style != TBrushStyle::bsClear && !IsNoColor(Brush.Color);
}

bool TPainterCanvas::ThinPen() const
{
    return Pen.Width <= 1;
}

QPen TPainterCanvas::MakePen() const
{
    if (!HasPen())
        return QPen(Qt::NoPen);
    QPen pen(ToQColor(Pen.Color));
    // Width 0 stays one device pixel under any mapping; other widths are logical units.
    pen.setWidth(Pen.Width <= 0 ? 0 : Pen.Width);
    pen.setCosmetic(Pen.Width <= 0);
    if (ThinPen()) {
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
    } else {
        pen.setCapStyle(IsStyled(Pen.Style) ? Qt::FlatCap : Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    if (IsStyled(Pen.Style))
        pen.setDashPattern(ThinPen() ? ThinDashPattern(Pen.Style) : WideDashPattern(Pen.Style));
    return pen;
}

QBrush TPainterCanvas::MakeBrush() const
{
    if (!HasBrush())
        return QBrush(Qt::NoBrush);
    const QColor color = ToQColor(Brush.Color);
    switch (Brush.Style) {
    case TBrushStyle::bsHorizontal: return QBrush(color, Qt::HorPattern);
    case TBrushStyle::bsVertical: return QBrush(color, Qt::VerPattern);
    case TBrushStyle::bsFDiagonal: return QBrush(color, Qt::FDiagPattern);
    case TBrushStyle::bsBDiagonal: return QBrush(color, Qt::BDiagPattern);
    case TBrushStyle::bsCross: return QBrush(color, Qt::CrossPattern);
    case TBrushStyle::bsDiagCross: return QBrush(color, Qt::DiagCrossPattern);
    default: return QBrush(color);
    }
}

// Strokes through integer points light the pixel at that point. The aliased one-pixel
// stroker already does so at integer coordinates; everything else is centred on the pixel.
double TPainterCanvas::StrokeOffset() const
{
    if (ThinPen())
        return FAntialiased ? 0.5 : 0.0;
    return (Pen.Width % 2) != 0 ? 0.5 : 0.0;
}

// A vector device writes colour and line state into its output at every change of pen or
// brush; they are set on the painter only when they differ from what it holds.
void TPainterCanvas::UsePenAndBrush(const QPen& pen, const QBrush& brush)
{
    if (FPainter->pen() != pen)
        FPainter->setPen(pen);
    if (FPainter->brush() != brush)
        FPainter->setBrush(brush);
}

void TPainterCanvas::FillPath(const QPainterPath& path, const QBrush& brush)
{
    UsePenAndBrush(Qt::NoPen, brush);
    FPainter->drawPath(path);
}

void TPainterCanvas::StrokePath(QPainterPath path)
{
    const double o = StrokeOffset();
    path.translate(o, o);
    UsePenAndBrush(MakePen(), Qt::NoBrush);
    FPainter->drawPath(path);
}

// ---- lines and shapes ----

void TPainterCanvas::MoveTo(int x, int y)
{
    FPenPos = {x, y};
}

void TPainterCanvas::LineTo(int x, int y)
{
    const TPoint from = FPenPos;
    FPenPos = {x, y};
    if (!IsActive() || !HasPen() || from == FPenPos)
        return;
    const TPoint pts[2] = {from, {x, y}};
    Polyline(pts, 2);
}

void TPainterCanvas::Polyline(const TPoint* points, int count)
{
    if (!IsActive() || !HasPen() || !points || count < 2)
        return;
    std::vector<QPointF> pts;
    pts.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        pts.emplace_back(points[i].X, points[i].Y);
    StrokePolyline(std::move(pts));
}

void TPainterCanvas::PolylineF(const TFloatPoint* points, int count)
{
    if (!IsActive() || !HasPen() || !points || count < 2)
        return;
    std::vector<QPointF> pts;
    pts.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        pts.emplace_back(points[i].X, points[i].Y);
    StrokePolyline(std::move(pts));
}

void TPainterCanvas::StrokePolyline(std::vector<QPointF> pts)
{
    // Antialiased one-pixel lines: the ink runs from the first pixel's edge to the last
    // pixel's edge, so the start pixel is covered and the end pixel left out.
    if (FAntialiased && ThinPen()) {
        auto shiftBack = [](QPointF& p, QPointF from, QPointF to) {
            const QPointF d = to - from;
            const double len = std::hypot(d.x(), d.y());
            if (len > 0)
                p -= d / len * 0.5;
        };
        shiftBack(pts.front(), pts[0], pts[1]);
        shiftBack(pts.back(), pts[pts.size() - 2], pts.back());
    }
    QPainterPath path(pts.front());
    for (size_t i = 1; i < pts.size(); ++i)
        path.lineTo(pts[i]);
    StrokePath(path);
}

void TPainterCanvas::Polygon(const TPoint* points, int count)
{
    if (!points || count <= 0)
        return;
    PolyPolygon(points, &count, 1);
}

void TPainterCanvas::PolygonF(const TFloatPoint* points, int count)
{
    if (!IsActive() || !points || count < 2)
        return;
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.moveTo(points[0].X, points[0].Y);
    for (int k = 1; k < count; ++k)
        path.lineTo(points[k].X, points[k].Y);
    path.closeSubpath();
    FillAndStroke(path);
}

void TPainterCanvas::PolyPolygon(const TPoint* points, const int* counts, int polygons)
{
    if (!IsActive() || !points || !counts || polygons <= 0)
        return;
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    const TPoint* p = points;
    for (int i = 0; i < polygons; ++i) {
        const int n = counts[i];
        if (n < 0)
            return;
        if (n >= 2) {
            path.moveTo(p[0].X, p[0].Y);
            for (int k = 1; k < n; ++k)
                path.lineTo(p[k].X, p[k].Y);
            path.closeSubpath();
        }
        p += n;
    }
    FillAndStroke(path);
}

void TPainterCanvas::FillTurnedRect(const TPoint* points, const TFloatPoint* exact)
{
    if (!IsActive() || !points)
        return;
    // The raster painter's polygon filler slows down with the square of a turned shape's height
    // (a turned 600-dpi bar: ten times the upright one); a rectangle under a turn goes through
    // its scanline filler instead. Other devices, pens and upright rectangles keep the
    // whole-pixel polygon.
    const QPaintEngine* engine = FPainter->paintEngine();
    if (engine && engine->type() != QPaintEngine::Raster && !HasPen() && HasBrush() && IsUprightRect(points)) {
        // A vector device writes an upright rectangle as one short operator, not a polygon.
        int x1 = points[0].X, x2 = points[2].X, y1 = points[0].Y, y2 = points[2].Y;
        Normalize(x1, x2);
        Normalize(y1, y2);
        if (x1 != x2 && y1 != y2) {
            UsePenAndBrush(Qt::NoPen, MakeBrush());
            FPainter->drawRect(QRectF(x1, y1, double(x2) - x1, double(y2) - y1));
        }
        return;
    }
    if (!exact || !FAntialiased || HasPen() || !HasBrush() || Brush.Style != TBrushStyle::bsSolid || !engine
        || engine->type() != QPaintEngine::Raster) {
        Polygon(points, 4);
        return;
    }
    const QPointF a(exact[0].X, exact[0].Y);
    const QPointF u = QPointF(exact[1].X, exact[1].Y) - a;
    const QPointF v = QPointF(exact[3].X, exact[3].Y) - a;
    const double width = std::hypot(u.x(), u.y());
    const double height = std::hypot(v.x(), v.y());
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height))
        return;
    // Upright rectangles fill fast either way and keep their whole-pixel edges.
    constexpr double kUpright = 1e-3;
    if (std::min(std::fabs(u.x()), std::fabs(u.y())) < kUpright) {
        Polygon(points, 4);
        return;
    }
    // Corners run either way round; the second side lies on the turned frame's +y or -y side.
    const bool ySide = u.x() * v.y() - u.y() * v.x() >= 0;
    const QTransform saved = FPainter->worldTransform();
    QTransform turn;
    turn.translate(a.x(), a.y());
    turn.rotateRadians(std::atan2(u.y(), u.x()));
    FPainter->setWorldTransform(turn * saved);
    FPainter->fillRect(QRectF(0, ySide ? 0 : -height, width, height), ToQColor(Brush.Color));
    FPainter->setWorldTransform(saved);
}

void TPainterCanvas::FillAndStroke(const QPainterPath& path)
{
    if (HasBrush())
        FillPath(path, MakeBrush());
    if (HasPen())
        StrokePath(path);
}

void TPainterCanvas::PolyBezier(const TPoint* points, int count)
{
    if (!IsActive() || !HasPen() || !points || count < 4 || (count - 1) % 3 != 0)
        return;
    QPainterPath path(QPointF(points[0].X, points[0].Y));
    for (int i = 1; i + 2 < count; i += 3)
        path.cubicTo(points[i].X, points[i].Y, points[i + 1].X, points[i + 1].Y, points[i + 2].X, points[i + 2].Y);
    StrokePath(path);
}

// shape: 0 rectangle, 1 ellipse, 2 rounded rectangle with corner radii rx, ry.
void TPainterCanvas::DrawFramedShape(int x1, int y1, int x2, int y2, int shape, double rx, double ry)
{
    if (!IsActive())
        return;
    Normalize(x1, x2);
    Normalize(y1, y2);
    if (x1 == x2 || y1 == y2)
        return;
    auto makePath = [&](const QRectF& r, double inset) {
        QPainterPath p;
        if (shape == 0)
            p.addRect(r);
        else if (shape == 1)
            p.addEllipse(r);
        else
            p.addRoundedRect(r, std::max(0.0, rx - inset), std::max(0.0, ry - inset));
        return p;
    };
    const QRectF outer(x1, y1, double(x2) - x1, double(y2) - y1);
    if (HasBrush())
        FillPath(makePath(outer, 0), MakeBrush());
    if (!HasPen())
        return;
    // The outline is filled as the stroke of a path half a pen inside the rectangle's edge
    // (a one-pixel pen thus covers x1..x2-1 exactly); wide pens other than inside-frame ones
    // are centred on the one-pixel outline.
    const int w = std::max(1, Pen.Width);
    const double inset = Pen.Style == TPenStyle::psInsideFrame ? w / 2.0 : 0.5;
    const QRectF centre = outer.adjusted(inset, inset, -inset, -inset);
    const QColor color = ToQColor(Pen.Color);
    if (centre.width() <= 0 || centre.height() <= 0) {
        FillPath(makePath(outer, 0), color);
        return;
    }
    QPainterPathStroker stroker;
    stroker.setWidth(w);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(w == 1 || Pen.Style == TPenStyle::psInsideFrame ? Qt::MiterJoin : Qt::RoundJoin);
    if (IsStyled(Pen.Style))
        stroker.setDashPattern(w == 1 ? ThinDashPattern(Pen.Style) : WideDashPattern(Pen.Style));
    FillPath(stroker.createStroke(makePath(centre, inset)), color);
}

void TPainterCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    DrawFramedShape(x1, y1, x2, y2, 1, 0, 0);
}

void TPainterCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    DrawFramedShape(x1, y1, x2, y2, 0, 0, 0);
}

void TPainterCanvas::RoundRect(int x1, int y1, int x2, int y2, int ellipseWidth, int ellipseHeight)
{
    DrawFramedShape(x1, y1, x2, y2, 2, std::abs(ellipseWidth) / 2.0, std::abs(ellipseHeight) / 2.0);
}

void TPainterCanvas::FillRect(const TRect& rect)
{
    if (!IsActive() || !HasBrush())
        return;
    int x1 = rect.Left, x2 = rect.Right, y1 = rect.Top, y2 = rect.Bottom;
    Normalize(x1, x2);
    Normalize(y1, y2);
    if (x1 == x2 || y1 == y2)
        return;
    FPainter->fillRect(QRectF(x1, y1, double(x2) - x1, double(y2) - y1), MakeBrush());
}

void TPainterCanvas::FillRegion(const TRegion& region)
{
    if (!IsActive() || !HasBrush() || region.IsEmpty())
        return;
    QPainterPath path;
    path.addRegion(region.ToQRegion());
    FillPath(path, MakeBrush());
}

void TPainterCanvas::SetPixel(int x, int y, TColor color)
{
    if (!IsActive() || IsNoColor(color))
        return;
    FPainter->fillRect(QRectF(x, y, 1, 1), ToQColor(color));
}

// ---- fonts and text ----

const TPainterCanvas::TResolvedFont& TPainterCanvas::ResolvedFont()
{
    const int dpi = PixelsPerInchY();
    if (FFont && FFont->DeviceDpi == dpi && FFont->Source.Name == Font.Name && FFont->Source.Height == Font.Height
        && FFont->Source.ExactHeight == Font.ExactHeight
        && FFont->Source.Style == Font.Style)
        return *FFont;

    TResolvedFont rf;
    rf.Source = Font;
    rf.DeviceDpi = dpi;
    QFont f(Font.Name.isEmpty() ? QStringLiteral("Liberation Sans") : Font.Name);
    f.setWeight((Font.Style & fsBold) ? QFont::Bold : QFont::Normal);
    f.setItalic(Font.Style & fsItalic);
    f.setUnderline(Font.Style & fsUnderline);
    f.setStrikeOut(Font.Style & fsStrikeOut);
    // Widths are the sum of the glyphs' advances, the same at every size and on every device.
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setPixelSize(64);

    // Cell metrics come from the face's own tables, as the original device layer takes them:
    // the Windows ascent and descent of OS/2, the line gap of hhea.
    double upem = 0, winAscent = 0, winDescent = 0, lineGap = 0, hheaAscent = 0, hheaDescent = 0, avgWidth = 0,
           maxWidth = 0;
    const QRawFont raw = QRawFont::fromFont(f);
    if (raw.isValid()) {
        const QByteArray os2 = raw.fontTable("OS/2");
        const QByteArray hhea = raw.fontTable("hhea");
        upem = raw.unitsPerEm();
        if (upem > 0 && os2.size() >= 78 && hhea.size() >= 12) {
            avgWidth = ReadS16(os2, 2);
            winAscent = ReadU16(os2, 74);
            winDescent = ReadU16(os2, 76);
            hheaAscent = ReadS16(hhea, 4);
            hheaDescent = ReadS16(hhea, 6);
            lineGap = ReadS16(hhea, 8);
            maxWidth = ReadU16(hhea, 10);
        } else {
            upem = 0;
        }
    }
    if (upem <= 0 || winAscent + winDescent <= 0) {
        const QFontMetricsF fm(f);
        upem = 64;
        winAscent = hheaAscent = fm.ascent();
        winDescent = fm.descent();
        hheaDescent = -fm.descent();
        lineGap = fm.leading();
        avgWidth = fm.averageCharWidth();
        maxWidth = fm.maxWidth();
    }

    const double height = Font.DrawnHeight();
    double em;
    if (height < 0)
        em = -height;
    else if (height > 0)
        em = height * upem / (winAscent + winDescent);
    else
        em = std::round(12.0 * dpi / 72.0);
    em = std::clamp(em, 0.01, kMaxEm);
    rf.Em = em;
    const double scale = em / upem;

    TTextMetric& m = rf.Metric;
    m.Ascent = RoundToInt(winAscent * scale);
    m.Descent = Font.Height > 0 ? Font.Height - m.Ascent : RoundToInt(winDescent * scale);
    m.Height = m.Ascent + m.Descent;
    m.InternalLeading = m.Height - RoundToInt(em);
    const double extra = lineGap - ((winAscent + winDescent) - (hheaAscent - hheaDescent));
    m.ExternalLeading = std::max(0, RoundToInt(std::max(0.0, extra) * scale));
    m.AveCharWidth = RoundToInt(avgWidth * scale);
    m.MaxCharWidth = RoundToInt(maxWidth * scale);

    // Point sizes are resolved against the device's resolution, so this gives em pixels.
    f.setPointSizeF(em * 72.0 / dpi);
    rf.Font = f;
    if (FDevice)
        rf.Metrics.emplace(f, FDevice);
    else
        rf.Metrics.emplace(f);
    FFont = std::move(rf);
    return *FFont;
}

QFont TPainterCanvas::QtFont()
{
    return ResolvedFont().Font;
}

TTextMetric TPainterCanvas::GetTextMetrics()
{
    return ResolvedFont().Metric;
}

TSize TPainterCanvas::TextExtent(const QString& text)
{
    const TResolvedFont& rf = ResolvedFont();
    return {RoundToInt(rf.Metrics->horizontalAdvance(text)), rf.Metric.Height};
}

TABC TPainterCanvas::GetCharABCWidths(QChar c)
{
    const TResolvedFont& rf = ResolvedFont();
    const int advance = RoundToInt(rf.Metrics->horizontalAdvance(c));
    const QRectF ink = rf.Metrics->boundingRect(c);
    if (ink.width() <= 0)
        return {0, 0, advance};
    TABC abc;
    abc.A = RoundToInt(ink.left());
    abc.B = unsigned(std::max(0, RoundToInt(ink.right()) - abc.A));
    abc.C = advance - abc.A - int(abc.B);
    return abc;
}

void TPainterCanvas::DrawTextRun(double x, double y, const QString& text, const std::vector<int>* advances)
{
    if (!IsActive() || text.isEmpty())
        return;
    const TResolvedFont& rf = ResolvedFont();
    const QFontMetricsF& fm = *rf.Metrics;

    // Pen positions of each character when advances are given; a missing advance is the
    // character's own.
    std::vector<double> positions;
    double width;
    if (advances) {
        positions.reserve(size_t(text.size()));
        double pos = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            positions.push_back(pos);
            pos += size_t(i) < advances->size() ? (*advances)[size_t(i)] : fm.horizontalAdvance(text[i]);
        }
        width = pos;
    } else {
        width = RoundToInt(fm.horizontalAdvance(text));
    }

    // Upright text is placed by its position alone: a change of transform makes a vector
    // device write the whole graphics state again.
    const bool turned = Font.Escapement % 3600 != 0;
    QPointF origin(x, y);
    if (turned) {
        FPainter->save();
        FPainter->translate(x, y);
        FPainter->rotate(-Font.Escapement / 10.0); // counter-clockwise on a y-down device
        origin = QPointF(0, 0);
    }
    if (HasBrush())
        FPainter->fillRect(QRectF(origin.x(), origin.y(), width, rf.Metric.Height), ToQColor(Brush.Color));
    if (!IsNoColor(Font.Color)) {
        UsePenAndBrush(QPen(ToQColor(Font.Color)), Qt::NoBrush);
        if (FPainter->font() != rf.Font)
            FPainter->setFont(rf.Font);
        const double baseline = origin.y() + rf.Metric.Ascent;
        if (!advances) {
            FPainter->drawText(QPointF(origin.x(), baseline), text);
        } else {
            for (qsizetype i = 0; i < text.size(); ++i) {
                qsizetype len = 1;
                if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                    len = 2;
                FPainter->drawText(QPointF(origin.x() + positions[size_t(i)], baseline), text.mid(i, len));
                i += len - 1;
            }
        }
    }
    if (turned)
        FPainter->restore();
}

void TPainterCanvas::TextOut(int x, int y, const QString& text)
{
    DrawTextRun(x, y, text, nullptr);
}

void TPainterCanvas::TextOutAdvances(int x, int y, const QString& text, const std::vector<int>& advances)
{
    DrawTextRun(x, y, text, &advances);
}

int TPainterCanvas::DrawText(const QString& original, TRect& rect, unsigned flags)
{
    const QString text = (flags & DT_NOPREFIX) ? original : StripPrefixes(original);
    const TTextMetric tm = GetTextMetrics();
    const int lineHeight = tm.Height;
    const int tabWidth = std::max(1, 8 * tm.AveCharWidth);
    const bool expandTabs = flags & DT_EXPANDTABS;

    auto segmentWidth = [this](const QString& s) { return TextExtent(s).cx; };
    auto lineWidth = [&](const QString& line) {
        if (!expandTabs)
            return segmentWidth(line);
        int pos = 0;
        const QStringList parts = line.split(u'\t');
        for (qsizetype i = 0; i < parts.size(); ++i) {
            pos += segmentWidth(parts[i]);
            if (i + 1 < parts.size())
                pos = (pos / tabWidth + 1) * tabWidth;
        }
        return pos;
    };

    QStringList lines;
    if (flags & DT_SINGLELINE) {
        QString line = text;
        line.remove(u'\r');
        line.remove(u'\n');
        lines << line;
    } else if (!text.isEmpty()) {
        QString normalized = text;
        normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        normalized.replace(u'\r', u'\n');
        const int available = rect.Right - rect.Left;
        for (const QString& para : normalized.split(u'\n')) {
            if (!(flags & DT_WORDBREAK) || para.isEmpty()) {
                lines << para;
                continue;
            }
            // Greedy breaking at spaces; a word wider than the rectangle keeps a line of its own
            // and the spaces at a break are dropped.
            const qsizetype n = para.size();
            qsizetype start = 0;
            while (start < n) {
                qsizetype pos = start, lineEnd = -1;
                while (pos < n) {
                    qsizetype e = pos;
                    while (e < n && para[e] == u' ')
                        ++e;
                    while (e < n && para[e] != u' ')
                        ++e;
                    const bool fits = lineWidth(para.mid(start, e - start)) <= available;
                    if (fits || lineEnd < 0)
                        lineEnd = e;
                    if (!fits)
                        break;
                    pos = e;
                }
                lines << para.mid(start, lineEnd - start);
                start = lineEnd;
                while (start < n && para[start] == u' ')
                    ++start;
            }
        }
    }

    const int height = int(lines.size()) * lineHeight;
    if (flags & DT_CALCRECT) {
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, lineWidth(line));
        rect.Right = rect.Left + widest;
        rect.Bottom = rect.Top + height;
        return height;
    }
    if (!IsActive() || lines.isEmpty())
        return height;

    int y = rect.Top;
    if (flags & DT_SINGLELINE) {
        if (flags & DT_BOTTOM)
            y = rect.Bottom - lineHeight;
        else if (flags & DT_VCENTER)
            y = (rect.Top + rect.Bottom - lineHeight) / 2;
    }
    const bool clip = !(flags & DT_NOCLIP);
    if (clip) {
        FPainter->save();
        FPainter->setClipRect(QRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top),
                              FPainter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    }
    for (const QString& line : lines) {
        const int w = lineWidth(line);
        int x = rect.Left;
        if (flags & DT_RIGHT)
            x = rect.Right - w;
        else if (flags & DT_CENTER)
            x = (rect.Left + rect.Right - w) / 2;
        if (!expandTabs || !line.contains(u'\t')) {
            DrawTextRun(x, y, line, nullptr);
        } else {
            int pos = 0;
            const QStringList parts = line.split(u'\t');
            for (qsizetype i = 0; i < parts.size(); ++i) {
                DrawTextRun(x + pos, y, parts[i], nullptr);
                pos += segmentWidth(parts[i]);
                if (i + 1 < parts.size())
                    pos = (pos / tabWidth + 1) * tabWidth;
            }
        }
        y += lineHeight;
    }
    if (clip)
        FPainter->restore();
    return height;
}

// ---- images ----

void TPainterCanvas::StretchDraw(const TRect& dest, const QImage& image, const TRect& source)
{
    if (!IsActive() || image.isNull() || dest.Width() == 0 || dest.Height() == 0)
        return;
    const QRect src = StretchSource(image, source);
    if (src.isEmpty())
        return;
    // A destination given right-to-left or bottom-to-top mirrors the picture.
    const bool mirrorX = dest.Width() < 0, mirrorY = dest.Height() < 0;
    // The whole image is drawn as it is: a PDF writer keeps one copy of an image drawn again.
    QImage part = src == image.rect() ? image : image.copy(src);
    if (mirrorX || mirrorY)
        part = part.mirrored(mirrorX, mirrorY);
    const QRectF target(std::min(dest.Left, dest.Right), std::min(dest.Top, dest.Bottom), std::abs(dest.Width()),
                        std::abs(dest.Height()));
    FPainter->drawImage(target, part);
}

// ---- clipping, state and mapping ----

QTransform TPainterCanvas::MappingTransform() const
{
    return QTransform::fromScale(double(FMapping.DeviceX) / FMapping.LogicalX,
                                 double(FMapping.DeviceY) / FMapping.LogicalY);
}

void TPainterCanvas::ApplyMapping()
{
    if (IsActive())
        FPainter->setWorldTransform(MappingTransform());
}

// Clip regions are in device pixels: the painter takes them without the mapping in force.
void TPainterCanvas::ApplyClip()
{
    if (!IsActive())
        return;
    FPainter->resetTransform();
    // setClipping(false) would leave the raster engine ignoring the next clip region set.
    if (FClip)
        FPainter->setClipRegion(FClip->ToQRegion());
    else
        FPainter->setClipRegion(QRegion(), Qt::NoClip);
    FPainter->setWorldTransform(MappingTransform());
}

void TPainterCanvas::ReapplyState()
{
    ApplyClip();
    if (IsActive()) {
        FPainter->setRenderHint(QPainter::Antialiasing, FAntialiased);
        FPainter->setRenderHint(QPainter::SmoothPixmapTransform, FAntialiased);
    }
}

TRegion TPainterCanvas::DeviceRegion() const
{
    const TRect r = DeviceRect();
    return TRegion::Rect(r.Left, r.Top, r.Right, r.Bottom);
}

TRegion TPainterCanvas::ClipRegion() const
{
    return FClip ? FClip->Intersected(DeviceRegion()) : DeviceRegion();
}

TRect TPainterCanvas::ClipBox() const
{
    const TRect box = ClipRegion().BoundingBox();
    if (FMapping.IsIdentity())
        return box;
    const double sx = double(FMapping.LogicalX) / FMapping.DeviceX;
    const double sy = double(FMapping.LogicalY) / FMapping.DeviceY;
    const double l = box.Left * sx, r = box.Right * sx, t = box.Top * sy, b = box.Bottom * sy;
    return {int(std::floor(std::min(l, r))), int(std::floor(std::min(t, b))), int(std::ceil(std::max(l, r))),
            int(std::ceil(std::max(t, b)))};
}

void TPainterCanvas::SelectClipRegion(const TRegion* region)
{
    if (region)
        FClip = *region;
    else
        FClip.reset();
    ApplyClip();
}

void TPainterCanvas::IntersectClipRect(const TRect& rect)
{
    const TPoint a = LogicalToDevice({rect.Left, rect.Top});
    const TPoint b = LogicalToDevice({rect.Right, rect.Bottom});
    const TRegion r = TRegion::Rect(a.X, a.Y, b.X, b.Y);
    FClip = FClip ? FClip->Intersected(r) : DeviceRegion().Intersected(r);
    ApplyClip();
}

void TPainterCanvas::SaveState()
{
    FStack.push_back({Pen, Brush, Font, FClip, FMapping, FPenPos});
}

void TPainterCanvas::RestoreState()
{
    if (FStack.empty())
        return;
    TState s = std::move(FStack.back());
    FStack.pop_back();
    Pen = s.Pen;
    Brush = s.Brush;
    Font = s.Font;
    FClip = std::move(s.Clip);
    FMapping = s.Mapping;
    FPenPos = s.PenPos;
    ApplyClip();
}

void TPainterCanvas::SetMapping(int logicalX, int logicalY, int deviceX, int deviceY)
{
    if (logicalX == 0 || logicalY == 0 || deviceX == 0 || deviceY == 0)
        return;
    FMapping = {logicalX, logicalY, deviceX, deviceY};
    ApplyMapping();
}

TPoint TPainterCanvas::LogicalToDevice(TPoint p) const
{
    return {RoundToInt(double(p.X) * FMapping.DeviceX / FMapping.LogicalX),
            RoundToInt(double(p.Y) * FMapping.DeviceY / FMapping.LogicalY)};
}
