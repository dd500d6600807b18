/*
 * Holds a figure's fill (none, solid colour, gradient or bitmap pattern), keeps it in stream
 * records and ini presets, and paints it into polygons and regions. Every setter marks the object
 * dirty, and so do palette edits, through the OnChange hook set in the constructor. Solid fills
 * are drawn straight onto the canvas through TSolidFill. Gradients and patterns go through
 * PaintShape: it clips to the shape in device pixels, then draws printer strips, a gradient bitmap
 * or the pattern. FBitmap holds either the pattern or the cached screen gradient, which is
 * rendered again when dirty or resized. A pattern's file bytes are checked before decoding and
 * kept as read, so they can be written back unchanged.
 */
#include "figures/FillData.h"

#include <QBuffer>
#include <QColor>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonObject>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "document/uStreamHelp.h"
#include "figures/Figures.h"
#include "figures/GradientIniFile.h"
#include "figures/GradientRenderer.h"
#include "pictures/HSLColor.h"
#include "platform/Canvas.h"
#include "platform/Errors.h"
#include "platform/PainterCanvas.h"
#include "platform/Rounding.h"

namespace {

// One switch shared by every fill object, set through SetFillScanlines and read only by PaintShape
// at each paint.
bool gScanlines = false;

// Sizes of the gradient bitmaps: the screen cache is 512 pixels on the longer side for
// linear gradients and 256 for the others; the printer's is kept within 1000 pixels a side;
// strips are cut from a square one.
constexpr int kCacheLinear = 512;
constexpr int kCacheOther = 256;
constexpr int kPrinterMax = 1000;
constexpr int kStripBitmap = 512;
// A tiled pattern is drawn through a tile of at least this many pixels a side.
constexpr int kMinTile = 256;

// Shading colour for fills of no kind; kGrey below is the one used for patterns.
constexpr TColor kSilver = RGB(192, 192, 192);
constexpr TColor kGrey = RGB(128, 128, 128);

// Saturates a 64-bit value to the int range, e.g. 3000000000 becomes INT32_MAX, so later int
// arithmetic gets no wrapped value.
int ClampToInt(std::int64_t v)
{
    return int(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// Pen cleared and brush solid in a colour while a solid fill is painted.
class TSolidFill {
public:
    // The pen and brush are copied before being changed; clearing the pen keeps the fill from
    // drawing an outline.
    TSolidFill(TCanvas& canvas, TColor color) : FCanvas(canvas), FPen(canvas.Pen), FBrush(canvas.Brush)
    {
        FCanvas.Pen.Style = TPenStyle::psClear;
        FCanvas.Brush.Color = color;
        FCanvas.Brush.Style = TBrushStyle::bsSolid;
    }
    // Runs on scope exit, even when the drawing call throws, so the caller gets its own pen and
    // brush back.
    ~TSolidFill()
    {
        FCanvas.Pen = FPen;
        FCanvas.Brush = FBrush;
    }

private:
    TCanvas& FCanvas;
    TPen FPen;
    TBrush FBrush;
};

// Maps the single point (1 << 20, 1 << 20); when it comes back unchanged, the conversions below
// skip per-point mapping.
bool IdentityMapping(const TCanvas& canvas)
{
    const TPoint p = canvas.LogicalToDevice({1 << 20, 1 << 20});
    return p.X == 1 << 20 && p.Y == 1 << 20;
}

// Returns a copy of the points, each mapped to device pixels unless the mapping leaves them
// unchanged.
std::vector<TPoint> ToDevice(const TCanvas& canvas, const TPoint* points, int count)
{
    std::vector<TPoint> result(points, points + count);
    if (!IdentityMapping(canvas))
        for (TPoint& p : result)
            p = canvas.LogicalToDevice(p);
    return result;
}

// Each rectangle is mapped by its corners using exclusive right and bottom edges, since QRect's
// are inclusive: a rect 0..9 at scale 2 maps to 0 and 20, giving 0..19.
TRegion ToDevice(const TCanvas& canvas, const TRegion& region)
{
    if (IdentityMapping(canvas))
        return region;
    QRegion result;
    for (const QRect& r : region.ToQRegion()) {
        const TPoint a = canvas.LogicalToDevice({r.left(), r.top()});
        const TPoint b = canvas.LogicalToDevice({r.right() + 1, r.bottom() + 1});
        result += QRect(QPoint(a.X, a.Y), QPoint(b.X - 1, b.Y - 1));
    }
    return TRegion(result);
}

// Right and Bottom are the largest coordinates themselves, e.g. points (2,3) and (5,1) give
// {2,1,5,3}; no points give an empty rect.
TRect PointBounds(const TPoint* points, int count)
{
    TRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int i = 0; i < count; ++i) {
        box.Left = std::min(box.Left, points[i].X);
        box.Top = std::min(box.Top, points[i].Y);
        box.Right = std::max(box.Right, points[i].X);
        box.Bottom = std::max(box.Bottom, points[i].Y);
    }
    return count > 0 ? box : TRect{};
}

// A white bitmap the gradient is rendered into, with a canvas drawing without antialiasing
// so that neighbouring bands meet without a seam.
QImage RenderGradient(int width, int height, const TGradientpalette& palette, const TGradientParams& params, int step)
{
    // At least 1 x 1, so a zero or negative size still yields a drawable image on a white ground.
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    image.fill(Qt::white);
    TPainterCanvas canvas(&image, TDeviceKind::Bitmap);
    canvas.SetAntialiased(false);
    DrawGradient(canvas, TRect{0, 0, image.width(), image.height()}, palette, params, step);
    return image;
}

// Reads four little-endian bytes at the offset; callers make sure at + 4 does not pass the array's
// end.
std::uint32_t ReadU32(const QByteArray& b, int at)
{
    return qFromLittleEndian<std::uint32_t>(b.constData() + at);
}

// The pattern's file image is checked before Qt decodes it, so a damaged size never turns
// into a huge allocation, and uncompressed pixels must all be there.
void CheckBitmapFile(const QByteArray& bytes)
{
    // 26 bytes cover the 14-byte file header plus a 12-byte core header, so every field read for
    // header 12 lies inside the array.
    if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M')
        throw EReadError("damaged pattern bitmap");
    const std::uint32_t offset = ReadU32(bytes, 10);
    const std::uint32_t header = ReadU32(bytes, 14);
    std::int64_t width, height;
    int bitCount;
    std::uint32_t compression = 0;
    // A 12-byte header has unsigned 16-bit sizes; a header of 40 or more has signed 32-bit sizes
    // and needs 34 bytes so that the compression field at 30 is present.
    if (header == 12) {
        width = qFromLittleEndian<std::uint16_t>(bytes.constData() + 18);
        height = qFromLittleEndian<std::uint16_t>(bytes.constData() + 20);
        bitCount = qFromLittleEndian<std::uint16_t>(bytes.constData() + 24);
    } else if (header >= 40 && bytes.size() >= 34) {
        width = std::int32_t(ReadU32(bytes, 18));
        height = std::int32_t(ReadU32(bytes, 22));
        if (height < 0)
            height = -height; // rows stored top-down
        bitCount = qFromLittleEndian<std::uint16_t>(bytes.constData() + 28);
        compression = ReadU32(bytes, 30);
    } else {
        throw EReadError("damaged pattern bitmap header");
    }
    // Each side is at most 4096, so the product cannot overflow: 4096 x 1024 passes, 4096 x 1025
    // is refused.
    if (width <= 0 || height <= 0 || width > TFillData::kMaxPatternSide || height > TFillData::kMaxPatternSide
        || width * height > TFillData::kMaxPatternPixels)
        throw EReadError("pattern bitmap size out of range");
    // Plain rows (no run-length compression): 4-byte aligned rows of bitCount bits a pixel.
    const bool plain = compression == 0 || compression == 3 || compression == 6;
    if (plain) {
        // Rows are padded to four bytes, e.g. width 10 at 24 bits gives (240 + 31) / 32 * 4 = 32
        // bytes; run-length data gets no length check here.
        const std::int64_t stride = (width * bitCount + 31) / 32 * 4;
        if (bitCount <= 0 || bitCount > 32 || std::int64_t(offset) + stride * height > bytes.size())
            throw EReadError("pattern bitmap shorter than its pixels");
    }
}

// The white placeholder used wherever the bitmap must not be null.
QImage OnePixel()
{
    QImage image(1, 1, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

// Takes effect for every fill on its next paint, since PaintShape reads the global each time.
void SetFillScanlines(bool on)
{
    gScanlines = on;
}

bool FillScanlines()
{
    return gScanlines;
}

// Edits made directly through Palette() also set FDirty; the lambda captures this, and copying is
// deleted, so the hook cannot outlive its object.
TFillData::TFillData() : FBitmap(OnePixel())
{
    FPalette.OnChange = [this] { FDirty = true; };
}

// The value is stored cut to a byte without checking; kinds other than solid, gradient and pattern
// paint nothing and are described as none. Gradient and pattern keep the current bitmap.
void TFillData::SetKind(int kind)
{
    FKind = static_cast<unsigned char>(kind);
    if (FKind == fkNone || FKind == fkSolid) {
        FBitmap = OnePixel();
        FPatternData.clear();
        FHasPatternData = false;
    }
    Changed();
}

// Like every setter, ends in Changed, so the next screen paint of a gradient renders its bitmap
// again.
void TFillData::SetColor(TColor color)
{
    FColor = color;
    Changed();
}

void TFillData::SetGradientTyp(int typ)
{
    FGradientTyp = static_cast<unsigned char>(typ);
    Changed();
}

void TFillData::SetAbstandX(float value)
{
    FAbstandX = value;
    Changed();
}

void TFillData::SetAbstandY(float value)
{
    FAbstandY = value;
    Changed();
}

// Traces: 725 gives 5, 720 gives 0 and so 360, -90 gives 270, -360 gives -0 and so 0, and NaN or
// infinity gives 0.
void TFillData::SetWinkel(float degrees)
{
    // Whole turns come off above 360 and are added below 0: 360 itself stays.
    double a = degrees;
    if (!std::isfinite(a)) {
        a = 0;
    } else if (a > 360) {
        a = std::fmod(a, 360.0);
        if (a == 0)
            a = 360;
    } else if (a < 0) {
        a = std::fmod(a, 360.0);
        a = a < 0 ? a + 360 : 0;
    }
    FWinkel = float(a);
    Changed();
}

void TFillData::SetRandabstand(float value)
{
    FRandabstand = value;
    Changed();
}

void TFillData::SetPalette(const TGradientpalette& palette)
{
    FPalette.Assign(palette);
    Changed();
}

void TFillData::SetPatternMode(int mode)
{
    FPatternMode = static_cast<unsigned char>(mode);
    Changed();
}

// Dropping the stored file bytes makes the next WriteRecord encode this image afresh as BMP.
void TFillData::SetPattern(const QImage& image)
{
    FBitmap = image.isNull() ? OnePixel() : image;
    FPatternData.clear();
    FHasPatternData = false;
    Changed();
}

// The stored file bytes are copied too, so the copy writes the same pattern record; Changed makes
// its gradient cache render again.
void TFillData::Assign(const TFillData& other)
{
    if (&other == this)
        return;
    FKind = other.FKind;
    FColor = other.FColor;
    FGradientTyp = other.FGradientTyp;
    FPalette.Assign(other.FPalette);
    FAbstandX = other.FAbstandX;
    FAbstandY = other.FAbstandY;
    FWinkel = other.FWinkel;
    FRandabstand = other.FRandabstand;
    FPatternMode = other.FPatternMode;
    FBitmap = other.FBitmap;
    FPatternData = other.FPatternData;
    FHasPatternData = other.FHasPatternData;
    Changed();
}

// Bundles the gradient values in the order the renderer's parameter struct takes them.
TGradientParams TFillData::Params() const
{
    return {FGradientTyp, FAbstandX, FAbstandY, FWinkel, FRandabstand};
}

// ---- record ----

QByteArray TFillData::PatternBytes() const
{
    // While the bytes read from a record are still valid they are returned unchanged; otherwise
    // the current bitmap is encoded as BMP, with a null bitmap encoded as one pixel.
    if (FHasPatternData)
        return FPatternData;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "BMP");
    writer.write(FBitmap.isNull() ? OnePixel() : FBitmap);
    return bytes;
}

void TFillData::WriteRecord(TMemoryStream& s) const
{
    // Version and kind come first for every kind; no fill writes nothing more, and the colour
    // count goes last so that readers of version 100 or earlier can stop before it.
    StreamWriteInt(s, kRecordVersion);
    StreamWriteInt(s, FKind);
    switch (FKind) {
    case fkSolid:
        StreamWriteInt(s, std::int32_t(FColor));
        break;
    case fkGradient:
        StreamWriteInt(s, FGradientTyp);
        FPalette.WriteRecord(s);
        StreamWriteSingle(s, FAbstandX);
        StreamWriteSingle(s, FAbstandY);
        StreamWriteSingle(s, FWinkel);
        StreamWriteSingle(s, FRandabstand);
        StreamWriteInt(s, FPalette.ColorCount());
        break;
    case fkPattern: {
        StreamWriteInt(s, FPatternMode);
        // The pattern's BMP file image is written as one block after the mode.
        TMemoryStream block(PatternBytes());
        StreamWriteBlock(s, block);
        break;
    }
    default:
        break;
    }
}

void TFillData::ReadRecord(TMemoryStream& s)
{
    // Everything is read first and taken over at the end: a damaged record changes nothing.
    const std::int32_t version = StreamReadInt(s);
    const auto kind = static_cast<unsigned char>(StreamReadInt(s));
    switch (kind) {
    case fkSolid:
        FColor = TColor(StreamReadInt(s));
        break;
    case fkGradient: {
        const auto typ = static_cast<unsigned char>(StreamReadInt(s));
        TGradientpalette palette;
        palette.ReadRecord(s);
        const float abstandX = StreamReadSingle(s);
        const float abstandY = StreamReadSingle(s);
        const float winkel = StreamReadSingle(s);
        const float randabstand = StreamReadSingle(s);
        // Stored as read: a count below 2 is only widened where the table is computed.
        const int colorCount = version > 100 ? StreamReadInt(s) : FPalette.ColorCount();
        // The count is applied to the palette just read, before it replaces FPalette.
        palette.SetColorCount(colorCount);
        FGradientTyp = typ;
        FPalette.Assign(palette);
        FAbstandX = abstandX;
        FAbstandY = abstandY;
        FWinkel = winkel;
        FRandabstand = randabstand;
        break;
    }
    case fkPattern: {
        const auto mode = static_cast<unsigned char>(StreamReadInt(s));
        TMemoryStream block;
        StreamReadBlock(s, block);
        QByteArray bytes = block.Data();
        QImage image;
        if (bytes.isEmpty()) {
            image = OnePixel(); // written back empty, as read
        } else {
            // The header and sizes are checked before Qt decodes, so a damaged record throws
            // before any member is changed.
            CheckBitmapFile(bytes);
            image = QImage::fromData(bytes, "BMP");
            if (image.isNull())
                throw EReadError("pattern bitmap cannot be decoded");
        }
        FPatternMode = mode;
        FBitmap = image;
        FPatternData = bytes;
        // Marks the bytes as current, so WriteRecord writes back exactly what was read, the empty
        // case included.
        FHasPatternData = true;
        break;
    }
    default:
        break;
    }
    // Set only after every read of the kind succeeded; an unknown kind reads nothing more.
    FKind = kind;
    // Files of earlier builds hold "no fill" as a solid fill of a no-colour value (never a
    // colour of its own: the high bits are set).
    if (FKind == fkSolid && IsStoredNoColor(FColor))
        FKind = fkNone;
    // As in SetKind, none and solid keep no pattern or cached gradient.
    if (FKind == fkNone || FKind == fkSolid) {
        FBitmap = OnePixel();
        FPatternData.clear();
        FHasPatternData = false;
    }
    // Whatever was read, the gradient is rendered again on its next screen paint.
    FDirty = true;
}

// ---- presets ----

bool TFillData::LoadGradientFromIni(const TGradientIniFile& ini, const QString& section)
{
    // The default -999 fails the range check, so a section without Typ leaves the fill untouched.
    const int typ = ini.ReadInteger(section, QStringLiteral("Typ"), -999);
    if (typ < 0 || typ > 255)
        return false;
    FGradientTyp = static_cast<unsigned char>(typ);
    // Stored as hundredths: 25 becomes 0.25. The angle goes through SetWinkel, so 450 loads as 90.
    FAbstandX = float(ini.ReadInteger(section, QStringLiteral("AbstandX"), 0) / 100.0);
    FAbstandY = float(ini.ReadInteger(section, QStringLiteral("AbstandY"), 0) / 100.0);
    SetWinkel(float(ini.ReadInteger(section, QStringLiteral("Winkel"), 0)));
    FPalette.LoadFromIni(ini, section);
    Changed();
    return true;
}

// The inverse of loading: 0.254 is saved as 25 and the angle as whole degrees; Randabstand is not
// saved.
void TFillData::SaveGradientToIni(TGradientIniFile& ini, const QString& section) const
{
    ini.WriteInteger(section, QStringLiteral("Typ"), FGradientTyp);
    ini.WriteInteger(section, QStringLiteral("AbstandX"), RoundToInt(double(FAbstandX) * 100));
    ini.WriteInteger(section, QStringLiteral("AbstandY"), RoundToInt(double(FAbstandY) * 100));
    ini.WriteInteger(section, QStringLiteral("Winkel"), RoundToInt(FWinkel));
    FPalette.SaveToIni(ini, section);
}

// ---- painting ----

void TFillData::FillPolygon(TCanvas& canvas, const TPoint* points, int count)
{
    // Fewer than two points paint nothing. Gradients and patterns get the logical region for
    // strips, the device region for the clip and the points' bounds as the span.
    if (points == nullptr || count < 2)
        return;
    if (FKind == fkSolid) {
        TSolidFill solid(canvas, FColor);
        canvas.Polygon(points, count);
    } else if (FKind == fkGradient || FKind == fkPattern) {
        const std::vector<TPoint> device = ToDevice(canvas, points, count);
        PaintShape(canvas, TRegion::Polygon(points, count), TRegion::Polygon(device.data(), count),
                   PointBounds(points, count));
    }
}

// Only solid fills keep the fractions; the other kinds round each point to a pixel and go through
// FillPolygon.
void TFillData::FillPolygonF(TCanvas& canvas, const TFloatPoint* points, int count)
{
    if (points == nullptr || count < 2)
        return;
    if (FKind == fkSolid) {
        TSolidFill solid(canvas, FColor);
        canvas.PolygonF(points, count);
    } else if (FKind == fkGradient || FKind == fkPattern) {
        std::vector<TPoint> rounded;
        rounded.reserve(std::size_t(count));
        for (int i = 0; i < count; ++i)
            rounded.push_back({RoundToPixel(points[i].X), RoundToPixel(points[i].Y)});
        FillPolygon(canvas, rounded.data(), count);
    }
}

// A negative count, fewer than two points in total, or a total beyond int range paints nothing;
// the total bounds the device conversion.
void TFillData::FillPolyPolygon(TCanvas& canvas, const TPoint* points, const int* counts, int polygons,
                                const TRect& bounds)
{
    if (points == nullptr || counts == nullptr || polygons <= 0)
        return;
    std::int64_t total = 0;
    for (int i = 0; i < polygons; ++i) {
        if (counts[i] < 0)
            return;
        total += counts[i];
    }
    if (total < 2 || total > INT32_MAX)
        return;
    if (FKind == fkSolid) {
        TSolidFill solid(canvas, FColor);
        canvas.PolyPolygon(points, counts, polygons);
    } else if (FKind == fkGradient || FKind == fkPattern) {
        const std::vector<TPoint> device = ToDevice(canvas, points, int(total));
        const TRegion logical = TRegion::PolyPolygon(points, counts, polygons);
        // The given bounds are used only when both sides are positive; otherwise the region's own
        // box is spanned.
        const TRect box = bounds.Width() > 0 && bounds.Height() > 0 ? bounds : logical.BoundingBox();
        PaintShape(canvas, logical, TRegion::PolyPolygon(device.data(), counts, polygons), box);
    }
}

// An empty region paints nothing; the span is always the region's bounding box.
void TFillData::FillRegion(TCanvas& canvas, const TRegion& region)
{
    if (region.IsEmpty())
        return;
    if (FKind == fkSolid) {
        TSolidFill solid(canvas, FColor);
        canvas.FillRegion(region);
    } else if (FKind == fkGradient || FKind == fkPattern) {
        PaintShape(canvas, region, ToDevice(canvas, region), region.BoundingBox());
    }
}

// Solid fills shade their colour and gradients their first stop (black with no stops); patterns
// and other kinds return fixed greys. Light gives saturation 0.4 with lightness at most 0.5, dark
// gives 0.3 with at most 0.4.
TColor TFillData::ShadedColor(bool light) const
{
    TColor base;
    switch (FKind) {
    case fkSolid:
        base = FColor;
        break;
    case fkGradient:
        base = FPalette.StopCount() > 0 ? FPalette.Stop(0)->Color() : clBlack;
        break;
    case fkPattern:
        return kGrey;
    default:
        return kSilver;
    }
    double h, s, l;
    RGBToHSL(base, h, s, l);
    return light ? HSLToRGB(h, 0.4, std::min(l, 0.5)) : HSLToRGB(h, 0.3, std::min(l, 0.4));
}

// Whatever the kind, the face is painted as one solid polygon.
void TFillData::FillPolygonShaded(TCanvas& canvas, const TPoint* points, int count, bool light)
{
    if (points == nullptr || count < 2)
        return;
    TSolidFill solid(canvas, ShadedColor(light));
    canvas.Polygon(points, count);
}

// An empty device region or a box without area paints nothing. The device region is intersected
// with the current clip, so the fill stays inside it; SaveState and RestoreState bring the
// caller's clip back.
void TFillData::PaintShape(TCanvas& canvas, const TRegion& logical, const TRegion& device, const TRect& box)
{
    if (device.IsEmpty() || box.Width() <= 0 || box.Height() <= 0)
        return;
    const bool strips = FKind == fkGradient && gScanlines
        && (canvas.Kind() == TDeviceKind::Printer || canvas.Kind() == TDeviceKind::Metafile);
    canvas.SaveState();
    const TRegion clip = device.Intersected(canvas.ClipRegion());
    canvas.SelectClipRegion(&clip);
    if (strips)
        DrawStrips(canvas, logical, box);
    else if (FKind == fkGradient)
        DrawGradientBitmap(canvas, box);
    else
        DrawPattern(canvas, box);
    canvas.RestoreState();
}

// Printers shrink the size by 3/4 until both sides fit 1000: 4000 x 2000 goes through five steps
// to 948 x 474. That bitmap is rendered for each print and never cached.
void TFillData::DrawGradientBitmap(TCanvas& canvas, const TRect& box)
{
    std::int64_t w = std::int64_t(box.Right) - box.Left;
    std::int64_t h = std::int64_t(box.Bottom) - box.Top;
    if (canvas.Kind() == TDeviceKind::Printer) {
        while (w > kPrinterMax || h > kPrinterMax) {
            w = w * 3 / 4;
            h = h * 3 / 4;
        }
        const QImage image =
            RenderGradient(int(std::max<std::int64_t>(1, w)), int(std::max<std::int64_t>(1, h)), FPalette, Params(), 1)
                .convertToFormat(QImage::Format_RGB888);
        canvas.StretchDraw(box, image);
        return;
    }
    // On screen the longer side gets the cache size, and the shorter is scaled through
    // GradientMulDiv.
    const int longer = FGradientTyp == gtLinear ? kCacheLinear : kCacheOther;
    int cw, ch;
    if (w >= h) {
        cw = longer;
        ch = GradientMulDiv(ClampToInt(h), longer, ClampToInt(w));
    } else {
        ch = longer;
        cw = GradientMulDiv(ClampToInt(w), longer, ClampToInt(h));
    }
    cw = std::max(1, cw);
    ch = std::max(1, ch);
    // One cache is shared by every box painted, so boxes of differing proportions render again
    // each time.
    if (FDirty || FBitmap.width() != cw || FBitmap.height() != ch) {
        FBitmap = RenderGradient(cw, ch, FPalette, Params(), 2);
        FPatternData.clear();
        // The cache takes the pattern's place, so no stored file bytes remain.
        FHasPatternData = false;
        FDirty = false;
    }
    canvas.StretchDraw(box, FBitmap);
}

// One square rendering covers the whole box; each rectangle of the logical region is stretched
// from the matching part of it.
void TFillData::DrawStrips(TCanvas& canvas, const TRegion& logical, const TRect& box)
{
    const QImage image = RenderGradient(kStripBitmap, kStripBitmap, FPalette, Params(), 1)
                             .convertToFormat(QImage::Format_RGB888);
    const int w = box.Width(), h = box.Height();
    // Maps an edge span onto the 512-pixel bitmap, clamped to it and at least one source pixel
    // wide.
    auto source = [](int from, int to, int extent) {
        int a = std::clamp(GradientMulDiv(from, kStripBitmap, extent), 0, kStripBitmap - 1);
        int b = std::clamp(GradientMulDiv(to, kStripBitmap, extent), 0, kStripBitmap);
        return std::pair{a, std::max(a + 1, b)};
    };
    for (const QRect& r : logical.ToQRegion()) {
        const TRect dest{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
        const auto [sx1, sx2] = source(dest.Left - box.Left, dest.Right - box.Left, w);
        const auto [sy1, sy2] = source(dest.Top - box.Top, dest.Bottom - box.Top, h);
        canvas.StretchDraw(dest, image, TRect{sx1, sy1, sx2, sy2});
    }
}

// Any mode but 1 stretches the whole pattern once over the box; printers get the image without
// alpha.
void TFillData::DrawPattern(TCanvas& canvas, const TRect& box)
{
    if (FBitmap.isNull())
        return;
    QImage pattern = FBitmap;
    if (canvas.Kind() == TDeviceKind::Printer)
        pattern = pattern.convertToFormat(QImage::Format_RGB888);
    if (FPatternMode != 1) {
        canvas.StretchDraw(box, pattern);
        return;
    }
    // Tiled from the box's corner, through a tile of whole repetitions at least kMinTile
    // wide and high, so that a tiny pattern does not cost a drawing call per repetition.
    const QImage source = pattern.convertToFormat(QImage::Format_ARGB32);
    const int pw = source.width(), ph = source.height();
    // Whole repetitions reaching 256: width 10 gives 26 repetitions, 260 pixels; width 300 gives
    // one.
    const int tw = pw * std::max(1, (kMinTile + pw - 1) / pw);
    const int th = ph * std::max(1, (kMinTile + ph - 1) / ph);
    QImage tile(tw, th, QImage::Format_ARGB32);
    // Each tile row repeats its source row, wrapping x and y by the pattern size.
    for (int y = 0; y < th; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y % ph));
        auto* to = reinterpret_cast<QRgb*>(tile.scanLine(y));
        for (int x = 0; x < tw; ++x)
            to[x] = from[x % pw];
    }
    if (canvas.Kind() == TDeviceKind::Printer)
        tile = tile.convertToFormat(QImage::Format_RGB888);
    // Only the tiles that meet the clip are drawn.
    const TRect clip = canvas.ClipBox();
    // Only the part of the box inside the clip box is covered; an empty overlap draws nothing.
    const std::int64_t left = std::max<std::int64_t>(box.Left, clip.Left);
    const std::int64_t top = std::max<std::int64_t>(box.Top, clip.Top);
    const std::int64_t right = std::min<std::int64_t>(box.Right, clip.Right);
    const std::int64_t bottom = std::min<std::int64_t>(box.Bottom, clip.Bottom);
    if (left >= right || top >= bottom)
        return;
    // Steps back to a tile edge aligned with the box corner: box left 100, clip left 700 and tile
    // 260 start at 620.
    const std::int64_t x0 = box.Left + (left - box.Left) / tw * tw;
    const std::int64_t y0 = box.Top + (top - box.Top) / th * th;
    for (std::int64_t y = y0; y < bottom; y += th)
        for (std::int64_t x = x0; x < right; x += tw)
            canvas.StretchDraw(TRect{int(x), int(y), ClampToInt(x + tw), ClampToInt(y + th)}, tile);
}

// Unknown kinds are described as none. Colours go out as 64-bit numbers, and a pattern reports
// only its size, not its pixels.
void TFillData::DescribeFields(QJsonObject& fields) const
{
    static const char* const kKinds[] = {"none", "solid", "gradient", "pattern"};
    fields["kind"] = FKind < 4 ? kKinds[FKind] : "none";
    switch (FKind) {
    case fkSolid:
        fields["color"] = qint64(FColor);
        break;
    case fkGradient: {
        fields["gradientTyp"] = int(FGradientTyp);
        QJsonArray stops;
        for (int i = 0; i < FPalette.StopCount(); ++i)
            stops.append(QJsonObject{{"position", FPalette.Stop(i)->Position()},
                                     {"color", qint64(FPalette.Stop(i)->Color())}});
        fields["palette"] = stops;
        fields["colorCount"] = FPalette.ColorCount();
        fields["abstandX"] = ShortestDouble(FAbstandX);
        fields["abstandY"] = ShortestDouble(FAbstandY);
        fields["winkel"] = ShortestDouble(FWinkel);
        fields["randabstand"] = ShortestDouble(FRandabstand);
        break;
    }
    case fkPattern:
        fields["patternMode"] = int(FPatternMode);
        fields["patternWidth"] = FBitmap.width();
        fields["patternHeight"] = FBitmap.height();
        break;
    default:
        break;
    }
}
