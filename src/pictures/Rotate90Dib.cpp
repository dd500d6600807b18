/*
 * Holds a picture figure's raster image together with the file bytes and extension it was decoded
 * from, so that saving writes those bytes back; without them it saves PNG. Loading from a file or
 * from bytes decodes through ImportImage and throws IDS_CANNOTREADPICT on failure, while a stream
 * keeps bytes it cannot decode. AlphaTest decides whether the alpha varies, and that choice
 * selects between opaque and alpha-aware drawing. Draw maps image pixels to the device box with a
 * transform and samples the nearest pixel. On printers and metafiles it can instead hand a cached,
 * turned and reduced whole image to the canvas.
 */
#include "pictures/Rotate90Dib.h"

#include <QFile>
#include <QFileInfo>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "document/uStreamHelp.h"
#include "pictures/ImagingLibrary.h"
#include "pictures/MissingPicture.h"
#include "platform/Canvas.h"
#include "platform/Errors.h"

namespace {

constexpr qint64 kMaxPictureFileBytes = 512LL * 1024 * 1024;
constexpr int kMaxPrintPixelsPerInch = 360;

[[noreturn]] void CannotRead()
{
    throw ELocalizedError(QStringLiteral("IDS_CANNOTREADPICT"));
}

} // namespace

void TZPTRotate90DIB::LoadFromFile(const QString& path)
{
    QFile file(path);
    // A file larger than 512 MiB is refused before any of its bytes are read.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxPictureFileBytes)
        CannotRead();
    const QByteArray bytes = file.readAll();
    LoadFromBytes(bytes, QLatin1Char('.') + QFileInfo(path).suffix());
}

void TZPTRotate90DIB::LoadFromBytes(const QByteArray& bytes, const QString& ext)
{
    // Clearing first means a failed decode leaves the holder empty before the error is thrown.
    Clear();
    // The extension is only a format hint; one that could be anything is not passed on.
    const QImage image = ImportImage(bytes, IsSafePictureExtension(ext) ? ext : QString());
    if (image.isNull())
        CannotRead();
    FImage = image;
    FSource = bytes;
    FExt = ext;
    FHasAlpha = false;
    // Only a .png source is scanned for alpha. Every other format is treated as opaque, even when
    // the decoder returned an alpha channel.
    if (ext.compare(QLatin1String(".png"), Qt::CaseInsensitive) == 0)
        AlphaTest();
}

void TZPTRotate90DIB::LoadFromStream(TMemoryStream& stream)
{
    Clear();
    const std::int64_t start = stream.Position();
    const QString ext = StreamReadString(stream);
    // The bytes the string occupied in the stream are kept as they are, so that SaveToStream can
    // write them back byte for byte.
    const QByteArray extRaw(stream.Memory() + start, qsizetype(stream.Position() - start));
    // Everything after the string, up to the end of the stream, is the picture file. The position
    // is then moved to the end because nothing follows it.
    const QByteArray bytes(stream.Memory() + stream.Position(), qsizetype(stream.Remaining()));
    stream.SetPosition(stream.Size());
    try {
        LoadFromBytes(bytes, ext);
    } catch (const ELocalizedError&) {
        // Kept as it came, so that saving the document loses nothing.
        FSource = bytes;
        FExt = ext;
    }
    // The raw extension is kept only alongside source bytes. An empty remainder leaves the holder
    // empty, and an empty holder saves nothing.
    if (!FSource.isEmpty())
        FExtRaw = extRaw;
}

void TZPTRotate90DIB::SaveToStream(TMemoryStream& stream) const
{
    if (IsEmpty())
        return;
    // With source bytes the stored form is reproduced: the raw extension bytes when it came from a
    // stream, otherwise the extension written as a string, and then the original file bytes.
    if (HasSource()) {
        if (FExtRaw.isEmpty())
            StreamWriteString(stream, FExt);
        else
            stream.WriteBuffer(FExtRaw.constData(), FExtRaw.size());
        stream.WriteBuffer(FSource.constData(), FSource.size());
        return;
    }
    QByteArray png;
    // Without alpha the image is exported at 24 bits, so the PNG carries no alpha channel. If the
    // export fails, nothing at all is written.
    if (!ExportImage(FHasAlpha ? FImage : ConvertDib(FImage, 24), QStringLiteral(".png"), png))
        return;
    StreamWriteString(stream, QStringLiteral(".png"));
    stream.WriteBuffer(png.constData(), png.size());
}

void TZPTRotate90DIB::Assign(const TZPTRotate90DIB& other)
{
    Clear();
    if (other.FImage.isNull()) {
        // An undecodable picture copies as its bytes, which is all there is of it.
        FSource = other.FSource;
        FExt = other.FExt;
        FExtRaw = other.FExtRaw;
        return;
    }
    // A decoded image is copied without its source bytes or extension, so the copy saves as PNG.
    FImage = other.FImage;
    FHasAlpha = other.FHasAlpha;
}

void TZPTRotate90DIB::Clear()
{
    // Clearing also drops the cached prepared image, so the next device draw rebuilds it.
    FPrepared = QImage();
    FPreparedQuarter = -1;
    FImage = QImage();
    FSource.clear();
    FExt.clear();
    FExtRaw.clear();
    FHasAlpha = false;
}

void TZPTRotate90DIB::SetDIB(const QImage& image)
{
    Clear();
    FImage = image.convertToFormat(QImage::Format_ARGB32);
    AlphaTest();
}

void TZPTRotate90DIB::SetDIBWithSource(const QImage& image, const QByteArray& bytes, const QString& ext)
{
    SetDIB(image);
    FSource = bytes;
    FExt = ext;
}

void TZPTRotate90DIB::AlphaTest()
{
    FPrepared = QImage();
    FPreparedQuarter = -1;
    // ARGB32 is required because the loop below reads each scan line as QRgb values.
    FImage = FImage.convertToFormat(QImage::Format_ARGB32);
    FHasAlpha = false;
    if (FImage.isNull())
        return;
    // Every pixel's alpha is compared with the first pixel's. FHasAlpha is set only when they
    // differ, so an image whose alpha is uniform, even uniformly 0, counts as having no alpha.
    const int first = qAlpha(FImage.pixel(0, 0));
    for (int y = 0; y < FImage.height() && !FHasAlpha; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(FImage.constScanLine(y));
        for (int x = 0; x < FImage.width(); ++x)
            if (qAlpha(line[x]) != first) {
                FHasAlpha = true;
                break;
            }
    }
}

bool TZPTRotate90DIB::IsOpaqueAt(int x, int y) const
{
    if (FImage.isNull())
        return true;
    // A null image counts as opaque everywhere, which is checked first. A point outside a real
    // image counts as not opaque.
    if (x < 0 || y < 0 || x >= FImage.width() || y >= FImage.height())
        return false;
    return !FHasAlpha || qAlpha(FImage.pixel(x, y)) == 255;
}

void TZPTRotate90DIB::Draw(TCanvas& canvas, int angle, TPoint centre, int width, int height) const
{
    // Only the absolute width and height are used, so a negative size does not mirror the picture.
    // A crossed box stands in for source bytes that could not be decoded.
    if (IsEmpty() || width == 0 || height == 0)
        return;
    const int w = std::abs(width), h = std::abs(height);
    if (FImage.isNull()) {
        DrawMissingPicture(canvas, TRect{centre.X - w / 2, centre.Y - h / 2, centre.X + w / 2, centre.Y + h / 2});
        return;
    }
    // Image pixels to device pixels: pixel centres about the origin, scaled, turned, moved.
    const int iw = FImage.width(), ih = FImage.height();
    // Qt applies the last step added first. For example, a 200×100 image is shifted to −100…100 ×
    // −50…50, scaled to w×h, turned by angle, and finally moved to the centre.
    QTransform map;
    map.translate(centre.X, centre.Y);
    map.rotate(angle);
    map.scale(double(w) / iw, double(h) / ih);
    map.translate(-iw / 2.0, -ih / 2.0);
    // This is the bounding box of the turned image. Right and bottom become exclusive through the
    // +1, the box is then intersected with the clip, and an empty intersection draws nothing.
    const QRect corners = map.mapRect(QRectF(0, 0, iw, ih)).toAlignedRect();
    const TRect clip = canvas.ClipBox();
    const int left = std::max(corners.left(), clip.Left), top = std::max(corners.top(), clip.Top);
    const int right = std::min(corners.right() + 1, clip.Right), bottom = std::min(corners.bottom() + 1, clip.Bottom);
    if (left >= right || top >= bottom)
        return;
    // Printers are fed at no more than 360 pixels per inch; the canvas stretches the result.
    const bool device = canvas.Kind() == TDeviceKind::Printer || canvas.Kind() == TDeviceKind::Metafile;
    // l is the smallest integer divisor that brings the device resolution to 360 or below. A 600
    // dpi printer gives l = 2, which feeds 300; 1200 dpi gives l = 4; 720 dpi gives l = 2.
    int l = 1;
    if (device)
        while (canvas.PixelsPerInchY() / l > kMaxPrintPixelsPerInch)
            ++l;
    // The angle is normalised to 0…359 for negative angles as well: −90 becomes 270, and 450
    // becomes 90.
    const int quarter = ((angle % 360) + 360) % 360;
    // The whole-image path applies only to opaque pictures at right angles on printers and
    // metafiles. The prepared size is the rounded device box divided by l, rounded up.
    if (device && !FHasAlpha && quarter % 90 == 0) {
        const QRect box = map.mapRect(QRectF(0, 0, iw, ih)).toRect();
        const QImage& prepared = Prepared(quarter, (box.width() + l - 1) / l, (box.height() + l - 1) / l);
        if (!prepared.isNull())
            canvas.StretchDraw(TRect{box.left(), box.top(), box.left() + box.width(), box.top() + box.height()},
                               prepared);
        return;
    }
    // Each target pixel stands for an l×l block of device pixels and is sampled at the block's
    // centre. The target's size is the clipped box divided by l, rounded up.
    const int dw = (right - left + l - 1) / l, dh = (bottom - top + l - 1) / l;
    QImage target(dw, dh, QImage::Format_ARGB32);
    if (target.isNull())
        return;
    target.fill(Qt::transparent);
    const QTransform back = map.inverted();
    // Nearest source pixel by stepping in fixed point (12 fractional bits) along each row.
    constexpr double kOne = 4096.0;
    for (int y = 0; y < dh; ++y) {
        // p0 and p1 are the image positions of the first two sample centres in the row. Because
        // the mapping is affine, their difference is the step for every further sample in that
        // row.
        const QPointF p0 = back.map(QPointF(left + (0 + 0.5) * l, top + (y + 0.5) * l));
        const QPointF p1 = back.map(QPointF(left + (1 + 0.5) * l, top + (y + 0.5) * l));
        const qint64 stepX = std::llround((p1.x() - p0.x()) * kOne), stepY = std::llround((p1.y() - p0.y()) * kOne);
        qint64 sx = std::llround(p0.x() * kOne), sy = std::llround(p0.y() * kOne);
        QRgb* out = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int x = 0; x < dw; ++x, sx += stepX, sy += stepY) {
            // Negative positions lie left of or above the image and are skipped before the shift.
            if (sx < 0 || sy < 0)
                continue;
            // Shifting by 12 drops the fraction. For example, sx = 10240, which is 2.5 image
            // pixels, gives column 2.
            const qint64 u = sx >> 12, v = sy >> 12;
            if (u >= iw || v >= ih)
                continue;
            const QRgb pixel = reinterpret_cast<const QRgb*>(FImage.constScanLine(int(v)))[u];
            // An opaque image is forced to alpha 255. With alpha, only fully opaque pixels are
            // written, and the rest stay transparent in the target, so the device keeps what was
            // there.
            if (!FHasAlpha)
                out[x] = pixel | 0xFF000000u;
            else if (qAlpha(pixel) == 255)
                out[x] = pixel;
        }
    }
    // The target is stretched back by l, so its box can reach up to l − 1 device pixels past the
    // clip on the right and bottom.
    canvas.StretchDraw(TRect{left, top, left + dw * l, top + dh * l}, target);
}

const QImage& TZPTRotate90DIB::Prepared(int quarter, int width, int height) const
{
    // The limits are at least 1×1. A cache hit needs both the same quarter and the same limit, so
    // labels drawn at one size reuse a single image.
    const QSize limit(std::max(1, width), std::max(1, height));
    if (FPreparedQuarter == quarter && FPreparedLimit == limit)
        return FPrepared;
    QImage turned = quarter == 0 ? FImage : FImage.transformed(QTransform().rotate(quarter));
    // Shrunk to the device box at the fed resolution, never enlarged.
    const int w = std::min(limit.width(), turned.width()), h = std::min(limit.height(), turned.height());
    if (w < turned.width() || h < turned.height())
        turned = StretchDib(turned, w, h);
    FPrepared = turned;
    FPreparedQuarter = quarter;
    FPreparedLimit = limit;
    return FPrepared;
}
