#include "shapes/RenderMan.h"

#include <cmath>

#include "shapes/TFloatKontur.h" // IsFlatEnough, BezierPoint
#include "shapes/WordartTransform.h"

namespace {

constexpr int kMaxDepth = 16;
constexpr double kQuadraticCoefficients[] = {1, 2, 1};
constexpr double kCubicCoefficients[] = {1, 3, 3, 1};

float Finite(float v)
{
    return std::isfinite(v) ? v : 0.0f;
}

bool IsFinite(TSinglePoint p)
{
    return std::isfinite(p.X) && std::isfinite(p.Y);
}

} // namespace

void TRenderMan::SetBox(float posX, float posY, float scaleX, float scaleY, float angle)
{
    FPosX = Finite(posX);
    FPosY = Finite(posY);
    FScaleX = Finite(scaleX);
    FScaleY = Finite(scaleY);
    FAngle = Finite(angle);
}

TSinglePoint TRenderMan::MapPointF(float x, float y) const
{
    if (FTransform)
        FTransform->Transform(x, y);
    return MatApply(FMatrix, x, y);
}

void TRenderMan::Render(const TKonturList& contours, TPolyPolygonData& polygons, TWordartTransform* transform)
{
    FTransform = transform;
    MatIdentity(FMatrix);
    MatTranslate(FMatrix, -0.5f, -0.5f);
    MatScale(FMatrix, FScaleX, FScaleY);
    MatRotate(FMatrix, FAngle);
    MatTranslate(FMatrix, FPosX, FPosY);
    RenderContours(contours, polygons, transform != nullptr);
}

void TRenderMan::RenderWithMatrix(const TKonturList& contours, TPolyPolygonData& polygons,
                                  const TAffineMatrix& matrix)
{
    FMatrix = matrix;
    FTransform = nullptr;
    RenderContours(contours, polygons, false);
}

void TRenderMan::Add(TSinglePoint device)
{
    // A damaged contour (NaN or infinity in a stored outline) leaves its point out rather
    // than drawing a spike to a made-up place.
    if (IsFinite(device))
        FPolygons->AddPointF(device.X, device.Y);
}

template <typename F>
void TRenderMan::Piece(const F& mapped, double t0, TSinglePoint q0, double t1, TSinglePoint q1)
{
    ++FDepth;
    double tm = t0 + (t1 - t0) * 0.5;
    // Never the exact middle: a symmetric bend puts the middle of a straight edge on its
    // chord, which would pass the test without being straight.
    if (tm == 0.5)
        tm = t0 + (t1 - t0) * 0.4;
    const TSinglePoint qm = mapped(tm);
    if (FDepth > kMaxDepth || !IsFinite(q0) || !IsFinite(qm) || !IsFinite(q1)
        || IsFlatEnough(q0.X, q0.Y, qm.X, qm.Y, q1.X, q1.Y)) {
        Add(q1);
    } else {
        Piece(mapped, t0, q0, tm, qm);
        Piece(mapped, tm, qm, t1, q1);
    }
    --FDepth;
}

template <typename F>
void TRenderMan::Flatten(const F& mapped)
{
    // The start point was added as the end of the stroke before.
    FDepth = 0;
    Piece(mapped, 0.0, mapped(0.0), 1.0, mapped(1.0));
}

void TRenderMan::RenderContours(const TKonturList& contours, TPolyPolygonData& polygons, bool bendLines)
{
    polygons.Clear();
    FPolygons = &polygons;
    for (int i = 0; i < contours.Count(); ++i) {
        TSinglePoint c{0, 0};
        for (const TStroke& s : contours.Contour(i).Strokes()) {
            switch (s.FKind) {
            case TStroke::skMoveTo:
                Add(MapPointF(s.FX1, s.FY1));
                break;
            case TStroke::skLineTo:
                if (bendLines) {
                    const TSinglePoint p{s.FX1, s.FY1};
                    Flatten([&](double t) {
                        const TSinglePoint u = LerpPoint(c, p, t);
                        return MapPointF(u.X, u.Y);
                    });
                } else {
                    Add(MapPointF(s.FX1, s.FY1));
                }
                break;
            case TStroke::skQuadTo: {
                const TSinglePoint control[] = {c, {s.FX1, s.FY1}, {s.FX2, s.FY2}};
                Flatten([&](double t) {
                    const TSinglePoint u = BezierPoint(control, kQuadraticCoefficients, t);
                    return MapPointF(u.X, u.Y);
                });
                break;
            }
            default: {
                const TSinglePoint control[] = {c, {s.FX1, s.FY1}, {s.FX2, s.FY2}, {s.FX3, s.FY3}};
                Flatten([&](double t) {
                    const TSinglePoint u = BezierPoint(control, kCubicCoefficients, t);
                    return MapPointF(u.X, u.Y);
                });
                break;
            }
            }
            c = s.EndPoint();
        }
        // A contour that gave no point (no strokes, or nothing usable) adds no empty polygon.
        if (polygons.OpenCount() > 0)
            polygons.ClosePolygon();
    }
    FPolygons = nullptr;
}
