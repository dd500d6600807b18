#pragma once
// Basic value types shared by every layer: integer device geometry as on the original
// platform (rectangles are half-open: Right and Bottom lie just outside) and 0x00BBGGRR colours.

#include <cstdint>

using TColor = std::uint32_t;

// A pen or fill colour of 1 (or -1) means "no colour": no pen, no fill. clNone is the
// toolkit's own "no colour"; it means the same wherever a colour is set or read.
constexpr TColor clNoColor = 1;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr bool IsNoColor(TColor c) { return c == clNoColor || c == 0xFFFFFFFFu || c == clNone; }
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;

constexpr TColor RGB(int r, int g, int b)
{
    return TColor(r & 0xFF) | (TColor(g & 0xFF) << 8) | (TColor(b & 0xFF) << 16);
}
constexpr int GetRValue(TColor c) { return int(c & 0xFF); }
constexpr int GetGValue(TColor c) { return int((c >> 8) & 0xFF); }
constexpr int GetBValue(TColor c) { return int((c >> 16) & 0xFF); }

struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

struct TFloatPoint {
    double X = 0;
    double Y = 0;
    friend bool operator==(const TFloatPoint&, const TFloatPoint&) = default;
};
