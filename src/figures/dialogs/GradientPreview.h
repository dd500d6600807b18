#pragma once
// The preview of the fill dialog's gradient page: the gradient drawn by the fill renderers
// into the whole control, so it looks as the figure will.

#include <QImage>
#include <QWidget>

#include "figures/GradientRenderer.h"

class TGradientpalette;

class TGradientPreview : public QWidget {
    Q_OBJECT
public:
    explicit TGradientPreview(QWidget* parent = nullptr);

    // The palette drawn with (not owned; nullptr draws nothing but the frame).
    void SetPalette(const TGradientpalette* palette);
    void SetTyp(int typ);
    void SetWinkel(float winkel);
    void SetAbstandX(float abstandX);
    void SetAbstandY(float abstandY);
    void SetRandabstand(float randabstand);
    void SetParams(const TGradientParams& params);
    const TGradientParams& Params() const { return FParams; }

    // The gradient as the control shows it, at the given size.
    QImage Render(const QSize& size) const;

    QSize sizeHint() const override { return {160, 120}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TGradientpalette* FPalette = nullptr;
    TGradientParams FParams;
};
