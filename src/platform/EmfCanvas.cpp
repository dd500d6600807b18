#include "platform/EmfCanvas.h"

#include <QPainterPath>
#include <QSaveFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/PainterCanvas.h"
#include "platform/Rounding.h"

namespace {

enum : std::uint32_t {
    EMR_HEADER = 1, EMR_POLYGON = 3, EMR_POLYLINE = 4, EMR_POLYPOLYGON = 8, EMR_EOF = 14,
    EMR_SETBKMODE = 18, EMR_SETPOLYFILLMODE = 19, EMR_SETTEXTALIGN = 22, EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25, EMR_MOVETOEX = 27, EMR_SELECTOBJECT = 37, EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39, EMR_DELETEOBJECT = 40, EMR_ELLIPSE = 42, EMR_RECTANGLE = 43,
    EMR_ROUNDRECT = 44, EMR_LINETO = 54, EMR_EXTSELECTCLIPRGN = 75, EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82, EMR_EXTTEXTOUTW = 84,
};
constexpr std::uint32_t kSignature = 0x464D4520;
constexpr std::uint32_t kHeaderSize = 108;
constexpr std::uint32_t kStockBlackPen = 0x80000007, kStockNullBrush = 0x80000005, kStockSystemFont = 0x8000000D;
constexpr std::uint32_t kPenIndex = 1, kBrushIndex = 2, kFontIndex = 3, kHandles = 4;
constexpr std::uint32_t kRgnCopy = 5, kSrcCopy = 0x00CC0020;
// The reference device: ten inches at the metafile's resolution on 254 mm, so that units per
// millimetre come out exact for readers that scale by it.
constexpr int kReferenceMM = 254;

TRect Normalized(const TRect& r)
{
    return TRect{std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
                 std::max(r.Top, r.Bottom)};
}

TRect BoundsOf(const TPoint* points, int count)
{
    TRect r{points[0].X, points[0].Y, points[0].X, points[0].Y};
    for (int i = 1; i < count; ++i) {
        r.Left = std::min(r.Left, points[i].X), r.Top = std::min(r.Top, points[i].Y);
        r.Right = std::max(r.Right, points[i].X), r.Bottom = std::max(r.Bottom, points[i].Y);
    }
    return r;
}

std::uint32_t PenStyleCode(TPenStyle style)
{
    switch (style) {
    case TPenStyle::psDash: return 1;
    case TPenStyle::psDot: return 2;
    case TPenStyle::psDashDot: return 3;
    case TPenStyle::psDashDotDot: return 4;
    case TPenStyle::psClear: return 5;
    case TPenStyle::psInsideFrame: return 6;
    case TPenStyle::psSolid: break;
    }
    return 0;
}

// Brush style and hatch of a logical brush.
std::pair<std::uint32_t, std::uint32_t> BrushCode(const TBrush& brush)
{
    if (brush.Style == TBrushStyle::bsClear || IsNoColor(brush.Color))
        return {1, 0};
    switch (brush.Style) {
    case TBrushStyle::bsHorizontal: return {2, 0};
    case TBrushStyle::bsVertical: return {2, 1};
    case TBrushStyle::bsFDiagonal: return {2, 2};
    case TBrushStyle::bsBDiagonal: return {2, 3};
    case TBrushStyle::bsCross: return {2, 4};
    case TBrushStyle::bsDiagCross: return {2, 5};
    default: return {0, 0};
    }
}

bool IsOpaqueImage(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return false;
    }
    return true;
}

} // namespace

// One record: type, size (filled in by Finish), then little-endian values.
class TEmfCanvas::TRecordWriter {
public:
    explicit TRecordWriter(std::uint32_t type) { U32(type), U32(0); }
    TRecordWriter& U32(std::uint32_t v)
    {
        char b[4];
        qToLittleEndian(v, b);
        FBytes.append(b, 4);
        return *this;
    }
    TRecordWriter& I32(std::int32_t v) { return U32(std::uint32_t(v)); }
    TRecordWriter& U16(std::uint16_t v)
    {
        char b[2];
        qToLittleEndian(v, b);
        FBytes.append(b, 2);
        return *this;
    }
    TRecordWriter& U8(std::uint8_t v)
    {
        FBytes.append(char(v));
        return *this;
    }
    TRecordWriter& Rect(const TRect& r) { return I32(r.Left).I32(r.Top).I32(r.Right).I32(r.Bottom); }
    TRecordWriter& Bytes(const char* data, qsizetype size)
    {
        FBytes.append(data, size);
        return *this;
    }
    void Pad()
    {
        while (FBytes.size() % 4)
            FBytes.append('\0');
    }
    qsizetype Size() const { return FBytes.size(); }
    const QByteArray& Finish()
    {
        Pad();
        qToLittleEndian(std::uint32_t(FBytes.size()), FBytes.data() + 4);
        return FBytes;
    }

private:
    QByteArray FBytes;
};

TEmfCanvas::TEmfCanvas(int width, int height, int pixelsPerInch)
    : FWidth(std::max(1, width)), FHeight(std::max(1, height)), FPixelsPerInch(std::max(1, pixelsPerInch))
{
    const int dpm = RoundToInt(FPixelsPerInch / 0.0254);
    FMetricsImage = QImage(4, 4, QImage::Format_ARGB32_Premultiplied);
    FMetricsImage.setDotsPerMeterX(dpm);
    FMetricsImage.setDotsPerMeterY(dpm);
    // Text cells are placed by their top-left corner, as the canvas writes them; shapes of
    // several polygons fill alternately.
    TRecordWriter align(EMR_SETTEXTALIGN);
    Append(align.U32(0));
    TRecordWriter fill(EMR_SETPOLYFILLMODE);
    Append(fill.U32(1));
}

TEmfCanvas::~TEmfCanvas() = default;

void TEmfCanvas::Append(TRecordWriter& record)
{
    FRecords.append(record.Finish());
    ++FRecordCount;
}

void TEmfCanvas::Include(const TRect& bounds)
{
    const TRect b = Normalized(bounds);
    if (!FBounds)
        FBounds = b;
    else
        FBounds = TRect{std::min(FBounds->Left, b.Left), std::min(FBounds->Top, b.Top),
                        std::max(FBounds->Right, b.Right), std::max(FBounds->Bottom, b.Bottom)};
}

QByteArray TEmfCanvas::Bytes() const
{
    TRecordWriter end(EMR_EOF);
    end.U32(0).U32(16).U32(20);
    const QByteArray& eof = end.Finish();
    const std::uint32_t total = kHeaderSize + std::uint32_t(FRecords.size() + eof.size());
    // Bounds of what was drawn, inclusive; an empty picture has right < left.
    const TRect bounds = FBounds ? TRect{std::clamp(FBounds->Left, 0, FWidth), std::clamp(FBounds->Top, 0, FHeight),
                                         std::clamp(FBounds->Right, 0, FWidth), std::clamp(FBounds->Bottom, 0, FHeight)}
                                 : TRect{0, 0, -1, -1};
    auto hundredths = [this](int units) { return RoundToInt(units * 2540.0 / FPixelsPerInch); };
    const int referencePixels = FPixelsPerInch * 10;
    TRecordWriter header(EMR_HEADER);
    header.Rect(bounds)
        .Rect(TRect{0, 0, hundredths(FWidth), hundredths(FHeight)})
        .U32(kSignature)
        .U32(0x10000)
        .U32(total)
        .U32(FRecordCount + 2)
        .U16(kHandles)
        .U16(0)
        .U32(0)  // description length
        .U32(0)  // description offset
        .U32(0)  // palette entries
        .I32(referencePixels).I32(referencePixels)
        .I32(kReferenceMM).I32(kReferenceMM)
        .U32(0).U32(0).U32(0) // pixel format, OpenGL
        .I32(kReferenceMM * 1000).I32(kReferenceMM * 1000);
    QByteArray bytes = header.Finish();
    bytes.append(FRecords);
    bytes.append(eof);
    return bytes;
}

bool TEmfCanvas::SaveToFile(const QString& fileName) const
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = Bytes();
    return file.write(bytes) == bytes.size() && file.commit();
}

// ---- objects ----

void TEmfCanvas::SyncPen(const TPen& pen)
{
    const bool none = pen.Style == TPenStyle::psClear || IsNoColor(pen.Color);
    const TPen wanted = none ? TPen{clBlack, 0, TPenStyle::psClear} : pen;
    if (FWritten.Pen && FWritten.Pen->Color == wanted.Color && FWritten.Pen->Width == wanted.Width
        && FWritten.Pen->Style == wanted.Style)
        return;
    if (FWritten.Pen) {
        TRecordWriter stock(EMR_SELECTOBJECT);
        Append(stock.U32(kStockBlackPen));
        TRecordWriter del(EMR_DELETEOBJECT);
        Append(del.U32(kPenIndex));
    }
    TRecordWriter create(EMR_CREATEPEN);
    Append(create.U32(kPenIndex).U32(PenStyleCode(wanted.Style)).I32(std::max(0, wanted.Width)).I32(0).U32(
        wanted.Color & 0xFFFFFF));
    TRecordWriter select(EMR_SELECTOBJECT);
    Append(select.U32(kPenIndex));
    FWritten.Pen = wanted;
}

void TEmfCanvas::SyncBrush(const TBrush& brush)
{
    const auto [style, hatch] = BrushCode(brush);
    const TColor color = style == 1 ? 0 : brush.Color & 0xFFFFFF;
    const TBrush wanted{color, style == 1 ? TBrushStyle::bsClear : brush.Style};
    if (FWritten.Brush && FWritten.Brush->Color == wanted.Color && FWritten.Brush->Style == wanted.Style)
        return;
    if (FWritten.Brush) {
        TRecordWriter stock(EMR_SELECTOBJECT);
        Append(stock.U32(kStockNullBrush));
        TRecordWriter del(EMR_DELETEOBJECT);
        Append(del.U32(kBrushIndex));
    }
    TRecordWriter create(EMR_CREATEBRUSHINDIRECT);
    Append(create.U32(kBrushIndex).U32(style).U32(color).U32(hatch));
    TRecordWriter select(EMR_SELECTOBJECT);
    Append(select.U32(kBrushIndex));
    FWritten.Brush = wanted;
}

void TEmfCanvas::SyncFont()
{
    TFont wanted = Font;
    wanted.Color = 0;
    wanted.ExactHeight = 0;
    wanted.PixelsPerInch = 0;
    if (!FWritten.Font || !(*FWritten.Font == wanted)) {
        if (FWritten.Font) {
            TRecordWriter stock(EMR_SELECTOBJECT);
            Append(stock.U32(kStockSystemFont));
            TRecordWriter del(EMR_DELETEOBJECT);
            Append(del.U32(kFontIndex));
        }
        TRecordWriter create(EMR_EXTCREATEFONTINDIRECTW);
        create.U32(kFontIndex)
            .I32(wanted.Height)
            .I32(0)
            .I32(wanted.Escapement)
            .I32(wanted.Orientation)
            .I32((wanted.Style & fsBold) ? 700 : 400)
            .U8((wanted.Style & fsItalic) ? 1 : 0)
            .U8((wanted.Style & fsUnderline) ? 1 : 0)
            .U8((wanted.Style & fsStrikeOut) ? 1 : 0)
            .U8(std::uint8_t(wanted.Charset))
            .U8(0).U8(0).U8(0).U8(0);
        for (int i = 0; i < 32; ++i)
            create.U16(i < std::min<qsizetype>(31, wanted.Name.size()) ? wanted.Name[i].unicode() : 0);
        Append(create);
        TRecordWriter select(EMR_SELECTOBJECT);
        Append(select.U32(kFontIndex));
        FWritten.Font = wanted;
    }
    const TColor textColor = Font.Color & 0xFFFFFF;
    if (FWritten.TextColor != textColor) {
        TRecordWriter color(EMR_SETTEXTCOLOR);
        Append(color.U32(textColor));
        FWritten.TextColor = textColor;
    }
    // The text cell is filled with the brush colour unless the brush is clear.
    const bool opaque = BrushCode(Brush).first != 1;
    if (FWritten.OpaqueText != opaque) {
        TRecordWriter mode(EMR_SETBKMODE);
        Append(mode.U32(opaque ? 2 : 1));
        FWritten.OpaqueText = opaque;
    }
    if (opaque && FWritten.BackColor != (Brush.Color & 0xFFFFFF)) {
        TRecordWriter back(EMR_SETBKCOLOR);
        Append(back.U32(Brush.Color & 0xFFFFFF));
        FWritten.BackColor = Brush.Color & 0xFFFFFF;
    }
    SyncBrush(Brush);
}

void TEmfCanvas::SyncDrawing()
{
    SyncPen(Pen);
    SyncBrush(Brush);
}

// ---- shapes ----

void TEmfCanvas::WritePoints(std::uint32_t type, const TPoint* points, int count)
{
    if (count < 2)
        return;
    TRect bounds = BoundsOf(points, count);
    TRecordWriter record(type);
    record.Rect(bounds).U32(std::uint32_t(count));
    for (int i = 0; i < count; ++i)
        record.I32(points[i].X).I32(points[i].Y);
    Append(record);
    const int grow = (std::max(1, Pen.Width) + 1) / 2;
    Include(TRect{bounds.Left - grow, bounds.Top - grow, bounds.Right + grow, bounds.Bottom + grow});
}

void TEmfCanvas::WriteBox(std::uint32_t type, int x1, int y1, int x2, int y2)
{
    TRecordWriter record(type);
    record.Rect(TRect{x1, y1, x2, y2});
    Append(record);
    Include(TRect{x1, y1, x2 - 1, y2 - 1});
}

void TEmfCanvas::MoveTo(int x, int y)
{
    FPenPos = {x, y};
    TRecordWriter record(EMR_MOVETOEX);
    Append(record.I32(x).I32(y));
}

void TEmfCanvas::LineTo(int x, int y)
{
    SyncPen(Pen);
    TRecordWriter record(EMR_LINETO);
    Append(record.I32(x).I32(y));
    const TPoint ends[] = {FPenPos, {x, y}};
    const TRect bounds = BoundsOf(ends, 2);
    const int grow = (std::max(1, Pen.Width) + 1) / 2;
    Include(TRect{bounds.Left - grow, bounds.Top - grow, bounds.Right + grow, bounds.Bottom + grow});
    FPenPos = {x, y};
}

void TEmfCanvas::Polyline(const TPoint* points, int count)
{
    SyncPen(Pen);
    WritePoints(EMR_POLYLINE, points, count);
}

void TEmfCanvas::Polygon(const TPoint* points, int count)
{
    SyncDrawing();
    WritePoints(EMR_POLYGON, points, count);
}

void TEmfCanvas::PolyPolygon(const TPoint* points, const int* counts, int polygons)
{
    int total = 0;
    for (int i = 0; i < polygons; ++i)
        total += std::max(0, counts[i]);
    if (polygons <= 0 || total < 2)
        return;
    SyncDrawing();
    const TRect bounds = BoundsOf(points, total);
    TRecordWriter record(EMR_POLYPOLYGON);
    record.Rect(bounds).U32(std::uint32_t(polygons)).U32(std::uint32_t(total));
    for (int i = 0; i < polygons; ++i)
        record.U32(std::uint32_t(std::max(0, counts[i])));
    for (int i = 0; i < total; ++i)
        record.I32(points[i].X).I32(points[i].Y);
    Append(record);
    Include(bounds);
}

void TEmfCanvas::PolyBezier(const TPoint* points, int count)
{
    if (count < 4)
        return;
    // Flattened here: the player draws polylines, not curves.
    QPainterPath path(QPointF(points[0].X, points[0].Y));
    for (int i = 1; i + 2 < count; i += 3)
        path.cubicTo(points[i].X, points[i].Y, points[i + 1].X, points[i + 1].Y, points[i + 2].X, points[i + 2].Y);
    for (const QPolygonF& polygon : path.toSubpathPolygons()) {
        std::vector<TPoint> flat;
        for (const QPointF& p : polygon)
            flat.push_back(TPoint{RoundToInt(p.x()), RoundToInt(p.y())});
        Polyline(flat.data(), int(flat.size()));
    }
}

void TEmfCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    SyncDrawing();
    WriteBox(EMR_ELLIPSE, x1, y1, x2, y2);
}

void TEmfCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    SyncDrawing();
    WriteBox(EMR_RECTANGLE, x1, y1, x2, y2);
}

void TEmfCanvas::RoundRect(int x1, int y1, int x2, int y2, int ellipseWidth, int ellipseHeight)
{
    SyncDrawing();
    TRecordWriter record(EMR_ROUNDRECT);
    Append(record.Rect(TRect{x1, y1, x2, y2}).I32(ellipseWidth).I32(ellipseHeight));
    Include(TRect{x1, y1, x2 - 1, y2 - 1});
}

void TEmfCanvas::FillRect(const TRect& rect)
{
    if (rect.Width() <= 0 || rect.Height() <= 0 || BrushCode(Brush).first == 1)
        return;
    SyncPen(TPen{clBlack, 0, TPenStyle::psClear});
    SyncBrush(Brush);
    WriteBox(EMR_RECTANGLE, rect.Left, rect.Top, rect.Right, rect.Bottom);
}

void TEmfCanvas::FillRegion(const TRegion& region)
{
    for (const QRect& r : region.ToQRegion())
        FillRect(TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
}

void TEmfCanvas::SetPixel(int x, int y, TColor color)
{
    const TBrush brush = Brush;
    Brush = TBrush{color, TBrushStyle::bsSolid};
    FillRect(TRect{x, y, x + 1, y + 1});
    Brush = brush;
}

// ---- text ----

TPainterCanvas& TEmfCanvas::Metrics()
{
    if (!FMetrics)
        FMetrics = std::make_unique<TPainterCanvas>(&FMetricsImage, TDeviceKind::Bitmap);
    FMetrics->Font = Font;
    return *FMetrics;
}

void TEmfCanvas::WriteText(int x, int y, const QString& text, const std::vector<int>* advances)
{
    if (text.isEmpty() || IsNoColor(Font.Color))
        return;
    SyncFont();
    const TSize extent = TextExtent(text);
    // Bounds of the turned text cell.
    const double a = Font.Escapement * M_PI / 1800, c = std::cos(a), s = std::sin(a);
    const TPoint corners[] = {
        {x, y},
        {RoundToInt(x + extent.cx * c), RoundToInt(y - extent.cx * s)},
        {RoundToInt(x + extent.cx * c + extent.cy * s), RoundToInt(y - extent.cx * s + extent.cy * c)},
        {RoundToInt(x + extent.cy * s), RoundToInt(y + extent.cy * c)},
    };
    const TRect bounds = BoundsOf(corners, 4);
    const auto n = std::uint32_t(text.size());
    constexpr std::uint32_t kFixed = 76;
    const std::uint32_t stringBytes = (n * 2 + 3) / 4 * 4;
    TRecordWriter record(EMR_EXTTEXTOUTW);
    record.Rect(bounds).U32(1).U32(0).U32(0); // compatible mode, no scales
    record.I32(x).I32(y).U32(n).U32(kFixed).U32(0).Rect(TRect{0, 0, -1, -1});
    record.U32(advances ? kFixed + stringBytes : 0);
    for (QChar ch : text)
        record.U16(ch.unicode());
    record.Pad();
    if (advances)
        for (std::uint32_t i = 0; i < n; ++i)
            record.I32(i < advances->size() ? (*advances)[i] : 0);
    Append(record);
    Include(bounds);
}

void TEmfCanvas::TextOut(int x, int y, const QString& text)
{
    WriteText(x, y, text, nullptr);
}

void TEmfCanvas::TextOutAdvances(int x, int y, const QString& text, const std::vector<int>& advances)
{
    WriteText(x, y, text, &advances);
}

int TEmfCanvas::DrawText(const QString& text, TRect& rect, unsigned flags)
{
    TRect measured = rect;
    const int height = Metrics().DrawText(text, measured, flags | DT_CALCRECT);
    if (flags & DT_CALCRECT) {
        rect = measured;
        return height;
    }
    // Lines as the text has them, broken between words to the rectangle's width when asked.
    QStringList lines;
    for (const QString& paragraph : text.split(u'\n')) {
        if (!(flags & DT_WORDBREAK) || (flags & DT_SINGLELINE)) {
            lines << paragraph;
            continue;
        }
        QString line;
        for (const QString& word : paragraph.split(u' ')) {
            const QString longer = line.isEmpty() ? word : line + u' ' + word;
            if (!line.isEmpty() && TextExtent(longer).cx > rect.Width()) {
                lines << line;
                line = word;
            } else {
                line = longer;
            }
        }
        lines << line;
    }
    if (flags & DT_SINGLELINE)
        lines = QStringList{lines.join(u' ')};
    const int lineHeight = GetTextMetrics().Height;
    int y = rect.Top;
    if (flags & DT_SINGLELINE) {
        if (flags & DT_VCENTER)
            y = rect.Top + (rect.Height() - lineHeight) / 2;
        else if (flags & DT_BOTTOM)
            y = rect.Bottom - lineHeight;
    }
    for (const QString& line : lines) {
        const int width = TextExtent(line).cx;
        const int x = (flags & DT_CENTER) ? rect.Left + (rect.Width() - width) / 2
                      : (flags & DT_RIGHT) ? rect.Right - width
                                           : rect.Left;
        TextOut(x, y, line);
        y += lineHeight;
    }
    return height;
}

TSize TEmfCanvas::TextExtent(const QString& text)
{
    return Metrics().TextExtent(text);
}

TTextMetric TEmfCanvas::GetTextMetrics()
{
    return Metrics().GetTextMetrics();
}

TABC TEmfCanvas::GetCharABCWidths(QChar c)
{
    return Metrics().GetCharABCWidths(c);
}

// ---- images ----

void TEmfCanvas::WriteImage(const TRect& dest, const QImage& image)
{
    const int w = image.width(), h = image.height();
    const auto bits = std::uint32_t(w) * std::uint32_t(h) * 4;
    TRecordWriter record(EMR_STRETCHDIBITS);
    record.Rect(TRect{dest.Left, dest.Top, dest.Right - 1, dest.Bottom - 1});
    record.I32(dest.Left).I32(dest.Top).I32(0).I32(0).I32(w).I32(h);
    record.U32(80).U32(40).U32(120).U32(bits).U32(0).U32(kSrcCopy);
    record.I32(dest.Width()).I32(dest.Height());
    // A 32-bit bottom-up DIB without colour table.
    record.U32(40).I32(w).I32(h).U16(1).U16(32).U32(0).U32(bits).I32(0).I32(0).U32(0).U32(0);
    for (int y = h - 1; y >= 0; --y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            record.U8(std::uint8_t(qBlue(line[x]))).U8(std::uint8_t(qGreen(line[x]))).U8(std::uint8_t(qRed(line[x]))).U8(255);
    }
    Append(record);
    Include(TRect{dest.Left, dest.Top, dest.Right - 1, dest.Bottom - 1});
}

void TEmfCanvas::StretchDraw(const TRect& dest, const QImage& image, const TRect& source)
{
    if (image.isNull() || dest.Width() == 0 || dest.Height() == 0)
        return;
    const QRect src = StretchSource(image, source);
    if (src.isEmpty())
        return;
    QImage part = image.copy(src).convertToFormat(QImage::Format_ARGB32);
    if (dest.Width() < 0 || dest.Height() < 0)
        part = part.mirrored(dest.Width() < 0, dest.Height() < 0);
    const TRect box = Normalized(dest);
    if (IsOpaqueImage(part)) {
        WriteImage(box, part);
        return;
    }
    // Standard readers ignore alpha: only the opaque runs of each row go in, so transparent
    // pixels leave what lies below, as on the other canvases.
    const int pw = part.width(), ph = part.height();
    for (int y = 0; y < ph; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(part.constScanLine(y));
        const int top = box.Top + int(qint64(y) * box.Height() / ph);
        const int bottom = box.Top + int(qint64(y + 1) * box.Height() / ph);
        if (bottom == top)
            continue;
        for (int x = 0; x < pw;) {
            if (qAlpha(line[x]) < 128) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < pw && qAlpha(line[x]) >= 128)
                ++x;
            const int left = box.Left + int(qint64(start) * box.Width() / pw);
            const int right = box.Left + int(qint64(x) * box.Width() / pw);
            if (right > left)
                WriteImage(TRect{left, top, right, bottom}, part.copy(start, y, x - start, 1));
        }
    }
}

// ---- clipping and state ----

TRect TEmfCanvas::ClipBox() const
{
    if (!FClip)
        return TRect{0, 0, FWidth, FHeight};
    return FClip->BoundingBox();
}

TRegion TEmfCanvas::ClipRegion() const
{
    return FClip ? *FClip : TRegion::Rect(0, 0, FWidth, FHeight);
}

void TEmfCanvas::WriteClip()
{
    TRecordWriter record(EMR_EXTSELECTCLIPRGN);
    if (!FClip) {
        Append(record.U32(0).U32(kRgnCopy));
        return;
    }
    const QRegion& region = FClip->ToQRegion();
    const auto count = std::uint32_t(region.rectCount());
    const TRect bound = FClip->BoundingBox();
    record.U32(32 + count * 16).U32(kRgnCopy);
    record.U32(32).U32(1).U32(count).U32(count * 16).Rect(bound);
    for (const QRect& r : region)
        record.Rect(TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
    Append(record);
}

void TEmfCanvas::SelectClipRegion(const TRegion* region)
{
    FClip = region ? std::optional<TRegion>(*region) : std::nullopt;
    WriteClip();
}

void TEmfCanvas::IntersectClipRect(const TRect& rect)
{
    FClip = ClipRegion().Intersected(TRegion::Rect(rect.Left, rect.Top, rect.Right, rect.Bottom));
    WriteClip();
}

void TEmfCanvas::SaveState()
{
    FStack.push_back({Pen, Brush, Font, FClip, FPenPos});
}

void TEmfCanvas::RestoreState()
{
    if (FStack.empty())
        return;
    const TState s = FStack.back();
    FStack.pop_back();
    Pen = s.Pen, Brush = s.Brush, Font = s.Font, FPenPos = s.PenPos;
    const bool clipChanged = s.Clip.has_value() != FClip.has_value()
        || (s.Clip && s.Clip->ToQRegion() != FClip->ToQRegion());
    FClip = s.Clip;
    if (clipChanged)
        WriteClip();
}

void TEmfCanvas::SetMapping(int, int, int, int) {}
