#pragma once
// A document window for tracker drags: 4 pixels per mm, a 1 mm grid, a screen 1600 pixels
// wide (rotation steps change every 100 pixels), and records of cursors, repaints and the
// tracker whose feedback it would paint.

#include <QStringList>
#include <vector>

#include "figures/CustomTracker.h"
#include "figures/Figures.h"
#include "figures/ScaleCanvas.h"
#include "platform/RecordingCanvas.h"

class TTrackWindow : public TFigureOwner, public TFigureWindow {
public:
    TTrackWindow() : Canvas(Device)
    {
        Canvas.SetPixelsPerMMX(4);
        Canvas.SetPixelsPerMMY(4);
    }

    TFigureWindow* Window() override { return this; }
    bool ClipOptionVisible() const override { return false; }
    bool ClipToLabels() const override { return false; }
    const TDeviceRegionList& ScreenClipRegions() override { return Regions; }
    void RecordUndo(const QString& caption) override { UndoCaptions << caption; }
    double SnapStep() const override { return Step; }

    TScaleCanvas& ScreenCanvas() override { return Canvas; }
    void InvalidateRect(const TRect& rect) override { Invalidated.push_back(rect); }
    TRect UpdateRect() const override { return TRect{-32000, -32000, 32000, 32000}; }

    void BeginTrackFeedback(TCustomTracker& tracker) override { Feedback = &tracker; }
    void EndTrackFeedback(TCustomTracker& tracker) override
    {
        if (Feedback == &tracker)
            Feedback = nullptr;
    }
    int TrackCursor() const override { return Cursor; }
    void SetTrackCursor(int number) override
    {
        Cursor = number;
        Cursors.push_back(number);
    }
    TShiftState KeyState() const override { return Keys; }
    int ScreenWidth() const override { return 1600; }

    // What the paint event would draw of the running drag.
    QStringList PaintFeedback()
    {
        Device.Clear();
        if (Feedback)
            Feedback->PaintFeedback();
        return Device.Log();
    }

    TRecordingCanvas Device;
    TScaleCanvas Canvas;
    TDeviceRegionList Regions;
    double Step = 1.0;
    QStringList UndoCaptions;
    std::vector<TRect> Invalidated;
    TCustomTracker* Feedback = nullptr;
    int Cursor = 0;
    std::vector<int> Cursors;
    TShiftState Keys = 0;
};
