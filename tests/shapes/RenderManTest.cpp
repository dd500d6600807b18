#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <limits>

#include "platform/PainterCanvas.h"
#include "shapes/RenderMan.h"
#include "shapes/TTTFConverter.h"
#include "shapes/WATransformFactory.h"
#include "shapes/WordartTransforms.h"
#include "support/ReferenceImage.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TKonturList TextContours(const QString& text)
{
    TTTFConverter converter;
    TFont font;
    font.Name = QStringLiteral("Liberation Sans");
    font.Height = 288;
    converter.SetFont(font);
    TKonturList list;
    converter.TextToContours(list, {text});
    return list;
}

// Area of the bounds of polygon i.
int BoundsArea(const TPolyPolygonData& polygons, int i)
{
    TPolyPolygonData one;
    for (const TPoint& p : polygons.Polygon(i))
        one.AddPoint(p.X, p.Y);
    const TRect b = one.Bounds();
    return (b.Right - b.Left) * (b.Bottom - b.Top);
}

// One straight edge across the top of the unit square.
TKonturList TopEdge()
{
    TKonturList list;
    TKontur& k = list.Add();
    k.MoveTo(0, 0);
    k.LineTo(1, 0);
    return list;
}

TEST(RenderMan, TheBoxPlacesTheUnitSquare)
{
    TRenderMan r;
    r.SetBox(100, 50, 200, 80, 0);
    TWordartTransform identity;
    TKonturList list;
    TKontur& k = list.Add();
    k.MoveTo(0, 0);
    k.LineTo(1, 1);
    TPolyPolygonData polygons;
    polygons.AddPoint(7, 7); // cleared first
    r.Render(list, polygons, &identity);
    EXPECT_EQ(r.Transform(), &identity);
    ASSERT_EQ(polygons.PolygonCount(), 1);
    // The middle of the diagonal lies on the chord: accepted after one test, end point only.
    ASSERT_EQ(polygons.Points().size(), 2u);
    EXPECT_EQ(polygons.Points()[0], (TPoint{0, 10}));
    EXPECT_EQ(polygons.Points()[1], (TPoint{200, 90}));
    EXPECT_EQ(r.MapPointF(0.5f, 0.5f), (TSinglePoint{100, 50}));

    // Turned a quarter clockwise about the centre: the top left corner goes to the top right.
    r.SetBox(100, 50, 200, 80, 90);
    r.Render(list, polygons, nullptr);
    EXPECT_EQ(r.Transform(), nullptr);
    EXPECT_EQ(polygons.Points()[0], (TPoint{140, -50}));
    EXPECT_EQ(polygons.Points()[1], (TPoint{60, 150}));
}

TEST(RenderMan, BentEdgesBecomeCurves)
{
    const TKonturList edge = TopEdge();
    TPolyPolygonData polygons;
    TRenderMan r;
    r.SetBox(200, 200, 400, 400, 0);

    TWordartTransform identity;
    r.Render(edge, polygons, &identity);
    EXPECT_EQ(polygons.Points().size(), 2u);
    TAffineMatrix m;
    MatIdentity(m);
    MatScale(m, 400, 400);
    r.RenderWithMatrix(edge, polygons, m);
    EXPECT_EQ(polygons.Points().size(), 2u);
    EXPECT_EQ(r.Transform(), nullptr);

    // Under the arch the top edge follows the circle of radius 200 round (200, 200), its
    // chords within 0.7 pixels of it (plus rounding).
    TWAKreisRingOben arch;
    r.Render(edge, polygons, &arch);
    const auto points = polygons.Points();
    ASSERT_GT(points.size(), 20u);
    EXPECT_EQ(points.front(), (TPoint{0, 200}));
    EXPECT_EQ(points.back(), (TPoint{400, 200}));
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(std::hypot(points[i].X - 200.0, points[i].Y - 200.0), 200, 1.0) << i;
        if (i > 0) {
            const double half = std::hypot(points[i].X - points[i - 1].X, points[i].Y - points[i - 1].Y) / 2;
            EXPECT_LT(200 - std::sqrt(200.0 * 200 - half * half), 0.7 + 1.0) << i;
        }
    }

    // The number of points follows the device size.
    r.SetBox(2000, 2000, 4000, 4000, 0);
    r.Render(edge, polygons, &arch);
    EXPECT_GT(polygons.Points().size(), 2 * points.size());
}

TEST(RenderMan, CurvesAreFlattenedToTheirTolerance)
{
    TKonturList list;
    TKontur& k = list.Add();
    k.MoveTo(0, 1);
    k.QuadTo(0.5f, -1, 1, 1);
    k.CubicTo(0.75f, 2, 0.25f, 2, 0, 1);
    TPolyPolygonData polygons;
    TRenderMan r;
    TAffineMatrix m;
    MatIdentity(m);
    MatScale(m, 300, 300);
    r.RenderWithMatrix(list, polygons, m);
    const auto points = polygons.Points();
    ASSERT_EQ(polygons.PolygonCount(), 1);
    ASSERT_GT(points.size(), 12u);
    EXPECT_EQ(points.front(), (TPoint{0, 300}));
    EXPECT_EQ(points.back(), (TPoint{0, 300}));
    // The quadratic's points lie on y = 300 - 1200 x (300 - x) / 300^2 within rounding.
    for (const TPoint& p : points) {
        if (p.Y > 300)
            continue; // the cubic half, below
        const double x = p.X / 300.0;
        EXPECT_NEAR(p.Y, 300 * (1 - 4 * x * (1 - x)), 2.0) << p.X;
    }
}

// The letter A through an effect into a box, and through a matrix alone: both stay inside
// their box and keep the letter's two contours (outline and counter) with real area.
TEST(RenderMan, RendersAGlyphIntoItsBox)
{
    const TKonturList a = TextContours(QStringLiteral("A"));
    ASSERT_EQ(a.Count(), 2);
    TPolyPolygonData polygons;
    TRenderMan r;

    const TRect box{100, 50, 400, 250}; // right and bottom inclusive
    for (const char* name : {"TWAKreisRingOben", "TWASinusOben", "TWAScherung", "TWordartTransform"}) {
        auto t = CreateWATransform(name);
        r.SetBox(250, 150, 300, 200, 0);
        r.Render(a, polygons, t.get());
        EXPECT_EQ(polygons.PolygonCount(), 2) << name;
        const TRect b = polygons.Bounds();
        EXPECT_GE(b.Left, box.Left) << name;
        EXPECT_GE(b.Top, box.Top) << name;
        EXPECT_LE(b.Right, box.Right) << name;
        EXPECT_LE(b.Bottom, box.Bottom) << name;
        EXPECT_GT(b.Right - b.Left, 50) << name;
        EXPECT_GT(b.Bottom - b.Top, 50) << name;
        EXPECT_GE(polygons.Points().size(), 12u) << name;
    }

    // A plain matrix: contours in unit coordinates scaled to 120 x 90 and moved to (10, 20).
    TAffineMatrix m;
    MatIdentity(m);
    MatScale(m, 120, 90);
    MatTranslate(m, 10, 20);
    r.RenderWithMatrix(a, polygons, m);
    EXPECT_EQ(polygons.PolygonCount(), 2);
    const TRect b = polygons.Bounds();
    EXPECT_GE(b.Left, 10);
    EXPECT_GE(b.Top, 20);
    EXPECT_LE(b.Right, 130);
    EXPECT_LE(b.Bottom, 110);
    EXPECT_GT(b.Right - b.Left, 100);
    EXPECT_GT(b.Bottom - b.Top, 80);
    // The counter of the A (the smaller contour, a triangle holding the middle of its bounds)
    // stays empty, while the outline alone covers that point.
    TPolyPolygonData outer, counter;
    for (int i = 0; i < 2; ++i) {
        TPolyPolygonData& target = (i == 0) == (BoundsArea(polygons, 0) > BoundsArea(polygons, 1)) ? outer : counter;
        for (const TPoint& p : polygons.Polygon(i))
            target.AddPoint(p.X, p.Y);
        target.ClosePolygon();
    }
    const TRect c = counter.Bounds();
    const int cx = (c.Left + c.Right) / 2, cy = (c.Top + c.Bottom) / 2;
    EXPECT_TRUE(outer.HitTest(cx, cy, 0, false));
    EXPECT_FALSE(polygons.HitTest(cx, cy, 0, false));
}

TEST(RenderMan, DegenerateInputsStayFinite)
{
    TPolyPolygonData polygons;
    TRenderMan r;
    TWAKreisRingOben arch;
    const TKonturList a = TextContours(QStringLiteral("A"));

    // Nothing to draw; a contour of one move; a contour without strokes.
    r.SetBox(50, 50, 100, 100, 0);
    r.Render(TKonturList{}, polygons, &arch);
    EXPECT_EQ(polygons.PolygonCount(), 0);
    EXPECT_TRUE(polygons.Points().empty());
    TKonturList odd;
    odd.Add().MoveTo(0.5f, 0.5f);
    odd.Add();
    r.Render(odd, polygons, &arch);
    EXPECT_EQ(polygons.PolygonCount(), 1);
    EXPECT_EQ(polygons.Points().size(), 1u);

    // A box without size: every point lands on the centre, each stroke after one test.
    r.SetBox(50, 60, 0, 0, 30);
    r.Render(a, polygons, &arch);
    EXPECT_EQ(polygons.Bounds(), (TRect{50, 60, 50, 60}));
    int strokes = 0;
    for (int i = 0; i < a.Count(); ++i)
        strokes += a.Contour(i).Count();
    EXPECT_EQ(int(polygons.Points().size()), strokes);

    // A box that is not a number counts as 0.
    r.SetBox(kNaN, kInf, kNaN, -kInf, kNaN);
    EXPECT_EQ(r.PosX(), 0);
    EXPECT_EQ(r.ScaleY(), 0);
    r.Render(a, polygons, &arch);
    EXPECT_EQ(polygons.Bounds(), (TRect{}));

    // Damaged outlines: points that are not numbers are left out, and a curve through them
    // is not split 65536 times.
    TKonturList damaged;
    TKontur& k = damaged.Add();
    k.MoveTo(0, 0);
    k.LineTo(kNaN, 0.5f);
    k.QuadTo(kInf, 0, 1, 1);
    k.LineTo(1, 0);
    r.SetBox(500, 500, 1000, 1000, 0);
    r.Render(damaged, polygons, &arch);
    EXPECT_EQ(polygons.PolygonCount(), 1);
    EXPECT_LT(polygons.Points().size(), 200u);
    TAffineMatrix m;
    MatIdentity(m);
    MatScale(m, 1000, 1000);
    r.RenderWithMatrix(damaged, polygons, m);
    EXPECT_EQ(polygons.Points().size(), 2u); // the move and the last line
}

// A word through a few characteristic effects, frozen as a picture.
TEST(RenderMan, WordThroughEffectsMatchesItsReference)
{
    const TKonturList word = TextContours(QStringLiteral("Wordart"));
    QImage image(200, 240, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        TPainterCanvas canvas(&image, TDeviceKind::Bitmap);
        canvas.SetAntialiased(false);
        canvas.Brush.Color = RGB(0, 0, 160);
        canvas.Pen.Style = TPenStyle::psClear;
        TRenderMan r;
        TPolyPolygonData polygons;
        const struct {
            const char* name;
            float y, height;
        } rows[] = {{"TWAKreisRingOben", 50, 90}, {"TWASinusOben", 125, 50}, {"TWAVergroessern", 190, 60}};
        for (const auto& row : rows) {
            auto t = CreateWATransform(row.name);
            r.SetBox(100, row.y, 180, row.height, 0);
            r.Render(word, polygons, t.get());
            polygons.DrawFilled(canvas);
        }
        // The same word through a matrix alone, small and turned, in the arch's hollow.
        TAffineMatrix m;
        MatIdentity(m);
        MatScale(m, 60, 16);
        MatRotate(m, -10);
        MatTranslate(m, 70, 62);
        r.RenderWithMatrix(word, polygons, m);
        polygons.DrawFilled(canvas);
    }
    EXPECT_TRUE(MatchesReference(image, "wordart_effects"));
}

} // namespace
