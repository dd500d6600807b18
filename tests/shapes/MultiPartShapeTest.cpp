// The multi-part shapes and the catalogue as a whole: every class by name, parameters kept
// within their ranges whatever a handle asks, pieces inside the box, shades, holes, and the
// whole catalogue frozen as pictures at two angles.

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <limits>

#include "figures/FillData.h"
#include "platform/PainterCanvas.h"
#include "shapes/AutoShape.h"
#include "shapes/MultiPartShape.h"
#include "shapes/ShapeCatalogue.h"
#include "support/FakeUiServices.h"
#include "support/ReferenceImage.h"

namespace {

constexpr int kCx = 300, kCy = 200, kW = 160, kH = 100;

TMultiPartShape& Multi(std::unique_ptr<TAbstractAutoShape>& shape)
{
    auto* m = dynamic_cast<TMultiPartShape*>(shape.get());
    EXPECT_NE(m, nullptr) << shape->ClassName().toStdString();
    return *m;
}

std::unique_ptr<TAbstractAutoShape> Make(const char* name, int w = kW, int h = kH)
{
    auto shape = CreateAutoShape(QString::fromLatin1(name));
    shape->SetGeometry(kCx, kCy, w, h, 0);
    return shape;
}

bool IsCallout(const QString& name)
{
    return name.startsWith(QStringLiteral("TLegende")) && !name.startsWith(QStringLiteral("TLegendePfeil"));
}

TEST(ShapeCatalogue, EveryShapeOfTheFlyoutAndTheRegistryIsCreatedByName)
{
    TFakeUiServices::Instance().Clear();
    EXPECT_EQ(FlyoutShapeClasses().size(), 72);
    EXPECT_EQ(CatalogueShapeClasses().size(), 75);
    EXPECT_EQ(FlyoutShapeClasses()[7], "TPfeilUShape");
    for (const QString& name : CatalogueShapeClasses()) {
        EXPECT_TRUE(TAutoShapeFactory::Instance().IsRegistered(name)) << name.toStdString();
        EXPECT_EQ(CreateAutoShape(name)->ClassName().compare(name, Qt::CaseInsensitive), 0) << name.toStdString();
    }
    EXPECT_TRUE(TFakeUiServices::Instance().Messages.isEmpty());
    // Every class once: the catalogue, the default rectangle, nothing else.
    EXPECT_EQ(TAutoShapeFactory::Instance().ClassNames().size(), 76);
}

// Whatever a handle asks (far beyond either end, or no number), every shape keeps each value
// within its range, after its own limit adjustments too.
TEST(ShapeCatalogue, HandlesDragParametersOnlyWithinTheirRanges)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float asks[] = {-1000.0f, 1000.0f, nan, 0.1f, -0.1f};
    for (const QString& name : CatalogueShapeClasses()) {
        auto shape = CreateAutoShape(name);
        shape->SetGeometry(kCx, kCy, kW, kH, 0);
        for (int i = 0; i < shape->HotTrackCount(); ++i)
            for (const float x : asks)
                for (const float y : asks) {
                    THotTrackItem item = shape->HotTrackItem(i);
                    item.XValue = x;
                    item.YValue = y;
                    shape->SetHotTrackItem(i, item);
                    shape->GetBounds(); // builds, adjusting limits
                    for (int j = 0; j < shape->HotTrackCount(); ++j) {
                        const THotTrackItem& now = shape->HotTrackItem(j);
                        SCOPED_TRACE(name.toStdString() + " item " + std::to_string(j));
                        ASSERT_LE(now.XMin, now.XMax);
                        ASSERT_LE(now.YMin, now.YMax);
                        EXPECT_GE(now.XValue, now.XMin);
                        EXPECT_LE(now.XValue, now.XMax);
                        EXPECT_GE(now.YValue, now.YMin);
                        EXPECT_LE(now.YValue, now.YMax);
                    }
                }
    }
}

// Pieces stay inside the box (callouts reach their tip) at the defaults and with every item
// at each corner of its range; turned, within the box's circle.
TEST(ShapeCatalogue, MultiPartPiecesStayInsideTheirBoxAcrossTheRanges)
{
    for (const TMultiPartShapeDefinition& definition : MultiPartShapeDefinitions()) {
        const QString name = QString::fromLatin1(definition.ClassName);
        if (IsCallout(name))
            continue;
        auto shape = Make(definition.ClassName);
        TMultiPartShape& m = Multi(shape);
        const THotTrackBlock defaults = m.HotTrack();
        for (int corner = -1; corner < 4; ++corner) {
            if (corner >= 0) {
                THotTrackBlock block = defaults;
                for (int i = 0; i < block.Count; ++i) {
                    THotTrackItem& item = block.Items[std::size_t(i)];
                    item.XValue = (corner & 1) ? item.XMax : item.XMin;
                    item.YValue = (corner & 2) ? item.YMax : item.YMin;
                }
                m.SetHotTrack(block);
            }
            SCOPED_TRACE(name.toStdString() + " corner " + std::to_string(corner));
            ASSERT_FALSE(m.Parts().empty());
            for (const TShapePart& part : m.Parts())
                for (const TPoint& p : part.Points) {
                    EXPECT_GE(p.X, kCx - kW / 2 - 1);
                    EXPECT_LE(p.X, kCx + kW / 2 + 1);
                    EXPECT_GE(p.Y, kCy - kH / 2 - 1);
                    EXPECT_LE(p.Y, kCy + kH / 2 + 1);
                }
            const TRect r = m.GetBounds();
            EXPECT_GE(r.Left, kCx - kW / 2 - 1);
            EXPECT_LE(r.Right, kCx + kW / 2 + 2);
        }
        m.SetHotTrack(defaults);
        m.SetAngle(30);
        const double reach = std::hypot(kW / 2.0, kH / 2.0) + 2;
        for (const TShapePart& part : m.Parts())
            for (const TPoint& p : part.Points)
                EXPECT_LE(std::hypot(p.X - kCx, p.Y - kCy), reach) << name.toStdString();
    }
}

TEST(MultiPartShape, HandlesSitOnTheFeaturesTheyMove)
{
    // The cylinder's handle is on the lower rim of the top ellipse.
    auto cylinder = Make("TZylinderShape");
    const TShapePart& top = Multi(cylinder).Parts()[1];
    int lowest = kCy - kH;
    for (const TPoint& p : top.Points)
        lowest = std::max(lowest, p.Y);
    EXPECT_NEAR(lowest, kCy - 0.25 * kH, 1);

    // The folded corner's handle is the fold's lower end.
    auto corner = Make("TGefalteteEckeShape");
    const TShapePart& fold = Multi(corner).Parts()[2];
    EXPECT_EQ(fold.Paint, ppNone);
    EXPECT_EQ(fold.Points.front(), (TPoint{kCx + int(0.3 * kW), kCy + kH / 2}));

    // The banner's handles: the panel's top left corner and its bottom middle.
    auto banner = Make("TBanderoleShape");
    const TShapePart& main = Multi(banner).Parts()[0];
    EXPECT_EQ(main.Points.front(), (TPoint{kCx - int(0.24 * kW), kCy - kH / 2}));
    EXPECT_TRUE(banner->HitTest(kCx, kCy + int(0.33 * kH) - 2, 0, false));
    EXPECT_FALSE(banner->HitTest(kCx, kCy + int(0.33 * kH) + 3, 0, false));

    // The callout's tip is its handle; far away, the bounds follow it.
    auto callout = Make("TLegendeRechteckShape");
    EXPECT_EQ(Multi(callout).Parts()[0].Points.front(), (TPoint{kCx - 48, kCy + 80}));
    THotTrackItem tip = callout->HotTrackItem(0);
    tip.XValue = 100;
    tip.YValue = -3;
    callout->SetHotTrackItem(0, tip);
    const TRect r = callout->GetBounds();
    EXPECT_EQ(r.Right, kCx + 100 * kW + 1);
    EXPECT_EQ(r.Top, kCy - 3 * kH);
    // The tail leaves the right side, on its upper half.
    const std::vector<TPoint>& p = Multi(callout).Parts()[0].Points;
    EXPECT_EQ(p[1].X, kCx + kW / 2);
    EXPECT_LT(p[1].Y, kCy);
}

TEST(MultiPartShape, HolesStayEmptyAndSeparatePiecesAreHit)
{
    auto ring = Make("TRadShape");
    EXPECT_FALSE(ring->HitTest(kCx, kCy, 0, false));          // the hole
    EXPECT_TRUE(ring->HitTest(kCx - int(0.4 * kW), kCy, 0, false)); // the band
    EXPECT_TRUE(ring->HitTest(kCx - int(0.3 * kW), kCy, 2, true));   // the hole's edge

    auto sun = Make("TSonneShape");
    EXPECT_TRUE(sun->HitTest(kCx, kCy, 0, false));
    EXPECT_TRUE(sun->HitTest(kCx + int(0.45 * kW), kCy, 0, false)); // a ray
    EXPECT_FALSE(sun->HitTest(kCx + int(0.28 * kW), kCy, 0, false)); // the gap before it
    // The bounds are those of the ray tips.
    const TRect r = sun->GetBounds();
    EXPECT_EQ(r.Left, kCx - kW / 2);
    EXPECT_EQ(r.Right, kCx + kW / 2 + 1);
}

TEST(MultiPartShape, ShadesComeFromTheFillInHsl)
{
    TFillData fill;
    EXPECT_EQ(ShapeShadeColor(nullptr, ppShade1), RGB(192, 192, 192));
    fill.SetKind(fkNone);
    EXPECT_EQ(ShapeShadeColor(&fill, ppShade1), RGB(192, 192, 192));
    fill.SetKind(fkSolid);
    fill.SetColor(RGB(255, 0, 0));
    EXPECT_EQ(ShapeShadeColor(&fill, ppShade1), RGB(107, 46, 46)); // S 0.4, L 0.3
    EXPECT_EQ(ShapeShadeColor(&fill, ppShade2), RGB(153, 51, 51)); // S 0.5, L 0.4
    fill.SetColor(RGB(128, 128, 128));                            // grey keeps S 0
    EXPECT_EQ(ShapeShadeColor(&fill, ppShade1), RGB(76, 76, 76)); // 76.5 to even

    // The cube's side face is painted in shade 1, the front in the fill.
    QImage image(400, 300, QImage::Format_ARGB32);
    image.fill(Qt::white);
    fill.SetColor(RGB(255, 0, 0));
    {
        TPainterCanvas canvas(&image, TDeviceKind::Bitmap);
        canvas.SetAntialiased(false);
        auto cube = Make("TWuerfelShape");
        cube->Draw(canvas, &fill);
    }
    const int c = int(0.2 * kH); // the depth (Y + 0.5)·h
    EXPECT_EQ(image.pixel(kCx + kW / 2 - c / 3, kCy + 10), qRgb(107, 46, 46));
    EXPECT_EQ(image.pixel(kCx - 20, kCy + 10), qRgb(255, 0, 0));
}

TEST(MultiPartShape, CubeDepthStaysWithinATallBox)
{
    auto cube = Make("TWuerfelShape", 60, 120);
    THotTrackItem item = cube->HotTrackItem(0);
    item.YValue = 0.47f;
    cube->SetHotTrackItem(0, item);
    cube->GetBounds();
    EXPECT_FLOAT_EQ(cube->HotTrackItem(0).YMax, 0.5f - 0.47f);
    EXPECT_FLOAT_EQ(cube->HotTrackItem(0).YValue, 0.5f - 0.47f);
}

// The whole catalogue, upright and turned by 30 degrees.
QImage CatalogueImage(float angle)
{
    constexpr int kCellW = 56, kCellH = 50, kPerRow = 10;
    const QStringList& names = CatalogueShapeClasses();
    const int rows = (int(names.size()) + kPerRow - 1) / kPerRow;
    QImage image(kCellW * kPerRow, kCellH * rows, QImage::Format_ARGB32);
    image.fill(Qt::white);
    TPainterCanvas canvas(&image, TDeviceKind::Bitmap);
    canvas.SetAntialiased(false);
    canvas.Pen.Color = RGB(0, 0, 0);
    TFillData fill;
    fill.SetKind(fkSolid);
    fill.SetColor(RGB(120, 170, 230));
    for (int i = 0; i < names.size(); ++i) {
        auto shape = CreateAutoShape(names[i]);
        shape->SetGeometry((i % kPerRow) * kCellW + kCellW / 2, (i / kPerRow) * kCellH + kCellH / 2 - 4, 40, 26,
                           angle);
        shape->Draw(canvas, &fill);
    }
    return image;
}

TEST(ShapeCatalogue, EveryShapeMatchesItsReferenceAtTwoAngles)
{
    EXPECT_TRUE(MatchesReference(CatalogueImage(0), "shapes_catalogue_0"));
    EXPECT_TRUE(MatchesReference(CatalogueImage(30), "shapes_catalogue_30"));
}

} // namespace
