#pragma once
// Decoding a picture file straight to the size it is shown at: JPEG scales while decoding, so
// a 12-megapixel photo never comes into memory whole. The caps of loading apply before any
// pixel is decoded (file size, sides, pixel count). Safe to call from worker threads.

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

// The size to decode at, from the picture's own size; an empty size skips the picture.
using TTargetSize = std::function<QSize(const QSize& natural)>;

// Raster files only (metafiles give a null image); null when the file cannot be decoded.
QImage ReadPictureScaled(const QString& path, const TTargetSize& target);

// Any picture (metafiles played) fitted into box, never enlarged.
QImage ReadPictureFitted(const QString& path, const QSize& box);

// The size that keeps the proportions and fits into box (the longer side fills it, the other
// by integer multiply-and-divide, at least 1); the natural size when it already fits.
QSize FitIntoBox(const QSize& natural, const QSize& box);
