#include "platform/RecordingCanvas.h"

#include <cmath>
#include <iterator>

#include "platform/PainterCanvas.h"
#include "platform/Rounding.h"

namespace {

QString PointText(int x, int y)
{
    return QStringLiteral("%1,%2").arg(x).arg(y);
}

QString PointsText(const TPoint* points, int count, std::vector<int>& args)
{
    QStringList parts;
    for (int i = 0; i < count; ++i) {
        parts << PointText(points[i].X, points[i].Y);
        args.push_back(points[i].X);
        args.push_back(points[i].Y);
    }
    return parts.join(u' ');
}

QString RectText(const TRect& r)
{
    return PointText(r.Left, r.Top) + u' ' + PointText(r.Right, r.Bottom);
}

QString Quoted(const QString& text)
{
    return u'"' + text + u'"';
}

int DotsPerMeter(int pixelsPerInch)
{
    return RoundToInt(pixelsPerInch / 0.0254);
}

} // namespace

TRecordingCanvas::TRecordingCanvas(TDeviceKind kind, int pixelsPerInchX, int pixelsPerInchY, TSize extent)
    : FKind(kind), FPixelsPerInchX(pixelsPerInchX > 0 ? pixelsPerInchX : 96),
      FPixelsPerInchY(pixelsPerInchY > 0 ? pixelsPerInchY : 96), FExtent(extent),
      FAntialiased(kind == TDeviceKind::Screen || kind == TDeviceKind::Bitmap)
{
    FMetricsImage = QImage(4, 4, QImage::Format_ARGB32_Premultiplied);
    FMetricsImage.setDotsPerMeterX(DotsPerMeter(FPixelsPerInchX));
    FMetricsImage.setDotsPerMeterY(DotsPerMeter(FPixelsPerInchY));
}

TRecordingCanvas::~TRecordingCanvas() = default;

void TRecordingCanvas::Clear()
{
    FLog.clear();
    FCalls.clear();
}

QString TRecordingCanvas::ColorText(TColor c)
{
    if (IsNoColor(c))
        return QStringLiteral("none");
    return QStringLiteral("%1").arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

QString TRecordingCanvas::PenText(const TPen& pen)
{
    static const char* const kStyles[] = {"solid", "dash", "dot", "dashdot", "dashdotdot", "clear", "insideframe"};
    const int style = int(pen.Style);
    const QString name = style >= 0 && style < int(std::size(kStyles)) ? QLatin1String(kStyles[style])
                                                                        : QStringLiteral("style%1").arg(style);
    return QStringLiteral("pen=%1/%2/%3").arg(ColorText(pen.Color)).arg(pen.Width).arg(name);
}

QString TRecordingCanvas::BrushText(const TBrush& brush)
{
    static const char* const kStyles[] = {"solid",     "clear",     "horizontal", "vertical",
                                          "fdiagonal", "bdiagonal", "cross",      "diagcross"};
    if (brush.Style == TBrushStyle::bsClear)
        return QStringLiteral("brush=clear");
    const int style = int(brush.Style);
    const QString name = style >= 0 && style < int(std::size(kStyles)) ? QLatin1String(kStyles[style])
                                                                        : QStringLiteral("style%1").arg(style);
    return QStringLiteral("brush=%1/%2").arg(ColorText(brush.Color), name);
}

QString TRecordingCanvas::FontText(const TFont& font)
{
    QString style;
    if (font.Style & fsBold)
        style += u'b';
    if (font.Style & fsItalic)
        style += u'i';
    if (font.Style & fsUnderline)
        style += u'u';
    if (font.Style & fsStrikeOut)
        style += u's';
    if (style.isEmpty())
        style = QStringLiteral("-");
    return QStringLiteral("font=%1/%2/%3/%4/%5")
        .arg(font.Name)
        .arg(font.Height)
        .arg(ColorText(font.Color), style)
        .arg(font.Escapement);
}

void TRecordingCanvas::Record(const QString& name, std::vector<int> args, const QString& body, const QString& state,
                              const QString& text)
{
    QString line = name;
    if (!body.isEmpty())
        line += u' ' + body;
    if (!state.isEmpty())
        line += u' ' + state;
    FLog << line;
    FCalls.push_back({name, std::move(args), text, Pen, Brush, Font});
}

TPainterCanvas& TRecordingCanvas::Metrics()
{
    if (!FMetrics)
        FMetrics = std::make_unique<TPainterCanvas>(&FMetricsImage, TDeviceKind::Bitmap);
    FMetrics->Font = Font;
    return *FMetrics;
}

void TRecordingCanvas::MoveTo(int x, int y)
{
    FPenPos = {x, y};
    Record(QStringLiteral("MoveTo"), {x, y}, PointText(x, y), {});
}

void TRecordingCanvas::LineTo(int x, int y)
{
    FPenPos = {x, y};
    Record(QStringLiteral("LineTo"), {x, y}, PointText(x, y), PenText(Pen));
}

void TRecordingCanvas::Polyline(const TPoint* points, int count)
{
    if (!points || count <= 0)
        return;
    std::vector<int> args;
    const QString body = PointsText(points, count, args);
    Record(QStringLiteral("Polyline"), std::move(args), body, PenText(Pen));
}

void TRecordingCanvas::Polygon(const TPoint* points, int count)
{
    if (!points || count <= 0)
        return;
    std::vector<int> args;
    const QString body = PointsText(points, count, args);
    Record(QStringLiteral("Polygon"), std::move(args), body, PenText(Pen) + u' ' + BrushText(Brush));
}

void TRecordingCanvas::PolyPolygon(const TPoint* points, const int* counts, int polygons)
{
    if (!points || !counts || polygons <= 0)
        return;
    std::vector<int> args;
    QStringList countTexts;
    int total = 0;
    for (int i = 0; i < polygons; ++i) {
        if (counts[i] < 0)
            return;
        args.push_back(counts[i]);
        countTexts << QString::number(counts[i]);
        total += counts[i];
    }
    const QString body = QStringLiteral("counts=") + countTexts.join(u',') + u' ' + PointsText(points, total, args);
    Record(QStringLiteral("PolyPolygon"), std::move(args), body, PenText(Pen) + u' ' + BrushText(Brush));
}

void TRecordingCanvas::PolyBezier(const TPoint* points, int count)
{
    if (!points || count <= 0)
        return;
    std::vector<int> args;
    const QString body = PointsText(points, count, args);
    Record(QStringLiteral("PolyBezier"), std::move(args), body, PenText(Pen));
}

void TRecordingCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    Record(QStringLiteral("Ellipse"), {x1, y1, x2, y2}, RectText({x1, y1, x2, y2}),
           PenText(Pen) + u' ' + BrushText(Brush));
}

void TRecordingCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    Record(QStringLiteral("Rectangle"), {x1, y1, x2, y2}, RectText({x1, y1, x2, y2}),
           PenText(Pen) + u' ' + BrushText(Brush));
}

void TRecordingCanvas::RoundRect(int x1, int y1, int x2, int y2, int ellipseWidth, int ellipseHeight)
{
    Record(QStringLiteral("RoundRect"), {x1, y1, x2, y2, ellipseWidth, ellipseHeight},
           RectText({x1, y1, x2, y2}) + u' ' + PointText(ellipseWidth, ellipseHeight),
           PenText(Pen) + u' ' + BrushText(Brush));
}

void TRecordingCanvas::FillRect(const TRect& rect)
{
    Record(QStringLiteral("FillRect"), {rect.Left, rect.Top, rect.Right, rect.Bottom}, RectText(rect),
           BrushText(Brush));
}

void TRecordingCanvas::FillRegion(const TRegion& region)
{
    const TRect r = region.BoundingBox();
    Record(QStringLiteral("FillRegion"), {r.Left, r.Top, r.Right, r.Bottom}, RectText(r), BrushText(Brush));
}

void TRecordingCanvas::SetPixel(int x, int y, TColor color)
{
    Record(QStringLiteral("SetPixel"), {x, y}, PointText(x, y) + u' ' + ColorText(color), {});
}

void TRecordingCanvas::TextOut(int x, int y, const QString& text)
{
    Record(QStringLiteral("TextOut"), {x, y}, PointText(x, y) + u' ' + Quoted(text),
           FontText(Font) + u' ' + BrushText(Brush), text);
}

void TRecordingCanvas::TextOutAdvances(int x, int y, const QString& text, const std::vector<int>& advances)
{
    std::vector<int> args{x, y};
    QStringList parts;
    for (int a : advances) {
        args.push_back(a);
        parts << QString::number(a);
    }
    Record(QStringLiteral("TextOutAdvances"), std::move(args),
           PointText(x, y) + u' ' + Quoted(text) + QStringLiteral(" advances=") + parts.join(u','),
           FontText(Font) + u' ' + BrushText(Brush), text);
}

int TRecordingCanvas::DrawText(const QString& text, TRect& rect, unsigned flags)
{
    TRect measured = rect;
    const int height = Metrics().DrawText(text, measured, flags | DT_CALCRECT);
    if (flags & DT_CALCRECT) {
        rect = measured;
        return height;
    }
    Record(QStringLiteral("DrawText"), {rect.Left, rect.Top, rect.Right, rect.Bottom, int(flags)},
           RectText(rect) + QStringLiteral(" flags=0x%1 ").arg(flags, 0, 16) + Quoted(text),
           FontText(Font) + u' ' + BrushText(Brush), text);
    return height;
}

TSize TRecordingCanvas::TextExtent(const QString& text)
{
    return Metrics().TextExtent(text);
}

TTextMetric TRecordingCanvas::GetTextMetrics()
{
    return Metrics().GetTextMetrics();
}

TABC TRecordingCanvas::GetCharABCWidths(QChar c)
{
    return Metrics().GetCharABCWidths(c);
}

void TRecordingCanvas::StretchDraw(const TRect& dest, const QImage& image, const TRect& source)
{
    Record(QStringLiteral("StretchDraw"),
           {dest.Left, dest.Top, dest.Right, dest.Bottom, image.width(), image.height(), source.Left, source.Top,
            source.Right, source.Bottom},
           RectText(dest) + QStringLiteral(" image=%1x%2 source=").arg(image.width()).arg(image.height())
               + RectText(source),
           {});
}

TRegion TRecordingCanvas::Extent() const
{
    return TRegion::Rect(0, 0, FExtent.cx, FExtent.cy);
}

TRegion TRecordingCanvas::ClipRegion() const
{
    return FClip ? FClip->Intersected(Extent()) : Extent();
}

TRect TRecordingCanvas::ClipBox() const
{
    const TRect box = ClipRegion().BoundingBox();
    const double sx = double(FMapping.LogicalX) / FMapping.DeviceX;
    const double sy = double(FMapping.LogicalY) / FMapping.DeviceY;
    const double l = box.Left * sx, r = box.Right * sx, t = box.Top * sy, b = box.Bottom * sy;
    return {int(std::floor(std::min(l, r))), int(std::floor(std::min(t, b))), int(std::ceil(std::max(l, r))),
            int(std::ceil(std::max(t, b)))};
}

void TRecordingCanvas::SelectClipRegion(const TRegion* region)
{
    if (region) {
        FClip = *region;
        const TRect r = region->BoundingBox();
        Record(QStringLiteral("SelectClipRegion"), {r.Left, r.Top, r.Right, r.Bottom}, RectText(r), {});
    } else {
        FClip.reset();
        Record(QStringLiteral("SelectClipRegion"), {}, QStringLiteral("none"), {});
    }
}

void TRecordingCanvas::IntersectClipRect(const TRect& rect)
{
    const TPoint a = LogicalToDevice({rect.Left, rect.Top});
    const TPoint b = LogicalToDevice({rect.Right, rect.Bottom});
    const TRegion r = TRegion::Rect(a.X, a.Y, b.X, b.Y);
    FClip = FClip ? FClip->Intersected(r) : Extent().Intersected(r);
    Record(QStringLiteral("IntersectClipRect"), {rect.Left, rect.Top, rect.Right, rect.Bottom}, RectText(rect), {});
}

void TRecordingCanvas::SaveState()
{
    FStack.push_back({Pen, Brush, Font, FClip, FMapping, FPenPos});
    Record(QStringLiteral("SaveState"), {}, {}, {});
}

void TRecordingCanvas::RestoreState()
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
    Record(QStringLiteral("RestoreState"), {}, {}, {});
}

void TRecordingCanvas::SetMapping(int logicalX, int logicalY, int deviceX, int deviceY)
{
    if (logicalX == 0 || logicalY == 0 || deviceX == 0 || deviceY == 0)
        return;
    FMapping = {logicalX, logicalY, deviceX, deviceY};
    Record(QStringLiteral("SetMapping"), {logicalX, logicalY, deviceX, deviceY},
           PointText(logicalX, logicalY) + u' ' + PointText(deviceX, deviceY), {});
}

TPoint TRecordingCanvas::LogicalToDevice(TPoint p) const
{
    return {RoundToInt(double(p.X) * FMapping.DeviceX / FMapping.LogicalX),
            RoundToInt(double(p.Y) * FMapping.DeviceY / FMapping.LogicalY)};
}
