/*
 * Makes a preview of a picture file that is no larger than a box, decoding as little as it can.
 * PicturePreview first checks the box and that the path is a regular file of at most 512 MiB, then
 * chooses by extension. WMF and EMF files are loaded as a metafile and played onto white in an
 * image of the fitted size. A BMP file goes through ImportImage and is then scaled. Any other
 * format goes through QImageReader, whose reported size must pass the DIB caps before decoding
 * straight to the fitted size. Every failure gives a null image.
 */
#include "pictures/PicturePreview.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "pictures/ImagingLibrary.h"
#include "pictures/KtMetaFile.h"
#include "pictures/PackedDib.h"
#include "platform/Canvas.h"
#include "platform/Errors.h"

namespace {

// As large as a picture file may be when loaded.
constexpr qint64 kMaxPreviewFileBytes = 512LL * 1024 * 1024;

// A size that already fits is returned unchanged, so a preview is never enlarged. Otherwise it is
// scaled into the box with its proportions kept and raised to at least 1×1. For example, 4000×3000
// into 300×225 gives 300×225, while 4000×10 gives 300×0 from the integer scaling, which is raised
// to 300×1.
QSize Fitted(const QSize& size, const QSize& box)
{
    if (size.width() <= box.width() && size.height() <= box.height())
        return size;
    return size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QImage MetafilePreview(const QString& path, const QSize& box)
{
    TKtMetaFile meta;
    try {
        meta.LoadFromFile(path);
    } catch (const ELocalizedError&) {
        return {};
    }
    const QSize size = Fitted(QSize(meta.Width(), meta.Height()), box);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    auto canvas = CreatePainterCanvas(&image, TDeviceKind::Bitmap);
    meta.Draw(*canvas, TPoint{size.width() / 2, size.height() / 2}, size.width(), size.height(), 0);
    return image;
}

QImage RasterPreview(const QString& path, const QSize& box)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // BMP goes through our own checked reader, as when loading.
    if (file.peek(2) == "BM") {
        const QImage image = ImportImage(file.readAll(), QStringLiteral(".bmp"));
        return image.isNull() ? image : image.scaled(Fitted(image.size(), box), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QImageReader reader(&file, QFileInfo(path).suffix().toLower().toLatin1());
    reader.setDecideFormatFromContent(true);
    // This limit is in MiB and is static, so it holds for every later QImageReader too.
    // 100,000,000 pixels × 4 bytes is about 381 MiB, plus one, giving 382.
    QImageReader::setAllocationLimit(int(kMaxDibPixels * 4 / (1024 * 1024)) + 1);
    // Only the header's size is read here, so the side and pixel caps apply before any pixel is
    // decoded.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxDibSide || size.height() > kMaxDibSide ||
        qint64(size.width()) * size.height() > kMaxDibPixels)
        return {};
    // Formats that can scale while decoding produce this size directly; for the others the reader
    // scales after decoding.
    reader.setScaledSize(Fitted(size, box));
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

} // namespace

QImage PicturePreview(const QString& path, const QSize& box)
{
    const QFileInfo info(path);
    // Only regular files: a pipe or device would block or never end.
    if (!box.isValid() || box.isEmpty() || !info.isFile() || info.size() > kMaxPreviewFileBytes)
        return {};
    const QString ext = info.suffix().toLower();
    return ext == QLatin1String("wmf") || ext == QLatin1String("emf") ? MetafilePreview(path, box)
                                                                      : RasterPreview(path, box);
}
