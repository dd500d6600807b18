#include <gtest/gtest.h>

#include <QFileInfo>
#include <cmath>
#include <optional>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include "shapes/TTTFConverter.h"

namespace {

TFont MakeFont(const QString& name, int height, unsigned style = 0)
{
    TFont f;
    f.Name = name;
    f.Height = height;
    f.Style = style;
    return f;
}

// ---- FreeType's own outline, as the reference ----

struct TOp {
    enum { Move, Line, Conic, Cubic } Kind;
    FT_Vector P[3];
};

int MoveFn(const FT_Vector* to, void* user)
{
    static_cast<std::vector<TOp>*>(user)->push_back({TOp::Move, {*to}});
    return 0;
}
int LineFn(const FT_Vector* to, void* user)
{
    static_cast<std::vector<TOp>*>(user)->push_back({TOp::Line, {*to}});
    return 0;
}
int ConicFn(const FT_Vector* c, const FT_Vector* to, void* user)
{
    static_cast<std::vector<TOp>*>(user)->push_back({TOp::Conic, {*c, *to}});
    return 0;
}
int CubicFn(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
{
    static_cast<std::vector<TOp>*>(user)->push_back({TOp::Cubic, {*c1, *c2, *to}});
    return 0;
}

QByteArray FontFile(const char* family)
{
    FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult r;
    FcPattern* m = FcFontMatch(nullptr, p, &r);
    FcChar8* file = nullptr;
    QByteArray result;
    if (m && FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch)
        result = reinterpret_cast<const char*>(file);
    if (m)
        FcPatternDestroy(m);
    FcPatternDestroy(p);
    return result;
}

class TReference {
public:
    explicit TReference(const QByteArray& file)
    {
        FT_Init_FreeType(&FLibrary);
        if (FT_New_Face(FLibrary, file.constData(), 0, &FFace) != 0)
            FFace = nullptr;
    }
    ~TReference()
    {
        FT_Done_FreeType(FLibrary);
    }
    FT_Face Face() const { return FFace; }

    // The em size of a font height as the face's Windows cell metrics give it.
    double Em(int height) const
    {
        if (height < 0)
            return -height;
        auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(FFace, FT_SFNT_OS2));
        return height * double(FFace->units_per_EM) / (os2->usWinAscent + os2->usWinDescent);
    }

    std::vector<TOp> Decompose(char32_t code, double em)
    {
        FT_Set_Char_Size(FFace, 0, FT_F26Dot6(std::lround(em * 64)), 72, 72);
        std::vector<TOp> ops;
        if (FT_Load_Glyph(FFace, FT_Get_Char_Index(FFace, code), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
            return ops;
        FT_Outline_Funcs funcs{MoveFn, LineFn, ConicFn, CubicFn, 0, 0};
        FT_Outline_Decompose(&FFace->glyph->outline, &funcs, &ops);
        return ops;
    }

private:
    FT_Library FLibrary = nullptr;
    FT_Face FFace = nullptr;
};

struct TIntPt {
    long X, Y;
    bool operator==(const TIntPt&) const = default;
};

// 26.6 to whole pixels, halves up, y turned downwards.
TIntPt Whole(FT_Vector v) { return {(v.x + 32) >> 6, -((v.y + 32) >> 6)}; }

// Checks a converted glyph against FreeType's decomposition stroke by stroke. Where FreeType
// reports a point implied midway between two off-curve points, the conversion takes the
// integer average of the two whole-pixel control points; everything else matches exactly.
// Returns how many implied points it checked.
int ExpectMatchesFreeType(const TKonturList& actual, const std::vector<TOp>& ops, const char* what)
{
    auto pointOf = [](const TStroke& s, int i) {
        const TSinglePoint p = s.Point(i);
        return TIntPt{long(p.X), long(p.Y)};
    };
    int contour = -1, stroke = 0, implied = 0;
    TIntPt last{};
    bool open = false; // the reference contour has had a stroke
    auto next = [&](int kind) -> const TStroke* {
        if (!open) {
            ++contour;
            stroke = 0;
            open = true;
            if (contour >= actual.Count())
                return nullptr;
            const TStroke& move = actual.Contour(contour).Stroke(stroke++);
            EXPECT_EQ(move.FKind, TStroke::skMoveTo) << what;
            EXPECT_EQ(pointOf(move, 0), last) << what << " contour " << contour;
        }
        if (contour >= actual.Count() || stroke >= actual.Contour(contour).Count())
            return nullptr;
        const TStroke* s = &actual.Contour(contour).Stroke(stroke++);
        EXPECT_EQ(s->FKind, kind) << what << " contour " << contour << " stroke " << stroke - 1;
        return s;
    };
    auto finish = [&] {
        if (open && contour < actual.Count()) {
            EXPECT_EQ(stroke, actual.Contour(contour).Count()) << what << " contour " << contour;
        }
    };
    for (std::size_t i = 0; i < ops.size(); ++i) {
        const TOp& op = ops[i];
        switch (op.Kind) {
        case TOp::Move:
            finish();
            open = false;
            last = Whole(op.P[0]);
            break;
        case TOp::Line:
            if (Whole(op.P[0]) != last) {
                const TStroke* s = next(TStroke::skLineTo);
                if (!s) {
                    ADD_FAILURE() << what << ": missing stroke";
                    return implied;
                }
                EXPECT_EQ(pointOf(*s, 0), Whole(op.P[0])) << what;
                last = Whole(op.P[0]);
            }
            break;
        case TOp::Conic: {
            const TStroke* s = next(TStroke::skQuadTo);
            if (!s) {
                ADD_FAILURE() << what << ": missing stroke";
                return implied;
            }
            EXPECT_EQ(pointOf(*s, 0), Whole(op.P[0])) << what;
            const TIntPt end = Whole(op.P[1]);
            const TIntPt got = pointOf(*s, 1);
            const bool nextConic = i + 1 < ops.size() && ops[i + 1].Kind == TOp::Conic;
            if (nextConic && op.P[1].x == (op.P[0].x + ops[i + 1].P[0].x) / 2
                && op.P[1].y == (op.P[0].y + ops[i + 1].P[0].y) / 2) {
                const TIntPt a = Whole(op.P[0]), b = Whole(ops[i + 1].P[0]);
                const TIntPt average{(a.X + b.X) / 2, (a.Y + b.Y) / 2};
                // An on-curve point stored in the font at exactly that place is taken as it
                // stands; FreeType's report cannot tell the two apart.
                EXPECT_TRUE(got == average || got == end)
                    << what << ": " << got.X << "," << got.Y << " expected " << average.X << "," << average.Y;
                ++implied;
            } else {
                EXPECT_EQ(got, end) << what;
            }
            last = got;
            break;
        }
        case TOp::Cubic: {
            const TStroke* s = next(TStroke::skCubicTo);
            if (!s) {
                ADD_FAILURE() << what << ": missing stroke";
                return implied;
            }
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(pointOf(*s, k), Whole(op.P[k])) << what;
            last = Whole(op.P[2]);
            break;
        }
        }
    }
    finish();
    EXPECT_EQ(actual.Count(), contour + 1) << what;
    return implied;
}

TEST(TTFConverter, FaceNamesReachTheirInstalledTwins)
{
    struct Case {
        const char* name;
        unsigned style;
        const char* file;
    } cases[] = {
        {"Arial", 0, "LiberationSans-Regular.ttf"},
        {"Arial", fsBold, "LiberationSans-Bold.ttf"},
        {"Arial", fsBold | fsItalic, "LiberationSans-BoldItalic.ttf"},
        {"Times New Roman", 0, "LiberationSerif-Regular.ttf"},
        {"Courier New", fsItalic, "LiberationMono-Italic.ttf"},
        {"DejaVu Sans", 0, "DejaVuSans.ttf"},
    };
    for (const Case& c : cases) {
        TGlyphOutlines outlines(MakeFont(QString::fromLatin1(c.name), 288, c.style));
        EXPECT_TRUE(outlines.IsValid()) << c.name;
        EXPECT_EQ(QFileInfo(outlines.FaceFile()).fileName(), QString::fromLatin1(c.file)) << c.name;
    }
    // Height > 0 is the cell height: Liberation Sans's Windows ascent + descent is 2288 units.
    TGlyphOutlines cell(MakeFont("Arial", 288));
    EXPECT_DOUBLE_EQ(cell.EmSize(), 288.0 * 2048 / 2288);
    EXPECT_EQ(cell.CellHeight(), 288);
    EXPECT_EQ(cell.TextExtent(u"").cx, 0);
    TGlyphOutlines em(MakeFont("Arial", -288));
    EXPECT_EQ(em.EmSize(), 288);
    EXPECT_EQ(em.CellHeight(), 322); // round(1854 * 288 / 2048) + round(434 * 288 / 2048)
}

TEST(TTFConverter, GlyphOutlinesMatchFreeTypePointForPoint)
{
    struct Case {
        const char* family;
        const char* fontName;
        unsigned style;
        int height;
    } cases[] = {
        {"Liberation Sans", "Arial", 0, 288},
        {"Liberation Sans", "Liberation Sans", 0, -288},
        {"Liberation Sans:bold", "Arial", fsBold, 288},
        {"Liberation Serif", "Times New Roman", 0, 288},
        {"DejaVu Sans", "DejaVu Sans", 0, -100},
    };
    const char32_t codes[] = {U'A', U'g', U'Q', U'@', U'8', U'&', U'\u00E9', U'\u00DF', U's', U'%'};
    for (const Case& c : cases) {
        const QByteArray file = FontFile(c.family);
        ASSERT_FALSE(file.isEmpty()) << c.family;
        TReference reference(file);
        ASSERT_TRUE(reference.Face()) << c.family;
        TTTFConverter converter;
        converter.SetFont(MakeFont(QString::fromLatin1(c.fontName), c.height, c.style));
        int implied = 0;
        for (char32_t code : codes) {
            TKonturList list;
            converter.CharToContours(list, code);
            const std::vector<TOp> ops = reference.Decompose(code, reference.Em(c.height));
            ASSERT_FALSE(ops.empty());
            const std::string what = std::string(c.family) + " U+" + std::to_string(unsigned(code));
            implied += ExpectMatchesFreeType(list, ops, what.c_str());
        }
        EXPECT_GT(implied, 10) << c.family;
    }
}

TEST(TTFConverter, CharactersWithoutOutline)
{
    TTTFConverter converter;
    TKonturList list;
    list.Add().MoveTo(1, 1);
    converter.CharToContours(list, U' ');
    EXPECT_EQ(list.Count(), 0);
    EXPECT_GT(converter.Metrics().CellIncX, 0); // the space still has an advance
    converter.CharToContours(list, U'\u00A0');
    EXPECT_EQ(list.Count(), 0);

    // Contours come in font pixels with y down: 'H' stands on the baseline, ink above it.
    converter.SetFont(MakeFont("Arial", -2048));
    converter.CharToContours(list, U'H');
    ASSERT_EQ(list.Count(), 1);
    const TSingleRect b = list.Bounds();
    EXPECT_EQ(b.Bottom, 0);
    EXPECT_EQ(b.Top, -1409); // the cap height in font units at one pixel per unit
    EXPECT_EQ(converter.Metrics().CellIncX, 1479);
}

// Exposes the layout before normalisation.
class TLayoutProbe : public TTTFConverter {
public:
    int Layout(TKonturList& list, const QStringList& lines)
    {
        TFont font = FFont;
        font.Height = 288;
        TConversion conversion(*this, font);
        return LayoutLines(list, lines);
    }
    void GlyphWithoutConversion(TKonturList& list) { GlyphToContours(list, U'A'); }
};

TKonturList Glyph(char32_t code, QString face = QStringLiteral("Arial"))
{
    TTTFConverter converter;
    converter.SetFont(MakeFont(face, 288));
    TKonturList list;
    converter.CharToContours(list, code);
    return list;
}

// The contours from index first on equal the glyph's contours moved by (dx, dy).
void ExpectShiftedGlyph(const TKonturList& list, int first, const TKonturList& glyph, float dx, float dy)
{
    ASSERT_LE(first + glyph.Count(), list.Count());
    for (int c = 0; c < glyph.Count(); ++c) {
        const TKontur& a = list.Contour(first + c);
        const TKontur& g = glyph.Contour(c);
        ASSERT_EQ(a.Count(), g.Count());
        for (int s = 0; s < g.Count(); ++s)
            for (int i = 0; i < g.Stroke(s).PointCount(); ++i) {
                const TSinglePoint p = g.Stroke(s).Point(i);
                EXPECT_EQ(a.Stroke(s).Point(i), (TSinglePoint{p.X + dx, p.Y + dy})) << c << "/" << s;
            }
    }
}

TGlyphOutlines& Measure()
{
    static TGlyphOutlines outlines(MakeFont("Arial", 288));
    return outlines;
}

int Width(const QString& text) { return Measure().TextExtent(text).cx; }

TEST(TTFConverter, HorizontalLayout)
{
    const TKonturList a = Glyph(U'A'), b = Glyph(U'B'), i = Glyph(U'i');
    ASSERT_EQ(a.Count(), 2);
    ASSERT_EQ(b.Count(), 3);

    // The space adds no contour but moves B on by its advance.
    TLayoutProbe probe;
    TKonturList list;
    EXPECT_EQ(probe.Layout(list, {"A B"}), Width("A B"));
    ASSERT_EQ(list.Count(), 5);
    ExpectShiftedGlyph(list, 0, a, 0, 0);
    ExpectShiftedGlyph(list, 2, b, float(Width("A ")), 0);
    EXPECT_GT(Width("A "), Width("A"));

    // Two lines at spacing 1.5: the second line's pen is 1.5 cell heights (432) lower;
    // right alignment puts the short line against the block's right edge.
    probe.SetLineSpacing(1.5f);
    probe.SetAlign(TTTFConverter::taRight);
    list.Clear();
    EXPECT_EQ(probe.Layout(list, {"AB", "i"}), Width("AB"));
    ASSERT_EQ(list.Count(), 7);
    ExpectShiftedGlyph(list, 5, i, float(Width("AB") - Width("i")), 432);

    probe.SetAlign(TTTFConverter::taCenter);
    list.Clear();
    probe.Layout(list, {"AB", "i"});
    ExpectShiftedGlyph(list, 5, i, float((Width("AB") - Width("i")) / 2), 432);
}

TEST(TTFConverter, VerticalLayout)
{
    const TKonturList w = Glyph(U'W'), i = Glyph(U'i'), a = Glyph(U'A');
    TLayoutProbe probe;
    probe.SetVertical(true);
    probe.SetAlign(TTTFConverter::taCenter);
    TKonturList list;
    probe.Layout(list, {"Wi", "A"});
    // Column 0 holds W over i, each a cell (288) below the last; column 1 starts a cell to
    // the right. The narrow i is centred on the widest character of its column.
    ASSERT_EQ(list.Count(), w.Count() + i.Count() + a.Count());
    ExpectShiftedGlyph(list, 0, w, 0, 0);
    ExpectShiftedGlyph(list, w.Count(), i, float((Width("W") - Width("i")) / 2), 288);
    ExpectShiftedGlyph(list, w.Count() + i.Count(), a, 288, 0);
}

TEST(TTFConverter, TextToContoursNormalisesTheBlock)
{
    TLayoutProbe probe;
    TKonturList layout;
    const int width = probe.Layout(layout, {"HH"});
    const float top = layout.Bounds().Top;
    ASSERT_LT(top, 0);

    TTTFConverter converter;
    TKonturList list;
    list.Add().MoveTo(5, 5); // replaced
    converter.TextToContours(list, {"HH"});
    ASSERT_EQ(list.Count(), layout.Count());
    // x: from 0 to the block's width; y: from the top of the ink down to just below the
    // baseline of the first line, where the pinning diagonal ends.
    for (int c = 0; c < list.Count(); ++c)
        for (int s = 0; s < list.Contour(c).Count(); ++s) {
            const TSinglePoint p = list.Contour(c).Stroke(s).Point(0);
            const TSinglePoint q = layout.Contour(c).Stroke(s).Point(0);
            EXPECT_FLOAT_EQ(p.X, q.X / float(width));
            EXPECT_FLOAT_EQ(p.Y, (q.Y - top) / (1 - top));
        }
    EXPECT_GT(list.Bounds().Left, 0); // H's side bearing keeps it off the edge

    // Vertical text is normalised to its own ink.
    converter.SetVertical(true);
    converter.TextToContours(list, {"HH", "H"});
    EXPECT_EQ(list.Bounds(), (TSingleRect{0, 0, 1, 1}));

    converter.TextToContours(list, {});
    EXPECT_EQ(list.Count(), 0);
    converter.SetVertical(false);
    converter.TextToContours(list, {"   "});
    EXPECT_EQ(list.Count(), 0);
}

TEST(TTFConverter, GlyphConversionNeedsAConversion)
{
    TLayoutProbe probe;
    TKonturList list;
    try {
        probe.GlyphWithoutConversion(list);
        FAIL() << "no exception";
    } catch (const EContourError& e) {
        EXPECT_STREQ(e.what(), "DC ist ungültig");
    }
}

} // namespace
