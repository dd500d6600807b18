#pragma once
// Small integer geometry helpers of the drawing code. Integer results saturate instead of
// overflowing; rounding is halves to even.

#include <span>

#include "platform/Types.h"

// Sine and cosine of an angle in degrees, exact at the quarter turns.
void SinCosDegrees(double degrees, double& sine, double& cosine);

// round(a + (b - a) * t)
int Interpolate(int a, int b, double t);
TPoint Interpolate(TPoint a, TPoint b, double t);

// value kept within the range of the two limits, given in either order.
int ClampInt(int value, int limit1, int limit2);
double ClampDouble(double value, double limit1, double limit2);

TPoint PointAdd(TPoint a, TPoint b);
TPoint PointSub(TPoint a, TPoint b);

int RectWidth(const TRect& r);
int RectHeight(const TRect& r);
// The smallest rectangle holding both; an empty rectangle (no width or no height) adds
// nothing, as the platform's rectangle union did.
TRect UnionRect(const TRect& a, const TRect& b);

// Turns p about the centre by angle degrees (clockwise on the page), rounding each
// coordinate. The sine and cosine of the last angle are kept for the next call.
TPoint RotatePoint(TPoint p, TPoint centre, double angle);

// Fills the corners top-left, top-right, bottom-right, bottom-left and, with room for a
// fifth point, the top-left again to close the outline. Fewer than four points throws.
void RectToArray(const TRect& r, std::span<TPoint> points);

// Moves every point by the offset.
void OffsetPoints(std::span<TPoint> points, TPoint offset);
