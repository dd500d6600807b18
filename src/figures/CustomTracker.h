#pragma once
// The selection handles of one figure. This base knows nothing of figures: it reports the
// start and end of a drag through callbacks and works in the surface's screen pixels. The
// rectangle and line trackers derive from it and add handles, drag feedback and the
// geometry callbacks.

#include <functional>

#include "figures/FigureOwner.h"

// Keys and buttons held during a drag.
using TShiftState = unsigned;
enum : TShiftState { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32 };

// The handle index of the rotation handle of a rectangle tracker.
constexpr int kRotationHandle = 8;

// Geometry a rectangle tracker works on: mm and degrees (clockwise on the page).
struct TRectTrackGeometry {
    float CenterX = 0;
    float CenterY = 0;
    float Width = 0;
    float Height = 0;
    float Angle = 0;
    int Handle = -1; // the handle that produced it
};

// The two end points of a line in mm.
struct TLineTrackGeometry {
    float X1 = 0;
    float Y1 = 0;
    float X2 = 0;
    float Y2 = 0;
    int Handle = -1;
};

class TCustomTracker {
public:
    explicit TCustomTracker(TFigureWindow* window) : FWindow(window) {}
    virtual ~TCustomTracker() = default;
    TCustomTracker(const TCustomTracker&) = delete;
    TCustomTracker& operator=(const TCustomTracker&) = delete;

    // A drag starts (before any feedback): figures open their undo step here.
    std::function<void(TCustomTracker&)> OnBeforeTrack;
    // The drag loop has ended.
    std::function<void(TCustomTracker&)> OnAfterTrack;

    virtual void StartTrack(int x, int y, TShiftState shift);
    virtual void Tracking(int x, int y, TShiftState shift);
    virtual void EndTrack(int x, int y, TShiftState shift);
    virtual void ShowHandles();
    virtual void HideHandles();
    virtual void CalcHandles();
    // Runs a drag when a handle lies under the point; false when none does.
    virtual bool TrackAt(int x, int y);
    // The cursor number for the point; 0 for none of the tracker's own.
    virtual int CursorAt(int x, int y);
    virtual void InvalidateHandles();
    virtual void PaintHandles();

    void SetVisible(bool visible);
    bool Visible() const { return FVisible; }
    // The handle being dragged; -1 outside a drag.
    int ActiveHandle() const { return FActiveHandle; }
    TFigureWindow* Window() const { return FWindow; }

protected:
    TFigureWindow* FWindow = nullptr; // not owned
    bool FVisible = false;
    int FActiveHandle = -1;
};
