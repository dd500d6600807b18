/*
 * Converts between a QImage and a packed device-independent bitmap (header, optional channel
 * masks, colour table, then rows), and between a QImage and a BMP file, which puts a 14-byte file
 * header in front of such a bitmap. Packing always writes a 40-byte header and uncompressed 32-bit
 * bottom-up rows with no table. Unpacking checks every header field and every size against the
 * data before it reads any pixel. On failure it returns a null image and stores a reason.
 * UnpackBmpFile strips the file header and passes its pixel offset on, made relative to the
 * bitmap, so UnpackDib reads the pixels from there.
 */
#include "pictures/PackedDib.h"

#include <QtEndian>
#include <array>
#include <cstring>

namespace {

// Compression codes of the header: uncompressed, and pixels split into channels by bit masks.
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;

// Little-endian reads at any byte offset; callers check the bounds before reading.
std::uint32_t U32(const char* p) { return qFromLittleEndian<std::uint32_t>(p); }
std::int32_t I32(const char* p) { return qFromLittleEndian<std::int32_t>(p); }
std::uint16_t U16(const char* p) { return qFromLittleEndian<std::uint16_t>(p); }

// The reason is stored only when the caller asked for one, so each failure path is a single
// return.
QImage Refuse(QString* reason, const char* text)
{
    if (reason)
        *reason = QString::fromLatin1(text);
    return {};
}

// Bits of a channel mask: its shift and width; zero masks give 0 for the channel.
struct TMask {
    std::uint32_t Mask = 0;
    int Shift = 0;
    int Bits = 0;
    // Shift is the lowest set bit and Bits the run of ones from there: 0x03E0 gives Shift 5 and
    // Bits 5.
    explicit TMask(std::uint32_t m) : Mask(m)
    {
        if (!m)
            return;
        while (!((m >> Shift) & 1))
            ++Shift;
        while (Shift + Bits < 32 && ((m >> (Shift + Bits)) & 1))
            ++Bits;
    }
    // Refuses masks with gaps: 0x0500 gives Shift 8 and Bits 1, and 0x05 is not 0x01.
    bool Contiguous() const { return !Mask || (Mask >> Shift) == ((Bits == 32) ? 0xFFFFFFFFu : ((1u << Bits) - 1)); }
    int Value(std::uint32_t pixel) const
    {
        if (!Bits)
            return 0;
        const std::uint32_t v = (pixel & Mask) >> Shift;
        const std::uint32_t max = (Bits == 32) ? 0xFFFFFFFFu : ((1u << Bits) - 1);
        // Scales the channel to 0..255 with rounding: a 5-bit value of 31 gives (31*255+15)/31 =
        // 255, and 16 gives 4095/31 = 132. The 64-bit product keeps 32-bit masks from overflowing.
        return int((std::uint64_t(v) * 255 + max / 2) / max);
    }
};

} // namespace

QByteArray PackDib(const QImage& source)
{
    if (source.isNull())
        return {};
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width();
    const int h = image.height();
    // Rows of 32-bit pixels are already multiples of four bytes, so no row padding is needed.
    QByteArray dib(40 + qsizetype(w) * h * 4, '\0');
    char* p = dib.data();
    qToLittleEndian<std::uint32_t>(40, p);
    qToLittleEndian<std::int32_t>(w, p + 4);
    qToLittleEndian<std::int32_t>(h, p + 8);
    qToLittleEndian<std::uint16_t>(1, p + 12);
    qToLittleEndian<std::uint16_t>(32, p + 14);
    qToLittleEndian<std::uint32_t>(kBiRgb, p + 16);
    qToLittleEndian<std::uint32_t>(std::uint32_t(w) * h * 4, p + 20);
    qToLittleEndian<std::int32_t>(3780, p + 24); // 96 dpi
    qToLittleEndian<std::int32_t>(3780, p + 28);
    char* row = p + 40;
    // A positive height means the rows are stored bottom-up, so the last scan line is written
    // first.
    for (int y = h - 1; y >= 0; --y, row += w * 4) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            qToLittleEndian<std::uint32_t>(line[x], row + x * 4); // blue, green, red, alpha
    }
    return dib;
}

QImage UnpackDib(const QByteArray& dib, QString* reason, qint64 pixelOffset)
{
    const qint64 size = dib.size();
    const char* p = dib.constData();
    if (size < 40)
        return Refuse(reason, "DIB shorter than its header");
    const std::uint32_t headerSize = U32(p);
    // The larger headers keep their masks at bytes 40..55. Checking the header size against the
    // data keeps those reads in bounds.
    if (headerSize != 40 && headerSize != 108 && headerSize != 124)
        return Refuse(reason, "unknown DIB header size");
    if (headerSize > size)
        return Refuse(reason, "DIB header longer than the data");
    const std::int32_t width = I32(p + 4);
    const std::int32_t rawHeight = I32(p + 8);
    const std::uint16_t planes = U16(p + 12);
    const std::uint16_t bitCount = U16(p + 14);
    const std::uint32_t compression = U32(p + 16);
    const std::uint32_t imageSize = U32(p + 20);
    const std::int32_t xRes = I32(p + 24);
    const std::int32_t yRes = I32(p + 28);
    const std::uint32_t clrUsed = U32(p + 32);
    const std::uint32_t clrImportant = U32(p + 36);

    if (width <= 0 || width > kMaxDibSide)
        return Refuse(reason, "DIB width out of range");
    // A negative height marks top-down rows. The range is checked before negating, so the negation
    // cannot overflow.
    if (rawHeight == 0 || rawHeight < -kMaxDibSide || rawHeight > kMaxDibSide)
        return Refuse(reason, "DIB height out of range");
    const std::int32_t height = rawHeight < 0 ? -rawHeight : rawHeight;
    if (std::int64_t(width) * height > kMaxDibPixels)
        return Refuse(reason, "DIB too large");
    if (planes != 1)
        return Refuse(reason, "DIB planes not 1");
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return Refuse(reason, "DIB bit count not supported");
    if (compression != kBiRgb && !(compression == kBiBitfields && (bitCount == 16 || bitCount == 32)))
        return Refuse(reason, "DIB compression not supported");
    if (xRes < 0 || yRes < 0)
        return Refuse(reason, "DIB resolution negative");
    // When the colour count is zero, indexed depths imply a full palette (256 entries at 8 bits).
    // Deeper pixels carry a table only if the count asks for one, capped at 256.
    const std::uint32_t paletteMax = bitCount <= 8 ? (1u << bitCount) : 0;
    if (bitCount <= 8 && clrUsed > paletteMax)
        return Refuse(reason, "DIB colour count beyond its depth");
    if (bitCount > 8 && clrUsed > 256)
        return Refuse(reason, "DIB colour count out of range");
    const std::uint32_t colours = bitCount <= 8 ? (clrUsed ? clrUsed : paletteMax) : clrUsed;
    if (clrImportant > colours)
        return Refuse(reason, "DIB important colour count beyond its colours");

    qint64 offset = headerSize;
    // The defaults are 8 bits per channel, with alpha in the top byte at 32 bits, and 5-5-5 at 16
    // bits.
    std::uint32_t masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
    std::uint32_t alphaMask = bitCount == 32 ? 0xFF000000 : 0;
    if (bitCount == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    }
    if (compression == kBiBitfields) {
        // A 40-byte header keeps its three masks right after it, which moves the table and the
        // pixels 12 bytes on. There is then no alpha mask.
        if (headerSize == 40) {
            if (offset + 12 > size)
                return Refuse(reason, "DIB bit masks missing");
            for (int i = 0; i < 3; ++i)
                masks[i] = U32(p + offset + 4 * i);
            offset += 12;
            alphaMask = 0;
        } else {
            for (int i = 0; i < 3; ++i)
                masks[i] = U32(p + 40 + 4 * i);
            alphaMask = U32(p + 52);
        }
        // Each mask must fit within the pixel's width and be a single run of ones, and the colour
        // masks must not share bits.
        const std::uint32_t limit = bitCount == 16 ? 0xFFFFu : 0xFFFFFFFFu;
        for (std::uint32_t m : {masks[0], masks[1], masks[2], alphaMask})
            if ((m & ~limit) || !TMask(m).Contiguous())
                return Refuse(reason, "DIB bit mask not usable");
        if ((masks[0] & masks[1]) || (masks[0] & masks[2]) || (masks[1] & masks[2]))
            return Refuse(reason, "DIB bit masks overlap");
    }
    if (offset + qint64(colours) * 4 > size)
        return Refuse(reason, "DIB colour table past the end");
    std::array<QRgb, 256> palette{};
    // The table is skipped in full, but at most 256 entries are kept. It is used only for depths
    // of 8 bits or less.
    for (std::uint32_t i = 0; i < colours && i < 256; ++i) {
        const char* c = p + offset + 4 * i;
        // Table entries are stored as blue, green, red, reserved.
        palette[i] = qRgb(std::uint8_t(c[2]), std::uint8_t(c[1]), std::uint8_t(c[0]));
    }
    offset += qint64(colours) * 4;
    // An explicit pixel offset from a BMP file header must not point back into the header, masks
    // or table.
    if (pixelOffset >= 0) {
        if (pixelOffset < offset)
            return Refuse(reason, "DIB pixels overlap its header");
        offset = pixelOffset;
    }

    // Rows are padded to four bytes: a width of 3 at 24 bits gives (72+31)/32*4 = 12 bytes.
    const qint64 stride = ((qint64(width) * bitCount + 31) / 32) * 4;
    const qint64 pixelBytes = stride * height;
    // An image size of zero is accepted; a nonzero one must cover every row.
    if (imageSize != 0 && imageSize < pixelBytes)
        return Refuse(reason, "DIB image size smaller than its rows");
    if (offset + pixelBytes > size)
        return Refuse(reason, "DIB pixels past the end");

    QImage image(width, height, QImage::Format_ARGB32);
    // The allocation can still fail for a large image, which yields a null QImage.
    if (image.isNull())
        return Refuse(reason, "DIB too large");
    const TMask r(masks[0]), g(masks[1]), b(masks[2]), a(alphaMask);
    bool anyAlpha = false;
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* src = reinterpret_cast<const std::uint8_t*>(p + offset + stride * row);
        // Row 0 of the data is the bottom line unless the height was negative.
        const int y = rawHeight < 0 ? row : height - 1 - row;
        QRgb* dest = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            switch (bitCount) {
            case 1:
            case 4:
            case 8: {
                // Sub-byte pixels are packed with the highest bits first. At 4 bits, x = 3 is in
                // byte 1 with shift 8-4*2 = 0, the low nibble.
                const int perByte = 8 / bitCount;
                const int shift = 8 - bitCount * (x % perByte + 1);
                const std::uint32_t index = (src[x / perByte] >> shift) & ((1u << bitCount) - 1);
                // An index beyond the colour count gives black instead of reading past the table.
                dest[x] = index < colours ? palette[index] : qRgb(0, 0, 0);
                break;
            }
            case 16: {
                const std::uint32_t v = qFromLittleEndian<std::uint16_t>(src + 2 * x);
                dest[x] = qRgb(r.Value(v), g.Value(v), b.Value(v));
                break;
            }
            case 24:
                dest[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
                break;
            // Only 32-bit pixels reach this case.
            default: {
                const std::uint32_t v = qFromLittleEndian<std::uint32_t>(src + 4 * x);
                const int alpha = a.Value(v);
                // Alpha counts as present only if a mask exists and some pixel has a nonzero
                // value.
                anyAlpha = anyAlpha || (alphaMask && alpha);
                dest[x] = qRgba(r.Value(v), g.Value(v), b.Value(v), alpha);
                break;
            }
            }
        }
    }
    // Otherwise every alpha would be 0 and the picture would be invisible.
    if (bitCount == 32 && !anyAlpha) {
        // The fourth byte was padding: the picture is opaque.
        for (int y = 0; y < height; ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x)
                line[x] |= 0xFF000000u;
        }
    }
    return image;
}

QImage UnpackBmpFile(const QByteArray& file, QString* reason)
{
    // The 14-byte file header must be followed by at least a 40-byte header.
    if (file.size() < 14 + 40 || file[0] != 'B' || file[1] != 'M')
        return Refuse(reason, "not a BMP file");
    const std::uint32_t pixelOffset = U32(file.constData() + 10);
    if (pixelOffset < 14 + 40 || pixelOffset > std::uint32_t(file.size()))
        return Refuse(reason, "BMP pixel offset out of range");
    // The file's pixel offset is counted from the file start. Subtracting 14 makes it relative to
    // the bitmap passed on.
    return UnpackDib(file.mid(14), reason, qint64(pixelOffset) - 14);
}

QByteArray PackBmpFile(const QImage& image)
{
    const QByteArray dib = PackDib(image);
    if (dib.isEmpty())
        return {};
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    qToLittleEndian<std::uint32_t>(std::uint32_t(14 + dib.size()), file.data() + 2);
    // Pixels start right after the two headers, because PackDib writes no masks or table.
    qToLittleEndian<std::uint32_t>(14 + 40, file.data() + 10);
    return file + dib;
}
