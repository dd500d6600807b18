#pragma once
// The line: a figure with a pen that runs along one diagonal of its box. A line keeps no
// angle of its own; turning it moves its end points instead.

#include <cstdint>

#include "figures/Figures.h"
#include "figures/Transf.h"

class TCustomScaler;

// Whether pixel point p lies within d pixels of the segment a-b. The tested band is cut off
// by the rectangle spanned by a and b grown by d (left and top edges inside, right and
// bottom outside). Shared by lines, rectangle edges and shape outlines.
bool NearSegment(TPoint p, TPoint a, TPoint b, int d);

// Rectangles of pixels that share at least one pixel (right and bottom excluded).
bool RectsMeet(const TRect& a, const TRect& b);

// The pen width of a new line, in mm.
inline constexpr float kDefaultPenWidth = 0.1f;

class TLinie : public TFigure {
public:
    explicit TLinie(TFigureOwner* owner);
    ~TLinie() override;

    void CreateTracker() override;
    void UpdateTracker() override;
    // Folds any angle into the end points: the angle is 0 afterwards.
    void Recalc() override;

    void SetFromPixelRect(int x1, int y1, int x2, int y2) override;
    void MoveByPixels(TPoint newPoint, TPoint oldPoint) override;
    TRect GetPixelRect(const TCustomScaler& scaler) override;
    TRect GetRepaintBounds() override;
    void Invalidate() override;

    void Paint() override;
    void PaintTo(TScaleCanvas& canvas) override;
    void Print(TScaleCanvas& canvas) override;
    void PaintOutline(TScaleCanvas& canvas) override;
    void PaintClipped(TScaleCanvas& canvas) override;
    bool HitTest(TPoint point) override;

    void WriteData(TEtikettFiler& filer) override;
    void ReadData(TEtikettFiler& filer) override;
    void WriteSnapshot(TMemoryStream& stream) override;
    void ReadSnapshot(TMemoryStream& stream) override;

    std::unique_ptr<TFigure> Clone() const override;
    void Assign(const TFigure& source) override;

    // A colour 1 or -1 means no pen (style 5), keeping the colour.
    bool SetPenColor(TColor color) override;
    // Width 0 means no pen.
    bool SetPenWidth(float width) override;
    bool SetPenStyle(std::uint8_t style) override;

    QString ClassName() const override;
    std::uint8_t FileCode() const override;
    void DescribeFields(QJsonObject& fields) const override;

    // The tracker moved an end point: the new end points in mm.
    void ApplyLineGeometry(double x1, double y1, double x2, double y2);
    struct TEndPoints {
        double X1, Y1, X2, Y2;
    };
    TEndPoints GetEndPoints() const;

    bool Direction() const { return FDirection; }
    float PenWidth() const { return FPenWidth; }
    int PenStyle() const { return FPenStyle; }
    TColor PenColor() const { return FPenColor; }
    const TTransform& Transform() const { return FTransform; }

protected:
    // Pen width, style and colour of the figure on the canvas.
    void ApplyPen(TScaleCanvas& canvas) const;
    // Value converted from pixels and snapped to the editor's grid.
    float SnappedX(const TCustomScaler& scaler, int px) const;
    float SnappedY(const TCustomScaler& scaler, int py) const;
    float Snapped(float value) const;

    bool FDirection = false;
    float FPenWidth = kDefaultPenWidth;
    std::int32_t FPenStyle = 0;
    TColor FPenColor = RGB(0, 0, 255);
    TTransform FTransform;

private:
    void DrawLine(TScaleCanvas& canvas);
};

// The device pen style of a stored style number; unknown numbers draw solid.
TPenStyle PenStyleOf(int style);
