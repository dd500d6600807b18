#pragma once
// What a figure needs of the document it belongs to and of that document's drawing surface.
// The document window implements both; figures made outside a document have no owner, and
// tests use a fake. Neither interface owns anything a figure holds.

#include <QString>

#include "figures/RegionScaleCanvas.h"
#include "platform/Types.h"

class TCustomTracker;
class TScaleCanvas;

// Keys and buttons held during a drag.
using TShiftState = unsigned;
enum : TShiftState { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32 };

// The drawing surface of a document window, as figures and their trackers see it.
class TFigureWindow {
public:
    virtual ~TFigureWindow() = default;

    // The active screen canvas: the off-screen one while painting, else the window's own.
    virtual TScaleCanvas& ScreenCanvas() = 0;
    // Marks a rectangle of window pixels for repainting, without erasing.
    virtual void InvalidateRect(const TRect& rect) = 0;
    // The pixel rectangle being painted right now.
    virtual TRect UpdateRect() const = 0;

    // Tracker drags. A drag runs from TCustomTracker::TrackAt (mouse press) over Tracking
    // (moves, key changes) to EndTrack (release) or CancelTrack (Escape). Between
    // BeginTrackFeedback and EndTrackFeedback the window sends its mouse moves, key changes
    // and the release to that tracker, and calls tracker.PaintFeedback() at the end of each
    // paint event, after figures and handles: rubber bands and previews are overlay state,
    // never drawn outside the paint event.
    virtual void BeginTrackFeedback(TCustomTracker& tracker) { (void)tracker; }
    virtual void EndTrackFeedback(TCustomTracker& tracker) { (void)tracker; }
    // The mouse cursor by tracker cursor number (0: the window's normal cursor); see
    // TrackerCursor in trackers/TrackerCursors.h.
    virtual int TrackCursor() const { return 0; }
    virtual void SetTrackCursor(int number) { (void)number; }
    // Shift, Ctrl and Alt as held right now.
    virtual TShiftState KeyState() const { return 0; }
    // Width of the screen in pixels; 0 lets the tracker ask the primary screen.
    virtual int ScreenWidth() const { return 0; }
};

// The document a figure belongs to.
class TFigureOwner {
public:
    virtual ~TFigureOwner() = default;

    // The drawing surface; none while the document has no window.
    virtual TFigureWindow* Window() = 0;

    // Label clipping ("Etiketten abgrenzen"): the option is visible when the sheet has
    // print regions; checked is the document's own on/off state.
    virtual bool ClipOptionVisible() const = 0;
    virtual bool ClipToLabels() const = 0;
    // One device region per label of the sheet, in the screen canvas's pixels.
    virtual const TDeviceRegionList& ScreenClipRegions() = 0;

    // Opens an undo step for the selection of the current design, with the caption.
    virtual void RecordUndo(const QString& caption) = 0;

    // The editor's grid step in mm for snapping new figures.
    virtual double SnapStep() const = 0;

    // A figure changed itself outside an editing command (a counter that kept its new start
    // value after printing): the document must be saved to keep it.
    virtual void MarkModified() {}
};
