#pragma once
// Rotation about a centre, used by figures to turn their corners (in mm) and to map hit
// points back (in pixels). A positive angle turns clockwise on the page (y points down).

#include "platform/Types.h"

class TTransform {
public:
    TTransform() { Reset(); }

    void Reset();
    void SetCentre(double cx, double cy);
    // matrix := R x matrix, R turning by angle degrees.
    void Rotate(double angle);

    TFloatPoint Map(double x, double y) const;
    // The inverse mapping of an integer point, rounded halves to even.
    TPoint MapInverse(TPoint p) const;

    double CentreX() const { return FCX; }
    double CentreY() const { return FCY; }
    double Matrix(int row, int col) const { return FMatrix[row][col]; }
    double Inverse(int row, int col) const { return FInverse[row][col]; }

private:
    void UpdateInverse();

    double FMatrix[3][3];
    double FInverse[3][3];
    double FCX = 0;
    double FCY = 0;
};
