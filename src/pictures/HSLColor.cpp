/*
 * Converts colours between 0x00BBGGRR values and H, S and L in 0…1. A TRGBHSL colour keeps its
 * channels and its H, S and L in step by recomputing one side whenever the other is set.
 */
#include "pictures/HSLColor.h"

#include <algorithm>
#include <cmath>

#include "platform/Rounding.h"

namespace {

std::uint8_t ToChannel(double v)
{
    // Scales 0…1 to a byte and clamps out-of-range input: 1.2 gives 306, which ends as 255.
    return std::uint8_t(std::clamp(RoundToInt(v * 255.0), 0, 255));
}

// NaN (from an outside value) counts as 0.
double Unit(double v)
{
    return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
}

} // namespace

void RGBToHSL(TColor color, double& h, double& s, double& l)
{
    const double r = (color & 0xFF) / 255.0;
    const double g = ((color >> 8) & 0xFF) / 255.0;
    const double b = ((color >> 16) & 0xFF) / 255.0;
    const double mx = std::max({r, g, b});
    const double mn = std::min({r, g, b});
    l = (mx + mn) / 2;
    // A grey has no hue or saturation, and both are reported as 0.
    if (mx == mn) {
        h = 0;
        s = 0;
        return;
    }
    const double d = mx - mn;
    s = l < 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
    // Ties go to the first of red, green and blue. Magenta (r = b = 1, g = 0) gives h = −1, then
    // −1/6, which is wrapped to 5/6.
    if (mx == r)
        h = (g - b) / d;
    else if (mx == g)
        h = (b - r) / d + 2;
    else
        h = (r - g) / d + 4;
    h /= 6;
    if (h < 0)
        h += 1;
}

std::uint8_t HueToRGB(double m1, double m2, double h)
{
    // Wraps h by one turn, so the ±1/3 shifts made by HSLToRGB land in 0…1.
    if (h < 0)
        h += 1;
    if (h > 1)
        h -= 1;
    double v;
    if (6 * h < 1)
        v = m1 + (m2 - m1) * 6 * h;
    else if (2 * h < 1)
        v = m2;
    else if (3 * h < 2)
        v = m1 + (m2 - m1) * (2.0 / 3.0 - h) * 6;
    else
        v = m1;
    return ToChannel(v);
}

TColor HSLToRGB(double h, double s, double l)
{
    if (s == 0) {
        const std::uint8_t c = ToChannel(l);
        return RGB(c, c, c);
    }
    const double m2 = l <= 0.5 ? l * (1 + s) : l + s - l * s;
    const double m1 = 2 * l - m2;
    // Red, green and blue read the hue a third of a turn apart: h = 0, s = 1, l = 0.5 gives m2 = 1
    // and m1 = 0, and so pure red.
    return RGB(HueToRGB(m1, m2, h + 1.0 / 3.0), HueToRGB(m1, m2, h), HueToRGB(m1, m2, h - 1.0 / 3.0));
}

TRGBHSL::TRGBHSL(TColor color) { SetColor(color); }

void TRGBHSL::SetColor(TColor color)
{
    FRed = std::uint8_t(color & 0xFF);
    FGreen = std::uint8_t((color >> 8) & 0xFF);
    FBlue = std::uint8_t((color >> 16) & 0xFF);
    ChannelsChanged();
}

TColor TRGBHSL::GetColor() const { return RGB(FRed, FGreen, FBlue); }

void TRGBHSL::SetRed(std::uint8_t value)
{
    FRed = value;
    ChannelsChanged();
}

void TRGBHSL::SetGreen(std::uint8_t value)
{
    FGreen = value;
    ChannelsChanged();
}

void TRGBHSL::SetBlue(std::uint8_t value)
{
    FBlue = value;
    ChannelsChanged();
}

void TRGBHSL::SetHue(double value)
{
    FHue = Unit(value);
    HSLChanged();
}

void TRGBHSL::SetSaturation(double value)
{
    FSaturation = Unit(value);
    HSLChanged();
}

void TRGBHSL::SetLightness(double value)
{
    FLightness = Unit(value);
    HSLChanged();
}

void TRGBHSL::ChannelsChanged() { RGBToHSL(GetColor(), FHue, FSaturation, FLightness); }

// H, S and L stay as set (a grey keeps its hue), only the channels follow.
void TRGBHSL::HSLChanged()
{
    const TColor c = HSLToRGB(FHue, FSaturation, FLightness);
    FRed = std::uint8_t(c & 0xFF);
    FGreen = std::uint8_t((c >> 8) & 0xFF);
    FBlue = std::uint8_t((c >> 16) & 0xFF);
}
