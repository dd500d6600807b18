#pragma once
// Selection handles of a line: a diamond on each end point. Dragging one moves that end
// point by the mouse movement, snapped to the grid; the other stays. The drag flow is
// TCustomTracker's (TrackAt, Tracking, EndTrack, CancelTrack).

#include <array>

#include "figures/CustomTracker.h"

class TLineTracker : public TCustomTracker {
public:
    explicit TLineTracker(TFigureWindow* window);

    // The final end points at the end of a drag (Handle: 0 or 1, the end point dragged).
    std::function<void(TLineTracker&, const TLineTrackGeometry&)> OnChange;
    // Optional own rubber band for the end points; called from PaintFeedback.
    std::function<void(TLineTracker&, const TLineTrackGeometry&, bool& handled)> OnDrawOutline;

    // Copies the figure's end points; handles on show follow them.
    void SetGeometry(const TLineTrackGeometry& geometry);
    const TLineTrackGeometry& Geometry() const { return FGeometry; }
    TPoint EndPoint(int index) const { return FEndPoints.at(std::size_t(index)); }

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
    std::array<TPoint, 2> LinePixels() const;
    void UpdateFeedback();
    void ClearFeedback();

    TLineTrackGeometry FGeometry;
    TLineTrackGeometry FStartGeometry;
    std::array<TPoint, 2> FEndPoints{};
    TPoint FStartPoint;
    TRect FFeedbackBounds; // empty while no feedback is on show
};
