#pragma once
// The printer's scaled canvas during a print job: keeps one device region per label of the
// sheet for label clipping, and whether the sheet is printed turned by 90 degrees.

#include <vector>

#include "figures/MMRgn.h"
#include "figures/ScaleCanvas.h"

using TDeviceRegionList = std::vector<TLabelRegion>;

class TRegionScaleCanvas : public TScaleCanvas {
public:
    explicit TRegionScaleCanvas(TCanvas& canvas) : TScaleCanvas(canvas) {}

    // Owned device regions; clearing the list frees them.
    TDeviceRegionList& Regions() { return FRegions; }
    const TDeviceRegionList& Regions() const { return FRegions; }
    void ClearRegions() { FRegions.clear(); }
    // Index of the first region whose area holds the logical pixel, -1 for none.
    int RegionAt(int x, int y) const;

    bool Rotated() const { return FRotated; }
    void SetRotated(bool rotated) { FRotated = rotated; }

protected:
    TDeviceRegionList FRegions;
    bool FRotated = false;
};
