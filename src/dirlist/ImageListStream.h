#pragma once
// The stream form of a list of small icons as the common controls of the original platform
// write it: a 28-byte header ("IL", version 0x101, count, capacity, growth, icon size,
// background colour, flags, overlays), then the icons as one BMP file of four icons per
// row and, with the mask flag, a second BMP of their masks. Files from other programs carry
// these bytes inside figure records, so every size is checked against the bytes left
// before anything is read.

#include <QImage>
#include <vector>

#include "platform/MemoryStream.h"

// Icons beyond this size or count are damaged data, not icons.
inline constexpr int kMaxImageListSide = 256;
inline constexpr int kMaxImageListCount = 65535;

// Reads one image list from the stream's position and leaves the position after it; the
// icons as ARGB32, transparent where the mask says so. Raises EReadError on damage.
std::vector<QImage> ReadImageList(TMemoryStream& stream);
// Writes the icons (all of one size: the first one's; others are scaled) as 32-bit colour
// with alpha and no mask.
void WriteImageList(TMemoryStream& stream, const std::vector<QImage>& images, int side = 16);
