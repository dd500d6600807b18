/*
 * Draws a millimetre scale along one side of a view, given a zoom in pixels per decimetre and the
 * pixel where millimetre 0 lies. SetScale and SetMarker store their input and ask only for the
 * repaint that is needed. paintEvent derives the tick spacing, the label spacing and the visible
 * millimetre range from those fields on each paint.
 */
#include "editor/windows/TRuler.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace {
constexpr int kThickness = 20;
}

TRuler::TRuler(Qt::Orientation orientation, QWidget* parent) : QWidget(parent), FOrientation(orientation)
{
    if (orientation == Qt::Horizontal)
        setFixedHeight(kThickness);
    else
        setFixedWidth(kThickness);
    // paintEvent fills every pixel it is asked for, so Qt can skip erasing the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize TRuler::sizeHint() const
{
    return FOrientation == Qt::Horizontal ? QSize(200, kThickness) : QSize(kThickness, 200);
}

void TRuler::SetScale(double pixelsPerDecimetre, int zeroPixel)
{
    // Written as !(x > 0) so NaN is refused too, together with zero, negative and infinite scales.
    if (!(pixelsPerDecimetre > 0) || !std::isfinite(pixelsPerDecimetre))
        return;
    // An unchanged scale causes no repaint.
    if (pixelsPerDecimetre == FPixelsPerDm && zeroPixel == FZeroPixel)
        return;
    FPixelsPerDm = pixelsPerDecimetre;
    FZeroPixel = zeroPixel;
    update();
}

void TRuler::SetMarker(int pixel)
{
    if (pixel == FMarker)
        return;
    const int old = FMarker;
    FMarker = pixel;
    // Only the two marks change.
    for (int p : {old, pixel}) {
        // A negative pixel means the mark is hidden, so there is nothing to erase or draw there.
        if (p < 0)
            continue;
        if (FOrientation == Qt::Horizontal)
            update(p - 2, 0, 5, height());
        else
            update(0, p - 2, width(), 5);
    }
}

void TRuler::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.fillRect(event->rect(), palette().color(QPalette::Window));
    const bool horizontal = FOrientation == Qt::Horizontal;
    const int length = horizontal ? width() : height();
    const int thick = horizontal ? height() : width();
    const double pxPerMm = FPixelsPerDm / 100.0;
    // The finest tick that stays at least 3 pixels apart.
    int step = 1;
    // Steps run 1, 5, 10, 50, 100, 500, 1000 mm. At 50 px/dm (0.5 px/mm), 1 mm gives 0.5 px and 5
    // mm gives 2.5 px, so the step becomes 10 mm at 5 px.
    while (step * pxPerMm < 3 && step < 1000)
        step *= step == 1 || step == 10 || step == 100 ? 5 : 2;
    int labelStep = 10;
    // Label spacing starts at 10 mm and grows until labels are at least 30 pixels apart; at the
    // default 378 px/dm, 10 mm is 37.8 px, so every centimetre gets a number.
    while (labelStep * pxPerMm < 30 && labelStep < 10000)
        labelStep *= labelStep % 50 == 0 ? 2 : 5;
    QFont font = p.font();
    font.setPixelSize(9);
    p.setFont(font);
    p.setPen(palette().color(QPalette::WindowText));
    // The first tick is rounded down to a multiple of step, left of pixel 0. With zero at pixel 50
    // and 3.78 px/mm, -13.2 floors to -14 mm, which lies at pixel -3.
    const int firstMm = int(std::floor(-FZeroPixel / pxPerMm / step)) * step;
    const int lastMm = int(std::ceil((length - FZeroPixel) / pxPerMm));
    for (int mm = firstMm; mm <= lastMm; mm += step) {
        const int pos = FZeroPixel + int(std::lround(mm * pxPerMm));
        // Labelled ticks are almost full height, every fifth step half height, and the rest a
        // quarter; C++ remainders keep this correct for negative millimetres.
        const int tick = mm % labelStep == 0 ? thick - 2 : (mm % (step * 5) == 0 ? thick / 2 : thick / 4);
        if (horizontal)
            p.drawLine(pos, thick - tick, pos, thick - 1);
        else
            p.drawLine(thick - tick, pos, thick - 1, pos);
        if (mm % labelStep == 0) {
            // The number is in centimetres.
            const QString text = QString::number(mm / 10);
            if (horizontal)
                p.drawText(pos + 2, 10, text);
            else
                p.drawText(1, pos + 10, text);
        }
    }
    if (FMarker >= 0) {
        p.setPen(Qt::red);
        if (horizontal)
            p.drawLine(FMarker, 0, FMarker, thick);
        else
            p.drawLine(0, FMarker, thick, FMarker);
    }
    p.setPen(palette().color(QPalette::Mid));
    if (horizontal)
        p.drawLine(0, thick - 1, length, thick - 1);
    else
        p.drawLine(thick - 1, 0, thick - 1, length);
}
