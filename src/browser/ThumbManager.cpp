/*
 * Keeps thumbnails in one compound cache file, each under a key hashed from the picture's folder
 * and path and stamped with the picture's modification date. A single instance guards the file
 * with a lock and opens it on first use. A busy or failing open marks the cache unavailable until
 * Flush, which closes the file and clears that mark so the next use tries again. Thumbnails are
 * stored as JPEG and read back only if they fit the thumbnail size.
 */
#include "browser/ThumbManager.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QStandardPaths>

#include "browser/ScaledPicture.h"
#include "media/TXCompoundFile.h"

// Counts days as a fraction: the epoch gives 25569.0, and 12 hours later gives 25569.5. An invalid
// time gives 0, which LoadThumb treats as no date to compare.
double FileDateValue(const QDateTime& time)
{
    if (!time.isValid())
        return 0;
    return double(time.toMSecsSinceEpoch()) / 86400000.0 + 25569.0;
}

QString ThumbCacheKey(const QString& pictureFile)
{
    const QFileInfo info(pictureFile);
    const auto hex = [](const QString& text, int length) {
        return QString::fromLatin1(
            QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex().left(length));
    };
    // 32 hex digits from the folder, a slash, then 64 from the full path, so pictures of one
    // folder share the first part.
    return hex(info.absolutePath(), 32) + QLatin1Char('/') + hex(info.absoluteFilePath(), 64);
}

QImage MakeThumbnail(const QString& pictureFile)
{
    const int side = TThumbManager::kThumbSize;
    const QImage picture = ReadPictureFitted(pictureFile, QSize(side, side));
    if (picture.isNull())
        return {};
    // Drawn over white because JPEG keeps no alpha, so transparent areas are stored as white.
    QImage thumb(picture.size(), QImage::Format_RGB32);
    thumb.fill(Qt::white);
    QPainter painter(&thumb);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QPoint(0, 0), picture);
    return thumb;
}

TThumbManager& TThumbManager::Instance()
{
    static TThumbManager manager;
    return manager;
}

TThumbManager::TThumbManager()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    FCacheFile = QDir(folder).filePath(QStringLiteral("Pellmark/VornixLabel/TXTHUMB.DAT"));
}

TThumbManager::~TThumbManager()
{
    Flush();
}

QString TThumbManager::CacheFile() const
{
    QMutexLocker lock(&FLock);
    return FCacheFile;
}

void TThumbManager::SetCacheFile(const QString& fileName)
{
    Flush();
    QMutexLocker lock(&FLock);
    FCacheFile = fileName;
}

// Callers hold FLock. The cache folder is created first. Once unavailable, no further open is
// tried until Flush.
bool TThumbManager::EnsureOpen()
{
    if (FFile)
        return true;
    if (FUnavailable)
        return false;
    try {
        QDir().mkpath(QFileInfo(FCacheFile).absolutePath());
        auto file = std::make_unique<TTXCompoundFile>();
        if (file->Open(FCacheFile) == TTXCompoundFile::TOpenResult::Busy) {
            FUnavailable = true;
            return false;
        }
        FFile = std::move(file);
        return true;
    } catch (const std::exception&) {
        FUnavailable = true;
        return false;
    }
}

bool TThumbManager::LoadThumb(const QString& fileName, QImage& thumb, double fileDate)
{
    QByteArray data;
    {
        QMutexLocker lock(&FLock);
        if (!EnsureOpen())
            return false;
        double stored = 0;
        try {
            if (!FFile->ReadSubfile(ThumbCacheKey(fileName), stored, data))
                return false;
        } catch (const std::exception&) {
            return false;
        }
        // A date of 0 on either side accepts the stored thumbnail; two known dates must match.
        if (stored != 0 && fileDate != 0 && stored != fileDate)
            return false;
    }
    // Decoded outside the lock: other loaders go on meanwhile.
    QBuffer buffer(&data);
    QImageReader reader(&buffer, "jpeg");
    const QSize size = reader.size();
    // Anything larger than a thumbnail is rejected before its pixels are decoded.
    if (!size.isValid() || size.width() > kThumbSize || size.height() > kThumbSize)
        return false;
    QImage image;
    if (!reader.read(&image))
        return false;
    thumb = image.convertToFormat(QImage::Format_RGB32);
    return true;
}

void TThumbManager::SaveThumb(const QString& fileName, const QImage& thumb, double fileDate)
{
    if (thumb.isNull())
        return;
    // Encoded before taking the lock, so other threads keep using the cache meanwhile.
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(85);
    if (!writer.write(thumb))
        return;
    QMutexLocker lock(&FLock);
    if (!EnsureOpen())
        return;
    try {
        FFile->WriteSubfile(ThumbCacheKey(fileName), data, fileDate);
    } catch (const std::exception&) {
        // A full or unwritable cache only costs the thumbnail being made again.
    }
}

void TThumbManager::Flush()
{
    QMutexLocker lock(&FLock);
    // Cleared even when no file is open, so a cache that was busy is tried again on the next use.
    FUnavailable = false;
    if (!FFile)
        return;
    try {
        FFile->Close();
    } catch (const std::exception&) {
    }
    FFile.reset();
}
