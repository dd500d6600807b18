#include "browser/ScaledPicture.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "pictures/ImagingLibrary.h"
#include "pictures/PackedDib.h"
#include "pictures/PicturePreview.h"

namespace {

// As large as a picture file may be when loaded.
constexpr qint64 kMaxFileBytes = 512LL * 1024 * 1024;

bool IsMetafile(const QString& path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    return ext == QLatin1String("wmf") || ext == QLatin1String("emf");
}

bool SizeAllowed(const QSize& size)
{
    return size.isValid() && !size.isEmpty() && size.width() <= kMaxDibSide && size.height() <= kMaxDibSide &&
           qint64(size.width()) * size.height() <= kMaxDibPixels;
}

} // namespace

QSize FitIntoBox(const QSize& natural, const QSize& box)
{
    if (natural.isEmpty() || box.isEmpty())
        return {};
    if (natural.width() <= box.width() && natural.height() <= box.height())
        return natural;
    const qint64 w = natural.width(), h = natural.height();
    // The side that hits the box first fills it.
    if (w * box.height() >= h * box.width())
        return {box.width(), int(std::max<qint64>(1, h * box.width() / w))};
    return {int(std::max<qint64>(1, w * box.height() / h)), box.height()};
}

QImage ReadPictureScaled(const QString& path, const TTargetSize& target)
{
    const QFileInfo info(path);
    // Only regular files: a pipe or device would block or never end.
    if (!info.isFile() || info.size() > kMaxFileBytes || IsMetafile(path))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // BMP goes through our own checked reader, as when loading.
    if (file.peek(2) == "BM") {
        const QImage image = ImportImage(file.readAll(), QStringLiteral(".bmp"));
        if (image.isNull())
            return {};
        const QSize size = target(image.size());
        if (size.isEmpty())
            return {};
        return size == image.size() ? image : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    QImageReader reader(&file, info.suffix().toLower().toLatin1());
    reader.setDecideFormatFromContent(true);
    // EXIF orientation would change the sides the layout was made for.
    reader.setAutoTransform(false);
    const QSize natural = reader.size();
    if (!SizeAllowed(natural))
        return {};
    const QSize size = target(natural);
    if (size.isEmpty() || !SizeAllowed(size))
        return {};
    reader.setScaledSize(size);
    QImage image;
    if (!reader.read(&image))
        return {};
    if (image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage ReadPictureFitted(const QString& path, const QSize& box)
{
    if (IsMetafile(path))
        return PicturePreview(path, box);
    return ReadPictureScaled(path, [&](const QSize& natural) { return FitIntoBox(natural, box); });
}
