#pragma once
// Turns text into glyph contours: the native quadratic outlines of a TrueType font (see
// GlyphOutlines.h), converted to whole font pixels with y pointing down and placed at a pen
// position. Text blocks are laid out at a cell height of 288 pixels and normalised to the
// unit square; single characters keep the font's own size and are not normalised.

#include <QStringList>
#include <cstdint>

#include "platform/Canvas.h"
#include "platform/Types.h"
#include "shapes/GlyphOutlines.h"
#include "shapes/TKontur.h"

class TTTFConverter {
public:
    enum TAlign : std::uint8_t { taLeft = 0, taRight = 1, taCenter = 2 };

    // "Arial" at height 288.
    TTTFConverter();

    void SetFont(const TFont& font) { FFont = font; }
    const TFont& Font() const { return FFont; }
    void SetAlign(std::uint8_t align) { FAlign = align; }
    void SetVertical(bool vertical) { FVertical = vertical; }
    void SetLineSpacing(float spacing) { FLineSpacing = spacing; }

    // Replaces the list's content with the outlines of the lines, normalised to the unit
    // square. Horizontal: the box spans the full block width from x = 0 and starts at
    // y = 0 even where the glyphs leave room. Vertical: each line is a column.
    void TextToContours(TKonturList& list, const QStringList& lines);
    // Replaces the list's content with the outlines of one character, pen at (0, 0), in
    // pixels of the font's own size, not normalised. No outline, no contours.
    void CharToContours(TKonturList& list, char32_t code);

    // Of the last glyph converted.
    const TGlyphMetrics& Metrics() const { return FMetrics; }

protected:
    // The outlines of the lines at their pen positions, in font pixels (the conversion's
    // font must be set up); returns the width of the widest line.
    int LayoutLines(TKonturList& list, const QStringList& lines);
    // Appends the contours of one glyph at FPen + FOffset; raises EContourError
    // "DC ist ungültig" outside a conversion.
    void GlyphToContours(TKonturList& list, char32_t code);

    // Sets up the glyph source for the length of one conversion.
    class TConversion {
    public:
        TConversion(TTTFConverter& owner, const TFont& font);
        ~TConversion() { FOwner.FDC = nullptr; }
        TConversion(const TConversion&) = delete;
        TConversion& operator=(const TConversion&) = delete;

    private:
        TTTFConverter& FOwner;
        TGlyphOutlines FOutlines;
    };

    TFont FFont;
    TGlyphMetrics FMetrics;
    TPoint FOffset{0, 0};
    TPoint FPen{0, 0};
    TGlyphOutlines* FDC = nullptr; // valid only during a conversion
    std::uint8_t FAlign = taLeft;
    float FLineSpacing = 1.0f;
    bool FVertical = false;
};
