#pragma once
// Characters drawn as filled outline polygons instead of through a font: for round text on
// slow screens and printers that cannot turn fonts. Outlines are taken once per face, style
// and character at an em of 1000 units and mapped by an affine matrix onto the device.

#include <QString>
#include <map>
#include <tuple>

#include "platform/Canvas.h"
#include "shapes/TKontur.h"

class TGlyphFiller {
public:
    static constexpr double kEm = 1000.0;

    // The character's contours in the face and style at an em of kEm pixels: y down, pen
    // at the origin on the baseline. Empty for a character without an outline.
    const TKonturList& Contours(const QString& face, unsigned style, char32_t code);

    // Fills the contours mapped by x' = m0·x + m2·y + m4, y' = m1·x + m3·y + m5 in the
    // colour, without a pen; curves are flattened in device pixels. The canvas's pen and
    // brush are put back afterwards.
    static void Fill(TCanvas& canvas, const TKonturList& contours, const double (&m)[6], TColor color);

private:
    std::map<std::tuple<QString, unsigned, char32_t>, TKonturList> FCache;
};
