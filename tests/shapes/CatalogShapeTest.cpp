#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "figures/FillData.h"
#include "platform/PainterCanvas.h"
#include "shapes/AutoShape.h"
#include "shapes/CatalogShape.h"
#include "support/ReferenceImage.h"

namespace {

// The single-outline shapes of the catalogue, spelled as the files store them.
const char* const kOutlineShapes[] = {
    "TRechteckShape", "TParalleloGrammShape", "TTrapezShape", "TRauteShape", "TPfeilShape", "TPfeilLShape",
    "TPfeilOShape", "TPfeilUShape", "TRoundRectShape", "TOctettShape", "TDreieckGleichSeitigShape",
    "TDreieckRechtWShape", "TPfeilLRShape", "TPfeilOUShape", "TEllipseShape", "TSextettShape", "TKreuzShape",
    "TRegelQuintettShape", "TRechteckPfeilShape", "TPfeilShape180", "TSchmuckrahmenShape", "THalbbogenShape",
    "TPfeilKerbeShape", "TDirectionArrowShape", "TDirectionArrowNotchShape", "THerzShape", "TGewitterblitzShape",
    "TMondShape", "TExplosionShape1", "TExplosionShape2", "TSternShape4", "TSternZackShape5", "TWelleShape",
    "TDoppelWelleShape", "TSternShape8", "TSternShape16", "TSternShape24", "TSternShape32", "TSternShape",
    "TPfeilNotchShape", "TPfeilLROUShape", "TPfeilLROShape", "TPfeilLOShape",
    "TPfeilRechtWOShape", "TRundPfeilShape", "TLegendePfeilRShape", "TLegendePfeilLShape",
    "TLegendePfeilOShape", "TLegendePfeilUShape", "TLegendePfeilLRShape", "TLegendePfeilOUShape",
    "TLegendePfeilLROUShape"};

constexpr int kCx = 300, kCy = 200, kW = 160, kH = 100;

void ExpectClosedInsideBox(TAbstractPolygonShape& shape, const std::string& what)
{
    SCOPED_TRACE(what);
    const std::vector<TPoint>& p = shape.Points();
    ASSERT_GE(p.size(), 4u);
    EXPECT_EQ(p.front(), p.back());
    for (const TPoint& q : p) {
        EXPECT_GE(q.X, kCx - kW / 2 - 1);
        EXPECT_LE(q.X, kCx + kW / 2 + 1);
        EXPECT_GE(q.Y, kCy - kH / 2 - 1);
        EXPECT_LE(q.Y, kCy + kH / 2 + 1);
    }
}

TEST(CatalogShape, RegistryCreatesEveryOutlineShapeByName)
{
    for (const char* name : kOutlineShapes) {
        EXPECT_TRUE(TAutoShapeFactory::Instance().IsRegistered(name)) << name;
        EXPECT_EQ(CreateAutoShape(name)->ClassName(), QString::fromLatin1(name));
    }
    // The flyout's spellings differ in case only.
    EXPECT_EQ(CreateAutoShape("TParallelogrammShape")->ClassName(), "TParalleloGrammShape");
    EXPECT_EQ(CreateAutoShape("TDreieckGleichseitigShape")->ClassName(), "TDreieckGleichSeitigShape");
}

// Every shape at its default parameters and with every item at each corner of its ranges.
TEST(CatalogShape, EveryOutlineIsClosedAndInsideItsBoxAcrossTheParameterRanges)
{
    for (const char* name : kOutlineShapes) {
        auto created = CreateAutoShape(name);
        auto* shape = dynamic_cast<TAbstractPolygonShape*>(created.get());
        ASSERT_NE(shape, nullptr) << name;
        shape->SetGeometry(kCx, kCy, kW, kH, 0);
        ExpectClosedInsideBox(*shape, std::string(name) + " default");
        const THotTrackBlock defaults = shape->HotTrack();
        for (int corner = 0; corner < 4; ++corner) {
            THotTrackBlock block = defaults;
            for (int i = 0; i < block.Count; ++i) {
                THotTrackItem& item = block.Items[std::size_t(i)];
                item.XValue = (corner & 1) ? item.XMax : item.XMin;
                item.YValue = (corner & 2) ? item.YMax : item.YMin;
            }
            shape->SetHotTrack(block);
            ExpectClosedInsideBox(*shape, std::string(name) + " corner " + std::to_string(corner));
        }
        // Turned, the outline stays within the box's circumscribed circle.
        shape->SetHotTrack(defaults);
        shape->SetAngle(30);
        const double reach = std::hypot(kW / 2.0, kH / 2.0) + 2;
        for (const TPoint& q : shape->Points())
            EXPECT_LE(std::hypot(q.X - kCx, q.Y - kCy), reach) << name;
    }
}

TEST(CatalogShape, HandlesSitOnTheFeaturesTheyMove)
{
    // The arrow's handle is the junction of shaft and head, the outline's second point.
    auto arrow = CreateAutoShape("TPfeilShape");
    auto* a = dynamic_cast<TAbstractPolygonShape*>(arrow.get());
    a->SetGeometry(kCx, kCy, kW, kH, 0);
    EXPECT_EQ(a->Points()[1], (TPoint{kCx + 40, kCy - 25}));
    THotTrackItem item = a->HotTrackItem(0);
    item.XValue = 0.4f;
    item.YValue = -0.1f;
    a->SetHotTrackItem(0, item);
    EXPECT_EQ(a->Points()[1], (TPoint{kCx + 64, kCy - 10}));
    EXPECT_EQ(a->Points()[2], (TPoint{kCx + 64, kCy - 50})); // the head still spans the height

    // The block arc's polar handle is the start of its inner rim.
    auto arc = CreateAutoShape("THalbbogenShape");
    auto* b = dynamic_cast<TAbstractPolygonShape*>(arc.get());
    b->SetGeometry(kCx, kCy, kW, kH, 0);
    EXPECT_EQ(b->Points()[0], (TPoint{kCx - 48, kCy})); // r 0.3 at 180 degrees

    // The triangle's apex follows Y along the right edge.
    auto tri = CreateAutoShape("TDreieckGleichSeitigShape");
    auto* t = dynamic_cast<TAbstractPolygonShape*>(tri.get());
    t->SetGeometry(kCx, kCy, kW, kH, 0);
    item = t->HotTrackItem(0);
    item.YValue = 0.3f;
    t->SetHotTrackItem(0, item);
    EXPECT_EQ(t->Points()[0], (TPoint{kCx + 80, kCy + 30}));
}

TEST(CatalogShape, HandlesThatMustNotCrossNarrowEachOthersLimits)
{
    auto arrow = CreateAutoShape("TPfeilLROUShape");
    auto* a = dynamic_cast<TAbstractPolygonShape*>(arrow.get());
    a->SetGeometry(kCx, kCy, kW, kH, 0);
    // The shaft cannot grow wider than the head: its half-width ends at the head's.
    THotTrackItem shaft = a->HotTrackItem(1);
    shaft.YValue = -0.4f;
    a->SetHotTrackItem(1, shaft);
    a->Points();
    EXPECT_FLOAT_EQ(a->HotTrackItem(1).YMin, -0.2f);
    EXPECT_FLOAT_EQ(a->HotTrackItem(1).YValue, -0.2f);

    auto three = CreateAutoShape("TPfeilLROShape");
    auto* t = dynamic_cast<TAbstractPolygonShape*>(three.get());
    t->SetGeometry(kCx, kCy, kW, kH, 0);
    THotTrackItem head = t->HotTrackItem(0);
    head.XValue = 0.05f;
    t->SetHotTrackItem(0, head);
    t->Points();
    EXPECT_FLOAT_EQ(t->HotTrackItem(1).XValue, 0.05f); // shaft no wider than the head
    EXPECT_EQ(t->Points()[0], (TPoint{kCx, kCy - kH / 2}));
}

TEST(CatalogShape, StarWithFullInnerRadiusLiesOnTheEllipse)
{
    auto star = CreateAutoShape("TSternShape8");
    auto* s = dynamic_cast<TAbstractPolygonShape*>(star.get());
    s->SetGeometry(kCx, kCy, kW, kH, 0);
    ASSERT_EQ(s->Points().size(), 17u); // 8 outer, 8 inner, closed
    THotTrackItem item = s->HotTrackItem(0);
    item.XValue = -0.5f;
    s->SetHotTrackItem(0, item);
    for (const TPoint& p : s->Points()) {
        const double ex = (p.X - kCx) / (kW / 2.0), ey = (p.Y - kCy) / (kH / 2.0);
        EXPECT_NEAR(ex * ex + ey * ey, 1.0, 0.03);
    }
}

TEST(CatalogShape, RoundRectOnAFlatBoxGetsSemicircularEnds)
{
    auto shape = CreateAutoShape("TRoundRectShape");
    auto* r = dynamic_cast<TAbstractPolygonShape*>(shape.get());
    r->SetGeometry(kCx, kCy, kW, kH, 0);
    THotTrackItem item = r->HotTrackItem(0);
    item.XValue = 0;
    r->SetHotTrackItem(0, item);
    // Radius h/2: the straight top edge ends h/2 before the right edge; the right end is round.
    EXPECT_EQ(r->Points()[1], (TPoint{kCx + kW / 2 - kH / 2, kCy - kH / 2}));
    EXPECT_TRUE(r->HitTest(kCx + kW / 2 - 2, kCy, 0, false));
    EXPECT_FALSE(r->HitTest(kCx + kW / 2 - 3, kCy - kH / 2 + 3, 0, false));
}

// Every outline shape in a grid, frozen as a picture.
TEST(CatalogShape, AllOutlineShapesMatchTheirReference)
{
    constexpr int kCellW = 44, kCellH = 36, kPerRow = 8;
    const int rows = (int(std::size(kOutlineShapes)) + kPerRow - 1) / kPerRow;
    QImage image(kCellW * kPerRow, kCellH * rows, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        TPainterCanvas canvas(&image, TDeviceKind::Bitmap);
        canvas.SetAntialiased(false);
        canvas.Pen.Color = RGB(0, 0, 0);
        TFillData fill;
        fill.SetKind(fkSolid);
        fill.SetColor(RGB(120, 170, 230));
        int i = 0;
        for (const char* name : kOutlineShapes) {
            auto shape = CreateAutoShape(name);
            shape->SetGeometry((i % kPerRow) * kCellW + kCellW / 2, (i / kPerRow) * kCellH + kCellH / 2, kCellW - 6,
                               kCellH - 6, 0);
            shape->Draw(canvas, &fill);
            ++i;
        }
    }
    EXPECT_TRUE(MatchesReference(image, "shapes_outlines"));
}

} // namespace
