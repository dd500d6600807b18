/*
 * Tests the packed DIB and BMP readers and writers, and the imaging library's import, export and
 * image operations. Hand-built palette DIBs and images written by PackDib are decoded. Single
 * header fields are then damaged, and UnpackDib must return a null image with a reason. Other
 * tests run images through the encoders and decoders by extension, refuse a PNG that claims huge
 * dimensions, check which extension strings are allowed, and check rotation, greying, stretching,
 * blank creation and depth conversion.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QtEndian>
#include <functional>

#include "pictures/ImagingLibrary.h"
#include "pictures/PackedDib.h"

namespace {

// 5 × 3 pixels whose channels differ per column and row. The right column is half transparent
// (alpha 128), so alpha handling is covered too.
QImage SampleImage()
{
    QImage image(5, 3, QImage::Format_ARGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            image.setPixel(x, y, qRgba(x * 50, y * 100, 7, x == 4 ? 128 : 255));
    return image;
}

// An 8-bit DIB of 3 × 2 pixels with a 2-colour table, rows padded to 4 bytes.
QByteArray PaletteDib()
{
    // A 40-byte header, a 2-entry colour table of 4 bytes each, then 2 rows of 3 one-byte indices,
    // each padded to 4 bytes: 56 bytes in all.
    QByteArray dib(40 + 8 + 8, '\0');
    char* p = dib.data();
    // Header fields at offsets 0 (header size), 4 (width), 8 (height; positive means bottom-up),
    // 12 (planes), 14 (bits per pixel) and 32 (colours used); the rest stay zero.
    qToLittleEndian<std::uint32_t>(40, p);
    qToLittleEndian<std::int32_t>(3, p + 4);
    qToLittleEndian<std::int32_t>(2, p + 8);
    qToLittleEndian<std::uint16_t>(1, p + 12);
    qToLittleEndian<std::uint16_t>(8, p + 14);
    qToLittleEndian<std::uint32_t>(2, p + 32);
    // Table entries are stored as blue, green, red, reserved, so byte 40 is entry 0's blue and
    // byte 46 is entry 1's red.
    p[40] = char(255); // colour 0: blue
    p[44 + 2] = char(255); // colour 1: red
    // bottom row first: 0 1 0, then the top row 1 1 0
    p[48] = 0, p[49] = 1, p[50] = 0;
    p[52] = 1, p[53] = 1, p[54] = 0;
    return dib;
}

// The standard reflected CRC-32 used by PNG chunks: for each byte, eight shifts, XORing in the
// polynomial whenever the low bit was set. 0u − (crc & 1) is all ones or zero, so it serves as
// that mask.
std::uint32_t Crc32(const char* data, int size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (int i = 0; i < size; ++i) {
        crc ^= std::uint8_t(data[i]);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

} // namespace

TEST(PackedDib, RoundTripKeepsEveryPixelAndAlpha)
{
    const QImage image = SampleImage();
    const QByteArray dib = PackDib(image);
    // 40 header bytes plus 4 bytes per pixel with no palette; rows of 20 bytes need no padding.
    ASSERT_EQ(dib.size(), 40 + 5 * 3 * 4);
    EXPECT_EQ(qFromLittleEndian<std::int32_t>(dib.constData() + 8), 3); // positive: bottom-up
    // The first stored row is the image's last one, blue first.
    EXPECT_EQ(std::uint8_t(dib[40]), 7);
    EXPECT_EQ(std::uint8_t(dib[41]), 200);
    const QImage back = UnpackDib(dib);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back, image);
    // The BMP file wrapper must round-trip the same image.
    EXPECT_EQ(UnpackBmpFile(PackBmpFile(image)), image);
}

TEST(PackedDib, PaletteAndTopDownRowsDecode)
{
    QString reason;
    // Rows are stored bottom row first, so the top image row is indices 1 1 0 (red, red, blue) and
    // the bottom row is 0 1 0.
    const QImage image = UnpackDib(PaletteDib(), &reason);
    ASSERT_FALSE(image.isNull()) << reason.toStdString();
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(0, 1), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 0, 0));

    QByteArray topDown = PaletteDib();
    // A negative height marks rows stored top-down, so the first stored row 0 1 0 becomes image
    // row 0 and (0, 0) turns blue.
    qToLittleEndian<std::int32_t>(-2, topDown.data() + 8);
    const QImage flipped = UnpackDib(topDown);
    EXPECT_EQ(flipped.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(flipped.pixel(0, 1), qRgb(255, 0, 0));
}

TEST(PackedDib, ZeroFourthBytesMeanOpaque)
{
    QByteArray dib = PackDib(SampleImage());
    // Byte 3 of each 4-byte pixel is alpha. With every one zeroed, the decoder reads the data as
    // fully opaque, so the alpha 128 of (4, 0) becomes 255.
    for (int i = 40 + 3; i < dib.size(); i += 4)
        dib[i] = 0;
    const QImage image = UnpackDib(dib);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(qAlpha(image.pixel(4, 0)), 255);
}

TEST(PackedDib, LyingHeaderFieldsAreRefused)
{
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> damage;
    };
    // Each helper returns an action that writes a value at a byte offset; the lambdas copy offset
    // and value, so each action stands alone.
    auto set32 = [](int offset, std::int32_t v) { return [=](QByteArray& d) { qToLittleEndian<std::int32_t>(v, d.data() + offset); }; };
    auto set16 = [](int offset, std::uint16_t v) { return [=](QByteArray& d) { qToLittleEndian<std::uint16_t>(v, d.data() + offset); }; };
    // Each case breaks one rule of the 56-byte palette DIB. For example, 200 colours need 800
    // table bytes, 257 colours exceed the 256 an 8-bit depth allows, and 3 important colours
    // exceed the 2 used. Image size 4 is below the 8 row bytes, and height 3 needs 12 row bytes
    // where only 8 exist.
    const Case cases[] = {
        {"header size", set32(0, 41)},
        {"header size past the end", set32(0, 124)},
        {"width 0", set32(4, 0)},
        {"negative width", set32(4, -3)},
        {"height 0", set32(8, 0)},
        {"huge", [&](QByteArray& d) { set32(4, 60000)(d); set32(8, 60000)(d); }},
        {"planes", set16(12, 2)},
        {"bit count", set16(14, 3)},
        {"run-length compression", set32(16, 1)},
        {"image size smaller than rows", set32(20, 4)},
        {"negative resolution", set32(24, -1)},
        {"colours beyond depth", set32(32, 257)},
        {"important beyond colours", set32(36, 3)},
        {"colour table past the end", set32(32, 200)},
        {"rows past the end", [](QByteArray& d) { d.chop(1); }},
        {"taller than the data", set32(8, 3)},
        {"short header", [](QByteArray& d) { d.truncate(39); }},
    };
    // Every case starts from a fresh DIB and must give a null image together with a nonempty
    // reason.
    for (const Case& c : cases) {
        QByteArray dib = PaletteDib();
        c.damage(dib);
        QString reason;
        EXPECT_TRUE(UnpackDib(dib, &reason).isNull()) << c.name;
        EXPECT_FALSE(reason.isEmpty()) << c.name;
    }
}

TEST(PackedDib, BmpFileOffsetsAreChecked)
{
    QByteArray file = PackBmpFile(SampleImage());
    ASSERT_FALSE(UnpackBmpFile(file).isNull());
    // Byte 10 of the file header holds the pixel data offset. The values 0, 53 (inside the 14 + 40
    // header bytes) and one past the end must each be refused.
    for (std::uint32_t offset : {0u, 53u, std::uint32_t(file.size() + 1)}) {
        QByteArray damaged = file;
        qToLittleEndian<std::uint32_t>(offset, damaged.data() + 10);
        EXPECT_TRUE(UnpackBmpFile(damaged).isNull()) << offset;
    }
}

TEST(ImagingLibrary, FormatsRoundTripThroughReadersAndWriters)
{
    const QImage image = SampleImage();
    // Each format is written and read back by extension; the size must match for all formats, and
    // pixel (1, 2) must match for the lossless ones.
    for (const char* ext : {".png", ".bmp", ".tif", ".webp"}) {
        QByteArray bytes;
        ASSERT_TRUE(ExportImage(image, QString::fromLatin1(ext), bytes)) << ext;
        QString reason;
        const QImage back = ImportImage(bytes, QString::fromLatin1(ext), &reason);
        ASSERT_FALSE(back.isNull()) << ext << reason.toStdString();
        EXPECT_EQ(back.size(), image.size()) << ext;
        if (QByteArray(ext) != ".webp") // lossy by default
            EXPECT_EQ(back.pixel(1, 2), image.pixel(1, 2)) << ext;
    }
    QByteArray jpeg;
    ASSERT_TRUE(ExportImage(image, QStringLiteral(".jpg"), jpeg));
    // JPEG is lossy, so only the size is compared.
    EXPECT_EQ(ImportImage(jpeg, QStringLiteral(".jpg")).size(), image.size());
}

TEST(ImagingLibrary, DamagedAndOversizedFilesAreRefusedWithAReason)
{
    QString reason;
    EXPECT_TRUE(ImportImage("not a picture at all", QStringLiteral(".png"), &reason).isNull());
    EXPECT_FALSE(reason.isEmpty());

    // A PNG whose header claims 60000 × 60000 pixels: refused before decoding.
    QByteArray png;
    ASSERT_TRUE(ExportImage(SampleImage(), QStringLiteral(".png"), png));
    // Bytes 16 and 20 are the IHDR width and height. The CRC over the chunk type and its 13 data
    // bytes (17 bytes from offset 12) is recomputed and stored at 29, so the only thing wrong with
    // the file is its claimed size.
    qToBigEndian<std::uint32_t>(60000, png.data() + 16);
    qToBigEndian<std::uint32_t>(60000, png.data() + 20);
    qToBigEndian<std::uint32_t>(Crc32(png.constData() + 12, 17), png.data() + 29);
    reason.clear();
    EXPECT_TRUE(ImportImage(png, QStringLiteral(".png"), &reason).isNull());
    EXPECT_EQ(reason, QStringLiteral("image too large"));
}

TEST(ImagingLibrary, ExtensionsThatCouldBuildAPathAreRejected)
{
    // These pass: a leading dot followed by short alphanumeric text, in either case.
    for (const char* ok : {".png", ".JPEG", ".t1"})
        EXPECT_TRUE(IsSafePictureExtension(QString::fromLatin1(ok))) << ok;
    // Refused: empty, a bare dot, no dot, a slash, a backslash, a space, and nine characters after
    // the dot.
    for (const char* bad : {"", ".", "png", ".png/../x", "./../a", ".abcdefghi", ".p g", ".pn\\g"})
        EXPECT_FALSE(IsSafePictureExtension(QString::fromLatin1(bad))) << bad;
}

TEST(ImagingLibrary, DibOperations)
{
    QImage wide(4, 2, QImage::Format_ARGB32);
    wide.fill(qRgb(10, 20, 30));
    // A quarter turn swaps the sides, so 4 × 2 becomes 2 × 4, and every pixel keeps the fill
    // colour.
    const QImage turned = RotateDib(wide, 900, 0xFF00FF);
    EXPECT_EQ(turned.size(), QSize(2, 4));
    EXPECT_EQ(turned.pixel(1, 1), qRgb(10, 20, 30));
    // The expected grey 20 equals the mean of 10, 20 and 30.
    EXPECT_EQ(GrayDib(wide).pixel(0, 0), qRgb(20, 20, 20));
    EXPECT_EQ(StretchDib(wide, 8, 4).size(), QSize(8, 4));
    // A zero target width yields a null image rather than a scaled one.
    EXPECT_TRUE(StretchDib(wide, 0, 4).isNull());
    const QImage blank = CreateDib(3, 3);
    // A new DIB is white with alpha 0.
    EXPECT_EQ(blank.pixel(2, 2), qRgba(255, 255, 255, 0));
    // Converting to 24 bits drops alpha, so the half-transparent pixel (4, 0) reads as opaque.
    EXPECT_EQ(qAlpha(ConvertDib(SampleImage(), 24).pixel(4, 0)), 255);
}
