// Rectangle tracker drags on real figures: sizing by every handle, grid snapping, Shift,
// rotation steps, hit zones, cursors, handle looks, parameter drags and cancelling.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "trackers/TRectTracker.h"
#include "trackers/TrackerCursors.h"
#include "figures/Ellipse.h"
#include "figures/FigureGroup.h"
#include "figures/Rechteck.h"
#include "trackers/TrackerTestSupport.h"

namespace {

// dynamic_cast on a reference throws std::bad_cast if the figure's tracker is not a TRectTracker.
TRectTracker& RectTracker(TFigure& figure)
{
    return dynamic_cast<TRectTracker&>(*figure.Tracker());
}

// Builds a figure with the given centre, size and angle in millimetres and selects it. Every test
// here selects the figure before asking for its tracker.
template <class T = TRechteck>
std::unique_ptr<T> MakeSelected(TTrackWindow& win, double cx, double cy, double w, double h, double angle = 0)
{
    auto f = MakeFigure<T>(&win);
    f->SetCenterX(cx);
    f->SetCenterY(cy);
    f->SetWidth(w);
    f->SetHeight(h);
    f->SetAngle(angle);
    f->Select();
    return f;
}

// Performs one complete drag: press on the handle point, a single move, then release at the same
// spot. A failed press ends only this helper.
void Drag(TFigure& figure, int handle, int dx, int dy, TShiftState shift = 0)
{
    TRectTracker& t = RectTracker(figure);
    const TPoint p = t.HandlePoint(handle);
    ASSERT_TRUE(t.TrackAt(p.X, p.Y));
    t.Tracking(p.X + dx, p.Y + dy, shift);
    t.EndTrack(p.X + dx, p.Y + dy, shift);
}

void ExpectBox(const TFigure& f, double left, double top, double right, double bottom)
{
    EXPECT_NEAR(f.GetLeft(), left, 1e-4);
    EXPECT_NEAR(f.GetTop(), top, 1e-4);
    EXPECT_NEAR(f.GetRight(), right, 1e-4);
    EXPECT_NEAR(f.GetBottom(), bottom, 1e-4);
}

// One sizing case: which handle is dragged, by how many pixels, with which keys, and the expected
// box in millimetres.
struct TSizeCase {
    int Handle;
    int Dx, Dy; // pixels, 4 per mm
    TShiftState Shift;
    double Left, Top, Right, Bottom;
};

} // namespace

// A 20 x 10 mm figure from (10, 10) to (30, 20) on a 1 mm grid.
TEST(RectTracker, EveryHandleSizesAndSnaps)
{
    // Handles 0–3 are the corners top-left, top-right, bottom-right and bottom-left, and 4–7 are
    // the edges top, right, bottom and left. A corner drag of 10 by 2 mm would scale the width by
    // 1.5 and the height by 1.2. The 24 x 12 result shows that the smaller factor is used for both
    // sides.
    const TSizeCase cases[] = {
        {2, 40, 8, 0, 10, 10, 34, 22},       // proportions kept, top-left stays
        {2, 40, 8, ssShift, 6, 8, 34, 22},   // centre stays, 28 x 14
        {0, -40, -8, 0, 6, 8, 30, 20},       // bottom-right stays
        {1, 41, -9, 0, 10, 8, 34, 20},       // 10.25 and 2.25 mm snap to 10 and 2
        {3, -40, 8, 0, 6, 10, 30, 22},       // top-right stays
        {4, 0, -8, 0, 10, 8, 30, 20},        // bottom edge stays
        {6, 7, 10, 0, 10, 10, 30, 22},       // 2.5 mm rounds to 2; x ignored
        {7, -40, 3, 0, 0, 10, 30, 20},       // right edge stays
        {5, -100, 0, 0, 5, 10, 10, 20},      // past the left edge: flipped, 5 mm wide
        {5, 20, 0, ssShift, 5, 10, 35, 20},  // both sides move
    };
    for (const TSizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "handle " << c.Handle << " by " << c.Dx << "," << c.Dy);
        TTrackWindow win;
        auto f = MakeSelected(win, 20, 15, 20, 10);
        Drag(*f, c.Handle, c.Dx, c.Dy, c.Shift);
        ExpectBox(*f, c.Left, c.Top, c.Right, c.Bottom);
        EXPECT_EQ(f->Angle(), 0);
        EXPECT_EQ(win.UndoCaptions, QStringList{QString::fromUtf8("Größe")});
        EXPECT_EQ(win.Feedback, nullptr);
        // After release no handle stays active, and the window no longer holds a feedback tracker.
        EXPECT_EQ(RectTracker(*f).ActiveHandle(), -1);
    }
}

TEST(RectTracker, TurnedFigureKeepsTheOppositeCornerOnThePage)
{
    TTrackWindow win;
    auto f = MakeSelected(win, 50, 50, 20, 10, 90);
    // On the page the local top-left corner lies at (55, 40); the drag is (-4, 10) mm on
    // the page, (10, 4) mm in the figure's own frame.
    Drag(*f, 2, -16, 40);
    // The drag of 10 by 4 mm in the figure's frame scales both sides by 1.4, giving 28 x 14. At 90
    // degrees the local offset (x, y) maps to page offset (-y, x). The centre is therefore (55 -
    // 7, 40 + 14) = (48, 54).
    EXPECT_NEAR(f->CenterX(), 48, 1e-4);
    EXPECT_NEAR(f->CenterY(), 54, 1e-4);
    EXPECT_NEAR(f->Width(), 28, 1e-4);
    EXPECT_NEAR(f->Height(), 14, 1e-4);
    EXPECT_EQ(f->Angle(), 90);
}

TEST(RectTracker, RotationStepsFollowTheDistanceAndCtrl)
{
    // The cursor is placed relative to the centre pixel. The expected angle and cursor show which
    // rotation step applies: 15, 10 or 0.1 degrees.
    struct {
        int Dx, Dy; // from the centre pixel (200, 200)
        TShiftState Shift;
        double Angle;
        int Cursor;
    } cases[] = {
        {30, 30, 0, 45, crTrackRotate15},
        {0, 150, 0, 90, crTrackRotate10},        // atan2(151, 1) = 89.6
        {0, 500, 0, 89.9, crTrackRotate01},
        {30, 40, ssCtrl, 52.9, crTrackRotate01}, // atan2(41, 31) = 52.9
        {-30, 0, 0, 180, crTrackRotate15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Dx << "," << c.Dy);
        TTrackWindow win;
        auto f = MakeSelected(win, 50, 50, 20, 10);
        TRectTracker& t = RectTracker(*f);
        const TPoint r = t.HandlePoint(kRotationHandle);
        EXPECT_EQ(t.CursorAt(r.X, r.Y), crTrackRotate);
        ASSERT_TRUE(t.TrackAt(r.X, r.Y));
        t.Tracking(200 + c.Dx, 200 + c.Dy, c.Shift);
        EXPECT_EQ(win.Cursor, c.Cursor);
        t.EndTrack(200 + c.Dx, 200 + c.Dy, c.Shift);
        EXPECT_NEAR(f->Angle(), c.Angle, 1e-3);
        EXPECT_NEAR(f->Width(), 20, 1e-6);
        // During the drag the window shows the step cursor; after release it goes back to 0.
        EXPECT_EQ(win.Cursor, 0); // restored after the drag
        EXPECT_EQ(win.UndoCaptions, QStringList{QStringLiteral("Winkel")});
    }
}

TEST(RectTracker, ShiftRotationScalesUnlessTheFigureIsTooNarrow)
{
    TTrackWindow win;
    auto f = MakeSelected(win, 50, 50, 20, 10);
    // Grabbed 65 pixels (16.25 mm) from the centre, released 130 pixels from it.
    Drag(*f, kRotationHandle, 65, 0, ssShift);
    // Width and height grow by the same factor, 52.5 / 20 = 26.25 / 10, and the angle stays at 0.
    EXPECT_NEAR(f->Width(), 52.5, 1e-4);
    EXPECT_NEAR(f->Height(), 26.25, 1e-4);
    EXPECT_NEAR(f->Angle(), 0, 1e-9);

    auto thin = MakeSelected(win, 50, 50, 0.04, 10);
    Drag(*thin, kRotationHandle, -5, 60, ssShift);
    // A figure only 0.04 mm wide keeps its size under the Shift-rotation and only turns.
    EXPECT_NEAR(thin->Width(), 0.04, 1e-6);
    EXPECT_NEAR(thin->Height(), 10, 1e-6);
    EXPECT_NE(thin->Angle(), 0);
}

TEST(RectTracker, ReleaseWithoutMoveReportsTheUnchangedGeometry)
{
    TTrackWindow win;
    TRectTracker t(&win);
    // The fields are centre x, centre y, width, height, angle and handle, with -1 meaning no
    // handle.
    t.SetGeometry({20, 15, 20, 10, 30, -1});
    t.SetVisible(true);
    int changes = 0;
    TRectTrackGeometry got;
    t.OnChange = [&](TRectTracker&, const TRectTrackGeometry& g) { ++changes, got = g; };
    const TPoint p = t.HandlePoint(2);
    ASSERT_TRUE(t.TrackAt(p.X, p.Y));
    // Releasing without any Tracking call still fires OnChange once. It carries the unchanged
    // geometry and the handle that was grabbed.
    t.EndTrack(p.X, p.Y, 0);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(got.CenterX, 20);
    EXPECT_EQ(got.Width, 20);
    EXPECT_EQ(got.Height, 10);
    EXPECT_EQ(got.Angle, 30);
    EXPECT_EQ(got.Handle, 2);
}

TEST(RectTracker, ShiftPressedWithoutMovingUpdatesTheRubberBand)
{
    TTrackWindow win;
    auto f = MakeSelected(win, 20, 15, 20, 10);
    TRectTracker& t = RectTracker(*f);
    const TPoint p = t.HandlePoint(2);
    ASSERT_TRUE(t.TrackAt(p.X, p.Y));
    t.Tracking(p.X + 40, p.Y + 8, 0);
    EXPECT_FLOAT_EQ(t.Geometry().Width, 24);
    win.Invalidated.clear();
    // Shift pressed in the middle of a drag recomputes from the last pointer position, switching
    // from 24 x 12 with the corner fixed to 28 x 14 with the centre fixed. It also invalidates the
    // window for a repaint. Releasing Shift goes back to 24.
    t.KeyStateChanged(ssShift);
    EXPECT_FLOAT_EQ(t.Geometry().Width, 28);
    EXPECT_FLOAT_EQ(t.Geometry().Height, 14);
    EXPECT_FALSE(win.Invalidated.empty());
    t.KeyStateChanged(0);
    EXPECT_FLOAT_EQ(t.Geometry().Width, 24);
    t.EndTrack(p.X + 40, p.Y + 8, 0);
    ExpectBox(*f, 10, 10, 34, 22);
}

TEST(RectTracker, HandleHitZoneIsFourPixels)
{
    struct {
        int Dx, Dy;
        bool Hit;
    } cases[] = {{4, 4, true}, {-4, -4, true}, {4, -4, true}, {5, 0, false}, {0, -5, false}, {5, 5, false}};
    for (const auto& c : cases) {
        TTrackWindow win;
        TRectTracker t(&win);
        t.SetGeometry({50, 50, 20, 10, 0, -1});
        t.SetVisible(true);
        const TPoint p = t.HandlePoint(2);
        EXPECT_EQ(t.CursorAt(p.X + c.Dx, p.Y + c.Dy) != 0, c.Hit) << c.Dx << "," << c.Dy;
        EXPECT_EQ(t.TrackAt(p.X + c.Dx, p.Y + c.Dy), c.Hit) << c.Dx << "," << c.Dy;
    }
}

TEST(RectTracker, SizeCursorsFollowTheRotation)
{
    const int upright[9] = {crTrackSizeNWSE, crTrackSizeNESW, crTrackSizeNWSE, crTrackSizeNESW, crTrackSizeNS,
                            crTrackSizeWE,   crTrackSizeNS,   crTrackSizeWE,   crTrackRotate};
    // At 90 degrees the two diagonal cursors swap, and so do the NS and WE edge cursors. The
    // rotation handle keeps its own cursor.
    const int turned[9] = {crTrackSizeNESW, crTrackSizeNWSE, crTrackSizeNESW, crTrackSizeNWSE, crTrackSizeWE,
                           crTrackSizeNS,   crTrackSizeWE,   crTrackSizeNS,   crTrackRotate};
    TTrackWindow win;
    TRectTracker t(&win);
    t.SetVisible(true);
    for (float angle : {0.0f, 90.0f}) {
        t.SetGeometry({50, 50, 20, 10, angle, -1});
        for (int k = 0; k < 9; ++k) {
            const TPoint p = t.HandlePoint(k);
            EXPECT_EQ(t.CursorAt(p.X, p.Y), angle == 0 ? upright[k] : turned[k]) << "handle " << k << " at " << angle;
        }
    }
    // The centre pixel (200, 200) lies on no handle, so it gives cursor 0.
    EXPECT_EQ(t.CursorAt(200, 200), 0);
}

TEST(RectTracker, GroupEdgesArePaintedDisabledAndCannotBeGrabbed)
{
    TTrackWindow win;
    auto g = MakeSelected<TFigureGroup>(win, 50, 50, 20, 10);
    TRectTracker& t = RectTracker(*g);
    // A group offers only the corners and the rotation handle, so the edge handle at 5 gives no
    // cursor and cannot start a drag.
    EXPECT_EQ(t.HandleSet(), hsCorners | hsRotation);
    const TPoint edge = t.HandlePoint(5);
    EXPECT_EQ(t.CursorAt(edge.X, edge.Y), 0);
    EXPECT_FALSE(t.TrackAt(edge.X, edge.Y));

    win.Device.Clear();
    g->PaintTracker();
    std::vector<TRecordedCall> squares;
    for (const TRecordedCall& call : win.Device.Calls())
        if (call.Name == "Rectangle")
            squares.push_back(call);
    // All eight squares are still painted. The four corners are black on green, and the four edges
    // are grey on white to look disabled.
    ASSERT_EQ(squares.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        const bool corner = i < 4;
        EXPECT_EQ(squares[i].Pen.Color, corner ? clBlack : RGB(192, 192, 192)) << i;
        EXPECT_EQ(squares[i].Brush.Color, corner ? RGB(0, 255, 0) : clWhite) << i;
    }
    const TPoint c = t.HandlePoint(0);
    // Each square runs from 3 pixels left of and above the handle point to 4 pixels right of and
    // below it.
    EXPECT_EQ(squares[0].Args, (std::vector<int>{c.X - 3, c.Y - 3, c.X + 4, c.Y + 4}));
}

TEST(RectTracker, FeedbackIsDrawnOnlyInThePaintEvent)
{
    TTrackWindow win;
    auto f = MakeSelected(win, 50, 50, 20, 10);
    TRectTracker& t = RectTracker(*f);
    const TPoint r = t.HandlePoint(kRotationHandle);
    win.Device.Clear();
    ASSERT_TRUE(t.TrackAt(r.X, r.Y));
    t.Tracking(230, 230, 0);
    // Tracking only records the tracker as the window's feedback; nothing is drawn until the paint
    // event.
    EXPECT_TRUE(win.Device.Log().isEmpty()); // nothing drawn outside the paint event
    EXPECT_EQ(win.Feedback, &t);

    win.PaintFeedback();
    const auto& calls = win.Device.Calls();
    auto outline = std::find_if(calls.begin(), calls.end(), [](const TRecordedCall& c) { return c.Name == "Polygon"; });
    ASSERT_NE(outline, calls.end());
    // The rubber band is a blue, unfilled polygon, and a pink line runs out to the pointer at
    // (230, 230).
    EXPECT_EQ(outline->Pen.Color, RGB(0, 0, 255));
    EXPECT_EQ(outline->Brush.Style, TBrushStyle::bsClear);
    auto line = std::find_if(calls.begin(), calls.end(), [](const TRecordedCall& c) { return c.Name == "LineTo"; });
    ASSERT_NE(line, calls.end());
    EXPECT_EQ(line->Pen.Color, RGB(255, 192, 192));
    EXPECT_EQ(line->Args, (std::vector<int>{230, 230}));

    t.EndTrack(230, 230, 0);
    EXPECT_EQ(win.Feedback, nullptr);
}

TEST(RectTracker, FeedbackAndCancelLeaveTheFigureAsItWas)
{
    TTrackWindow win;
    // The ellipse takes the rubber band's geometry on to draw it, and goes back at once.
    auto f = MakeSelected<TEllipse>(win, 20.3, 15.1, 20.7, 10.9, 12.3);
    TRectTracker& t = RectTracker(*f);
    int changes = 0, afters = 0;
    t.OnChange = [&](TRectTracker&, const TRectTrackGeometry&) { ++changes; };
    t.OnAfterTrack = [&](TCustomTracker&) { ++afters; };
    const TPoint p = t.HandlePoint(2);
    ASSERT_TRUE(t.TrackAt(p.X, p.Y));
    t.Tracking(p.X + 40, p.Y + 30, 0);
    win.PaintFeedback();
    // The tracker's own geometry follows the drag while the figure keeps 20.7.
    EXPECT_NE(t.Geometry().Width, 20.7f);
    EXPECT_EQ(f->Width(), 20.7);
    EXPECT_EQ(f->CenterX(), 20.3);
    t.CancelTrack();
    EXPECT_EQ(f->CenterX(), 20.3);
    EXPECT_EQ(f->CenterY(), 15.1);
    EXPECT_EQ(f->Width(), 20.7);
    EXPECT_EQ(f->Height(), 10.9);
    EXPECT_EQ(f->Angle(), 12.3);
    // Cancelling fires no OnChange but still fires OnAfterTrack once. It also clears the feedback
    // and ends the drag.
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(afters, 1);
    EXPECT_EQ(win.Feedback, nullptr);
    EXPECT_FALSE(t.IsTracking());
    t.Tracking(p.X, p.Y, 0); // ignored after the drag
    EXPECT_FLOAT_EQ(t.Geometry().Width, 20.7f);
}

TEST(RectTracker, CaptureLossEndsLikeARelease)
{
    TTrackWindow win;
    auto f = MakeSelected(win, 20, 15, 20, 10);
    TRectTracker& t = RectTracker(*f);
    const TPoint p = t.HandlePoint(5);
    ASSERT_TRUE(t.TrackAt(p.X, p.Y));
    t.Tracking(p.X + 20, p.Y, 0);
    // Finishes the drag at the last tracked position: handle 5 moved 20 pixels, which is 5 mm, so
    // the width becomes 25.
    t.EndTrackAtLast();
    EXPECT_NEAR(f->Width(), 25, 1e-6);
    EXPECT_FALSE(t.IsTracking());
}

namespace {
// Centre (50, 50) mm = pixel (200, 200), 40 x 20 mm.
struct THotTrackFixture {
    TTrackWindow Win;
    TRectTracker Tracker{&Win};
    std::vector<std::pair<int, THotTrackItem>> Adjusted, Ended;

    explicit THotTrackFixture(const THotTrackBlock& block)
    {
        Tracker.SetGeometry({50, 50, 40, 20, 0, -1});
        Tracker.SetHotTrack(block);
        Tracker.SetVisible(true);
        Tracker.OnAdjust = [this](TRectTracker&, int i, const THotTrackItem& item) { Adjusted.emplace_back(i, item); };
        Tracker.OnAdjustEnd = [this](TRectTracker&, int i, const THotTrackItem& item) { Ended.emplace_back(i, item); };
    }
    // Drags one item, checking that the press shows the point cursor and activates handle
    // kHotTrackHandleBase plus the index. It returns the item reported at the end, or an empty
    // item if no end was reported.
    THotTrackItem DragItem(int index, int x, int y)
    {
        const TPoint p = Tracker.HotTrackPoint(index);
        EXPECT_EQ(Tracker.CursorAt(p.X, p.Y), crTrackPoint);
        EXPECT_TRUE(Tracker.TrackAt(p.X, p.Y));
        EXPECT_EQ(Tracker.ActiveHandle(), kHotTrackHandleBase + index);
        Tracker.Tracking(x, y, 0);
        Win.PaintFeedback();
        Tracker.EndTrack(x, y, 0);
        EXPECT_EQ(Ended.size(), 1u);
        return Ended.empty() ? THotTrackItem{} : Ended.back().second;
    }
};

// The field order is kind, then x value, x minimum, x maximum, then y value, y minimum, y maximum.
THotTrackItem Item(std::uint8_t kind, float x, float xMin, float xMax, float y, float yMin, float yMax)
{
    return THotTrackItem{kind, x, xMin, xMax, y, yMin, yMax};
}
} // namespace

TEST(RectTrackerHotTrack, PolarItemWrapsIntoItsRange)
{
    THotTrackBlock block;
    block.Count = 1;
    // For a polar item X is the radius and Y the angle in degrees. Setting the minimum and maximum
    // of X to 0.5 fixes the radius.
    block.Items[0] = Item(hkPolar, 0.5f, 0.5f, 0.5f, 45, 0, 90);
    THotTrackFixture fx(block);
    // Handle at 45 degrees on the ellipse of radius 0.5: (50 + 20 cos 45, 50 + 10 sin 45) mm.
    EXPECT_EQ(fx.Tracker.HotTrackPoint(0), (TPoint{257, 228}));
    // Straight up: -90 becomes 270, more than 180 above the middle, so -90 again: clamped to 0.
    const THotTrackItem got = fx.DragItem(0, 200, 160);
    EXPECT_EQ(got.YValue, 0);
    EXPECT_EQ(got.XValue, 0.5f);
    ASSERT_FALSE(fx.Adjusted.empty());
    EXPECT_EQ(fx.Adjusted.back().first, 0);
    EXPECT_EQ(fx.Adjusted.back().second, got);
    // The cursor history starts with the point cursor and ends back at 0.
    EXPECT_EQ(fx.Win.Cursor, 0);
    EXPECT_EQ(fx.Win.Cursors.front(), crTrackPoint);
}

TEST(RectTrackerHotTrack, CartesianItemWithFixedXOnlyMovesY)
{
    THotTrackBlock block;
    block.Count = 1;
    // With its minimum and maximum both at 0.25, X cannot move. 0.25 of the 40 mm width puts the
    // item 10 mm right of the centre, at 60 mm, which is pixel 240.
    block.Items[0] = Item(hkCartesian, 0.25f, 0.25f, 0.25f, 0, -0.5f, 0.5f);
    THotTrackFixture fx(block);
    EXPECT_EQ(fx.Tracker.HotTrackPoint(0), (TPoint{240, 200}));
    // Pixel 216 is 54 mm, 4 mm below the centre; 4 / 20 gives 0.2.
    const THotTrackItem got = fx.DragItem(0, 100, 216); // 4 mm down of a 20 mm height
    EXPECT_EQ(got.XValue, 0.25f);
    EXPECT_FLOAT_EQ(got.YValue, 0.2f);
    fx.Ended.clear();
    // Pixel 900 lies far below the box, so Y stops at its maximum of 0.5.
    EXPECT_EQ(fx.DragItem(0, 240, 900).YValue, 0.5f); // clamped
}

TEST(RectTrackerHotTrack, AbsurdParametersAreClampedBeforeTheyAreMapped)
{
    THotTrackBlock block;
    block.Count = 1000; // as a damaged file may hold
    block.Items[0] = Item(hkPolar, 0, 0, 1, std::numeric_limits<float>::quiet_NaN(), 1e30f,
                          std::numeric_limits<float>::infinity());
    // Loading the block clamps the item count to kMaxHotTrackItems. It also replaces the NaN and
    // infinite values with finite ones no larger than kMaxHotTrackMagnitude.
    THotTrackFixture fx(block);
    const THotTrackBlock& safe = fx.Tracker.HotTrack();
    EXPECT_EQ(safe.Count, kMaxHotTrackItems);
    const THotTrackItem& item = safe.Items[0];
    ASSERT_TRUE(std::isfinite(item.YMin) && std::isfinite(item.YMax) && std::isfinite(item.YValue));
    EXPECT_LE(item.YMax, kMaxHotTrackMagnitude);

    // Radius 0: the handle lies on the centre. The pointer's angle is far below the range.
    EXPECT_EQ(fx.Tracker.HotTrackPoint(0), (TPoint{200, 200}));
    // Whatever the pointer's angle, the reported value must stay finite and inside the clamped
    // range.
    const THotTrackItem got = fx.DragItem(0, 200, 160);
    EXPECT_TRUE(std::isfinite(got.YValue));
    EXPECT_GE(got.YValue, item.YMin);
    EXPECT_LE(got.YValue, item.YMax);
    EXPECT_FLOAT_EQ(got.XValue, 0.5f);
}

TEST(RectTrackerHotTrack, CancelRestoresTheItem)
{
    THotTrackBlock block;
    block.Count = 1;
    block.Items[0] = Item(hkCartesian, 0, -0.5f, 0.5f, 0, -0.5f, 0.5f);
    THotTrackFixture fx(block);
    // X = 0 and Y = 0 place a Cartesian item at the centre, pixel (200, 200), so pressing there
    // grabs it.
    ASSERT_TRUE(fx.Tracker.TrackAt(200, 200));
    fx.Tracker.Tracking(220, 210, 0);
    EXPECT_NE(fx.Tracker.HotTrack().Items[0].XValue, 0);
    fx.Tracker.CancelTrack();
    // Cancelling restores the item exactly as loaded, and OnAdjustEnd is never called.
    EXPECT_EQ(fx.Tracker.HotTrack().Items[0], block.Items[0]);
    EXPECT_TRUE(fx.Ended.empty());
}
