#pragma once
// The rectangle: a line's pen plus a fill and inner margins, drawn as a polygon turned by the
// figure's angle. Every rectangle-based figure gets its pixel polygon, drawing, hit test and
// drag handling from here.

#include "figures/FillData.h"
#include "figures/Linie.h"

// Each inner margin of a new rectangle, in mm.
inline constexpr double kDefaultInnerMargin = 1.0;

class TRechteck : public TLinie {
public:
    explicit TRechteck(TFigureOwner* owner);
    ~TRechteck() override;

    void CreateTracker() override;
    void UpdateTracker() override;
    void Recalc() override;
    // Turns the fill's gradient along with the figure.
    void SetAngle(double value) override;

    void SetFromPixelRect(int x1, int y1, int x2, int y2) override;
    TRect GetPixelRect(const TCustomScaler& scaler) override;
    TRect GetRepaintBounds() override;
    void Invalidate() override;

    void Paint() override;
    void PaintTo(TScaleCanvas& canvas) override;
    void Print(TScaleCanvas& canvas) override;
    void PaintOutline(TScaleCanvas& canvas) override;
    void PaintClipped(TScaleCanvas& canvas) override;
    bool HitTest(TPoint point) override;
    bool EditPosition() override;

    void WriteData(TEtikettFiler& filer) override;
    void ReadData(TEtikettFiler& filer) override;
    void WriteSnapshot(TMemoryStream& stream) override;
    void ReadSnapshot(TMemoryStream& stream) override;

    std::unique_ptr<TFigure> Clone() const override;
    void Assign(const TFigure& source) override;

    // A colour 1 or -1 means no fill.
    bool SetFillColor(TColor color) override;
    // Style 1 (clear brush) means no fill, anything else a solid fill of the fill's colour.
    bool SetFillStyle(std::uint8_t style) override;
    bool SetFill(const TFillData& fill) override;

    QString ClassName() const override;
    std::uint8_t FileCode() const override;
    void DescribeFields(QJsonObject& fields) const override;

    // The tracker's geometry at the end of a drag (and, for groups, during it).
    virtual void ApplyTrackerGeometry(const TRectTrackGeometry& geometry);
    // Drag feedback, drawn on the screen canvas from the window's paint event; false lets
    // the tracker draw its own rubber band.
    virtual bool TrackFeedback(const TRectTrackGeometry& geometry);

    // The turned box in the scaler's pixels: top-left, top-right, bottom-right, bottom-left
    // and the first again; bounds holds the four corners (right and bottom exclusive).
    void GetPolygon(const TCustomScaler& scaler, TPoint (&points)[5], TRect& bounds) const;

    TFillData& Fill() { return FFill; }
    const TFillData& Fill() const { return FFill; }
    double InnerLeft() const { return FInnerLeft; }
    double InnerTop() const { return FInnerTop; }
    double InnerRight() const { return FInnerRight; }
    double InnerBottom() const { return FInnerBottom; }

protected:
    // Fill and outline of the polygon on the canvas.
    void DrawPolygon(TScaleCanvas& canvas, const TPoint (&points)[5]);

    TFillData FFill;
    double FInnerLeft = kDefaultInnerMargin;
    double FInnerTop = kDefaultInnerMargin;
    double FInnerRight = kDefaultInnerMargin;
    double FInnerBottom = kDefaultInnerMargin;

private:
    // The state before the first drag feedback, restored after each; none outside a drag.
    std::unique_ptr<TMemoryStream> FTrackStart;
};
