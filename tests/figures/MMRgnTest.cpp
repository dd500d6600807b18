#include <gtest/gtest.h>

#include <stdexcept>

#include "figures/MMRgn.h"
#include "figures/ScaleCanvas.h"
#include "platform/RecordingCanvas.h"

namespace {

TEST(MMRgn, DeviceRegionsGrowByTheMargin)
{
    TRecordingCanvas device;
    TScaleCanvas canvas(device);
    canvas.SetPixelsPerMMX(2);
    canvas.SetPixelsPerMMY(2);
    TMMRgnList list;
    // corners in any order
    const TMMRgn* rect = list.AddRect("Vorderseite", rfClip, 1, 30, 20, 10, 5);
    EXPECT_EQ(rect->Left(), 10.0f);
    EXPECT_EQ(rect->Right(), 30.0f);
    EXPECT_EQ(rect->Top(), 5.0f);
    EXPECT_EQ(rect->Bottom(), 20.0f);
    EXPECT_EQ(rect->Shape(), rsRectangle);

    const TRegion r = rect->CreateDeviceRegion(canvas);
    EXPECT_EQ(r.BoundingBox(), (TRect{18, 8, 63, 43}));
    EXPECT_TRUE(r.Contains(62, 42));
    EXPECT_FALSE(r.Contains(63, 42));

    const TMMRgn* ellipse = list.AddEllipse("Oval", rfClip, 0, 0, 0, 40, 20);
    const TRegion e = ellipse->CreateDeviceRegion(canvas);
    EXPECT_TRUE(e.Contains(40, 20));
    EXPECT_FALSE(e.Contains(2, 2));
    EXPECT_EQ(e.BoundingBox().Left, 0);
    EXPECT_EQ(e.BoundingBox().Right, 81);

    const TMMRgn* circle = list.AddCircle("Kreis", rfZoom, 0, 10, 6, 50, 50);
    EXPECT_EQ(circle->Shape(), rsEllipse);
    EXPECT_EQ(circle->Left(), 45.0f);
    EXPECT_EQ(circle->Bottom(), 53.0f);
}

TEST(MMRgn, RingLeavesTheHoleOut)
{
    TRecordingCanvas device;
    TScaleCanvas canvas(device);
    struct Case {
        float margin;
        int x;
        bool inside;
    } cases[] = {
        {0, 60, false},  {0, 79, false}, {0, 85, true},  {0, 118, true}, {0, 120, false},
        {2, 79, true},   {2, 76, false}, {2, 120, true}, {30, 60, true},
    };
    for (const Case& c : cases) {
        TMMRgnList list;
        const TMMRgn* ring = list.AddRing("Ring", rfClip | rfZoom, c.margin, 60, 60, 117, 41);
        EXPECT_EQ(ring->Shape(), rsRing);
        EXPECT_EQ(ring->Left(), 1.5f);
        EXPECT_EQ(ring->Right(), 118.5f);
        EXPECT_EQ(ring->CreateDeviceRegion(canvas).Contains(c.x, 60), c.inside) << c.margin << " " << c.x;
    }
}

TEST(MMRgn, PrinterWithUnequalAxesConvertsTheCorners)
{
    TRecordingCanvas device(TDeviceKind::Printer, 1200, 600);
    TScaleCanvas canvas(device);
    canvas.SetMode(TScaler::smPrinter);
    TMMRgnList list;
    list.AddRect("Etikett 1", rfClip, 0, 0, 0, 25.4, 25.4);
    const int ox = canvas.ExtraPixelX(), oy = canvas.ExtraPixelY();
    const TRegion r = list.Items(0)->CreateDeviceRegion(canvas);
    EXPECT_EQ(r.BoundingBox(), (TRect{-ox, -oy / 2, 1200 - ox + 1, (1200 - oy) / 2 + 1}));
}

TEST(MMRgnList, FlagsOwnershipAndCopies)
{
    TMMRgnList list;
    EXPECT_FALSE(list.HasClipRegions());
    EXPECT_FALSE(list.HasZoomRegions());
    list.AddRect("Vorderseite", rfZoom, 0, 0, 0, 10, 10);
    EXPECT_FALSE(list.HasClipRegions());
    EXPECT_TRUE(list.HasZoomRegions());
    list.AddRing("Ring", rfClip, 0.5f, 60, 60, 117, 41);
    EXPECT_TRUE(list.HasClipRegions());
    EXPECT_EQ(list.Count(), 2);
    EXPECT_THROW(list.Items(2), std::out_of_range);
    EXPECT_THROW(list.Items(-1), std::out_of_range);
    EXPECT_THROW(list.Add(nullptr), std::invalid_argument);

    TMMRgnList copy = list;
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_NE(copy.Items(1), list.Items(1));
    EXPECT_EQ(copy.Items(1)->Name(), "Ring");
    EXPECT_EQ(copy.Items(1)->Shape(), rsRing);
    EXPECT_EQ(static_cast<const TMMRingRgn*>(copy.Items(1))->InnerDiameter(), 41.0f);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(copy.Count(), 2);
}

} // namespace
