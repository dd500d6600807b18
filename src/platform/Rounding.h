#pragma once
// The one rounding rule of the program: to the nearest integer, halves to even.
// Conversions to device pixels saturate instead of overflowing.

#include <cmath>
#include <cstdint>
#include <limits>

// Halves to even under the default floating-point rounding mode.
inline double RoundHalfEven(double v) { return std::nearbyint(v); }

// Rounds to int, saturating at the int range; NaN gives 0.
inline int RoundToInt(double v)
{
    if (std::isnan(v))
        return 0;
    const double r = std::nearbyint(v);
    if (r >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (r <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(r);
}

// Same, but kept within a range every device backend draws without overflow.
inline int RoundToPixel(double v)
{
    const int r = RoundToInt(v);
    constexpr int kLimit = 32000 * 64;
    return r > kLimit ? kLimit : (r < -kLimit ? -kLimit : r);
}

// Reduces an angle into [0, 360) without looping, whatever its size.
inline double NormalizeAngle(double degrees)
{
    if (!std::isfinite(degrees))
        return 0.0;
    double a = std::fmod(degrees, 360.0);
    if (a < 0)
        a += 360.0;
    return a >= 360.0 ? 0.0 : a;
}
