#pragma once
// A millimetre ruler along one edge of the drawing surface: ticks every millimetre (or
// coarser when zoomed out), numbered every centimetre, with the mouse position marked.

#include <QWidget>

class TRuler : public QWidget {
    Q_OBJECT
public:
    explicit TRuler(Qt::Orientation orientation, QWidget* parent = nullptr);

    // Pixels per decimetre on screen, and the pixel (in ruler coordinates) of mm 0.
    void SetScale(double pixelsPerDecimetre, int zeroPixel);
    double PixelsPerDecimetre() const { return FPixelsPerDm; }
    int ZeroPixel() const { return FZeroPixel; }
    // The mouse position in ruler pixels; -1 hides the mark.
    void SetMarker(int pixel);
    int Marker() const { return FMarker; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation FOrientation;
    double FPixelsPerDm = 378;
    int FZeroPixel = 0;
    int FMarker = -1;
};
