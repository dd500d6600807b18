/*
 * Tests the in-place filters on device-independent bitmaps held in a QByteArray. Dib builds a
 * one-row 24- or 32-bit bitmap behind a 40-byte header, the filters rewrite its pixels, and Pixel
 * reads a pixel back in stored blue, green, red order. The checks cover neutral and extreme tone
 * values, rejected arguments, hue, saturation and colourizing, headers the filters must leave
 * alone, and the progress callback.
 */
#include <gtest/gtest.h>

#include <QtEndian>
#include <stdexcept>

#include "pictures/ImageFilters.h"

namespace {

// A 24- or 32-bit DIB of one row holding the given (blue, green, red) pixels; 32-bit pixels
// carry 77 in their fourth byte.
QByteArray Dib(int bits, const std::vector<std::array<int, 3>>& pixels)
{
    const int width = int(pixels.size());
    // Rows are padded to whole 4-byte words: two 24-bit pixels take (48 + 31) / 32 × 4 = 8 bytes.
    const int stride = ((width * bits + 31) / 32) * 4;
    QByteArray dib(40 + stride, '\0');
    // Header fields: its size, the width, one row, one plane and the bit depth; the rest stays
    // zero.
    qToLittleEndian<std::uint32_t>(40, dib.data());
    qToLittleEndian<std::int32_t>(width, dib.data() + 4);
    qToLittleEndian<std::int32_t>(1, dib.data() + 8);
    qToLittleEndian<std::uint16_t>(1, dib.data() + 12);
    qToLittleEndian<std::uint16_t>(std::uint16_t(bits), dib.data() + 14);
    for (int i = 0; i < width; ++i)
        for (int c = 0; c < 3; ++c) {
            // Pixel i starts i × bits / 8 bytes after the header, 3 or 4 bytes per pixel.
            dib[40 + i * bits / 8 + c] = char(pixels[std::size_t(i)][std::size_t(c)]);
            if (bits == 32)
                dib[40 + i * 4 + 3] = 77;
        }
    return dib;
}

std::array<int, 3> Pixel(const QByteArray& dib, int index, int bits = 24)
{
    const int at = 40 + index * bits / 8;
    return {std::uint8_t(dib[at]), std::uint8_t(dib[at + 1]), std::uint8_t(dib[at + 2])};
}

} // namespace

TEST(ImageFilters, ToneValues)
{
    const QByteArray original = Dib(24, {{0, 64, 255}, {128, 1, 200}});
    QByteArray dib = original;
    // Zero for the first three values and 1 for the last leave the bitmap unchanged.
    FilterToneValues(dib, {}, 0, 0, 0, 1);
    EXPECT_EQ(dib, original);

    dib = original;
    FilterToneValues(dib, {}, 1, 0, 0, 1);
    EXPECT_EQ(Pixel(dib, 0), (std::array<int, 3>{255, 255, 255}));

    dib = original;
    // -1 as the second value pulls every channel to about 128.
    FilterToneValues(dib, {}, 0, -1, 0, 1);
    for (int i = 0; i < 2; ++i)
        for (int c : Pixel(dib, i)) {
            EXPECT_GE(c, 127);
            EXPECT_LE(c, 129);
        }

    dib = original;
    FilterToneValues(dib, {}, 0, 0, 0, 2);
    EXPECT_EQ(Pixel(dib, 0)[1], 128); // round((64/255)^0.5 × 255)

    const struct {
        double b, c, i, g;
        const char* message;
    } bad[] = {{1.01, 0, 0, 1, "prozHelligkeit"}, {0, -1.5, 0, 1, "prozKontrast"}, {0, 0, 2, 1, "prozIntensitaet"},
               {0, 0, 0, 0, "gamma"}};
    for (const auto& b : bad) {
        try {
            FilterToneValues(dib, {}, b.b, b.c, b.i, b.g);
            ADD_FAILURE() << b.message;
        } catch (const std::invalid_argument& e) {
            // rfind at position 0 finds the name only when the message begins with it.
            EXPECT_EQ(std::string(e.what()).rfind(b.message, 0), 0u) << e.what();
        }
    }
}

TEST(ImageFilters, HueSaturationAndColourize)
{
    QByteArray dib = Dib(32, {{0, 0, 255}, {10, 100, 200}});
    // A half-circle hue shift; the first pixel is stored blue, green, red, so {0, 0, 255} is red.
    FilterHSL(dib, {}, 0.5, 0, 0);
    EXPECT_EQ(Pixel(dib, 0, 32), (std::array<int, 3>{255, 255, 0})); // red turns cyan
    EXPECT_EQ(dib[40 + 3], 77); // the fourth byte is kept
    EXPECT_EQ(dib[44 + 3], 77);

    dib = Dib(24, {{10, 100, 200}});
    FilterHSL(dib, {}, 0, -1, 0);
    const auto grey = Pixel(dib, 0);
    EXPECT_EQ(grey[0], grey[1]);
    EXPECT_EQ(grey[1], grey[2]);
    EXPECT_EQ(grey[0], 105); // lightness (200 + 10) / 2 kept

    dib = Dib(24, {{10, 100, 200}, {0, 0, 0}});
    // With 0 as the second value colourizing leaves a grey; the expected 103 is the channel mean
    // 310 / 3 ≈ 103.3.
    FilterColorize(dib, {}, 0, 0.3);
    EXPECT_EQ(Pixel(dib, 0), (std::array<int, 3>{103, 103, 103})); // (10 + 100 + 200) div 3
}

TEST(ImageFilters, OtherDepthsAndDamagedHeadersAreLeftAlone)
{
    QByteArray eight = Dib(24, {{1, 2, 3}});
    qToLittleEndian<std::uint16_t>(8, eight.data() + 14);
    QByteArray tall = Dib(24, {{1, 2, 3}});
    qToLittleEndian<std::int32_t>(5, tall.data() + 8); // more rows than bytes
    QByteArray header = Dib(24, {{1, 2, 3}});
    qToLittleEndian<std::uint32_t>(4000, header.data()); // header past the end
    // Each damaged copy must come through byte for byte, even with the first value at its
    // strongest.
    for (QByteArray* dib : {&eight, &tall, &header}) {
        const QByteArray before = *dib;
        FilterToneValues(*dib, {}, 1, 0, 0, 1);
        EXPECT_EQ(*dib, before);
    }
}

TEST(ImageFilters, ProgressRunsToOneHundredEvenForOneRow)
{
    QByteArray dib = Dib(24, {{1, 2, 3}});
    std::vector<int> seen;
    FilterHSL(dib, [&](int p) { seen.push_back(p); }, 0.1, 0, 0);
    // A single row still reports exactly one step, 100.
    EXPECT_EQ(seen, std::vector<int>{100});
}
