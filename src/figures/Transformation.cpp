#include "figures/Transformation.h"

#include <cmath>
#include <limits>

#include "figures/GeoHelpers.h"
#include "platform/Rounding.h"

namespace {

constexpr double kFixedOne = 4096.0;
constexpr double kMinDeterminant = 0.00001;

int SaturateInt(__int128 v)
{
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(v);
}

} // namespace

void TTransformation::Reset()
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            FMatrix[r][c] = FInverse[r][c] = r == c ? 1.0f : 0.0f;
    FFixedValid = false;
}

void TTransformation::Multiply(const double op[3][3])
{
    float m[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = float(op[i][0] * FMatrix[0][j] + op[i][1] * FMatrix[1][j] + op[i][2] * FMatrix[2][j]);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            FMatrix[i][j] = m[i][j];
    FFixedValid = false;
}

void TTransformation::Rotate(double angle, double cx, double cy)
{
    const bool centred = cx != 0 || cy != 0;
    if (centred)
        Translate(-cx, -cy);
    double s, c;
    SinCosDegrees(angle, s, c);
    const double r[3][3] = {{c, -s, 0}, {s, c, 0}, {0, 0, 1}};
    Multiply(r);
    if (centred)
        Translate(cx, cy);
}

void TTransformation::Scale(double sx, double sy)
{
    const double m[3][3] = {{sx, 0, 0}, {0, sy, 0}, {0, 0, 1}};
    Multiply(m);
}

void TTransformation::Translate(double tx, double ty)
{
    const double m[3][3] = {{1, 0, tx}, {0, 1, ty}, {0, 0, 1}};
    Multiply(m);
}

void TTransformation::Refresh()
{
    const float(&m)[3][3] = FMatrix;
    const double det = double(m[0][0]) * (double(m[1][1]) * m[2][2] - double(m[1][2]) * m[2][1])
        - double(m[0][1]) * (double(m[1][0]) * m[2][2] - double(m[1][2]) * m[2][0])
        + double(m[0][2]) * (double(m[1][0]) * m[2][1] - double(m[1][1]) * m[2][0]);
    if (!(std::fabs(det) >= kMinDeterminant)) {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                FInverse[r][c] = r == c ? 1.0f : 0.0f;
    } else {
        const double k = 1.0 / det;
        FInverse[0][0] = float((double(m[1][1]) * m[2][2] - double(m[1][2]) * m[2][1]) * k);
        FInverse[0][1] = float((double(m[0][2]) * m[2][1] - double(m[0][1]) * m[2][2]) * k);
        FInverse[0][2] = float((double(m[0][1]) * m[1][2] - double(m[0][2]) * m[1][1]) * k);
        FInverse[1][0] = float((double(m[1][2]) * m[2][0] - double(m[1][0]) * m[2][2]) * k);
        FInverse[1][1] = float((double(m[0][0]) * m[2][2] - double(m[0][2]) * m[2][0]) * k);
        FInverse[1][2] = float((double(m[0][2]) * m[1][0] - double(m[0][0]) * m[1][2]) * k);
        FInverse[2][0] = float((double(m[1][0]) * m[2][1] - double(m[1][1]) * m[2][0]) * k);
        FInverse[2][1] = float((double(m[0][1]) * m[2][0] - double(m[0][0]) * m[2][1]) * k);
        FInverse[2][2] = float((double(m[0][0]) * m[1][1] - double(m[0][1]) * m[1][0]) * k);
    }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            FFixed[r][c] = RoundToInt(double(FMatrix[r][c]) * kFixedOne);
            FFixedInverse[r][c] = RoundToInt(double(FInverse[r][c]) * kFixedOne);
        }
    FFixedValid = true;
}

TFloatPoint TTransformation::Apply(double x, double y) const
{
    return TFloatPoint{x * FMatrix[0][0] + y * FMatrix[0][1] + FMatrix[0][2],
                       x * FMatrix[1][0] + y * FMatrix[1][1] + FMatrix[1][2]};
}

TPoint TTransformation::MapPoint(int x, int y)
{
    if (!FFixedValid)
        Refresh();
    const std::int32_t(&f)[3][3] = FFixedInverse;
    // Wide intermediates: 32-bit products overflow from half a million pixels at scale 1
    // and far sooner when enlarging; the shift stays arithmetic for negative sums.
    const __int128 sx = __int128(x) * f[0][0] + __int128(y) * f[0][1] + f[0][2] + 2047;
    const __int128 sy = __int128(x) * f[1][0] + __int128(y) * f[1][1] + f[1][2] + 2047;
    return TPoint{SaturateInt(sx >> 12), SaturateInt(sy >> 12)};
}

float TTransformation::Inverse(int row, int col)
{
    if (!FFixedValid)
        Refresh();
    return FInverse[row][col];
}

std::int32_t TTransformation::Fixed(int row, int col)
{
    if (!FFixedValid)
        Refresh();
    return FFixed[row][col];
}

std::int32_t TTransformation::FixedInverse(int row, int col)
{
    if (!FFixedValid)
        Refresh();
    return FFixedInverse[row][col];
}
