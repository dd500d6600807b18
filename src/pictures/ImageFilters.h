#pragma once
// Picture post-processing on packed DIBs of 24 or 32 bits per pixel, in place: tone values
// (brightness, contrast, intensity, gamma) by one table, hue/saturation/lightness shifts per
// pixel, and colouring in one hue by three tables. Other depths and DIBs whose header does
// not fit their bytes are left unchanged. The fourth byte of 32-bit pixels is kept.

#include <QByteArray>
#include <array>
#include <cstdint>
#include <functional>

// Called with a percentage 0 … 100.
using TFilterProgress = std::function<void(int percent)>;
using TChannelTable = std::array<std::uint8_t, 256>;

// std::invalid_argument with the parameter's message when one is out of range.
void FilterToneValues(QByteArray& dib, const TFilterProgress& progress, double brightness, double contrast,
                      double intensity, double gamma);
void FilterHSL(QByteArray& dib, const TFilterProgress& progress, double hueShift, double saturationShift,
               double lightnessShift);
void FilterColorize(QByteArray& dib, const TFilterProgress& progress, double saturation, double hue);
void ApplyChannelTables(QByteArray& dib, const TFilterProgress& progress, const TChannelTable& blue,
                        const TChannelTable& green, const TChannelTable& red);
