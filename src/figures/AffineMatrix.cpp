#include "figures/AffineMatrix.h"

#include "figures/GeoHelpers.h"
#include "platform/Rounding.h"

void MatIdentity(TAffineMatrix& m)
{
    m = {1, 0, 0, 0, 1, 0, 0, 0, 1};
}

void MatMultiply(const TAffineMatrix& a, const TAffineMatrix& b, TAffineMatrix& r)
{
    // Into a temporary first: r is often one of the factors.
    TAffineMatrix t;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            t[row * 3 + col] = a[row * 3] * b[col] + a[row * 3 + 1] * b[3 + col] + a[row * 3 + 2] * b[6 + col];
    r = t;
}

void MatScale(TAffineMatrix& m, float sx, float sy)
{
    const TAffineMatrix op{sx, 0, 0, 0, sy, 0, 0, 0, 1};
    MatMultiply(op, m, m);
}

void MatTranslate(TAffineMatrix& m, float tx, float ty)
{
    const TAffineMatrix op{1, 0, tx, 0, 1, ty, 0, 0, 1};
    MatMultiply(op, m, m);
}

void MatRotate(TAffineMatrix& m, float degrees)
{
    // Exact at the quarter turns, so turned rectangles stay axis-aligned.
    double s, c;
    SinCosDegrees(degrees, s, c);
    const float fs = float(s), fc = float(c);
    const TAffineMatrix op{fc, -fs, 0, fs, fc, 0, 0, 0, 1};
    MatMultiply(op, m, m);
}

void MatRotateAbout(TAffineMatrix& m, float cx, float cy, float degrees)
{
    MatTranslate(m, -cx, -cy);
    MatRotate(m, degrees);
    MatTranslate(m, cx, cy);
}

TSinglePoint MatApply(const TAffineMatrix& m, float x, float y)
{
    return {m[0] * x + m[1] * y + m[2], m[3] * x + m[4] * y + m[5]};
}

TPoint MatApplyRound(const TAffineMatrix& m, float x, float y)
{
    const TSinglePoint p = MatApply(m, x, y);
    return {RoundToInt(p.X), RoundToInt(p.Y)};
}
