#pragma once
// Packed device-independent bitmaps: a 40-byte info header (or its 108/124-byte successors),
// an optional colour table or bit masks, then the pixel rows, bottom-up unless the height is
// negative, each padded to 4 bytes. They come from other programs (clipboard, old label
// files), so every header field is checked against the bytes really there before a pixel is
// read.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>

// Largest image a DIB or a picture file may describe (width × height).
constexpr std::int64_t kMaxDibPixels = 100'000'000;
constexpr std::int32_t kMaxDibSide = 65'535;

// A 32-bit bottom-up DIB (blue, green, red, alpha), 40-byte header,
// no colour table. An empty image gives an empty array.
QByteArray PackDib(const QImage& image);

// The image of a packed DIB as ARGB32, or a null image with the reason when a header field
// does not fit the data. A 32-bit DIB whose fourth bytes are all 0 is opaque.
// pixelOffset, when not negative, is where the rows start (a BMP file's offset field); it may
// not point into the header or colour table.
QImage UnpackDib(const QByteArray& dib, QString* reason = nullptr, qint64 pixelOffset = -1);

// A BMP file: the 14-byte file header ("BM", size, offset of the rows), then a DIB.
QImage UnpackBmpFile(const QByteArray& file, QString* reason = nullptr);
QByteArray PackBmpFile(const QImage& image);
