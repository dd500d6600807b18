#pragma once
// The older circular text: one font, set along the circle inscribed in its square box,
// over the top (style 0) or along the bottom (style 1), with a spacing factor.

#include "figures/Text.h"
#include "richtext/RTFEllipseDrawer.h"

class TRotateText : public TText {
public:
    explicit TRotateText(TFigureOwner* owner);

    void CreateTracker() override;
    // The box is made square: the longer side takes the shorter one's length.
    void SetFromPixelRect(int x1, int y1, int x2, int y2) override;

    void Paint() override;
    void PaintTo(TScaleCanvas& canvas) override;
    void Print(TScaleCanvas& canvas) override;
    void PaintClipped(TScaleCanvas& canvas) override;
    bool HitTest(TPoint point) override;
    bool EditPosition() override;

    void WriteData(TEtikettFiler& filer) override;
    void ReadData(TEtikettFiler& filer) override;
    void WriteSnapshot(TMemoryStream& stream) override;
    void ReadSnapshot(TMemoryStream& stream) override;

    std::unique_ptr<TFigure> Clone() const override;
    void Assign(const TFigure& source) override;
    QString ClassName() const override;
    std::uint8_t FileCode() const override;
    void DescribeFields(QJsonObject& fields) const override;

    std::uint8_t RotTextStyle() const { return FRotTextStyle; }
    double Kerning() const { return FKerning; }
    void SetRotTextStyle(std::uint8_t style) { FRotTextStyle = style; Invalidate(); }
    void SetKerning(double kerning) { FKerning = kerning; Invalidate(); }
    const TRTFRing& CircleGeometry() const { return FCircleGeometry; }

private:
    // The square of the circle in the scaler's pixels.
    TRect CircleSquare(const TCustomScaler& scaler) const;
    void DrawCircle(TScaleCanvas& canvas, bool noRotate, TRTFRing& geometry);

    std::uint8_t FRotTextStyle = 0;
    double FKerning = 1.2;
    TRTFRing FCircleGeometry;
};
