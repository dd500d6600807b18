#pragma once
// Scaled canvases for copying and exporting the selection. The bitmap one works in screen
// mode and saves PNG or BMP; the metafile one writes an enhanced metafile through our own
// writer, at a resolution of its own (finer than the screen's, so that lines, text and
// barcode modules keep their geometry in the vector picture).

#include <QString>
#include <memory>

#include "figures/BmpScaleCanvas.h"

class TEmfCanvas;

class TExportBMPCanvas : public TBmpScaleCanvas {
public:
    // Screen resolution over a white bitmap of the size.
    TExportBMPCanvas(int width = 1, int height = 1);

    // BMP for a name ending in .bmp, PNG otherwise. Throws ELocalizedError
    // IDS_CANNOTSAVEFILE when the file cannot be written.
    void SaveToFile(const QString& fileName);
};

class TExportWMFCanvas : public TScaleCanvas {
public:
    static constexpr int kDefaultPixelsPerInch = 600;
    // A metafile page of the size in its own units, at the resolution (units per inch);
    // millimetres convert at that resolution.
    TExportWMFCanvas(int width, int height, int pixelsPerInch = kDefaultPixelsPerInch);
    ~TExportWMFCanvas() override;

    const TEmfCanvas& Metafile() const { return *FMetafile; }
    // Throws ELocalizedError IDS_CANNOTSAVEFILE when the file cannot be written.
    void SaveToFile(const QString& fileName);

private:
    std::unique_ptr<TEmfCanvas> FMetafile;
};
