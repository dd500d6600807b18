#pragma once
// A scaled canvas over a 32-bit bitmap of its own; its extent follows the bitmap's size.

#include <QImage>
#include <memory>

#include "figures/ScaleCanvas.h"

class TBmpScaleCanvas : public TScaleCanvas {
public:
    // A fresh bitmap is opaque white.
    TBmpScaleCanvas(int width = 1, int height = 1);
    ~TBmpScaleCanvas() override;

    // Replaces the bitmap by a white one of the size; pen, brush and font stay.
    void SetSize(int width, int height);
    // The bitmap being painted on; a plain copy would share its pixels with the painter, so
    // take Snapshot() to keep a picture.
    const QImage& Bitmap() const { return FBitmap; }
    QImage Snapshot() const { return FBitmap.copy(); }
    int Width() const { return FBitmap.width(); }
    int Height() const { return FBitmap.height(); }

protected:
    QImage FBitmap;

private:
    std::unique_ptr<TCanvas> FDevice;
};

// A white 32-bit bitmap of at least 1 x 1 pixels, with the screen's resolution.
QImage CreateCanvasBitmap(int width, int height);
