#pragma once
// Thumbnails of picture files (at most 80 pixels on the longer side, on white) and the per-user
// cache that keeps them across runs: a compound file in the XDG cache folder holding one JPEG
// per picture, stamped with the picture's modification time.
//
// The cache stays open while thumbnails are being loaded and is closed by Flush (the loaders
// call it when they finish), so a folder of a thousand pictures opens the file once. Any error
// of the cache is swallowed: a load is then a miss and a store is dropped.

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QMutex>
#include <QString>
#include <memory>

class TTXCompoundFile;

// The modification time as days since 30 December 1899 (UTC); 0 for an invalid time.
double FileDateValue(const QDateTime& time);

// The subfile path of a picture in the cache. Paths differ in case, ':' and '\' on Linux, and
// the container folds case and treats both as separators, so the path is hashed: a folder per
// picture folder and a subfile per picture, both named in lower-case hex.
QString ThumbCacheKey(const QString& pictureFile);

// The picture fitted into 80 x 80 (never enlarged) on an opaque white image; null when the
// file cannot be decoded.
QImage MakeThumbnail(const QString& pictureFile);

class TThumbManager {
public:
    static constexpr int kThumbSize = 80;

    // One per process; cache file: the XDG cache folder followed by "TXTHUMB.DAT".
    static TThumbManager& Instance();

    QString CacheFile() const;
    // Another cache file (closes the current one first).
    void SetCacheFile(const QString& fileName);

    // A stored thumbnail whose stamp equals fileDate (a stamp or file date of 0 always counts).
    bool LoadThumb(const QString& fileName, QImage& thumb, double fileDate);
    void SaveThumb(const QString& fileName, const QImage& thumb, double fileDate);
    // Writes everything back and closes the file.
    void Flush();

    ~TThumbManager();

private:
    TThumbManager();
    bool EnsureOpen();

    mutable QMutex FLock;
    QString FCacheFile;
    std::unique_ptr<TTXCompoundFile> FFile;
    bool FUnavailable = false; // busy or unreadable until the next Flush
};
