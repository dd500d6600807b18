/*
 * Finds the first label region of the print canvas that holds a logical pixel.
 */
#include "figures/RegionScaleCanvas.h"

int TRegionScaleCanvas::RegionAt(int x, int y) const
{
    for (std::size_t i = 0; i < FRegions.size(); ++i)
        if (PointInRegion(FRegions[i].Area, x, y))
            return int(i);
    return -1;
}
