#pragma once
// A small picture of a picture file for choosing it: raster files are decoded straight to
// the preview's size where the format allows (a 12-megapixel JPEG never comes into memory
// whole), metafiles are played into it. The same caps as loading apply before any pixel is
// decoded: the file's size, the image's sides and pixel count.

#include <QImage>
#include <QSize>
#include <QString>

// At most box (never enlarged, proportions kept); null when the file is no picture.
QImage PicturePreview(const QString& path, const QSize& box);
