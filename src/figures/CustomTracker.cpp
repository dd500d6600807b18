#include "figures/CustomTracker.h"

#include <cmath>
#include <cstdlib>

#include "figures/ScaleCanvas.h"
#include "platform/Rounding.h"

namespace {
constexpr TShiftState kKeyMask = ssShift | ssCtrl | ssAlt;
}

TCustomTracker::~TCustomTracker()
{
    // A figure freed during its drag must not leave the window painting a dead tracker.
    if (IsTracking() && FWindow)
        FWindow->EndTrackFeedback(*this);
}

bool TCustomTracker::TrackAt(int x, int y)
{
    if (IsTracking() || !FWindow)
        return false;
    const int handle = HandleAt(x, y);
    if (handle < 0)
        return false;
    FActiveHandle = handle;
    const TShiftState shift = FWindow->KeyState() & kKeyMask;
    FKeyShift = shift;
    FLastShift = shift;
    if (OnBeforeTrack)
        OnBeforeTrack(*this);
    FSavedCursor = FWindow->TrackCursor();
    FLastPoint = TPoint{x, y};
    FWindow->BeginTrackFeedback(*this);
    StartTrack(x, y, shift);
    return true;
}

void TCustomTracker::Tracking(int x, int y, TShiftState shift)
{
    if (!IsTracking())
        return;
    FLastPoint = TPoint{x, y};
    FLastShift = shift;
    MoveTrack(x, y, shift);
}

void TCustomTracker::KeyStateChanged(TShiftState shift)
{
    if (!IsTracking())
        return;
    shift &= kKeyMask;
    if (shift == FKeyShift)
        return;
    FKeyShift = shift;
    Tracking(FLastPoint.X, FLastPoint.Y, shift);
}

void TCustomTracker::EndTrack(int x, int y, TShiftState shift)
{
    if (!IsTracking())
        return;
    FLastPoint = TPoint{x, y};
    FinishTrack(x, y, shift);
    EndDrag();
}

void TCustomTracker::EndTrackAtLast()
{
    EndTrack(FLastPoint.X, FLastPoint.Y, FLastShift);
}

void TCustomTracker::CancelTrack()
{
    if (!IsTracking())
        return;
    AbortTrack();
    if (OnCancelTrack)
        OnCancelTrack(*this);
    EndDrag();
}

void TCustomTracker::EndDrag()
{
    if (FWindow) {
        FWindow->SetTrackCursor(FSavedCursor);
        FWindow->EndTrackFeedback(*this);
    }
    if (OnAfterTrack)
        OnAfterTrack(*this);
    FActiveHandle = -1;
}

void TCustomTracker::PaintFeedback() {}

int TCustomTracker::HandleAt(int, int)
{
    return -1;
}

void TCustomTracker::StartTrack(int, int, TShiftState) {}

void TCustomTracker::MoveTrack(int, int, TShiftState) {}

void TCustomTracker::FinishTrack(int, int, TShiftState) {}

void TCustomTracker::AbortTrack() {}

void TCustomTracker::ShowHandles() {}

void TCustomTracker::HideHandles()
{
    InvalidateHandles();
}

void TCustomTracker::CalcHandles() {}

int TCustomTracker::CursorAt(int, int)
{
    return 0;
}

void TCustomTracker::InvalidateHandles() {}

void TCustomTracker::PaintHandles() {}

void TCustomTracker::SetVisible(bool visible)
{
    if (visible == FVisible)
        return;
    FVisible = visible;
    if (visible)
        ShowHandles();
    else
        HideHandles();
}

double TCustomTracker::Snap(double value) const
{
    const double step = OnSnapStep ? OnSnapStep() : 0.0;
    if (!(step > 0) || !std::isfinite(step))
        return value;
    const double snapped = RoundHalfEven(value / step) * step;
    return std::isfinite(snapped) ? snapped : value;
}

bool TCustomTracker::NearHandle(TPoint handle, int x, int y)
{
    return std::llabs((long long)x - handle.X) <= 4 && std::llabs((long long)y - handle.Y) <= 4;
}

TScaleCanvas* TCustomTracker::Canvas() const
{
    return FWindow ? &FWindow->ScreenCanvas() : nullptr;
}

void TCustomTracker::SetCursor(int number)
{
    if (FWindow)
        FWindow->SetTrackCursor(number);
}

void TCustomTracker::ReplaceGeometry(const std::function<void()>& assign)
{
    const bool shown = FVisible && !IsTracking();
    if (shown)
        InvalidateHandles();
    assign();
    if (shown) {
        CalcHandles();
        InvalidateHandles();
    }
}
