#pragma once
// Scaled canvases in screen mode for copying and exporting the selection. The bitmap one
// saves PNG or BMP; a metafile one joins it with the metafile writer.

#include <QString>

#include "figures/BmpScaleCanvas.h"

class TExportBMPCanvas : public TBmpScaleCanvas {
public:
    // Screen resolution over a white bitmap of the size.
    TExportBMPCanvas(int width = 1, int height = 1);

    // BMP for a name ending in .bmp, PNG otherwise. Throws ELocalizedError
    // IDS_CANNOTSAVEFILE when the file cannot be written.
    void SaveToFile(const QString& fileName);
};
