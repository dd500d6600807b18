#include "settings/FormBounds.h"

#include <algorithm>
#include <cstdint>

namespace {

// One axis; 64-bit so that stored values edited by hand cannot overflow.
void ClampAxis(int& pos, int& size, int areaStart, int areaEnd)
{
    const std::int64_t areaSize = std::max<std::int64_t>(0, std::int64_t(areaEnd) - areaStart);
    const std::int64_t s = std::clamp<std::int64_t>(size, 0, areaSize);
    std::int64_t p = pos;
    if (p + s >= areaEnd)
        p = areaEnd - s;
    if (p < areaStart)
        p = areaStart;
    pos = int(p);
    size = int(s);
}

} // namespace

TFormBounds ClampFormBounds(const TFormBounds& stored, const TRect& screen)
{
    TFormBounds b = stored;
    ClampAxis(b.Left, b.Width, screen.Left, screen.Right);
    ClampAxis(b.Top, b.Height, screen.Top, screen.Bottom);
    return b;
}
