#pragma once
// The outline renderer: glyph contours in the unit square (or any contour space) go through
// a wordart transform and a 3 x 3 matrix into device pixels, lines and curves flattened
// adaptively in device space to within 0.7 pixels, and are collected as integer polygons.
// A bent straight edge thus becomes a curve, and the number of points follows the device
// size: the same text at 600 dpi yields many more points than on screen.

#include "figures/AffineMatrix.h"
#include "shapes/TKontur.h"
#include "shapes/TPolyPolygonData.h"

class TWordartTransform;

class TRenderMan {
public:
    // The box Render places the unit square in: its centre and size in device pixels and its
    // turn in degrees about the centre. Values that are not numbers count as 0.
    void SetBox(float posX, float posY, float scaleX, float scaleY, float angle);
    float PosX() const { return FPosX; }
    float PosY() const { return FPosY; }
    float ScaleX() const { return FScaleX; }
    float ScaleY() const { return FScaleY; }
    float Angle() const { return FAngle; }

    // Clears polygons and fills it with the contours drawn through transform (none: straight
    // into the box) and the box. One polygon per contour that yields points. The transform
    // is not owned; it stays referenced until the next call.
    void Render(const TKonturList& contours, TPolyPolygonData& polygons, TWordartTransform* transform);
    // The same through the matrix alone, lines taken straight; the box is not used.
    void RenderWithMatrix(const TKonturList& contours, TPolyPolygonData& polygons, const TAffineMatrix& matrix);

    // A contour point to device pixels: the transform first, if any, then the matrix.
    TSinglePoint MapPointF(float x, float y) const;

    const TAffineMatrix& Matrix() const { return FMatrix; }
    TWordartTransform* Transform() const { return FTransform; }

private:
    void RenderContours(const TKonturList& contours, TPolyPolygonData& polygons, bool bendLines);
    template <typename F>
    void Flatten(const F& mapped);
    template <typename F>
    void Piece(const F& mapped, double t0, TSinglePoint q0, double t1, TSinglePoint q1);
    void Add(TSinglePoint device);

    TPolyPolygonData* FPolygons = nullptr; // set only during a call
    TWordartTransform* FTransform = nullptr;
    int FDepth = 0;
    TAffineMatrix FMatrix{1, 0, 0, 0, 1, 0, 0, 0, 1};
    float FPosX = 0;
    float FPosY = 0;
    float FScaleX = 0;
    float FScaleY = 0;
    float FAngle = 0;
};
