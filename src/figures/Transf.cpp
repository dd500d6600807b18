#include "figures/Transf.h"

#include <cmath>

#include "figures/GeoHelpers.h"
#include "platform/Rounding.h"

namespace {

void SetIdentity(double m[3][3])
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[r][c] = r == c ? 1.0 : 0.0;
}

} // namespace

void TTransform::Reset()
{
    SetIdentity(FMatrix);
    SetIdentity(FInverse);
}

void TTransform::SetCentre(double cx, double cy)
{
    FCX = cx;
    FCY = cy;
}

void TTransform::Rotate(double angle)
{
    double s, c;
    SinCosDegrees(angle, s, c);
    const double r[3][3] = {{c, -s, 0}, {s, c, 0}, {0, 0, 1}};
    double m[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = r[i][0] * FMatrix[0][j] + r[i][1] * FMatrix[1][j] + r[i][2] * FMatrix[2][j];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            FMatrix[i][j] = m[i][j];
    UpdateInverse();
}

void TTransform::UpdateInverse()
{
    const double(&m)[3][3] = FMatrix;
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
        - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
        + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    if (det == 0 || !std::isfinite(det)) {
        SetIdentity(FInverse);
        return;
    }
    const double k = 1.0 / det;
    FInverse[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) * k;
    FInverse[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * k;
    FInverse[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * k;
    FInverse[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) * k;
    FInverse[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * k;
    FInverse[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * k;
    FInverse[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) * k;
    FInverse[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * k;
    FInverse[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * k;
}

TFloatPoint TTransform::Map(double x, double y) const
{
    const double dx = x - FCX;
    const double dy = y - FCY;
    return TFloatPoint{FCX + dx * FMatrix[0][0] + dy * FMatrix[0][1] + FMatrix[0][2],
                       FCY + dx * FMatrix[1][0] + dy * FMatrix[1][1] + FMatrix[1][2]};
}

TPoint TTransform::MapInverse(TPoint p) const
{
    const double dx = double(p.X) - FCX;
    const double dy = double(p.Y) - FCY;
    return TPoint{RoundToInt(FCX + dx * FInverse[0][0] + dy * FInverse[0][1] + FInverse[0][2]),
                  RoundToInt(FCY + dx * FInverse[1][0] + dy * FInverse[1][1] + FInverse[1][2])};
}
