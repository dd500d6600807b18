#pragma once
// The imaging operations the pictures rely on: a raster file's bytes to an image (or a
// reason), an image to the bytes of a file format, and the handful of image operations of
// the filters and of drawing. Images are QImages in ARGB32, whose memory order (blue, green,
// red, alpha) is that of a 32-bit DIB. BMP goes through our own checked DIB reader, every
// other format through Qt's image readers and writers.

#include <QByteArray>
#include <QImage>
#include <QString>

// The extension a stored picture may carry: a dot and 1 to 8 letters or digits.
bool IsSafePictureExtension(const QString& ext);

// A file name whose extension names a metafile (.wmf, .emf) or a raster format we read.
bool IsPictureFileName(const QString& path);

// Decodes a raster file; the extension (with its dot) hints at the format, the content
// decides. The size is checked before any pixel is decoded. Null with a reason on failure.
QImage ImportImage(const QByteArray& bytes, const QString& ext, QString* reason = nullptr);
// Encodes in the format of the extension; false when there is no writer for it.
bool ExportImage(const QImage& image, const QString& ext, QByteArray& bytes);

// 32: ARGB32 as it is; 24: opaque, alpha dropped.
QImage ConvertDib(const QImage& image, int bitCount);
// Turned counter-clockwise by tenths of a degree onto the background colour (0xRRGGBB).
QImage RotateDib(const QImage& image, int tenths, QRgb background);
QImage GrayDib(const QImage& image);
// Smoothly scaled to the size; null for an empty size.
QImage StretchDib(const QImage& image, int width, int height);
// Blank, fully transparent white.
QImage CreateDib(int width, int height);
