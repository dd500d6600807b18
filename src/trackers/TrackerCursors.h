#pragma once
// The mouse cursors of the selection trackers, by the numbers CursorAt hands out. The
// images are drawn here at first use; they need a running GUI application.

#include <QCursor>
#include <QPixmap>

enum TTrackerCursor : int {
    crTrackNone = 0,        // the window's normal cursor
    crTrackRotate = 200,    // over the rotation handle
    crTrackRotate15 = 201,  // rotating in steps of 15 degrees
    crTrackRotate10 = 202,  // 10
    crTrackRotate5 = 203,   // 5
    crTrackRotate1 = 204,   // 1
    crTrackRotate01 = 205,  // 0.1
    crTrackPoint = 210,     // drag a point (shape parameter, line end)
    crTrackSizeNS = 211,    // size vertically
    crTrackSizeNWSE = 212,  // size along top-left to bottom-right
    crTrackSizeWE = 213,    // size horizontally
    crTrackSizeNESW = 214,  // size along top-right to bottom-left
};

bool IsTrackerCursor(int number);
// The 32 x 32 image of a tracker cursor; null for other numbers.
QPixmap TrackerCursorImage(int number);
// The cursor of a number; 0 and unknown numbers give the arrow.
QCursor TrackerCursor(int number);
