// A packed DIB and a BMP file from arbitrary bytes: whatever the header fields claim, the
// reader either refuses or gives an image whose repacked form reads back the same.

#include <QImage>
#include <cstddef>
#include <cstdint>

#include "pictures/PackedDib.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QImage& image : {UnpackDib(bytes), UnpackBmpFile(bytes)}) {
        if (image.isNull())
            continue;
        if (UnpackDib(PackDib(image)) != image)
            __builtin_trap();
    }
    return 0;
}
