#pragma once
// The device canvas over QPainter. Pixel rules follow the original device layer where callers
// depend on them: a line leaves out its end pixel, Rectangle/Ellipse/RoundRect keep a one-pixel
// outline inside x1..x2-1, polygon outlines run through the vertices' pixels and fills cover
// the pixels whose centres lie inside. Text is written with its cell's top-left at the point
// and an opaque background in the brush colour unless the brush is clear.

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QPointF>
#include <QTransform>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Canvas.h"

class TPainterCanvas : public TCanvas {
public:
    // Opens its own painter on the device and ends it when destroyed.
    TPainterCanvas(QPaintDevice* device, TDeviceKind kind);
    // Draws through a painter that is already active (a print job spanning several pages);
    // the painter stays open. The canvas owns the painter's transform and clip while it lives.
    TPainterCanvas(QPainter* painter, TDeviceKind kind);
    ~TPainterCanvas() override;

    // False when the painter could not be opened; drawing calls then do nothing.
    bool IsActive() const;
    QPainter* Painter() const { return FPainter; }
    bool Antialiased() const { return FAntialiased; }
    // The device extent in device pixels.
    TRect DeviceRect() const;
    // The Qt font the current Font resolves to (pixel size set for this device).
    QFont QtFont();
    // Sets the clip and mapping on the painter again, after the device started a new page.
    void ReapplyState();

    TDeviceKind Kind() const override { return FKind; }
    int PixelsPerInchX() const override;
    int PixelsPerInchY() const override;

    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    TPoint PenPos() const override { return FPenPos; }
    void Polyline(const TPoint* points, int count) override;
    void Polygon(const TPoint* points, int count) override;
    void PolylineF(const TFloatPoint* points, int count) override;
    void PolygonF(const TFloatPoint* points, int count) override;
    void PolyPolygon(const TPoint* points, const int* counts, int polygons) override;
    void FillTurnedRect(const TPoint* points, const TFloatPoint* exact) override;
    void PolyBezier(const TPoint* points, int count) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void RoundRect(int x1, int y1, int x2, int y2, int ellipseWidth, int ellipseHeight) override;
    void FillRect(const TRect& rect) override;
    void FillRegion(const TRegion& region) override;
    void SetPixel(int x, int y, TColor color) override;

    void TextOut(int x, int y, const QString& text) override;
    void TextOutAdvances(int x, int y, const QString& text, const std::vector<int>& advances) override;
    int DrawText(const QString& text, TRect& rect, unsigned flags) override;
    TSize TextExtent(const QString& text) override;
    TTextMetric GetTextMetrics() override;
    TABC GetCharABCWidths(QChar c) override;

    void StretchDraw(const TRect& dest, const QImage& image, const TRect& source = {}) override;

    TRect ClipBox() const override;
    void SelectClipRegion(const TRegion* region) override;
    void IntersectClipRect(const TRect& rect) override;
    TRegion ClipRegion() const override;

    void SaveState() override;
    void RestoreState() override;

    void SetMapping(int logicalX, int logicalY, int deviceX, int deviceY) override;
    TPoint LogicalToDevice(TPoint p) const override;

    void SetAntialiased(bool on) override;

private:
    struct TMapping {
        int LogicalX = 1, LogicalY = 1, DeviceX = 1, DeviceY = 1;
        bool IsIdentity() const { return LogicalX == DeviceX && LogicalY == DeviceY; }
    };
    struct TState {
        TPen Pen;
        TBrush Brush;
        TFont Font;
        std::optional<TRegion> Clip;
        TMapping Mapping;
        TPoint PenPos;
    };
    struct TResolvedFont {
        TFont Source;
        int DeviceDpi = 0;
        QFont Font;
        double Em = 0;
        TTextMetric Metric;
        std::optional<QFontMetricsF> Metrics;
    };

    void Init();
    bool HasPen() const;
    bool HasBrush() const;
    QPen MakePen() const;
    QBrush MakeBrush() const;
    double StrokeOffset() const;
    bool ThinPen() const;
    void UsePenAndBrush(const QPen& pen, const QBrush& brush);
    void FillPath(const QPainterPath& path, const QBrush& brush);
    void StrokePath(QPainterPath path);
    void StrokePolyline(std::vector<QPointF> points);
    void FillAndStroke(const QPainterPath& path);
    void DrawFramedShape(int x1, int y1, int x2, int y2, int shape, double rx, double ry);
    const TResolvedFont& ResolvedFont();
    void DrawTextRun(double x, double y, const QString& text, const std::vector<int>* advances);
    void ApplyClip();
    void ApplyMapping();
    QTransform MappingTransform() const;
    TRegion DeviceRegion() const;

    QPainter* FPainter = nullptr;
    std::unique_ptr<QPainter> FOwnPainter;
    QPaintDevice* FDevice = nullptr;
    TDeviceKind FKind;
    bool FAntialiased = false;
    TPoint FPenPos;
    std::optional<TRegion> FClip; // device coordinates; none = the whole device
    TMapping FMapping;
    std::vector<TState> FStack;
    std::optional<TResolvedFont> FFont;
};
