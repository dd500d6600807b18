#pragma once
// Single-precision 3 x 3 affine transformation for raster drawing: operations chain onto
// the current matrix, and MapPoint maps a destination pixel back to its source pixel
// through the inverse in 20.12 fixed point.

#include <cstdint>

#include "platform/Types.h"

class TTransformation {
public:
    TTransformation() { Reset(); }

    void Reset();
    // Turns by angle degrees (clockwise with y down) about (cx, cy).
    void Rotate(double angle, double cx = 0, double cy = 0);
    void Scale(double sx, double sy);
    void Translate(double tx, double ty);

    // Forward mapping in floating point (bounding boxes of transformed corners).
    TFloatPoint Apply(double x, double y) const;
    // Inverse mapping in fixed point: (x*a + y*b + c + 2047) >> 12.
    TPoint MapPoint(int x, int y);

    float Matrix(int row, int col) const { return FMatrix[row][col]; }
    float Inverse(int row, int col);
    std::int32_t Fixed(int row, int col);
    std::int32_t FixedInverse(int row, int col);

private:
    // op x matrix: op is applied after what is there.
    void Multiply(const double op[3][3]);
    void Refresh();

    float FMatrix[3][3];
    float FInverse[3][3];
    std::int32_t FFixed[3][3];
    std::int32_t FFixedInverse[3][3];
    bool FFixedValid = false;
};
