/*
 * Implements the line tracker's two end-point handles. CalcHandles converts the geometry's end
 * points from mm to pixels into FEndPoints, and hit testing, cursors, invalidation and painting
 * all read that cached pair. A drag runs StartTrack, then MoveTrack once per pointer move, then
 * FinishTrack or AbortTrack. MoveTrack always restarts from the geometry saved at the start, so
 * only the total pointer offset counts and rounding does not build up. Both endings call
 * HideHandles and ShowHandles, so the handles are recomputed from the final geometry.
 */
#include "trackers/TLineTracker.h"

#include <algorithm>
#include <cmath>

#include "trackers/TrackerCursors.h"
#include "figures/ScaleCanvas.h"

namespace {
constexpr TColor clLime = RGB(0, 255, 0);
constexpr TColor kOutlinePen = RGB(128, 128, 255);
constexpr int kFeedbackMargin = 20;

bool IsEmpty(const TRect& r)
{
    return r.Right <= r.Left || r.Bottom <= r.Top;
}

// A non-finite value, such as one from a zero scale, gives back the fallback. A finite value is
// clamped to ±1e6, so 2e7 becomes 1e6.
double Sane(double v, double fallback)
{
    if (!std::isfinite(v))
        return fallback;
    return std::clamp(v, -1.0e6, 1.0e6);
}
} // namespace

TLineTracker::TLineTracker(TFigureWindow* window) : TCustomTracker(window) {}

void TLineTracker::SetGeometry(const TLineTrackGeometry& geometry)
{
    ReplaceGeometry([&] { FGeometry = geometry; });
}

// Gives a default pair when there is no canvas, so callers get no valid pixels then.
std::array<TPoint, 2> TLineTracker::LinePixels() const
{
    const TScaleCanvas* c = Canvas();
    if (!c)
        return {};
    return {TPoint{c->XToPixel(FGeometry.X1), c->YToPixel(FGeometry.Y1)},
            TPoint{c->XToPixel(FGeometry.X2), c->YToPixel(FGeometry.Y2)}};
}

void TLineTracker::ShowHandles()
{
    CalcHandles();
    InvalidateHandles();
}

void TLineTracker::CalcHandles()
{
    // Without a canvas, FEndPoints keeps its last values.
    if (Canvas())
        FEndPoints = LinePixels();
}

// Gives the index of the first end point within NearHandle's reach, or -1. Point 0 wins where both
// overlap, as on a zero-length line.
int TLineTracker::HandleAt(int x, int y)
{
    for (int i = 0; i < 2; ++i)
        if (NearHandle(FEndPoints[std::size_t(i)], x, y))
            return i;
    return -1;
}

int TLineTracker::CursorAt(int x, int y)
{
    return HandleAt(x, y) >= 0 ? crTrackPoint : crTrackNone;
}

void TLineTracker::InvalidateHandles()
{
    if (!FWindow)
        return;
    // The 11×11 area around each point covers the 9×9 diamond that PaintHandles draws.
    for (const TPoint& p : FEndPoints)
        FWindow->InvalidateRect(TRect{p.X - 5, p.Y - 5, p.X + 6, p.Y + 6});
}

void TLineTracker::PaintHandles()
{
    TScaleCanvas* sc = Canvas();
    if (!FVisible || !sc)
        return;
    TCanvas& c = *sc->Canvas();
    c.SaveState();
    c.Pen = TPen{clBlack, 1, TPenStyle::psSolid};
    c.Brush = TBrush{clLime, TBrushStyle::bsSolid};
    for (const TPoint& p : FEndPoints) {
        const TPoint diamond[4] = {{p.X - 4, p.Y}, {p.X, p.Y - 4}, {p.X + 4, p.Y}, {p.X, p.Y + 4}};
        c.Polygon(diamond, 4);
    }
    c.RestoreState();
}

void TLineTracker::PaintFeedback()
{
    TScaleCanvas* sc = Canvas();
    if (!IsTracking() || !sc)
        return;
    TCanvas& c = *sc->Canvas();
    c.SaveState();
    // OnDrawOutline may draw its own rubber band and set handled. SaveState and RestoreState keep
    // its pen and brush changes off the canvas.
    bool handled = false;
    if (OnDrawOutline)
        OnDrawOutline(*this, FGeometry, handled);
    if (!handled) {
        const std::array<TPoint, 2> p = LinePixels();
        c.Pen = TPen{kOutlinePen, 1, TPenStyle::psSolid};
        c.Brush.Style = TBrushStyle::bsClear;
        c.MoveTo(p[0].X, p[0].Y);
        c.LineTo(p[1].X, p[1].Y);
    }
    c.RestoreState();
}

void TLineTracker::UpdateFeedback()
{
    if (!FWindow || !Canvas())
        return;
    const std::array<TPoint, 2> p = LinePixels();
    // This is the bounding box of both ends, grown by the margin. For example, ends (10,50) and
    // (110,20) give {-10,0,131,71}. The old box is also invalidated when it differs, so the last
    // rubber band is erased.
    const TRect now{std::min(p[0].X, p[1].X) - kFeedbackMargin, std::min(p[0].Y, p[1].Y) - kFeedbackMargin,
                    std::max(p[0].X, p[1].X) + 1 + kFeedbackMargin, std::max(p[0].Y, p[1].Y) + 1 + kFeedbackMargin};
    if (!IsEmpty(FFeedbackBounds) && FFeedbackBounds != now)
        FWindow->InvalidateRect(FFeedbackBounds);
    FWindow->InvalidateRect(now);
    FFeedbackBounds = now;
}

void TLineTracker::ClearFeedback()
{
    if (FWindow && !IsEmpty(FFeedbackBounds))
        FWindow->InvalidateRect(FFeedbackBounds);
    FFeedbackBounds = TRect{};
}

void TLineTracker::StartTrack(int x, int y, TShiftState)
{
    FStartGeometry = FGeometry;
    FStartPoint = TPoint{x, y};
    UpdateFeedback();
}

void TLineTracker::MoveTrack(int x, int y, TShiftState)
{
    const TScaleCanvas* c = Canvas();
    if (!c)
        return;
    // The start geometry is restored first, so the moved point is the start point plus the total
    // offset. Any FActiveHandle other than 0 moves the second end.
    FGeometry = FStartGeometry;
    const double dx = c->PixelToLength(x - FStartPoint.X);
    const double dy = c->PixelToLength(y - FStartPoint.Y);
    float& px = FActiveHandle == 0 ? FGeometry.X1 : FGeometry.X2;
    float& py = FActiveHandle == 0 ? FGeometry.Y1 : FGeometry.Y2;
    // px still holds the start coordinate here, so Sane falls back to it when the snapped result
    // is not finite.
    px = float(Sane(Snap(px + dx), px));
    py = float(Sane(Snap(py + dy), py));
    UpdateFeedback();
}

void TLineTracker::FinishTrack(int, int, TShiftState)
{
    ClearFeedback();
    // Handle tells OnChange which end point was dragged.
    FGeometry.Handle = FActiveHandle;
    if (OnChange)
        OnChange(*this, FGeometry);
    HideHandles();
    ShowHandles();
}

void TLineTracker::AbortTrack()
{
    ClearFeedback();
    // The start geometry comes back and OnChange is not called.
    FGeometry = FStartGeometry;
    HideHandles();
    ShowHandles();
}
