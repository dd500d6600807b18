#pragma once
// Single-precision 3 x 3 affine matrices for turning, scaling and moving points of figures,
// text effects and metafile playback. Nine floats m0..m8, row-major; a point (x, y) maps to
// (m0 x + m1 y + m2, m3 x + m4 y + m5). Every building operation multiplies from the left
// (M := Op x M), so operations act on points in the order they were applied to the matrix.
// A positive angle turns clockwise on the page (y points down).

#include <array>

#include "platform/Types.h"

using TAffineMatrix = std::array<float, 9>;

// M := identity
void MatIdentity(TAffineMatrix& m);
// r := a x b; r may be a or b.
void MatMultiply(const TAffineMatrix& a, const TAffineMatrix& b, TAffineMatrix& r);
// M := diag(sx, sy, 1) x M
void MatScale(TAffineMatrix& m, float sx, float sy);
// M := translation(tx, ty) x M
void MatTranslate(TAffineMatrix& m, float tx, float ty);
// M := rotation(degrees) x M
void MatRotate(TAffineMatrix& m, float degrees);
// Turns about (cx, cy): translate by (-cx, -cy), rotate, translate back.
void MatRotateAbout(TAffineMatrix& m, float cx, float cy, float degrees);

struct TSinglePoint {
    float X = 0;
    float Y = 0;
    friend bool operator==(const TSinglePoint&, const TSinglePoint&) = default;
};

TSinglePoint MatApply(const TAffineMatrix& m, float x, float y);
// The same, each coordinate rounded halves to even (saturating).
TPoint MatApplyRound(const TAffineMatrix& m, float x, float y);
