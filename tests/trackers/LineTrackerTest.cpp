// Line end-point drags on the line figure, and the cursor images.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <set>

#include "trackers/TLineTracker.h"
#include "trackers/TrackerCursors.h"
#include "figures/Linie.h"
#include "trackers/TrackerTestSupport.h"

TEST(LineTracker, EndPointDragSnapsAndKeepsTheOtherEnd)
{
    // The same drag runs without modifiers and with Shift+Ctrl. Both runs must give identical
    // results, so these keys change nothing for an end-point drag.
    for (TShiftState shift : {TShiftState(0), TShiftState(ssShift | ssCtrl)}) {
        TTrackWindow win;
        auto line = MakeFigure<TLinie>(&win);
        line->SetCenterX(20);
        line->SetCenterY(15);
        line->SetWidth(20);
        line->SetHeight(10);
        line->Select(); // end points (10, 20) and (30, 10)
        auto& t = dynamic_cast<TLineTracker&>(*line->Tracker());
        const TPoint end = t.EndPoint(1);
        // The mapping is 4 pixels per millimetre from the origin, so end point (30, 10) mm lands
        // on pixel (120, 40).
        ASSERT_EQ(end, (TPoint{120, 40}));
        // The hit zone reaches 4 pixels from the point in each axis, so (+4, -4) shows the point
        // cursor and +5 shows none.
        EXPECT_EQ(t.CursorAt(end.X + 4, end.Y - 4), crTrackPoint);
        EXPECT_EQ(t.CursorAt(end.X + 5, end.Y), 0);

        ASSERT_TRUE(t.TrackAt(end.X, end.Y));
        t.Tracking(end.X + 17, end.Y + 9, shift); // 4.25 and 2.25 mm
        win.PaintFeedback();
        const auto& calls = win.Device.Calls();
        auto band = std::find_if(calls.begin(), calls.end(), [](const TRecordedCall& c) { return c.Name == "LineTo"; });
        ASSERT_NE(band, calls.end());
        // 4.25 and 2.25 mm snap to 4 and 2 on the 1 mm grid, giving (34, 12) mm. The rubber band
        // already ends on that snapped point, (136, 48) pixels.
        EXPECT_EQ(band->Args, (std::vector<int>{136, 48}));
        EXPECT_EQ(band->Pen.Color, RGB(128, 128, 255));
        t.EndTrack(end.X + 17, end.Y + 9, shift);

        const TLinie::TEndPoints e = line->GetEndPoints();
        EXPECT_NEAR(e.X1, 10, 1e-5);
        EXPECT_NEAR(e.Y1, 20, 1e-5);
        EXPECT_NEAR(e.X2, 34, 1e-5);
        EXPECT_NEAR(e.Y2, 12, 1e-5);
        // The whole drag produces exactly one undo step, with the caption "Größe".
        EXPECT_EQ(win.UndoCaptions, QStringList{QString::fromUtf8("Größe")});
        EXPECT_EQ(t.EndPoint(1), (TPoint{136, 48})); // handles follow the line
        EXPECT_EQ(win.Feedback, nullptr);
    }
}

TEST(LineTracker, CancelLeavesTheLine)
{
    TTrackWindow win;
    auto line = MakeFigure<TLinie>(&win);
    line->SetCenterX(20);
    line->SetCenterY(15);
    line->SetWidth(20);
    line->SetHeight(10);
    line->Select();
    auto& t = dynamic_cast<TLineTracker&>(*line->Tracker());
    const TPoint start = t.EndPoint(0);
    ASSERT_TRUE(t.TrackAt(start.X, start.Y));
    // The start point is moved 10 mm left before cancelling; the centre, the width and the handle
    // must all come back unchanged.
    t.Tracking(start.X - 40, start.Y, 0);
    t.CancelTrack();
    EXPECT_EQ(line->CenterX(), 20);
    EXPECT_EQ(line->Width(), 20);
    EXPECT_EQ(t.EndPoint(0), start);
}

TEST(TrackerCursors, EveryNumberHasItsOwnImage)
{
    // Cursor numbers 200–205 and 210–214 must each produce a 32 x 32 bitmap. Hashing the pixel
    // bytes into a set proves that all eleven images differ.
    const int numbers[] = {200, 201, 202, 203, 204, 205, 210, 211, 212, 213, 214};
    std::set<size_t> seen;
    for (int n : numbers) {
        const QPixmap image = TrackerCursorImage(n);
        ASSERT_FALSE(image.isNull()) << n;
        EXPECT_EQ(image.size(), QSize(32, 32));
        const QImage pixels = image.toImage();
        seen.insert(qHashBits(pixels.constBits(), size_t(pixels.sizeInBytes())));
        EXPECT_EQ(TrackerCursor(n).shape(), Qt::BitmapCursor) << n;
    }
    EXPECT_EQ(seen.size(), std::size(numbers));
    // Numbers outside the table give no image and fall back to the arrow cursor.
    EXPECT_TRUE(TrackerCursorImage(0).isNull());
    EXPECT_EQ(TrackerCursor(0).shape(), Qt::ArrowCursor);
    EXPECT_EQ(TrackerCursor(199).shape(), Qt::ArrowCursor);
}
