/*
 * Runs colour filters over a packed DIB in place. ForEachPixel validates the header and size and
 * then walks every pixel row by row while reporting progress. The tone-value and colourise filters
 * precompute 256-entry tables and look the bytes up in them. The HSL filter converts each pixel
 * through RGBToHSL and HSLToRGB.
 */
#include "pictures/ImageFilters.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "pictures/HSLColor.h"

namespace {

int RoundEven(double v)
{
    // Under the default floating-point rounding mode, halves round to even: 2.5 gives 2 and 3.5
    // gives 4.
    return int(std::nearbyint(v));
}

std::uint8_t Clamp255(int v)
{
    return std::uint8_t(std::clamp(v, 0, 255));
}

// A pixel's bytes are blue, green, red.
void SetPixel(std::uint8_t* p, TColor c)
{
    p[0] = std::uint8_t(GetBValue(c));
    p[1] = std::uint8_t(GetGValue(c));
    p[2] = std::uint8_t(GetRValue(c));
}

// Calls the visitor with each pixel's blue, green and red bytes; nothing for a DIB whose
// header, depth or size does not fit.
template <class TVisit>
void ForEachPixel(QByteArray& dib, const TFilterProgress& progress, TVisit visit)
{
    if (dib.size() < 40)
        return;
    const std::uint32_t headerSize = qFromLittleEndian<std::uint32_t>(dib.constData());
    const std::int32_t width = qFromLittleEndian<std::int32_t>(dib.constData() + 4);
    const std::int32_t rawHeight = qFromLittleEndian<std::int32_t>(dib.constData() + 8);
    const int bits = qFromLittleEndian<std::uint16_t>(dib.constData() + 14);
    // Header size, width, height and bit count come from fixed offsets. A negative height marks a
    // top-down DIB and is handled by its absolute value.
    if (headerSize < 40 || headerSize > std::uint32_t(dib.size()) || width <= 0 || rawHeight == 0 ||
        rawHeight == INT32_MIN || (bits != 24 && bits != 32))
        return;
    const qint64 height = std::abs(qint64(rawHeight));
    // Rows are padded to whole 4-byte words: width 3 at 24 bits is 72 bits, rounded up to 96, so
    // 12 bytes.
    const qint64 stride = ((qint64(width) * bits + 31) / 32) * 4;
    // All rows must fit after the header, and the pixels are taken to start right at its end.
    if (qint64(headerSize) + stride * height > dib.size())
        return;
    std::uint8_t* pixels = reinterpret_cast<std::uint8_t*>(dib.data()) + headerSize;
    const int step = bits / 8;
    for (qint64 y = 0; y < height; ++y) {
        std::uint8_t* row = pixels + stride * y;
        for (qint64 x = 0; x < width; ++x)
            visit(row + step * x);
        if (progress)
            progress(height > 1 ? int(100 * y / (height - 1)) : 100);
    }
}

} // namespace

void ApplyChannelTables(QByteArray& dib, const TFilterProgress& progress, const TChannelTable& blue,
                        const TChannelTable& green, const TChannelTable& red)
{
    ForEachPixel(dib, progress, [&](std::uint8_t* p) {
        p[0] = blue[p[0]];
        p[1] = green[p[1]];
        p[2] = red[p[2]];
    });
}

void FilterToneValues(QByteArray& dib, const TFilterProgress& progress, double brightness, double contrast,
                      double intensity, double gamma)
{
    // The tests are written negated so that NaN also fails and throws.
    if (!(brightness >= -1 && brightness <= 1))
        throw std::invalid_argument("prozHelligkeit außerhalb von -1..1");
    if (!(contrast >= -1 && contrast <= 1))
        throw std::invalid_argument("prozKontrast außerhalb von -1..1");
    if (!(intensity >= -1 && intensity <= 1))
        throw std::invalid_argument("prozIntensitaet außerhalb von -1..1");
    if (!(gamma >= 0.0001 && gamma <= 100))
        throw std::invalid_argument("gamma außerhalb von 0,0001..100");
    // Contrast stretches around 128: contrast 0.5 gives k = 128/64.5 ≈ 1.98, and contrast −1 gives
    // k = 1/128, which flattens every level to grey.
    const double k = contrast >= 0 ? 128 / (128 - 127 * contrast) : (127 * contrast + 128) / 128;
    const double m = 1 + intensity;
    TChannelTable table{};
    for (int i = 0; i < 256; ++i) {
        // Each input level goes through the gamma curve, the brightness offset, contrast around
        // 128 and the intensity factor, and is then clamped. With only intensity 0.5 set, level
        // 100 becomes 150, and level 255 becomes 382 and is clamped to 255.
        int t = RoundEven(std::pow(i / 255.0, 1 / gamma) * 255);
        t += RoundEven(brightness * 255);
        t = RoundEven(k * (t - 128) + 128);
        t = RoundEven(m * t);
        table[std::size_t(i)] = Clamp255(t);
    }
    ApplyChannelTables(dib, progress, table, table, table);
}

void FilterHSL(QByteArray& dib, const TFilterProgress& progress, double hueShift, double saturationShift,
               double lightnessShift)
{
    if (!std::isfinite(hueShift) || !std::isfinite(saturationShift) || !std::isfinite(lightnessShift))
        return;
    ForEachPixel(dib, progress, [&](std::uint8_t* p) {
        double h, s, l;
        RGBToHSL(RGB(p[2], p[1], p[0]), h, s, l);
        h = std::fmod(h + hueShift, 1.0); // into (0, 1]
        // A hue of 0.1 shifted by −0.3 gives an fmod of −0.2, which is lifted to 0.8.
        if (h <= 0)
            h += 1;
        s = std::clamp(s + saturationShift, 0.0, 1.0);
        l = std::clamp(l + lightnessShift, 0.0, 1.0);
        SetPixel(p, HSLToRGB(h, s, l));
    });
}

void FilterColorize(QByteArray& dib, const TFilterProgress& progress, double saturation, double hue)
{
    TChannelTable red{}, green{}, blue{};
    for (int i = 0; i < 256; ++i) {
        const TColor c = HSLToRGB(hue, std::clamp(saturation, 0.0, 1.0), i / 255.0);
        red[std::size_t(i)] = std::uint8_t(GetRValue(c));
        green[std::size_t(i)] = std::uint8_t(GetGValue(c));
        blue[std::size_t(i)] = std::uint8_t(GetBValue(c));
    }
    ForEachPixel(dib, progress, [&](std::uint8_t* p) {
        // The channel mean picks the lightness entry: bytes 30, 60 and 90 average to 60, so the
        // pixel gets lightness 60/255 in the chosen hue.
        const int grey = (p[0] + p[1] + p[2]) / 3;
        p[0] = blue[std::size_t(grey)];
        p[1] = green[std::size_t(grey)];
        p[2] = red[std::size_t(grey)];
    });
}
