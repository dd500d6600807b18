#pragma once
// Colours between red/green/blue channels and hue, saturation and lightness (the hexcone
// model). Used by the shaded parts of the shapes, the colour choosers, the colour filters and
// the pattern colours of fills.
// H, S and L are 0...1 (a full turn of the colour circle is H = 1); colour values carry red
// in the low byte, then green, then blue.

#include <cstdint>

#include "platform/Types.h"

void RGBToHSL(TColor color, double& h, double& s, double& l);
TColor HSLToRGB(double h, double s, double l);
// One channel of HSLToRGB: m1 and m2 are the lightness band, h the hue shifted for the channel.
std::uint8_t HueToRGB(double m1, double m2, double h);

// A colour held in both models at once: setting a channel recomputes H, S and L, setting H, S
// or L recomputes the channels.
class TRGBHSL {
public:
    explicit TRGBHSL(TColor color = 0);

    void SetColor(TColor color);
    TColor GetColor() const;
    void SetRed(std::uint8_t value);
    void SetGreen(std::uint8_t value);
    void SetBlue(std::uint8_t value);
    // Values are kept within 0...1.
    void SetHue(double value);
    void SetSaturation(double value);
    void SetLightness(double value);

    std::uint8_t Red() const { return FRed; }
    std::uint8_t Green() const { return FGreen; }
    std::uint8_t Blue() const { return FBlue; }
    double Hue() const { return FHue; }
    double Saturation() const { return FSaturation; }
    double Lightness() const { return FLightness; }

private:
    void ChannelsChanged();
    void HSLChanged();

    std::uint8_t FBlue = 0;
    std::uint8_t FRed = 0;
    std::uint8_t FGreen = 0;
    double FLightness = 0;
    double FHue = 0;
    double FSaturation = 0;
};
