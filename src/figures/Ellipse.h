#pragma once
// The ellipse: a rectangle whose outline is the ellipse shape of the autoshape framework.
// Nothing of the shape is stored.

#include <memory>

#include "figures/Rechteck.h"

class TAbstractAutoShape;

class TEllipse : public TRechteck {
public:
    explicit TEllipse(TFigureOwner* owner);
    ~TEllipse() override;

    void Paint() override;
    void PaintTo(TScaleCanvas& canvas) override;
    void Print(TScaleCanvas& canvas) override;
    void PaintOutline(TScaleCanvas& canvas) override;
    void PaintClipped(TScaleCanvas& canvas) override;
    bool HitTest(TPoint point) override;
    bool TrackFeedback(const TRectTrackGeometry& geometry) override;

    std::unique_ptr<TFigure> Clone() const override;
    QString ClassName() const override;
    std::uint8_t FileCode() const override;

    // Hands the shape the figure's geometry in the scaler's pixels.
    void UpdateShapeGeometry(const TCustomScaler& scaler);
    TAbstractAutoShape& Shape() { return *FShape; }

protected:
    void RestoreScreenGeometry();

    // The autoform replaces it by a shape of its class.
    std::unique_ptr<TAbstractAutoShape> FShape;

private:
    // Draws on the canvas, then puts the shape back into window pixels.
    void DrawOn(TScaleCanvas& canvas);
};
