#include "figures/dialogs/GradientPreview.h"

#include <QPainter>

#include "platform/Canvas.h"

TGradientPreview::TGradientPreview(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(80, 60);
}

void TGradientPreview::SetPalette(const TGradientpalette* palette)
{
    FPalette = palette;
    update();
}

void TGradientPreview::SetTyp(int typ)
{
    FParams.Typ = typ;
    update();
}

void TGradientPreview::SetWinkel(float winkel)
{
    FParams.Winkel = winkel;
    update();
}

void TGradientPreview::SetAbstandX(float abstandX)
{
    FParams.AbstandX = abstandX;
    update();
}

void TGradientPreview::SetAbstandY(float abstandY)
{
    FParams.AbstandY = abstandY;
    update();
}

void TGradientPreview::SetRandabstand(float randabstand)
{
    FParams.Randabstand = randabstand;
    update();
}

void TGradientPreview::SetParams(const TGradientParams& params)
{
    FParams = params;
    update();
}

QImage TGradientPreview::Render(const QSize& size) const
{
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    if (FPalette) {
        std::unique_ptr<TCanvas> canvas = CreatePainterCanvas(&image, TDeviceKind::Bitmap);
        // Step 1 as on the printer: the preview is small enough to afford every band.
        DrawGradient(*canvas, TRect{0, 0, image.width(), image.height()}, *FPalette, FParams, 1);
    }
    return image;
}

void TGradientPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    if (inner.isValid())
        painter.drawImage(inner.topLeft(), Render(inner.size()));
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
