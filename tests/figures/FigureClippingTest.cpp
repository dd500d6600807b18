#include <gtest/gtest.h>

#include <bit>

#include "FigureTestSupport.h"
#include "figures/RegionScaleCanvas.h"

namespace {

// Two labels side by side at 4 pixels per mm: 0...25 mm and 50...75 mm.
TDeviceRegionList TwoLabels()
{
    TDeviceRegionList regions;
    regions.push_back(TRegion::Rect(0, 0, 100, 100));
    regions.push_back(TRegion::Rect(200, 0, 300, 100));
    return regions;
}

std::unique_ptr<TTestFigure> FigureAt(TFigureOwner* owner, double cx, double cy = 10)
{
    auto f = MakeFigure<TTestFigure>(owner);
    f->SetCenterX(cx);
    f->SetCenterY(cy);
    f->SetWidth(4);
    f->SetHeight(2);
    return f;
}

std::vector<const TRecordedCall*> CallsNamed(const TRecordingCanvas& canvas, const QString& name)
{
    std::vector<const TRecordedCall*> found;
    for (const TRecordedCall& c : canvas.Calls())
        if (c.Name == name)
            found.push_back(&c);
    return found;
}

// A printer canvas with the two labels as its regions.
struct TPrinterCanvas {
    TRecordingCanvas Device{TDeviceKind::Printer};
    TRegionScaleCanvas Canvas{Device};
    TPrinterCanvas()
    {
        Canvas.SetPixelsPerMMX(4);
        Canvas.SetPixelsPerMMY(4);
        Canvas.Regions() = TwoLabels();
    }
};

TEST(FigureClipping, ScreenPaintClipsToTheLabelHoldingTheCentre)
{
    struct Case {
        double cx;
        std::vector<int> clip; // bounds of the selected region, empty for "no clip region"
    } cases[] = {{10, {0, 0, 100, 100}}, {60, {200, 0, 300, 100}}, {40, {}}};
    for (const Case& c : cases) {
        TFakeFigureDocument doc;
        doc.Regions = TwoLabels();
        FigureAt(&doc, c.cx)->Paint();
        const auto& calls = doc.Device.Calls();
        ASSERT_EQ(calls.size(), 2u) << c.cx;
        EXPECT_EQ(calls[0].Name, "SelectClipRegion");
        EXPECT_EQ(calls[0].Args, c.clip) << c.cx;
        EXPECT_EQ(calls[1].Name, "Polygon");
    }
}

TEST(FigureClipping, ScreenPaintLeavesTheClipAloneWhenClippingIsOff)
{
    enum { kHidden, kOff, kSuppressed };
    for (int when : {kHidden, kOff, kSuppressed}) {
        TFakeFigureDocument doc;
        doc.Regions = TwoLabels();
        doc.OptionVisible = when != kHidden;
        doc.ClipOn = when != kOff;
        auto f = FigureAt(&doc, 10);
        if (when == kSuppressed) {
            const TFigure::TLabelClipSuppression suppress;
            f->Paint();
        } else {
            f->Paint();
        }
        EXPECT_TRUE(CallsNamed(doc.Device, "SelectClipRegion").empty()) << when;
        EXPECT_EQ(CallsNamed(doc.Device, "Polygon").size(), 1u) << when;
    }
}

TEST(FigureClipping, SuppressionNestsAndEndsWithItsLastGuard)
{
    EXPECT_FALSE(TFigure::LabelClipSuppressed());
    {
        const TFigure::TLabelClipSuppression outer;
        {
            const TFigure::TLabelClipSuppression inner;
            EXPECT_TRUE(TFigure::LabelClipSuppressed());
        }
        // A group inside a group has finished; the outer group still draws its members.
        EXPECT_TRUE(TFigure::LabelClipSuppressed());
    }
    EXPECT_FALSE(TFigure::LabelClipSuppressed());
}

TEST(FigureClipping, PrintSkipsFiguresOutsideEveryLabel)
{
    TFakeFigureDocument doc;
    struct Case {
        const char* what;
        double cx;
        bool optionVisible, clipOn, regionCanvas, suppressed, owned;
        bool drawn;
    } cases[] = {
        {"inside first label", 10, true, true, true, false, true, true},
        {"inside second label", 60, true, true, true, false, true, true},
        {"between labels", 40, true, true, true, false, true, false},
        {"option hidden", 40, false, true, true, false, true, true},
        {"option off", 40, true, false, true, false, true, true},
        {"plain canvas", 40, true, true, false, false, true, true},
        {"inside a group", 40, true, true, true, true, true, true},
        {"no document", 40, true, true, true, false, false, true},
    };
    for (const Case& c : cases) {
        doc.OptionVisible = c.optionVisible;
        doc.ClipOn = c.clipOn;
        auto f = FigureAt(c.owned ? &doc : nullptr, c.cx);
        TPrinterCanvas printer;
        TRecordingCanvas plainDevice(TDeviceKind::Printer);
        TScaleCanvas plain(plainDevice);
        TScaleCanvas& canvas = c.regionCanvas ? static_cast<TScaleCanvas&>(printer.Canvas) : plain;
        TRecordingCanvas& device = c.regionCanvas ? printer.Device : plainDevice;
        if (c.suppressed) {
            const TFigure::TLabelClipSuppression suppress;
            f->Print(canvas);
        } else {
            f->Print(canvas);
        }
        EXPECT_EQ(CallsNamed(device, "Polygon").size(), c.drawn ? 1u : 0u) << c.what;
    }
}

TEST(FigureClipping, PaintClippedUsesTheCanvasRegions)
{
    TFakeFigureDocument doc;
    doc.Regions.push_back(TRegion::Rect(0, 0, 1000, 1000)); // the screen's must not be used
    for (double cx : {60.0, 10.0}) {
        TPrinterCanvas printer;
        printer.Canvas.Regions().erase(printer.Canvas.Regions().begin());
        FigureAt(&doc, cx)->PaintClipped(printer.Canvas);
        const auto clips = CallsNamed(printer.Device, "SelectClipRegion");
        ASSERT_EQ(clips.size(), 1u);
        EXPECT_EQ(clips[0]->Args, cx == 60 ? (std::vector<int>{200, 0, 300, 100}) : std::vector<int>{});
    }

    TRecordingCanvas device;
    TScaleCanvas plain(device);
    FigureAt(&doc, 10)->PaintClipped(plain);
    EXPECT_TRUE(CallsNamed(device, "SelectClipRegion").empty());
}

// A disc design is centred on the disc's hole: it belongs to the ring and is clipped to it,
// hole left out, on the screen and on paper.
TEST(FigureClipping, AFigureCentredOnARingsHoleBelongsToTheRing)
{
    TFakeFigureDocument doc;
    TMMRgnList rings;
    rings.AddRing("Ring 1", rfClip, 0, 20, 20, 30, 10);
    rings.AddRing("Ring 2", rfClip, 0, 60, 20, 30, 10);
    for (int i = 0; i < rings.Count(); ++i)
        doc.Regions.push_back(rings.Items(i)->CreateLabelRegion(doc.Canvas));
    ASSERT_FALSE(doc.Regions[0].Clip.Contains(80, 80)); // the hole of ring 1 at 4 pixels per mm

    FigureAt(&doc, 20, 20)->Paint();
    const auto clips = CallsNamed(doc.Device, "SelectClipRegion");
    ASSERT_EQ(clips.size(), 1u);
    const TRect ring1 = doc.Regions[0].Clip.BoundingBox();
    EXPECT_EQ(clips[0]->Args, (std::vector<int>{ring1.Left, ring1.Top, ring1.Right, ring1.Bottom}));

    TPrinterCanvas printer;
    printer.Canvas.Regions() = {doc.Regions[1]};
    FigureAt(&doc, 20, 20)->Print(printer.Canvas);
    EXPECT_TRUE(CallsNamed(printer.Device, "Polygon").empty()); // ring 2 is printed
    printer.Canvas.Regions() = {doc.Regions[0]};
    FigureAt(&doc, 20, 20)->Print(printer.Canvas);
    EXPECT_EQ(CallsNamed(printer.Device, "Polygon").size(), 1u); // ring 1 is printed
}

bool SameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

void ExpectSameGeometry(const TFigure& a, const TFigure& b, const char* what)
{
    EXPECT_TRUE(SameBits(a.CenterX(), b.CenterX())) << what << ": " << a.CenterX() << " " << b.CenterX();
    EXPECT_TRUE(SameBits(a.CenterY(), b.CenterY())) << what << ": " << a.CenterY() << " " << b.CenterY();
    EXPECT_TRUE(SameBits(a.Width(), b.Width())) << what;
    EXPECT_TRUE(SameBits(a.Height(), b.Height())) << what;
    EXPECT_TRUE(SameBits(a.Angle(), b.Angle())) << what << ": " << a.Angle() << " " << b.Angle();
}

TEST(FigureRotatedSheet, FigureIsPrintedTurnedAndRestoredExactly)
{
    TFakeFigureDocument doc;
    doc.ClipOn = false;
    auto f = MakeFigure<TTestFigure>(&doc);
    f->SetCenterX(10.1);
    f->SetCenterY(20.3);
    f->SetWidth(30);
    f->SetHeight(10);
    f->SetAngle(30.7);
    const std::unique_ptr<TFigure> before = f->Clone();

    TPrinterCanvas printer;
    printer.Canvas.SetRotated(true);
    PrintFigure(*f, printer.Canvas);

    ASSERT_EQ(f->Printed.size(), 1u);
    const TTestFigure::TGeometry& g = f->Printed[0];
    EXPECT_EQ(g.CenterX, 20.3);
    EXPECT_EQ(g.CenterY, -10.1);
    EXPECT_DOUBLE_EQ(g.Angle, 300.7);

    // What was drawn is the turned figure.
    TRecordingCanvas expectedDevice;
    TScaleCanvas expected(expectedDevice);
    expected.SetPixelsPerMMX(4);
    expected.SetPixelsPerMMY(4);
    expected.RotatedRectangle(g.Angle, 20.3 - 15, -10.1 - 5, 20.3 + 15, -10.1 + 5);
    ASSERT_EQ(printer.Device.Calls().size(), 1u);
    EXPECT_EQ(printer.Device.Calls()[0].Args, expectedDevice.Calls()[0].Args);

    ExpectSameGeometry(*f, *before, "after printing");

    // An upright sheet prints the figure as it is.
    TPrinterCanvas upright;
    PrintFigure(*f, upright.Canvas);
    EXPECT_EQ(f->Printed[1].CenterX, 10.1);
    EXPECT_EQ(f->Printed[1].Angle, 30.7);
}

TEST(FigureRotatedSheet, FigureIsRestoredWhenPrintingFails)
{
    TFakeFigureDocument doc;
    doc.ClipOn = false;
    auto f = FigureAt(&doc, 12.3, 45.6);
    f->SetAngle(0.1);
    f->ThrowOnPrint = true;
    const std::unique_ptr<TFigure> before = f->Clone();
    TPrinterCanvas printer;
    printer.Canvas.SetRotated(true);
    EXPECT_THROW(PrintFigure(*f, printer.Canvas), std::runtime_error);
    ExpectSameGeometry(*f, *before, "after a failed print");
}

std::unique_ptr<TTestGroup> GroupWithMembers(TFigureOwner* owner)
{
    auto group = MakeFigure<TTestGroup>(owner);
    group->SetCenterX(50);
    group->SetCenterY(40);
    group->SetWidth(80);
    group->SetHeight(60);
    const double members[][3] = {{12.345, 67.891, 33.3}, {80.123, 20.5, 0.7}};
    for (const auto& m : members) {
        auto member = MakeFigure<TTestFigure>(owner);
        member->SetCenterX(m[0]);
        member->SetCenterY(m[1]);
        member->SetWidth(3);
        member->SetHeight(3);
        member->SetAngle(m[2]);
        group->Members.push_back(std::move(member));
    }
    return group;
}

TEST(FigureRotatedSheet, GroupMembersComeBackWithoutRoundingDrift)
{
    TFakeFigureDocument doc;
    doc.ClipOn = false;
    auto group = GroupWithMembers(&doc);
    const auto pristine = GroupWithMembers(&doc);

    TPrinterCanvas printer;
    printer.Canvas.SetRotated(true);
    PrintFigure(*group, printer.Canvas);

    // The members were printed on the turned sheet...
    const auto& first = static_cast<TTestFigure&>(*group->Members[0]).Printed;
    ASSERT_EQ(first.size(), 1u);
    EXPECT_NEAR(first[0].CenterX, 67.891, 1e-4);
    EXPECT_NEAR(first[0].CenterY, -12.345, 1e-4);
    EXPECT_NEAR(first[0].Angle, 303.3, 1e-4);
    // ...and are back bit for bit.
    ExpectSameGeometry(*group, *pristine, "group");
    for (std::size_t i = 0; i < group->Members.size(); ++i)
        ExpectSameGeometry(*group->Members[i], *pristine->Members[i], "member");

    // Turning back by arithmetic would not have brought them back.
    auto turned = GroupWithMembers(&doc);
    turned->SetCenterX(40);
    turned->SetCenterY(-50);
    turned->SetAngle(-90);
    turned->SetCenterX(50);
    turned->SetCenterY(40);
    turned->SetAngle(turned->Angle() + 90);
    bool drifted = false;
    for (std::size_t i = 0; i < turned->Members.size(); ++i) {
        const TFigure& a = *turned->Members[i];
        const TFigure& b = *pristine->Members[i];
        drifted |= !SameBits(a.CenterX(), b.CenterX()) || !SameBits(a.CenterY(), b.CenterY()) ||
                   !SameBits(a.Angle(), b.Angle());
    }
    EXPECT_TRUE(drifted);
}

} // namespace
