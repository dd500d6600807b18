// Contour lists and single contours from arbitrary bytes, as figures store glyph outlines.
// A damaged stream must end in EReadError with nothing loaded; a stream that loads must
// write back to exactly the bytes it was read from.

#include <cstddef>
#include <cstdint>

#include <QByteArray>

#include "platform/Errors.h"
#include "platform/MemoryStream.h"
#include "shapes/TKontur.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    TMemoryStream stream(bytes);
    TKonturList list;
    try {
        list.LoadFromStream(stream);
        TMemoryStream written;
        list.SaveToStream(written);
        if (written.Data() != bytes.left(qsizetype(stream.Position())))
            __builtin_trap();
        (void)list.Bounds();
        list.Normalize();
        TKonturList copy(list);
        (void)copy.Bounds();
    } catch (const EReadError&) {
        if (list.Count() != 0)
            __builtin_trap();
    }

    TMemoryStream single(bytes);
    TKontur contour;
    try {
        contour.LoadFromStream(single);
        (void)contour.Bounds();
    } catch (const EReadError&) {
        if (contour.Count() != 0)
            __builtin_trap();
    }
    return 0;
}
