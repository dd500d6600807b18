#pragma once
// Selection handles of every figure but the line: four corners and four edge middles to
// size, a rotation handle right of the right edge, and one diamond per shape parameter.
// Works on a TRectTrackGeometry (mm, degrees) and reports through callbacks; the drag flow
// is TCustomTracker's (TrackAt, Tracking, EndTrack, CancelTrack).
//
// Handles: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left, 4 top, 5 right,
// 6 bottom, 7 left, 8 rotation, 100 + i shape parameter i.
//
// Dragging a corner keeps the start proportions and the opposite corner; an edge keeps the
// opposite edge; with Shift the centre stays and the size changes twice as fast. Sizes snap
// to the grid. The rotation handle snaps the angle in steps that get finer with the
// distance from the centre (always 0.1 degrees with Ctrl); with Shift it also scales.

#include <array>
#include <cstdint>

#include "figures/CustomTracker.h"
#include "shapes/AutoShape.h"

// FHandleSet bits.
enum : std::uint8_t { hsCorners = 1, hsEdges = 2, hsRotation = 4, hsAll = 7 };

class TRectTracker : public TCustomTracker {
public:
    explicit TRectTracker(TFigureWindow* window);

    // The figure draws its own rubber band for the geometry and sets handled; otherwise the
    // tracker draws the turned rectangle. Called from PaintFeedback, on the screen canvas
    // with a clear brush and a 1-pixel pen set.
    std::function<void(TRectTracker&, const TRectTrackGeometry&, bool& handled)> OnDrawOutline;
    // The final geometry at the end of a drag, also when nothing changed.
    std::function<void(TRectTracker&, const TRectTrackGeometry&)> OnChange;
    // A shape parameter is being dragged: the receiver draws the preview for the item.
    // Called from PaintFeedback.
    std::function<void(TRectTracker&, int index, const THotTrackItem&)> OnAdjust;
    // The parameter drag ended with this item.
    std::function<void(TRectTracker&, int index, const THotTrackItem&)> OnAdjustEnd;

    // Copies the figure's geometry; handles on show follow it.
    void SetGeometry(const TRectTrackGeometry& geometry);
    const TRectTrackGeometry& Geometry() const { return FGeometry; }
    const TRectTrackGeometry& StartGeometry() const { return FStartGeometry; }
    // The shape parameters; every value is kept within its range (Sanitize) before any
    // handle maps it.
    void SetHotTrack(const THotTrackBlock& block);
    const THotTrackBlock& HotTrack() const { return FHotTrack; }
    void SetHandleSet(std::uint8_t set);
    std::uint8_t HandleSet() const { return FHandleSet; }

    // Handle points after rotation (0...8) and of the shape parameters, from CalcHandles.
    TPoint HandlePoint(int index) const { return FHandlePoints.at(std::size_t(index)); }
    TPoint HotTrackPoint(int index) const { return FHotPoints.at(std::size_t(index)); }
    int HotTrackPointCount() const { return FHotCount; }

    void ShowHandles() override;
    void CalcHandles() override;
    int CursorAt(int x, int y) override;
    void InvalidateHandles() override;
    void PaintHandles() override;
    void PaintFeedback() override;

protected:
    int HandleAt(int x, int y) override;
    void StartTrack(int x, int y, TShiftState shift) override;
    void MoveTrack(int x, int y, TShiftState shift) override;
    void FinishTrack(int x, int y, TShiftState shift) override;
    void AbortTrack() override;

private:
    // The handle under the point and the grab offset it implies.
    int HitHandle(int x, int y, TPoint& grabOffset) const;
    bool HotTrackActive() const { return FActiveHandle >= kHotTrackHandleBase; }
    void MoveHandle(int handle, TShiftState shift);
    void MoveHotTrack(int index, int x, int y);
    // The four corners of a geometry in pixels, turned by its angle.
    std::array<TPoint, 4> OutlinePoints(const TRectTrackGeometry& g) const;
    TPoint CentrePixel(const TRectTrackGeometry& g) const;
    // Pixel rectangle the feedback covers now; asks the window to repaint it and the last.
    void UpdateFeedback();
    void ClearFeedback();
    // Point turned by degrees about the centre, rounding the offsets; sin and cos of the
    // last angle are kept since a drag turns many points by the same angle.
    TPoint TurnPixel(TPoint p, TPoint centre, double degrees);
    void TurnMM(double& x, double& y, double cx, double cy, double degrees);

    THotTrackBlock FHotTrack;
    THotTrackBlock FStartHotTrack; // to take a cancelled parameter drag back
    TPoint FStartPoint;
    TPoint FCurrentPoint;
    TPoint FStartLocal;
    TPoint FCurrentLocal;
    TPoint FGrabOffset;
    std::array<TPoint, 9> FPlainPoints{};  // before rotation
    std::array<TPoint, 9> FHandlePoints{}; // after rotation
    std::array<TPoint, kMaxHotTrackItems> FHotPoints{};
    int FHotCount = 0;
    TRectTrackGeometry FGeometry;
    TRectTrackGeometry FStartGeometry;
    std::uint8_t FHandleSet = hsAll;
    TRect FFeedbackBounds; // empty while no feedback is on show
    double FPixelAngle = 0, FPixelSin = 0, FPixelCos = 1;
    double FMMAngle = 0, FMMSin = 0, FMMCos = 1;
};
