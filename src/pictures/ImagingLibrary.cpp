/*
 * Turns raster file bytes into ARGB32 QImages and back, and supplies the rotation, grey, scaling
 * and blank-image helpers. BMP goes through UnpackBmpFile and PackBmpFile, and every other format
 * goes through QImageReader and QImageWriter. kMaxDibSide and kMaxDibPixels are checked on the
 * size the reader reports before decoding, and the sides are checked again after decoding.
 */
#include "pictures/ImagingLibrary.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>
#include <QTransform>
#include <cmath>

#include "pictures/PackedDib.h"

namespace {

QImage Refuse(QString* reason, const QString& text)
{
    // Returns a null image; the text goes to reason only when the caller passed one.
    if (reason)
        *reason = text;
    return {};
}

} // namespace

bool IsSafePictureExtension(const QString& ext)
{
    static const QRegularExpression pattern(QStringLiteral("^\\.[A-Za-z0-9]{1,8}$"));
    // The pattern is anchored at both ends, so ".png" passes while "png", ".a/b" or a
    // nine-character extension fail.
    return pattern.match(ext).hasMatch();
}

bool IsPictureFileName(const QString& path)
{
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    if (suffix.isEmpty())
        return false;
    // wmf, emf and dib are accepted by name; any other extension only when Qt has a reader for it.
    return suffix == "wmf" || suffix == "emf" || suffix == "dib" ||
        QImageReader::supportedImageFormats().contains(suffix);
}

QImage ImportImage(const QByteArray& bytes, const QString& ext, QString* reason)
{
    // Content beginning with "BM" is treated as BMP whatever the extension says.
    if (bytes.startsWith("BM"))
        return UnpackBmpFile(bytes, reason);
    // QBuffer needs a non-const array, hence the copy.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, ext.mid(1).toLower().toLatin1());
    reader.setDecideFormatFromContent(true);
    // Qt's own cap (in MB) stops decoders from allocating for a lying size field.
    QImageReader::setAllocationLimit(int(kMaxDibPixels * 4 / (1024 * 1024)) + 1);
    const QSize size = reader.size();
    // The size comes from the file header and is invalid when the reader cannot tell it without
    // decoding; in that case only the sides are checked after reading.
    if (size.isValid() && (size.width() > kMaxDibSide || size.height() > kMaxDibSide ||
                           qint64(size.width()) * size.height() > kMaxDibPixels))
        return Refuse(reason, QStringLiteral("image too large"));
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return Refuse(reason, reader.errorString());
    if (image.width() > kMaxDibSide || image.height() > kMaxDibSide)
        return Refuse(reason, QStringLiteral("image too large"));
    return image.convertToFormat(QImage::Format_ARGB32);
}

bool ExportImage(const QImage& image, const QString& ext, QByteArray& bytes)
{
    if (image.isNull())
        return false;
    const QByteArray format = ext.mid(1).toLower().toLatin1();
    if (format == "bmp" || format == "dib") {
        bytes = PackBmpFile(image);
        return true;
    }
    bytes.clear();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // JPEG stores no alpha, so the image is made opaque first.
    const bool opaqueOnly = format == "jpg" || format == "jpeg";
    return writer.write(opaqueOnly ? ConvertDib(image, 24) : image);
}

QImage ConvertDib(const QImage& image, int bitCount)
{
    // Any bit count other than 24 gives ARGB32.
    return image.convertToFormat(bitCount == 24 ? QImage::Format_RGB32 : QImage::Format_ARGB32);
}

QImage RotateDib(const QImage& image, int tenths, QRgb background)
{
    if (image.isNull())
        return {};
    QTransform turn;
    turn.rotate(-tenths / 10.0); // screen y runs down: negative is counter-clockwise
    // The result grows to the turned box: 900 tenths on a 40×20 image gives a 20×40 result.
    const QRect box = turn.mapRect(QRectF(image.rect())).toAlignedRect();
    QImage result(box.size(), QImage::Format_ARGB32);
    // Alpha is forced to full, so the uncovered corners are opaque background.
    result.fill(QColor::fromRgb(background | 0xFF000000u));
    const QTransform back = turn.inverted();
    for (int y = 0; y < result.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            // Each result pixel's centre is mapped back, and the source pixel under it is taken
            // without blending. Centres that fall outside the source keep the background.
            const QPointF source = back.map(QPointF(box.left() + x + 0.5, box.top() + y + 0.5));
            const int sx = int(std::floor(source.x()));
            const int sy = int(std::floor(source.y()));
            if (sx >= 0 && sy >= 0 && sx < image.width() && sy < image.height())
                line[x] = image.pixel(sx, sy);
        }
    }
    return result;
}

QImage GrayDib(const QImage& image)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const int g = (qRed(line[x]) + qGreen(line[x]) + qBlue(line[x])) / 3;
            line[x] = qRgba(g, g, g, qAlpha(line[x]));
        }
    }
    return result;
}

QImage StretchDib(const QImage& image, int width, int height)
{
    if (image.isNull() || width <= 0 || height <= 0)
        return {};
    return image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

QImage CreateDib(int width, int height)
{
    if (width <= 0 || height <= 0 || qint64(width) * height > kMaxDibPixels)
        return {};
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(qRgba(255, 255, 255, 0));
    return image;
}
