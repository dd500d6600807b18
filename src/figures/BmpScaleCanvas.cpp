#include "figures/BmpScaleCanvas.h"

#include <algorithm>
#include <new>

#include "platform/Rounding.h"

QImage CreateCanvasBitmap(int width, int height)
{
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        throw std::bad_alloc();
    // Like the screen's bitmaps; fonts follow the canvas's scale, not this resolution.
    const int dpmX = RoundToInt(ScreenPixelsPerInchX() / 0.0254);
    const int dpmY = RoundToInt(ScreenPixelsPerInchY() / 0.0254);
    image.setDotsPerMeterX(dpmX);
    image.setDotsPerMeterY(dpmY);
    image.fill(Qt::white);
    return image;
}

TBmpScaleCanvas::TBmpScaleCanvas(int width, int height)
{
    SetSize(width, height);
}

TBmpScaleCanvas::~TBmpScaleCanvas()
{
    // The painter must end before the bitmap goes.
    FDevice.reset();
}

void TBmpScaleCanvas::SetSize(int width, int height)
{
    TPen pen;
    TBrush brush;
    if (FDevice) {
        pen = FDevice->Pen;
        brush = FDevice->Brush;
    }
    FDevice.reset();
    FBitmap = CreateCanvasBitmap(width, height);
    FDevice = CreatePainterCanvas(&FBitmap, TDeviceKind::Bitmap);
    FDevice->Pen = pen;
    FDevice->Brush = brush;
    FExtent = TRect{0, 0, FBitmap.width(), FBitmap.height()};
    SetCanvas(*FDevice);
}
