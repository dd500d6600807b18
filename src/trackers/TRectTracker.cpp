/*
 * Implements the handles of rectangle-like figures. CalcHandles lays nine handles on the unturned
 * box in pixels, 7 pixels outside it, turns them about the centre, and maps the shape parameters
 * to points. Hit testing, cursors, invalidation and painting read these cached arrays. During a
 * drag, FActiveHandle chooses the path: MoveHandle sizes or rotates, always recomputing from
 * FStartGeometry, while MoveHotTrack edits FHotTrack in place. The feedback is repainted by
 * invalidating the old and new bounds, and results leave through OnChange or OnAdjustEnd.
 */
#include "trackers/TRectTracker.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "trackers/TrackerCursors.h"
#include "figures/GeoHelpers.h"
#include "figures/ScaleCanvas.h"
#include "platform/Rounding.h"

namespace {
constexpr TColor clLime = RGB(0, 255, 0);
constexpr TColor clRed = RGB(255, 0, 0);
constexpr TColor clSilver = RGB(192, 192, 192);
constexpr TColor clYellow = RGB(255, 255, 0);
constexpr TColor clBlue = RGB(0, 0, 255);
constexpr TColor kOutlinePen = RGB(128, 128, 255);
constexpr TColor kRotationLinePen = RGB(255, 192, 192);
// Room around the rubber band for figures that draw their own, slightly larger one.
constexpr int kFeedbackMargin = 20;
// Whole-window repaint: a parameter preview may reach anywhere.
constexpr TRect kEverywhere{-32000, -32000, 32000, 32000};

// For example, pi/2 gives 90.
double Degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

// A NaN v passes through unchanged, since both comparisons are false.
double ClampItem(double v, double lo, double hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// Compares the five values exactly and leaves Handle out, so MoveTrack can tell whether a move
// really changed the figure.
bool SameGeometry(const TRectTrackGeometry& a, const TRectTrackGeometry& b)
{
    return a.CenterX == b.CenterX && a.CenterY == b.CenterY && a.Width == b.Width && a.Height == b.Height &&
           a.Angle == b.Angle;
}

// Each point adds its own pixel, so Right and Bottom are one past the extreme. count must be at
// least 1, since points[0] is always read.
TRect BoundsOf(const TPoint* points, int count)
{
    TRect r{points[0].X, points[0].Y, points[0].X + 1, points[0].Y + 1};
    for (int i = 1; i < count; ++i) {
        r.Left = std::min(r.Left, points[i].X);
        r.Top = std::min(r.Top, points[i].Y);
        r.Right = std::max(r.Right, points[i].X + 1);
        r.Bottom = std::max(r.Bottom, points[i].Y + 1);
    }
    return r;
}

TRect Grown(const TRect& r, int d)
{
    return TRect{r.Left - d, r.Top - d, r.Right + d, r.Bottom + d};
}

// Geometry the figure can take: no NaN from a degenerate drag, nothing beyond any label.
double Sane(double v, double fallback)
{
    if (!std::isfinite(v))
        return fallback;
    return std::clamp(v, -1.0e6, 1.0e6);
}

bool IsEmpty(const TRect& r)
{
    return r.Right <= r.Left || r.Bottom <= r.Top;
}

// The width comes from the window first, then the primary screen, and is 1024 when neither gives a
// positive value.
int ScreenWidthOf(const TFigureWindow* window)
{
    const int width = window ? window->ScreenWidth() : 0;
    if (width > 0)
        return width;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->geometry().width();
    return 1024;
}

void DrawSquare(TCanvas& c, TPoint p)
{
    // Draws a 7×7 square centred on p.
    c.Rectangle(p.X - 3, p.Y - 3, p.X + 4, p.Y + 4);
}
} // namespace

TRectTracker::TRectTracker(TFigureWindow* window) : TCustomTracker(window) {}

void TRectTracker::SetGeometry(const TRectTrackGeometry& geometry)
{
    ReplaceGeometry([&] { FGeometry = geometry; });
}

void TRectTracker::SetHotTrack(const THotTrackBlock& block)
{
    FHotTrack = block;
    FHotTrack.Sanitize();
    // The handles are invalidated before and after CalcHandles, so both the old and new positions
    // repaint. This is skipped during a drag, so the points in use do not move.
    if (FVisible && !IsTracking()) {
        InvalidateHandles();
        CalcHandles();
        InvalidateHandles();
    }
}

void TRectTracker::SetHandleSet(std::uint8_t set)
{
    // The set is masked to the three bits. Only a repaint is needed, since the set changes colours
    // and hit testing but not positions.
    FHandleSet = set & hsAll;
    if (FVisible)
        InvalidateHandles();
}

TPoint TRectTracker::TurnPixel(TPoint p, TPoint centre, double degrees)
{
    // Sine and cosine are recomputed only when the angle changes. For example, at 90 degrees a
    // point 10 pixels right of the centre lands 10 pixels below it, and the rounding removes
    // cosine's tiny leftover.
    if (degrees != FPixelAngle) {
        SinCosDegrees(degrees, FPixelSin, FPixelCos);
        FPixelAngle = degrees;
    }
    const double dx = double(p.X) - centre.X;
    const double dy = double(p.Y) - centre.Y;
    return TPoint{RoundToPixel(centre.X + RoundHalfEven(dx * FPixelCos - dy * FPixelSin)),
                  RoundToPixel(centre.Y + RoundHalfEven(dx * FPixelSin + dy * FPixelCos))};
}

void TRectTracker::TurnMM(double& x, double& y, double cx, double cy, double degrees)
{
    // This has its own cache apart from TurnPixel's, so mixed pixel and mm turns do not keep
    // recomputing each other's sine and cosine.
    if (degrees != FMMAngle) {
        SinCosDegrees(degrees, FMMSin, FMMCos);
        FMMAngle = degrees;
    }
    const double dx = x - cx, dy = y - cy;
    x = cx + dx * FMMCos - dy * FMMSin;
    y = cy + dx * FMMSin + dy * FMMCos;
}

TPoint TRectTracker::CentrePixel(const TRectTrackGeometry& g) const
{
    const TScaleCanvas* c = Canvas();
    return c ? TPoint{c->XToPixel(g.CenterX), c->YToPixel(g.CenterY)} : TPoint{};
}

void TRectTracker::ShowHandles()
{
    CalcHandles();
    InvalidateHandles();
}

void TRectTracker::CalcHandles()
{
    const TScaleCanvas* c = Canvas();
    if (!c)
        return;
    const double cx = FGeometry.CenterX, cy = FGeometry.CenterY;
    const double w = FGeometry.Width, h = FGeometry.Height;
    const int left = c->XToPixel(cx - w / 2) - 7, top = c->YToPixel(cy - h / 2) - 7;
    const int right = c->XToPixel(cx + w / 2) + 7, bottom = c->YToPixel(cy + h / 2) + 7;
    auto& p = FPlainPoints;
    p[0] = {left, top};
    p[1] = {right, top};
    p[2] = {right, bottom};
    p[3] = {left, bottom};
    const auto mid = [](TPoint a, TPoint b) { return TPoint{(a.X + b.X) / 2, (a.Y + b.Y) / 2}; };
    p[4] = mid(p[0], p[1]);
    p[5] = mid(p[1], p[2]);
    p[6] = mid(p[2], p[3]);
    p[7] = mid(p[3], p[0]);
    // The rotation handle sits 18 pixels right of the right edge middle before turning.
    p[8] = {p[5].X + 18, p[5].Y};

    const TPoint centre = CentrePixel(FGeometry);
    const double angle = FGeometry.Angle;
    for (std::size_t i = 0; i < p.size(); ++i)
        FHandlePoints[i] = TurnPixel(p[i], centre, angle);

    // The count is clamped to the array size.
    FHotCount = std::clamp<int>(FHotTrack.Count, 0, kMaxHotTrackItems);
    for (int i = 0; i < FHotCount; ++i) {
        const THotTrackItem& item = FHotTrack.Items[std::size_t(i)];
        double x, y;
        // A polar item holds an angle in YValue and a radius in XValue; the other kind holds
        // offsets in XValue and YValue. Both are in units of width and height from the centre. So
        // polar radius 0.5 at 0 degrees and plain (0.5, 0) both lie on the right edge middle.
        if (item.Kind == hkPolar) {
            double s, co;
            SinCosDegrees(item.YValue, s, co);
            x = cx + w * co * item.XValue;
            y = cy + h * s * item.XValue;
        } else {
            x = cx + w * item.XValue;
            y = cy + h * item.YValue;
        }
        FHotPoints[std::size_t(i)] = TurnPixel(TPoint{c->XToPixel(x), c->YToPixel(y)}, centre, angle);
    }
}

int TRectTracker::HitHandle(int x, int y, TPoint& grabOffset) const
{
    // Handles are tested in priority order: corners, edges, rotation, then parameters. Groups left
    // out of FHandleSet are skipped, while parameter handles are always tested. Only rotation and
    // parameter handles keep a grab offset; sizing uses relative movement.
    grabOffset = TPoint{};
    if (FHandleSet & hsCorners)
        for (int i = 0; i < 4; ++i)
            if (NearHandle(FHandlePoints[std::size_t(i)], x, y))
                return i;
    if (FHandleSet & hsEdges)
        for (int i = 4; i < 8; ++i)
            if (NearHandle(FHandlePoints[std::size_t(i)], x, y))
                return i;
    if ((FHandleSet & hsRotation) && NearHandle(FHandlePoints[kRotationHandle], x, y)) {
        grabOffset = TPoint{x - FHandlePoints[kRotationHandle].X, y - FHandlePoints[kRotationHandle].Y};
        return kRotationHandle;
    }
    for (int i = 0; i < FHotCount; ++i) {
        const TPoint p = FHotPoints[std::size_t(i)];
        if (NearHandle(p, x, y)) {
            grabOffset = TPoint{x - p.X, y - p.Y};
            return kHotTrackHandleBase + i;
        }
    }
    return -1;
}

int TRectTracker::HandleAt(int x, int y)
{
    // The offset is kept in FGrabOffset for the drag that may follow.
    return HitHandle(x, y, FGrabOffset);
}

int TRectTracker::CursorAt(int x, int y)
{
    TPoint unused;
    const int k = HitHandle(x, y, unused);
    if (k < 0)
        return crTrackNone;
    if (k >= kHotTrackHandleBase)
        return crTrackPoint;
    if (k == kRotationHandle)
        return crTrackRotate;
    // This is each sizing handle's direction relative to the rotation handle's direction from the
    // centre. The angle is folded into (0,180], since a resize cursor points both ways. For
    // example, an unturned top-left handle gives -135, then 225, then 45, which is NWSE; the top
    // handle gives 90, which is NS.
    static constexpr double kOffsets[8] = {-135, -45, 45, 135, -90, 0, 90, 180};
    const TPoint centre = CentrePixel(FGeometry);
    const TPoint r = FHandlePoints[kRotationHandle];
    double d = Degrees(std::atan2(double(r.Y) - centre.Y, double(r.X) - centre.X)) + kOffsets[k];
    while (d < 0)
        d += 360;
    while (d > 180)
        d -= 180;
    if (d < 22.5)
        return crTrackSizeWE;
    if (d < 67.5)
        return crTrackSizeNWSE;
    if (d < 112.5)
        return crTrackSizeNS;
    if (d < 157.5)
        return crTrackSizeNESW;
    return crTrackSizeWE;
}

void TRectTracker::InvalidateHandles()
{
    if (!FWindow)
        return;
    // Each 11×11 area covers the square, circle or diamond drawn there.
    for (const TPoint& p : FHandlePoints)
        FWindow->InvalidateRect(TRect{p.X - 5, p.Y - 5, p.X + 6, p.Y + 6});
    for (int i = 0; i < FHotCount; ++i) {
        const TPoint p = FHotPoints[std::size_t(i)];
        FWindow->InvalidateRect(TRect{p.X - 5, p.Y - 5, p.X + 6, p.Y + 6});
    }
}

void TRectTracker::PaintHandles()
{
    TScaleCanvas* sc = Canvas();
    if (!FVisible || !sc)
        return;
    TCanvas& c = *sc->Canvas();
    c.SaveState();
    // A group left out of FHandleSet is drawn silver on white. Parameter diamonds are always
    // yellow.
    const auto look = [&c](bool usable, TColor fill) {
        c.Pen = TPen{usable ? clBlack : clSilver, 1, TPenStyle::psSolid};
        c.Brush = TBrush{usable ? fill : clWhite, TBrushStyle::bsSolid};
    };
    look(FHandleSet & hsCorners, clLime);
    for (int i = 0; i < 4; ++i)
        DrawSquare(c, FHandlePoints[std::size_t(i)]);
    look(FHandleSet & hsEdges, clLime);
    for (int i = 4; i < 8; ++i)
        DrawSquare(c, FHandlePoints[std::size_t(i)]);
    look(FHandleSet & hsRotation, clRed);
    const TPoint r = FHandlePoints[kRotationHandle];
    c.Ellipse(r.X - 3, r.Y - 3, r.X + 4, r.Y + 4);
    c.Pen = TPen{clBlack, 1, TPenStyle::psSolid};
    c.Brush = TBrush{clYellow, TBrushStyle::bsSolid};
    for (int i = 0; i < FHotCount; ++i) {
        const TPoint p = FHotPoints[std::size_t(i)];
        const TPoint diamond[4] = {{p.X - 4, p.Y}, {p.X, p.Y - 4}, {p.X + 4, p.Y}, {p.X, p.Y + 4}};
        c.Polygon(diamond, 4);
    }
    c.RestoreState();
}

std::array<TPoint, 4> TRectTracker::OutlinePoints(const TRectTrackGeometry& g) const
{
    std::array<TPoint, 4> result{};
    const TScaleCanvas* c = Canvas();
    if (!c)
        return result;
    // The corners are turned in mm and then converted, while CalcHandles turns in pixels. This
    // function is const, so it cannot use TurnMM's cache.
    const double cx = g.CenterX, cy = g.CenterY, hw = g.Width / 2.0, hh = g.Height / 2.0;
    double s, co;
    SinCosDegrees(g.Angle, s, co);
    const double corners[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    for (int i = 0; i < 4; ++i) {
        const double x = cx + corners[i][0] * co - corners[i][1] * s;
        const double y = cy + corners[i][0] * s + corners[i][1] * co;
        result[std::size_t(i)] = TPoint{c->XToPixel(x), c->YToPixel(y)};
    }
    return result;
}

void TRectTracker::UpdateFeedback()
{
    if (!FWindow)
        return;
    TRect now;
    if (HotTrackActive()) {
        now = kEverywhere;
    } else {
        const std::array<TPoint, 4> corners = OutlinePoints(FGeometry);
        // Unused slots hold corners[0]. While rotating, the centre and the handle's position under
        // the pointer are added, so the rotation line is repainted too.
        TPoint all[6] = {corners[0], corners[1], corners[2], corners[3], corners[0], corners[0]};
        int count = 4;
        if (FActiveHandle == kRotationHandle) {
            all[count++] = CentrePixel(FGeometry);
            all[count++] = TPoint{FCurrentPoint.X - FGrabOffset.X, FCurrentPoint.Y - FGrabOffset.Y};
        }
        now = Grown(BoundsOf(all, count), kFeedbackMargin);
    }
    if (!IsEmpty(FFeedbackBounds) && FFeedbackBounds != now)
        FWindow->InvalidateRect(FFeedbackBounds);
    FWindow->InvalidateRect(now);
    FFeedbackBounds = now;
}

void TRectTracker::ClearFeedback()
{
    if (FWindow && !IsEmpty(FFeedbackBounds))
        FWindow->InvalidateRect(FFeedbackBounds);
    FFeedbackBounds = TRect{};
}

void TRectTracker::PaintFeedback()
{
    TScaleCanvas* sc = Canvas();
    if (!IsTracking() || !sc)
        return;
    TCanvas& c = *sc->Canvas();
    c.SaveState();
    // During a parameter drag, OnAdjust draws the preview. Otherwise the pen and brush that
    // OnDrawOutline is promised are set first, and the blue polygon is drawn only when it does not
    // handle the outline.
    if (HotTrackActive()) {
        const int i = FActiveHandle - kHotTrackHandleBase;
        if (OnAdjust)
            OnAdjust(*this, i, FHotTrack.Items[std::size_t(i)]);
    } else {
        c.Brush.Style = TBrushStyle::bsClear;
        c.Pen = TPen{kOutlinePen, 1, TPenStyle::psSolid};
        bool handled = false;
        if (OnDrawOutline)
            OnDrawOutline(*this, FGeometry, handled);
        if (!handled) {
            const std::array<TPoint, 4> corners = OutlinePoints(FGeometry);
            c.Pen = TPen{clBlue, 1, TPenStyle::psSolid};
            c.Brush.Style = TBrushStyle::bsClear;
            c.Polygon(corners.data(), 4);
        }
        if (FActiveHandle == kRotationHandle) {
            const TPoint from = CentrePixel(FGeometry);
            c.Pen = TPen{kRotationLinePen, 1, TPenStyle::psSolid};
            c.Brush.Style = TBrushStyle::bsClear;
            c.MoveTo(from.X, from.Y);
            // The line ends where the handle centre is, which is the pointer minus the grab
            // offset.
            c.LineTo(FCurrentPoint.X - FGrabOffset.X, FCurrentPoint.Y - FGrabOffset.Y);
        }
    }
    c.RestoreState();
}

void TRectTracker::StartTrack(int x, int y, TShiftState)
{
    if (HotTrackActive()) {
        // A parameter drag saves only the block, so AbortTrack can restore it.
        FStartHotTrack = FHotTrack;
    } else {
        FStartGeometry = FGeometry;
        FStartPoint = FCurrentPoint = TPoint{x, y};
        // The pointer is turned back by the figure's angle into its unturned frame, so MoveHandle
        // measures movement along the figure's own axes.
        FStartLocal = FCurrentLocal = TurnPixel(FStartPoint, CentrePixel(FGeometry), -double(FGeometry.Angle));
    }
    UpdateFeedback();
}

void TRectTracker::MoveTrack(int x, int y, TShiftState shift)
{
    if (HotTrackActive()) {
        MoveHotTrack(FActiveHandle - kHotTrackHandleBase, x, y);
        return;
    }
    const TRectTrackGeometry before = FGeometry;
    FCurrentPoint = TPoint{x, y};
    // This uses the start centre and angle, the same frame as FStartLocal. Handle becomes the
    // active one only once the geometry has really changed.
    FCurrentLocal = TurnPixel(FCurrentPoint, CentrePixel(FStartGeometry), -double(FStartGeometry.Angle));
    MoveHandle(FActiveHandle, shift);
    const bool changed = !SameGeometry(before, FGeometry);
    FGeometry.Handle = changed ? FActiveHandle : before.Handle;
    // The rotation line follows the pointer even when the angle stays.
    if (changed || FActiveHandle == kRotationHandle)
        UpdateFeedback();
}

void TRectTracker::MoveHandle(int handle, TShiftState shift)
{
    const TScaleCanvas* c = Canvas();
    if (!c)
        return;
    const TRectTrackGeometry& s = FStartGeometry;
    const double w0 = s.Width, h0 = s.Height;
    double cx = s.CenterX, cy = s.CenterY, w = w0, h = h0, angle = s.Angle;
    const bool symmetric = shift & ssShift;
    // For example, with w0 = 40 mm, dragging handle 5 right by 10 mm gives w = Snap(50). With
    // Shift, factor 2 gives 60 and the centre stays.
    const double factor = symmetric ? 2.0 : 1.0;
    const double dx = c->PixelToLength(FCurrentLocal.X - FStartLocal.X);
    const double dy = c->PixelToLength(FCurrentLocal.Y - FStartLocal.Y);

    if (handle >= 0 && handle < kRotationHandle) {
        // Direction from the fixed side to the grabbed one, in the figure's own frame.
        static constexpr int kSignX[8] = {-1, 1, 1, -1, 0, 1, 0, -1};
        static constexpr int kSignY[8] = {-1, -1, 1, 1, -1, 0, 1, 0};
        const int sx = kSignX[handle], sy = kSignY[handle];
        if (sx != 0)
            w = Snap(w0 + sx * factor * dx);
        if (sy != 0)
            h = Snap(h0 + sy * factor * dy);
        // For example, with w0 = 40 and h0 = 20, a corner drag to w = 50 and h = 30 gives ratios
        // 1.25 < 1.5, so h becomes 25.
        if (handle < 4 && w0 != 0 && h0 != 0) {
            // The smaller enlargement wins, so the start proportions hold.
            if (h / h0 > w / w0)
                h = h0 * w / w0;
            else
                w = w0 * h / h0;
        }
        // For example, the right-edge drag puts the centre at CenterX - 20 + 25, so the left edge
        // stays at CenterX - 20. The offset is worked out unturned, then turned about the start
        // centre.
        if (!symmetric) {
            // The fixed corner or edge middle stays where it was on the page.
            double ox = s.CenterX - sx * w0 / 2 + sx * w / 2;
            double oy = s.CenterY - sy * h0 / 2 + sy * h / 2;
            TurnMM(ox, oy, s.CenterX, s.CenterY, s.Angle);
            cx = ox;
            cy = oy;
        }
    } else if (handle == kRotationHandle) {
        const TPoint centre = CentrePixel(s);
        const double px = double(FCurrentPoint.X) - centre.X - FGrabOffset.X;
        const double py = double(FCurrentPoint.Y) - centre.Y - FGrabOffset.Y;
        // For example, on a 1920-pixel screen the unit is 120. A radius under 140 then snaps to 15
        // degrees, under 260 to 10, under 380 to 5, under 500 to 1, and anything farther to 0.1.
        const int unit = ScreenWidthOf(FWindow) / 16;
        const double r = std::sqrt(px * px + py * py);
        double step;
        int cursor;
        if (shift & ssCtrl)
            step = 0.1, cursor = crTrackRotate01;
        else if (r < unit + 20)
            step = 15, cursor = crTrackRotate15;
        else if (r < 2 * unit + 20)
            step = 10, cursor = crTrackRotate10;
        else if (r < 3 * unit + 20)
            step = 5, cursor = crTrackRotate5;
        else if (r < 4 * unit + 20)
            step = 1, cursor = crTrackRotate1;
        else
            step = 0.1, cursor = crTrackRotate01;
        SetCursor(cursor);
        // The angle is the pointer's direction from the centre, snapped to the step. For example,
        // 37.4 degrees with step 15 gives RoundHalfEven(2.49) × 15, which is 30.
        angle = RoundHalfEven(Degrees(std::atan2(py + 1, px + 1)) / step) * step;
        // With Shift, the width grows by twice the change in distance from the centre, and the
        // height keeps the start ratio. Widths under 0.05 mm are not scaled.
        if (symmetric && w0 >= 0.05) {
            const double sdx = double(FStartPoint.X) - centre.X, sdy = double(FStartPoint.Y) - centre.Y;
            w = w0 + 2 * (c->PixelToLength(r) - c->PixelToLength(std::sqrt(sdx * sdx + sdy * sdy)));
            h = h0 * w / std::max(w0, 0.05);
        }
    }
    // Non-finite results fall back to the start values. Width and height are stored as absolute
    // values.
    FGeometry.CenterX = float(Sane(cx, s.CenterX));
    FGeometry.CenterY = float(Sane(cy, s.CenterY));
    FGeometry.Width = float(std::fabs(Sane(w, w0)));
    FGeometry.Height = float(std::fabs(Sane(h, h0)));
    FGeometry.Angle = float(Sane(angle, s.Angle));
}

void TRectTracker::MoveHotTrack(int index, int x, int y)
{
    const TScaleCanvas* c = Canvas();
    if (!c || index < 0 || index >= FHotCount)
        return;
    SetCursor(crTrackPoint);
    THotTrackItem& item = FHotTrack.Items[std::size_t(index)];
    const double cx = FGeometry.CenterX, cy = FGeometry.CenterY;
    // The handle centre under the pointer is converted to mm and turned back into the figure's
    // frame.
    double mx = c->PixelToX(x - FGrabOffset.X), my = c->PixelToY(y - FGrabOffset.Y);
    TurnMM(mx, my, cx, cy, -double(FGeometry.Angle));
    // A zero size divides by 1 instead, so the values stay finite.
    const double W = FGeometry.Width != 0 ? FGeometry.Width : 1.0;
    const double H = FGeometry.Height != 0 ? FGeometry.Height : 1.0;
    const double dx = mx - cx, dy = my - cy;
    if (item.Kind == hkPolar) {
        // Scaling dx by H/W undoes CalcHandles' (w·cos, h·sin) mapping, so atan2 gives back the
        // angle and hypot/H gives back the radius.
        const double u = H * dx / W;
        double a = Degrees(std::atan2(dy, u));
        // Whole turns at once: a range far from the pointer's angle must not loop.
        if (a < item.YMin)
            a += 360.0 * std::ceil((double(item.YMin) - a) / 360.0);
        // For example, with a range of -90 to 90, an angle of -120 is first lifted to 240. It then
        // drops back to -120, since it is more than 180 above the midpoint 0, and is clamped to
        // -90.
        if (a - (double(item.YMin) + item.YMax) / 2 > 180)
            a -= 360;
        item.YValue = float(ClampItem(a, item.YMin, item.YMax));
        item.XValue = float(ClampItem(std::sqrt(u * u + dy * dy) / H, item.XMin, item.XMax));
    } else {
        item.XValue = float(ClampItem(dx / W, item.XMin, item.XMax));
        item.YValue = float(ClampItem(dy / H, item.YMin, item.YMax));
    }
    UpdateFeedback();
}

void TRectTracker::FinishTrack(int, int, TShiftState)
{
    // OnChange fires even when the geometry did not change. A parameter drag reports its edited
    // item through OnAdjustEnd instead.
    ClearFeedback();
    if (HotTrackActive()) {
        const int i = FActiveHandle - kHotTrackHandleBase;
        if (OnAdjustEnd)
            OnAdjustEnd(*this, i, FHotTrack.Items[std::size_t(i)]);
    } else {
        FGeometry.Handle = FActiveHandle;
        if (OnChange)
            OnChange(*this, FGeometry);
    }
    HideHandles();
    ShowHandles();
}

void TRectTracker::AbortTrack()
{
    // This restores whichever state the drag edited, and no callback is called.
    ClearFeedback();
    if (HotTrackActive())
        FHotTrack = FStartHotTrack;
    else
        FGeometry = FStartGeometry;
    HideHandles();
    ShowHandles();
}
