#include "figures/CustomTracker.h"

void TCustomTracker::StartTrack(int, int, TShiftState) {}

void TCustomTracker::Tracking(int, int, TShiftState) {}

void TCustomTracker::EndTrack(int, int, TShiftState) {}

void TCustomTracker::ShowHandles() {}

void TCustomTracker::HideHandles()
{
    InvalidateHandles();
}

void TCustomTracker::CalcHandles() {}

bool TCustomTracker::TrackAt(int, int)
{
    return false;
}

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
