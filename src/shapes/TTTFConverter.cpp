#include "shapes/TTTFConverter.h"

#include <algorithm>

#include "platform/Rounding.h"

namespace {

constexpr int kTextHeight = 288;

struct TIntPoint {
    std::int64_t X = 0;
    std::int64_t Y = 0;
    friend bool operator==(const TIntPoint&, const TIntPoint&) = default;
};

// 16.16 to whole pixels, halves up (the integer part plus one when bit 15 of the fraction
// is set).
std::int64_t FixedToInt(std::int64_t v) { return (v + 0x8000) >> 16; }

// Integer average, truncated towards zero.
TIntPoint Midpoint(TIntPoint a, TIntPoint b) { return {(a.X + b.X) / 2, (a.Y + b.Y) / 2}; }

void RemoveEmptyContours(TKonturList& list)
{
    if (list.Count() > 0 && list.Contour(list.Count() - 1).Count() == 0)
        list.DeleteLast();
    for (int i = list.Count() - 1; i >= 0; --i)
        if (list.Contour(i).Count() == 0)
            list.Delete(i);
}

} // namespace

TTTFConverter::TTTFConverter()
{
    FFont.Name = QStringLiteral("Arial");
    FFont.Height = kTextHeight;
}

TTTFConverter::TConversion::TConversion(TTTFConverter& owner, const TFont& font) : FOwner(owner), FOutlines(font)
{
    FOwner.FDC = &FOutlines;
}

void TTTFConverter::GlyphToContours(TKonturList& list, char32_t code)
{
    if (!FDC)
        throw EContourError("DC ist ungültig");
    std::vector<TGlyphPolygon> polygons;
    if (!FDC->GetGlyphOutline(code, FMetrics, polygons) || polygons.empty()
        || polygons.front().Type != TGlyphPolygon::kPolygonType)
        return;

    const std::int64_t penX = std::int64_t(FPen.X) + FOffset.X;
    const std::int64_t penY = std::int64_t(FPen.Y) + FOffset.Y;
    auto convert = [&](TFixedPoint p) { return TIntPoint{FixedToInt(p.X) + penX, -FixedToInt(p.Y) + penY}; };

    for (const TGlyphPolygon& polygon : polygons) {
        TKontur& contour = list.Add();
        const TIntPoint start = convert(polygon.Start);
        TIntPoint last = start;
        // A stroke on an empty contour is preceded by a move to where the stroke starts.
        auto begin = [&] {
            if (contour.Count() == 0)
                contour.MoveTo(float(last.X), float(last.Y));
        };
        std::vector<TIntPoint> points;
        for (const TGlyphCurve& curve : polygon.Curves) {
            points.clear();
            for (const TFixedPoint& p : curve.Points)
                points.push_back(convert(p));
            const std::size_t k = points.size();
            switch (curve.Type) {
            case TGlyphCurve::kLine:
                for (const TIntPoint& p : points)
                    if (p != last) {
                        begin();
                        contour.LineTo(float(p.X), float(p.Y));
                        last = p;
                    }
                break;
            case TGlyphCurve::kQSpline:
                // k points give k - 1 pieces; between two off-curve points the curve passes
                // midway, and the last piece ends at the record's last point.
                for (std::size_t i = 0; i + 1 < k; ++i) {
                    const TIntPoint control = points[i];
                    const TIntPoint end = i + 2 < k ? Midpoint(points[i], points[i + 1]) : points[k - 1];
                    begin();
                    contour.QuadTo(float(control.X), float(control.Y), float(end.X), float(end.Y));
                    last = end;
                }
                break;
            case TGlyphCurve::kCSpline:
                for (std::size_t i = 0; i + 2 < k; i += 3) {
                    begin();
                    contour.CubicTo(float(points[i].X), float(points[i].Y), float(points[i + 1].X),
                                    float(points[i + 1].Y), float(points[i + 2].X), float(points[i + 2].Y));
                    last = points[i + 2];
                }
                break;
            default:
                break;
            }
        }
        if (last != start) {
            begin();
            contour.LineTo(float(start.X), float(start.Y));
        }
    }
    RemoveEmptyContours(list);
}

int TTTFConverter::LayoutLines(TKonturList& list, const QStringList& lines)
{
    if (!FDC)
        throw EContourError("DC ist ungültig");
    TGlyphOutlines& dc = *FDC;

    if (FVertical) {
        // Each line is a column of characters stacked one cell below the other; a column is
        // as wide as the cell height, its characters aligned within its widest one.
        const int c = dc.TextExtent(u"Xy").cy;
        for (qsizetype column = 0; column < lines.size(); ++column) {
            const QList<uint> codes = lines[column].toUcs4();
            std::vector<int> widths;
            widths.reserve(std::size_t(codes.size()));
            for (uint code : codes)
                widths.push_back(RoundToInt(dc.Advance(char32_t(code)))); // the character's text extent
            const int a = widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
            for (qsizetype row = 0; row < codes.size(); ++row) {
                const int w = widths[std::size_t(row)];
                const int offset = FAlign == taRight ? a - w : FAlign == taCenter ? (a - w) / 2 : 0;
                FPen = {int(c * column) + offset, int(c * row)};
                GlyphToContours(list, char32_t(codes[row]));
            }
        }
        return 0;
    }

    int blockWidth = 0;
    int lineHeight = 0;
    std::vector<int> widths;
    for (const QString& line : lines) {
        const TSize extent = dc.TextExtent(line);
        widths.push_back(extent.cx);
        blockWidth = std::max(blockWidth, extent.cx);
        lineHeight = std::max(lineHeight, extent.cy);
    }
    const int lineStep = RoundToInt(double(lineHeight) * FLineSpacing);
    int y = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int width = widths[std::size_t(i)];
        const int startX = FAlign == taRight ? blockWidth - width : FAlign == taCenter ? (blockWidth - width) / 2 : 0;
        // The running sum of the advances is the extent of the characters before each one.
        double before = 0;
        for (uint code : lines[i].toUcs4()) {
            FPen = {startX + RoundToInt(before), y};
            GlyphToContours(list, char32_t(code));
            before += dc.Advance(char32_t(code));
        }
        y += lineStep;
    }
    return blockWidth;
}

void TTTFConverter::TextToContours(TKonturList& list, const QStringList& lines)
{
    list.Clear();
    TFont font = FFont;
    font.Height = kTextHeight;
    TConversion conversion(*this, font);
    const int blockWidth = LayoutLines(list, lines);
    if (!FVertical) {
        // A diagonal over the block's width pins the normalised box to x = 0 ... width and
        // to y = 0, wherever the glyphs' ink lies.
        TKontur& frame = list.Add();
        frame.MoveTo(0, 0);
        frame.LineTo(float(blockWidth), 1);
        list.Normalize();
        list.DeleteLast();
    } else {
        list.Normalize();
    }
}

void TTTFConverter::CharToContours(TKonturList& list, char32_t code)
{
    list.Clear();
    TConversion conversion(*this, FFont);
    FPen = {0, 0};
    GlyphToContours(list, code);
}
