#pragma once
// Native TrueType glyph outlines of a font at its size, measured and fetched through
// FreeType; fontconfig finds the face file for a face name and style ("Arial",
// "Times New Roman" and "Courier New" reach their installed metric twins this way).
//
// The outline of a glyph comes in the layout of the original platform's native outline
// call, built here from FreeType's unhinted outline (FT_LOAD_NO_HINTING):
//  - coordinates are 16.16 fixed-point device pixels (held in 64 bits, so that large sizes
//    cannot overflow), relative to the glyph origin on the baseline, y pointing UP;
//  - one polygon per closed contour, of type kPolygonType (24), with a start point and
//    records that continue from the last point: a line record lists line end points; a
//    quadratic spline record lists off-curve points followed by one on-curve end point, an
//    implied on-curve point lying midway between two successive off-curve points; a cubic
//    spline record (outlines from cubic fonts) lists control, control, end per piece;
//  - a contour that starts with an off-curve point starts at the last point when that is
//    on the curve, otherwise midway between the first and the last; the closing edge back
//    to the start is implied, except where a spline record ends at the start.
// Size: Height < 0 is the em size in pixels; Height > 0 the cell height (the face's
// Windows ascent + descent), Height 0 the size of a 12-point font at the font's resolution.
// Escapement and orientation are not applied: outlines are taken with the identity
// transformation. A face the font matcher can only approximate with synthetic bold or slant
// gets them applied to its outlines. An object belongs to the thread that made it.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Types.h"

struct TFixedPoint {
    std::int64_t X = 0; // 16.16
    std::int64_t Y = 0; // 16.16, y up
    friend bool operator==(const TFixedPoint&, const TFixedPoint&) = default;
};

struct TGlyphCurve {
    enum TType : std::uint16_t { kLine = 1, kQSpline = 2, kCSpline = 3 };
    std::uint16_t Type = kLine;
    std::vector<TFixedPoint> Points;
};

struct TGlyphPolygon {
    static constexpr std::uint32_t kPolygonType = 24;
    std::uint32_t Type = kPolygonType;
    TFixedPoint Start;
    std::vector<TGlyphCurve> Curves;
};

// Black box and advance of a glyph in whole pixels, y up.
struct TGlyphMetrics {
    unsigned BlackBoxX = 0;
    unsigned BlackBoxY = 0;
    TPoint GlyphOrigin; // top-left of the black box relative to the origin
    int CellIncX = 0;
    int CellIncY = 0;
};

class TGlyphOutlines {
public:
    explicit TGlyphOutlines(const TFont& font);
    ~TGlyphOutlines();
    TGlyphOutlines(const TGlyphOutlines&) = delete;
    TGlyphOutlines& operator=(const TGlyphOutlines&) = delete;

    // Whether a scalable face was found and sized.
    bool IsValid() const { return FSize != nullptr; }
    // The face file and index in it, as fontconfig chose them.
    const QString& FaceFile() const { return FFile; }
    int FaceIndex() const { return FIndex; }
    // The em size in pixels the font resolves to.
    double EmSize() const { return FEm; }

    // The native outline of a character. False, with no polygons, when the font has no
    // outline for it (a space, a bitmap face, no face at all); metrics are filled whenever
    // the glyph could be loaded.
    bool GetGlyphOutline(char32_t code, TGlyphMetrics& metrics, std::vector<TGlyphPolygon>& polygons);

    // The unhinted advance of a character in pixels, unrounded; 0 without a face.
    double Advance(char32_t code);
    // Width: the sum of the characters' advances, rounded; height: the cell height.
    TSize TextExtent(QStringView text);
    int CellHeight() const { return FCellHeight; }
    // The characters the face maps, ascending, at most limit of them; a face in the symbol
    // encoding lists its characters by their one-byte codes.
    std::vector<char32_t> CharacterCodes(std::size_t limit) const;

private:
    unsigned GlyphIndex(char32_t code) const;
    bool Activate() const;

    std::shared_ptr<class TFreeTypeCache> FCache;
    struct FT_FaceRec_* FFace = nullptr;
    struct FT_SizeRec_* FSize = nullptr;
    QString FFile;
    int FIndex = 0;
    double FEm = 0;
    int FCellHeight = 0;
    bool FEmbolden = false;
    bool FHasMatrix = false;
    double FMatrix[4] = {1, 0, 0, 1}; // xx, xy, yx, yy
};
