#pragma once
// The selection handles of one figure. This base knows nothing of figures: it reports the
// start and end of a drag through callbacks and works in the surface's screen pixels. The
// rectangle and line trackers (trackers/TRectTracker.h, trackers/TLineTracker.h) derive from it
// and add handles, drag feedback and the geometry callbacks.
//
// A drag is driven by the document window's mouse and key events:
//   mouse press    TrackAt(x, y)            true when a handle was hit; the drag has started
//                                           (OnBeforeTrack fired, feedback shown)
//   mouse move     Tracking(x, y, shift)    new geometry, feedback repainted
//   key press/up   KeyStateChanged(shift)   Shift or Ctrl changed: Tracking at the last point
//   release        EndTrack(x, y, shift)    geometry callbacks, then OnAfterTrack
//   capture lost   EndTrackAtLast()         like a release at the last point
//   Escape         CancelTrack()            ends without applying (OnCancelTrack)
// While a drag runs, the window draws the feedback in its paint event through PaintFeedback
// (see TFigureWindow::BeginTrackFeedback).

#include <functional>

#include "figures/FigureOwner.h"

// The handle index of the rotation handle of a rectangle tracker.
constexpr int kRotationHandle = 8;
// Handle indices of shape parameters start here (100 + item index).
constexpr int kHotTrackHandleBase = 100;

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

class TScaleCanvas;

class TCustomTracker {
public:
    explicit TCustomTracker(TFigureWindow* window) : FWindow(window) {}
    virtual ~TCustomTracker();
    TCustomTracker(const TCustomTracker&) = delete;
    TCustomTracker& operator=(const TCustomTracker&) = delete;

    // A drag starts (before any feedback): figures open their undo step here.
    std::function<void(TCustomTracker&)> OnBeforeTrack;
    // The drag has ended (released, capture lost or cancelled).
    std::function<void(TCustomTracker&)> OnAfterTrack;
    // The drag was cancelled: no geometry was applied. Figures whose feedback changed
    // them take that back here.
    std::function<void(TCustomTracker&)> OnCancelTrack;
    // The editor's grid step in mm; without one, or with a step <= 0, nothing snaps.
    std::function<double()> OnSnapStep;

    // Starts a drag when a handle lies under the point; false when none does.
    virtual bool TrackAt(int x, int y);
    // Mouse move during a drag; ignored outside one.
    void Tracking(int x, int y, TShiftState shift);
    // A key went down or up during a drag: when Shift, Ctrl or Alt changed since the last
    // key event, the feedback follows at once without a mouse move.
    void KeyStateChanged(TShiftState shift);
    // Button released: applies the drag and ends it.
    void EndTrack(int x, int y, TShiftState shift);
    // The window lost the mouse: ends like a release at the last point.
    void EndTrackAtLast();
    // Ends the drag without applying it.
    void CancelTrack();
    bool IsTracking() const { return FActiveHandle >= 0; }
    // Draws the drag feedback on the window's screen canvas; called from the paint event.
    virtual void PaintFeedback();

    virtual void ShowHandles();
    virtual void HideHandles();
    virtual void CalcHandles();
    // The cursor number for the point; 0 for none of the tracker's own.
    virtual int CursorAt(int x, int y);
    virtual void InvalidateHandles();
    virtual void PaintHandles();

    void SetVisible(bool visible);
    bool Visible() const { return FVisible; }
    // The handle being dragged; -1 outside a drag.
    int ActiveHandle() const { return FActiveHandle; }
    TFigureWindow* Window() const { return FWindow; }
    // The last mouse point of the drag.
    TPoint LastPoint() const { return FLastPoint; }

protected:
    // Changes the geometry through assign; handles on show move along (repainted where they
    // were and where they are now). During a drag the handles stay where the drag began.
    void ReplaceGeometry(const std::function<void()>& assign);
    // The handle under the point, -1 for none; base: none.
    virtual int HandleAt(int x, int y);
    // The subclass's part of a drag: start, move, end with applying, cancel.
    virtual void StartTrack(int x, int y, TShiftState shift);
    virtual void MoveTrack(int x, int y, TShiftState shift);
    virtual void FinishTrack(int x, int y, TShiftState shift);
    virtual void AbortTrack();

    // Value rounded to the grid step (halves to even); unchanged without a usable step.
    double Snap(double value) const;
    // Whether the point lies within 4 pixels of the handle point on both axes.
    static bool NearHandle(TPoint handle, int x, int y);
    // The window's screen canvas; none without a window.
    TScaleCanvas* Canvas() const;
    void SetCursor(int number);

    TFigureWindow* FWindow = nullptr; // not owned
    bool FVisible = false;
    int FActiveHandle = -1;

private:
    // Cursor back, feedback off, OnAfterTrack, no active handle.
    void EndDrag();

    TPoint FLastPoint;
    TShiftState FLastShift = 0;
    TShiftState FKeyShift = 0;
    int FSavedCursor = 0;
};
