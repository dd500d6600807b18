/*
 * Finds a font file through fontconfig, opens it with FreeType, sizes it, and hands out glyph
 * outlines, advances and text extents in pixels. LocateFace turns a name and style into a file,
 * index and any synthetic bold or slant; fontconfig results are cached process-wide under a mutex.
 * FreeType state lives per thread in TFreeTypeCache, which opens each file and index once; every
 * TGlyphOutlines object holds its own FT_Size on that shared face. The object switches it in
 * through Activate before each load. ConvertContour rewrites each FreeType contour into
 * start-point-plus-records polygons.
 */
#include "shapes/GlyphOutlines.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include "platform/Rounding.h"

namespace {

constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;
constexpr double kMaxEm = 32000;
// Font tables of hostile files may name endless faces; the name cache starts over beyond this.
constexpr int kMaxCachedNames = 512;

// Where fontconfig found a face for a name and style, and what it asks to synthesise.
struct TFaceLocation {
    QByteArray File;
    int Index = 0;
    bool Embolden = false;
    bool HasMatrix = false;
    double Matrix[4] = {1, 0, 0, 1};
};

// Only the bold and italic bits reach fontconfig and the cache key, so other style bits share one
// entry. A failed match is cached too, with an empty File, so it is not retried.
TFaceLocation LocateFace(const QString& name, unsigned style)
{
    static QMutex mutex;
    static QHash<QString, TFaceLocation> cache;
    const QString family = name.isEmpty() ? QStringLiteral("Liberation Sans") : name;
    const QString key = family + QChar(u'\n') + QString::number(style & (fsBold | fsItalic));
    // The cache is static and shared by all threads, unlike the per-thread FreeType state, hence
    // the lock.
    QMutexLocker lock(&mutex);
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return *it;

    TFaceLocation location;
    FcPattern* pattern = FcPatternCreate();
    if (pattern) {
        const QByteArray utf8 = family.toUtf8();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.constData()));
        FcPatternAddInteger(pattern, FC_WEIGHT, (style & fsBold) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, (style & fsItalic) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        // Configuration substitutions run before the defaults are filled in, which is the order
        // fontconfig expects before FcFontMatch.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
                location.File = QByteArray(reinterpret_cast<const char*>(file));
            int index = 0;
            if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch)
                location.Index = index;
            FcBool embolden = FcFalse;
            if (FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden) == FcResultMatch)
                location.Embolden = embolden;
            FcMatrix* matrix = nullptr;
            if (FcPatternGetMatrix(match, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix) {
                location.HasMatrix = true;
                location.Matrix[0] = matrix->xx, location.Matrix[1] = matrix->xy;
                location.Matrix[2] = matrix->yx, location.Matrix[3] = matrix->yy;
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    // Clearing everything keeps the rule simple; later lookups simply ask fontconfig again.
    if (cache.size() >= kMaxCachedNames)
        cache.clear();
    cache.insert(key, location);
    return location;
}

} // namespace

// One FreeType library per thread with the faces it has opened; the objects of a thread
// share a face and each use a size of their own. Each object holds on to the cache, so the
// library outlives objects that outlive their thread's cache (static ones, at exit).
class TFreeTypeCache {
public:
    TFreeTypeCache()
    {
        if (FT_Init_FreeType(&FLibrary) != 0)
            FLibrary = nullptr;
    }
    ~TFreeTypeCache()
    {
        if (FLibrary)
            FT_Done_FreeType(FLibrary); // frees the faces and their sizes too
    }

    // Returns null without a library, for an empty path, or for a file FreeType cannot open. Faces
    // stay open until the library is done.
    FT_Face Face(const QByteArray& file, int index)
    {
        if (!FLibrary || file.isEmpty())
            return nullptr;
        const auto key = std::make_pair(file.toStdString(), index);
        if (auto it = FFaces.find(key); it != FFaces.end())
            return it->second;
        FT_Face face = nullptr;
        if (FT_New_Face(FLibrary, file.constData(), index, &face) != 0)
            face = nullptr;
        // FreeType selects a Unicode map on open when there is one; a null charmap means the face
        // has none.
        if (face && !face->charmap) {
            // Symbol fonts carry no Unicode map; take theirs, or whatever map there is.
            if (FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL) != 0 && face->num_charmaps > 0)
                FT_Set_Charmap(face, face->charmaps[0]);
        }
        FFaces.emplace(key, face); // failures too, so a broken file is tried once
        return face;
    }

private:
    FT_Library FLibrary = nullptr;
    std::map<std::pair<std::string, int>, FT_Face> FFaces;
};

namespace {

// Each object keeps a copy of the returned pointer in FCache, which keeps the library and its
// faces alive while the object exists.
std::shared_ptr<TFreeTypeCache> FreeType()
{
    thread_local std::shared_ptr<TFreeTypeCache> cache = std::make_shared<TFreeTypeCache>();
    return cache;
}

// 26.6 to 16.16.
TFixedPoint Fixed(const FT_Vector& v)
{
    // Multiplying by 1024 shifts 6 fraction bits to 16; the 64-bit product cannot overflow for any
    // 32-bit FT_Pos.
    return {std::int64_t(v.x) * 1024, std::int64_t(v.y) * 1024};
}

TFixedPoint Midway(TFixedPoint a, TFixedPoint b)
{
    // Both are multiples of 1024, so the sum halves exactly.
    return {(a.X + b.X) / 2, (a.Y + b.Y) / 2};
}

// Converts one contour of a FreeType outline, starting and walking it as FreeType's own
// decomposition does, into a polygon of native records. False for an outline FreeType
// would reject.
bool ConvertContour(const FT_Outline& outline, int first, int last, TGlyphPolygon& polygon)
{
    // Within a contour: a first point tagged cubic is rejected outright. An on-curve first point
    // starts the polygon. Otherwise an on-curve last point starts it and is left out of the walk
    // (limit = last - 1); with neither, the start is the midpoint. Example: tags off, on, off, on
    // give Start = p3, a spline [p0, p1], then a spline [p2] that the open-spline close-out ends
    // with Start.
    auto tag = [&](int i) { return FT_CURVE_TAG(outline.tags[i]); };
    auto point = [&](int i) { return Fixed(outline.points[i]); };

    int limit = last;
    int i = first;
    if (tag(first) == FT_CURVE_TAG_CUBIC)
        return false;
    if (tag(first) == FT_CURVE_TAG_ON) {
        polygon.Start = point(first);
        i = first + 1;
    } else if (tag(last) == FT_CURVE_TAG_ON) {
        polygon.Start = point(last);
        limit = last - 1;
    } else {
        polygon.Start = Midway(point(first), point(last));
    }

    std::vector<TGlyphCurve>& curves = polygon.Curves;
    bool splineOpen = false; // the last record is a quadratic spline still waiting for its end
    // Consecutive line points merge into one line record, but each quadratic run gets a fresh
    // record, so a spline record holds exactly one on-curve end point, the last.
    auto record = [&](std::uint16_t type) -> TGlyphCurve& {
        if (curves.empty() || curves.back().Type != type || type == TGlyphCurve::kQSpline)
            curves.push_back({type, {}});
        return curves.back();
    };
    while (i <= limit) {
        const int t = tag(i);
        if (t == FT_CURVE_TAG_ON) {
            if (splineOpen) {
                curves.back().Points.push_back(point(i));
                splineOpen = false;
            } else {
                record(TGlyphCurve::kLine).Points.push_back(point(i));
            }
            ++i;
        } else if (t == FT_CURVE_TAG_CONIC) {
            if (!splineOpen) {
                record(TGlyphCurve::kQSpline);
                splineOpen = true;
            }
            curves.back().Points.push_back(point(i));
            ++i;
        } else {
            // A cubic piece needs two cubic controls in a row and no open quadratic run before it.
            // A piece whose end would lie past the limit ends at Start, closing the contour.
            if (splineOpen || i + 1 > limit || tag(i + 1) != FT_CURVE_TAG_CUBIC)
                return false;
            TGlyphCurve& c = record(TGlyphCurve::kCSpline);
            c.Points.push_back(point(i));
            c.Points.push_back(point(i + 1));
            c.Points.push_back(i + 2 <= limit ? point(i + 2) : polygon.Start);
            if (i + 2 <= limit && tag(i + 2) != FT_CURVE_TAG_ON)
                return false;
            i += 3;
        }
    }
    // A contour ending in off-curve points closes its last spline at the start point.
    if (splineOpen)
        curves.back().Points.push_back(polygon.Start);
    return true;
}

} // namespace

TGlyphOutlines::TGlyphOutlines(const TFont& font)
{
    const TFaceLocation location = LocateFace(font.Name, font.Style);
    FFile = QString::fromUtf8(location.File);
    FIndex = location.Index;
    FEmbolden = location.Embolden;
    FHasMatrix = location.HasMatrix;
    std::copy(std::begin(location.Matrix), std::end(location.Matrix), std::begin(FMatrix));

    FCache = FreeType();
    FT_Face face = FCache->Face(location.File, location.Index);
    // On any failure below, FSize stays null, so IsValid is false and Advance and GetGlyphOutline
    // return 0 or false.
    if (!face || !FT_IS_SCALABLE(face) || face->units_per_EM == 0)
        return;
    const double upem = face->units_per_EM;
    double winAscent = 0, winDescent = 0;
    // A version of 0xFFFF marks a table with no usable fields, so the Windows metrics are then
    // taken from the face's ascender and descender instead.
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 && os2->version != 0xFFFF) {
        winAscent = os2->usWinAscent;
        winDescent = os2->usWinDescent;
    }
    if (winAscent + winDescent <= 0) {
        winAscent = face->ascender;
        winDescent = -face->descender;
    }
    if (winAscent + winDescent <= 0)
        winAscent = upem;

    // Example: Height 20 on a face with upem 2048 and win ascent + descent 2288 gives em =
    // 20·2048/2288 ≈ 17.9. Height 0 at 96 ppi gives round(12·96/72) = 16.
    double em;
    if (font.Height < 0)
        em = -double(font.Height);
    else if (font.Height > 0)
        em = font.Height * upem / (winAscent + winDescent);
    else
        em = std::round(12.0 * (font.PixelsPerInch > 0 ? font.PixelsPerInch : 96) / 72.0);
    FEm = std::clamp(em, 1.0, kMaxEm);
    const double scale = FEm / upem;
    // A positive height that survived clamping is kept as given, so the cell height matches the
    // request; otherwise it is rebuilt from the two scaled, separately rounded metrics.
    FCellHeight = font.Height > 0 && em == FEm ? font.Height
                                               : RoundToInt(winAscent * scale) + RoundToInt(winDescent * scale);

    FT_Size size = nullptr;
    if (FT_New_Size(face, &size) != 0)
        return;
    // The face is shared by all objects of the thread. Its active size is restored so constructing
    // this object leaves the face as it found it.
    FT_Size previous = face->size;
    FT_Activate_Size(size);
    FT_Size_RequestRec request{};
    request.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
    // Nominal request in 26.6 units; e.g. em 16 asks for 1024.
    request.height = FT_Long(std::lround(FEm * 64));
    if (FT_Request_Size(face, &request) != 0) {
        FT_Activate_Size(previous);
        FT_Done_Size(size);
        return;
    }
    FT_Activate_Size(previous);
    FFace = face;
    FSize = size;
}

TGlyphOutlines::~TGlyphOutlines()
{
    // The face falls back to another of its sizes when this one was active.
    if (FSize)
        FT_Done_Size(FSize);
}

bool TGlyphOutlines::Activate() const
{
    // Switching sizes only when another object's size is active avoids a call per glyph in the
    // common case.
    return FSize && (FFace->size == FSize || FT_Activate_Size(FSize) == 0);
}

unsigned TGlyphOutlines::GlyphIndex(char32_t code) const
{
    unsigned index = FT_Get_Char_Index(FFace, code);
    // Symbol faces usually map their characters in the 0xF000 page, so a one-byte code missing
    // from the map is retried there.
    if (index == 0 && code <= 0xFF && FFace->charmap && FFace->charmap->encoding == FT_ENCODING_MS_SYMBOL)
        index = FT_Get_Char_Index(FFace, 0xF000u | code);
    return index;
}

std::vector<char32_t> TGlyphOutlines::CharacterCodes(std::size_t limit) const
{
    std::vector<char32_t> codes;
    if (!FFace || !FFace->charmap)
        return codes;
    const bool symbol = FFace->charmap->encoding == FT_ENCODING_MS_SYMBOL;
    FT_UInt index = 0;
    // FT_Get_Next_Char reports index 0 at the end of the map, which ends the loop; limit 0 returns
    // nothing.
    for (FT_ULong code = FT_Get_First_Char(FFace, &index); index != 0 && codes.size() < limit;
         code = FT_Get_Next_Char(FFace, code, &index)) {
        if (symbol && (code & 0xFF00u) == 0xF000u)
            code &= 0xFFu;
        // Symbol codes folded to one byte can repeat or come out of order; only codes above the
        // last kept one are appended, which keeps the list strictly ascending.
        if (codes.empty() || codes.back() < code)
            codes.push_back(char32_t(code));
    }
    return codes;
}

bool TGlyphOutlines::GetGlyphOutline(char32_t code, TGlyphMetrics& metrics, std::vector<TGlyphPolygon>& polygons)
{
    polygons.clear();
    metrics = {};
    if (!Activate())
        return false;
    if (FT_Load_Glyph(FFace, GlyphIndex(code), kLoadFlags) != 0)
        return false;
    FT_GlyphSlot slot = FFace->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    // Synthetic bold and slant follow fontconfig's match, bold first, then the matrix converted to
    // 16.16.
    if (FEmbolden)
        FT_GlyphSlot_Embolden(slot);
    FT_Outline& outline = slot->outline;
    if (FHasMatrix) {
        FT_Matrix m{FT_Fixed(std::lround(FMatrix[0] * 65536)), FT_Fixed(std::lround(FMatrix[1] * 65536)),
                    FT_Fixed(std::lround(FMatrix[2] * 65536)), FT_Fixed(std::lround(FMatrix[3] * 65536))};
        FT_Outline_Transform(&outline, &m);
    }

    FT_BBox box{};
    FT_Outline_Get_CBox(&outline, &box);
    // Box values are 26.6; the box widens outward to whole pixels. A zero-size box still counts as
    // one pixel wide and high.
    const auto floor64 = [](FT_Pos v) { return int(std::floor(double(v) / 64)); };
    const auto ceil64 = [](FT_Pos v) { return int(std::ceil(double(v) / 64)); };
    if (outline.n_points > 0) {
        metrics.BlackBoxX = unsigned(std::max(1, ceil64(box.xMax) - floor64(box.xMin)));
        metrics.BlackBoxY = unsigned(std::max(1, ceil64(box.yMax) - floor64(box.yMin)));
        metrics.GlyphOrigin = {floor64(box.xMin), ceil64(box.yMax)};
    }
    // Metrics are filled before the contour checks, so a space still reports its advance while
    // returning false.
    metrics.CellIncX = RoundToInt(double(slot->advance.x) / 64);

    if (outline.n_contours <= 0 || outline.n_points <= 0)
        return false;
    int first = 0;
    for (int c = 0; c < outline.n_contours; ++c) {
        const int last = outline.contours[c];
        // Contour end indices must grow and stay inside the point array; any bad contour clears
        // every polygon so a caller never sees a partial glyph.
        if (last < first || last >= outline.n_points) {
            polygons.clear();
            return false;
        }
        TGlyphPolygon polygon;
        if (!ConvertContour(outline, first, last, polygon)) {
            polygons.clear();
            return false;
        }
        polygons.push_back(std::move(polygon));
        first = last + 1;
    }
    return true;
}

double TGlyphOutlines::Advance(char32_t code)
{
    if (!Activate())
        return 0;
    FT_Fixed advance = 0;
    if (FT_Get_Advance(FFace, GlyphIndex(code), kLoadFlags, &advance) != 0 || advance == 0)
        return 0;
    // Synthetic bold widens every inked glyph by as much as its outline grows.
    if (FEmbolden)
        advance += FT_MulFix(FFace->units_per_EM, FFace->size->metrics.y_scale) / 24 * 1024;
    return double(advance) / 65536.0;
}

TSize TGlyphOutlines::TextExtent(QStringView text)
{
    double width = 0;
    // Advances are summed unrounded and rounded once, so rounding does not accumulate over long
    // strings; toUcs4 joins surrogate pairs into single codes.
    for (char32_t code : text.toUcs4())
        width += Advance(code);
    return {RoundToInt(width), FCellHeight};
}
