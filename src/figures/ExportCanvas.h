#pragma once
// Scaled canvases in screen mode for copying and exporting the selection: over a bitmap
// (PNG or BMP), or over a metafile.

#include <QImage>
#include <QString>
#include <memory>

#include "figures/ScaleCanvas.h"

class TExportCanvas : public TScaleCanvas {
public:
    // Sets the size of the picture in pixels.
    virtual void SetSize(int width, int height) = 0;
    // Throws ELocalizedError IDS_CANNOTSAVEFILE when the file cannot be written.
    virtual void SaveToFile(const QString& fileName) = 0;

protected:
    TExportCanvas() = default;
};

class TExportBMPCanvas : public TExportCanvas {
public:
    // Screen resolution over a white bitmap of the size.
    TExportBMPCanvas(int width = 1, int height = 1);
    ~TExportBMPCanvas() override;

    void SetSize(int width, int height) override;
    // BMP for a name ending in .bmp, PNG otherwise.
    void SaveToFile(const QString& fileName) override;

    const QImage& Bitmap() const { return FBitmap; }

private:
    QImage FBitmap;
    std::unique_ptr<TCanvas> FDevice;
};
