#include "app/SheetView.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "figures/ScaleCanvas.h"
#include "platform/Canvas.h"

namespace {
constexpr int kMarginPixels = 16;
}

TSheetView::TSheetView(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(128, 128, 128));
    setPalette(p);
}

void TSheetView::paintEvent(QPaintEvent*)
{
    auto device = CreatePainterCanvas(this, TDeviceKind::Screen);
    TScaleCanvas canvas(*device);
    canvas.SetMode(TCustomScaler::smScreen);
    const bool turned = FSheet.Orientation() == 1;
    const double paperW = turned ? FSheet.PaperHeight() : FSheet.PaperWidth();
    const double paperH = turned ? FSheet.PaperWidth() : FSheet.PaperHeight();
    const double zoomX = (width() - 2.0 * kMarginPixels) / (paperW * canvas.PixelsPerMMX());
    const double zoomY = (height() - 2.0 * kMarginPixels) / (paperH * canvas.PixelsPerMMY());
    canvas.SetZoom(float(std::max(0.05, std::min(zoomX, zoomY))));
    const int left = (width() - canvas.WidthToPixel(paperW)) / 2;
    const int top = (height() - canvas.HeightToPixel(paperH)) / 2;
    canvas.SetOriginPixelX(-left);
    canvas.SetOriginPixelY(-top);
    FSheet.PaintSheet(canvas);
    FSheet.PaintCutMarks(canvas);
}
