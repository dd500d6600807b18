/*
 * Converts a list of equal-sized icons to and from a byte stream. The stream is a 28-byte header
 * followed by one colour strip and an optional mask, each stored as a complete BMP file.
 * ReadImageList checks the header, then calls ReadBitmap for the strip and for the mask.
 * ReadBitmap works out each BMP's length from its headers before decoding it with UnpackBmpFile.
 * The icons are then cut out cell by cell, and the mask is applied. WriteImageList paints the
 * icons into a strip four cells wide and writes a header with no mask flag, followed by
 * PackBmpFile of that strip.
 */
#include "dirlist/ImageListStream.h"

#include <QPainter>
#include <QtEndian>
#include <algorithm>

#include "pictures/PackedDib.h"

namespace {

constexpr std::uint16_t kMagic = 0x4C49; // "IL"
constexpr std::uint16_t kVersion = 0x101;
constexpr int kHeaderSize = 28;
constexpr int kIconsPerRow = 4;
// Only this flag is tested when reading; when set, a second bitmap (the mask) follows the strip.
constexpr std::uint16_t kFlagMask = 0x0001;
constexpr std::uint16_t kFlagColor32 = 0x0020;
// With this compression and a 40-byte info header, three 4-byte colour masks follow, which is
// where the 12 extra header bytes come from.
constexpr std::uint32_t kBiBitfields = 3;

// Decode from raw bytes as little-endian on any host.
std::uint16_t U16(const char* p) { return qFromLittleEndian<std::uint16_t>(p); }
std::uint32_t U32(const char* p) { return qFromLittleEndian<std::uint32_t>(p); }
std::int32_t I32(const char* p) { return qFromLittleEndian<std::int32_t>(p); }

// One BMP file at the stream's position: its whole length is worked out from its headers
// and checked against the bytes left before the image is decoded.
QImage ReadBitmap(TMemoryStream& stream)
{
    // The 14-byte file header plus a 40-byte info header, the smallest this accepts. They are
    // peeked and the position is restored, so the whole file is later read in one piece.
    char head[14 + 40];
    const std::int64_t start = stream.Position();
    if (stream.Remaining() < std::int64_t(sizeof head))
        throw EReadError("image list bitmap beyond the record");
    stream.ReadBuffer(head, sizeof head);
    stream.SetPosition(start);
    if (head[0] != 'B' || head[1] != 'M')
        throw EReadError("image list bitmap without its file header");
    const std::uint32_t offBits = U32(head + 10);
    const std::uint32_t infoSize = U32(head + 14);
    const std::int32_t width = I32(head + 18);
    const std::int32_t height = I32(head + 22);
    const std::uint16_t bitCount = U16(head + 28);
    const std::uint32_t compression = U32(head + 30);
    const std::uint32_t colorsUsed = U32(head + 46);
    const bool knownDepth = bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24
                            || bitCount == 32;
    if (infoSize < 40 || infoSize > 124 || !knownDepth || width <= 0 || width > kMaxDibSide || height == 0
        || height < -kMaxDibSide || height > kMaxDibSide)
        throw EReadError("image list bitmap header damaged");
    std::int64_t colors = 0;
    // Palette entries exist only up to 8 bits. colorsUsed is capped at 2^bitCount, and 0 means the
    // full palette; for example, 8 bits with colorsUsed 0 gives 256 entries, which is 1024 bytes.
    if (bitCount <= 8)
        colors = colorsUsed != 0 ? std::min<std::int64_t>(colorsUsed, 1 << bitCount) : (1 << bitCount);
    // For example, a 40-byte info header with 256 colours gives 14 + 40 + 1024 = 1078 bytes before
    // the rows.
    std::int64_t headers = 14 + std::int64_t(infoSize) + colors * 4;
    if (compression == kBiBitfields && infoSize == 40)
        headers += 12;
    // Each row is padded to 4 bytes: width 5 at 24 bits is 120 bits, (120 + 31) / 32 = 4 words, so
    // the stride is 16 bytes.
    const std::int64_t stride = ((std::int64_t(width) * bitCount + 31) / 32) * 4;
    // A negative height marks rows stored top-down; the row count is the same either way.
    const std::int64_t rows = height < 0 ? -std::int64_t(height) : height;
    // The larger of the computed header length and the stored offset, so any gap a writer leaves
    // before the rows is also consumed.
    const std::int64_t pixelsAt = std::max<std::int64_t>(headers, offBits);
    const std::int64_t length = pixelsAt + stride * rows;
    if (length > stream.Remaining())
        throw EReadError("image list bitmap beyond the record");
    QByteArray file(qsizetype(length), Qt::Uninitialized);
    // Consumes exactly this bitmap, so a mask bitmap can follow directly.
    stream.ReadBuffer(file.data(), length);
    // The file header's offset may be missing in some writers: the rows follow the headers.
    if (offBits < headers)
        qToLittleEndian<std::uint32_t>(std::uint32_t(headers), file.data() + 10);
    QString reason;
    QImage image = UnpackBmpFile(file, &reason);
    if (image.isNull())
        throw EReadError("image list bitmap damaged");
    // ARGB32 lets the caller read scanlines as QRgb values.
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

std::vector<QImage> ReadImageList(TMemoryStream& stream)
{
    char head[kHeaderSize];
    stream.ReadBuffer(head, kHeaderSize);
    if (U16(head) != kMagic || U16(head + 2) != kVersion)
        throw EReadError("not an image list");
    // Bytes 6 to 9, which hold capacity and growth, plus the background colour and overlays, are
    // not used when reading.
    const int count = U16(head + 4);
    const int cx = U16(head + 10);
    const int cy = U16(head + 12);
    const std::uint16_t flags = U16(head + 18);
    if (cx <= 0 || cy <= 0 || cx > kMaxImageListSide || cy > kMaxImageListSide)
        throw EReadError("image list icon size damaged");
    QImage strip = ReadBitmap(stream);
    QImage mask;
    if (flags & kFlagMask)
        mask = ReadBitmap(stream);
    // Only icons the strip really holds; a count beyond it is cut to it. Strips are four
    // icons wide, those of older writers one row of all icons.
    const int perRow = std::max(1, strip.width() / cx);
    // For example, a 64×32 strip of 16×16 icons gives perRow 4 and capacity 8, so a count of 10
    // becomes 8. An old 80×16 strip gives perRow 5 and capacity 5. A strip narrower than one icon
    // holds none.
    const int capacity = strip.width() < cx ? 0 : perRow * (strip.height() / cy);
    const int n = std::min(count, capacity);
    std::vector<QImage> images;
    images.reserve(std::size_t(n));
    // The mask is applied only if it covers the whole strip, so the per-icon lookups below stay
    // inside it.
    const bool useMask = !mask.isNull() && mask.width() >= strip.width() && mask.height() >= strip.height();
    bool anyAlpha = false;
    // A single non-opaque pixel anywhere in the strip means the colours carry their own alpha, and
    // the mask then only clears pixels.
    for (int y = 0; y < strip.height() && !anyAlpha; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(strip.constScanLine(y));
        for (int x = 0; x < strip.width(); ++x)
            if (qAlpha(line[x]) != 255) {
                anyAlpha = true;
                break;
            }
    }
    for (int i = 0; i < n; ++i) {
        const int x0 = (i % perRow) * cx;
        const int y0 = (i / perRow) * cy;
        QImage icon = strip.copy(x0, y0, cx, cy);
        if (useMask) {
            for (int y = 0; y < cy; ++y) {
                QRgb* line = reinterpret_cast<QRgb*>(icon.scanLine(y));
                // The mask is laid out like the strip, so the same cell position is used.
                const QRgb* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y0 + y)) + x0;
                for (int x = 0; x < cx; ++x) {
                    // A set mask pixel (white) is transparent; where the colour has no alpha
                    // of its own the clear mask makes it opaque.
                    if (qGray(m[x]) >= 128)
                        line[x] = 0;
                    else if (!anyAlpha)
                        line[x] = line[x] | 0xFF000000u;
                }
            }
        }
        images.push_back(std::move(icon));
    }
    return images;
}

void WriteImageList(TMemoryStream& stream, const std::vector<QImage>& images, int side)
{
    // All icons take the first one's size, held to 1..256. An empty list uses side, writes count 0
    // and still emits a one-row strip.
    const int cx = images.empty() ? side : std::clamp(images.front().width(), 1, kMaxImageListSide);
    const int cy = images.empty() ? side : std::clamp(images.front().height(), 1, kMaxImageListSide);
    const int count = int(std::min<std::size_t>(images.size(), kMaxImageListCount));
    // For example, 5 icons give (5 + 3) / 4 = 2 rows, so the strip is 4·cx by 2·cy.
    const int rows = std::max(1, (count + kIconsPerRow - 1) / kIconsPerRow);
    QImage strip(cx * kIconsPerRow, cy * rows, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    {
        QPainter painter(&strip);
        // Source mode copies each icon's alpha into the strip instead of blending it over the
        // transparent fill.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (int i = 0; i < count; ++i) {
            const QRect cell((i % kIconsPerRow) * cx, (i / kIconsPerRow) * cy, cx, cy);
            const QImage& icon = images[std::size_t(i)];
            // Icons of the cell size are copied unscaled; any other size is scaled into the cell
            // rectangle.
            if (icon.width() == cx && icon.height() == cy)
                painter.drawImage(cell.topLeft(), icon.convertToFormat(QImage::Format_ARGB32));
            else
                painter.drawImage(cell, icon.convertToFormat(QImage::Format_ARGB32));
        }
    }
    char head[kHeaderSize] = {};
    qToLittleEndian<std::uint16_t>(kMagic, head);
    qToLittleEndian<std::uint16_t>(kVersion, head + 2);
    qToLittleEndian<std::uint16_t>(std::uint16_t(count), head + 4);
    // Capacity is the number of cells in the strip and growth is one row.
    qToLittleEndian<std::uint16_t>(std::uint16_t(rows * kIconsPerRow), head + 6);
    qToLittleEndian<std::uint16_t>(kIconsPerRow, head + 8);
    qToLittleEndian<std::uint16_t>(std::uint16_t(cx), head + 10);
    qToLittleEndian<std::uint16_t>(std::uint16_t(cy), head + 12);
    qToLittleEndian<std::uint32_t>(0xFFFFFFFFu, head + 14); // no background colour
    // Only the 32-bit colour flag is written and not the mask flag, so a reader takes just one
    // bitmap.
    qToLittleEndian<std::uint16_t>(kFlagColor32, head + 18);
    for (int i = 0; i < 4; ++i)
        qToLittleEndian<std::int16_t>(-1, head + 20 + 2 * i);
    stream.WriteBuffer(head, kHeaderSize);
    const QByteArray file = PackBmpFile(strip);
    stream.WriteBuffer(file.constData(), file.size());
}
