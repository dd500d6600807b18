#pragma once
// Where a restored window goes: stored bounds fitted onto the screen, so a window saved on a
// larger screen or a since-removed monitor comes back whole and visible.

#include "platform/Types.h"

// Window states as stored in the settings.
enum TStoredWindowState { wsNormal = 0, wsMinimized = 1, wsMaximized = 2 };

struct TFormBounds {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    friend bool operator==(const TFormBounds&, const TFormBounds&) = default;
};

// Limits the size to the screen area, moves a window that reaches past the right or bottom
// edge back so that it ends there, and then one that starts before the left or top edge to
// that edge. screen is the usable area (half-open); its origin is (0, 0) on a single screen.
TFormBounds ClampFormBounds(const TFormBounds& stored, const TRect& screen);
