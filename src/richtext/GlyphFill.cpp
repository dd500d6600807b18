#include "richtext/GlyphFill.h"

#include "shapes/TFloatKontur.h"
#include "shapes/TPolyPolygonData.h"
#include "shapes/TTTFConverter.h"

const TKonturList& TGlyphFiller::Contours(const QString& face, unsigned style, char32_t code)
{
    const auto key = std::make_tuple(face, style, code);
    auto it = FCache.find(key);
    if (it != FCache.end())
        return it->second;
    TFont font;
    font.Name = face;
    font.Style = style;
    font.Height = -int(kEm);
    TTTFConverter converter;
    converter.SetFont(font);
    TKonturList list;
    converter.CharToContours(list, code);
    return FCache.emplace(key, std::move(list)).first->second;
}

void TGlyphFiller::Fill(TCanvas& canvas, const TKonturList& contours, const double (&m)[6], TColor color)
{
    auto map = [&](float x, float y) {
        return TSinglePoint{float(m[0] * x + m[2] * y + m[4]), float(m[1] * x + m[3] * y + m[5])};
    };
    TPolyPolygonData polygons;
    TFloatKontur flat(0, 0, 1, 1);
    for (int c = 0; c < contours.Count(); ++c) {
        const TKontur& contour = contours.Contour(c);
        flat.Clear();
        TSinglePoint last{0, 0};
        for (const TStroke& s : contour.Strokes()) {
            switch (s.FKind) {
            case TStroke::skMoveTo:
                if (flat.Count() > 0) {
                    for (const TSinglePoint& p : flat.Points())
                        polygons.AddPointF(p.X, p.Y);
                    polygons.ClosePolygon();
                    flat.Clear();
                }
                last = map(s.FX1, s.FY1);
                flat.MoveTo(last.X, last.Y);
                break;
            case TStroke::skLineTo:
                last = map(s.FX1, s.FY1);
                flat.LineTo(last.X, last.Y);
                break;
            case TStroke::skQuadTo: {
                const TSinglePoint pts[3] = {last, map(s.FX1, s.FY1), map(s.FX2, s.FY2)};
                flat.BezierTo(pts);
                last = pts[2];
                break;
            }
            case TStroke::skCubicTo: {
                const TSinglePoint pts[4] = {last, map(s.FX1, s.FY1), map(s.FX2, s.FY2), map(s.FX3, s.FY3)};
                flat.BezierTo(pts);
                last = pts[3];
                break;
            }
            default:
                break;
            }
        }
        if (flat.Count() > 0) {
            for (const TSinglePoint& p : flat.Points())
                polygons.AddPointF(p.X, p.Y);
            polygons.ClosePolygon();
        }
    }
    if (polygons.PolygonCount() == 0)
        return;
    const TPen pen = canvas.Pen;
    const TBrush brush = canvas.Brush;
    canvas.Pen.Style = TPenStyle::psClear;
    canvas.Brush = TBrush{color, TBrushStyle::bsSolid};
    polygons.DrawFilled(canvas);
    canvas.Pen = pen;
    canvas.Brush = brush;
}
