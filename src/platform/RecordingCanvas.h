#pragma once
// A canvas that draws nothing and writes down every drawing call, for tests that check what
// was drawn rather than pixels. Each call gives one log line, for example
//   Polygon 10,20 30,20 30,40 10,40 pen=000000/1/solid brush=FFFFFF/solid
//   TextOut 5,7 "Hallo" font=Liberation Sans/-13/000000/b/0 brush=clear
// Colours are BBGGRR in hex ("none" for no colour); the font part is name/height/colour/
// style letters (b, i, u, s or "-")/escapement. Measuring calls are answered by a painter
// canvas over a small bitmap at the canvas's resolution and are not logged; clip and extent
// are kept as regions.

#include <QStringList>
#include <memory>
#include <optional>

#include "platform/Canvas.h"

class TPainterCanvas;

struct TRecordedCall {
    QString Name;
    std::vector<int> Args; // the integer arguments in the order of the log line
    QString Text;          // the string of text calls
    TPen Pen;
    TBrush Brush;
    TFont Font;
};

class TRecordingCanvas : public TCanvas {
public:
    explicit TRecordingCanvas(TDeviceKind kind = TDeviceKind::Screen, int pixelsPerInchX = 96,
                              int pixelsPerInchY = 96, TSize extent = {32000, 32000});
    ~TRecordingCanvas() override;

    const QStringList& Log() const { return FLog; }
    const std::vector<TRecordedCall>& Calls() const { return FCalls; }
    void Clear();
    // Formatting helpers, also for building expected lines in tests.
    static QString ColorText(TColor c);
    static QString PenText(const TPen& pen);
    static QString BrushText(const TBrush& brush);
    static QString FontText(const TFont& font);

    TDeviceKind Kind() const override { return FKind; }
    int PixelsPerInchX() const override { return FPixelsPerInchX; }
    int PixelsPerInchY() const override { return FPixelsPerInchY; }

    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    TPoint PenPos() const override { return FPenPos; }
    void Polyline(const TPoint* points, int count) override;
    void Polygon(const TPoint* points, int count) override;
    void PolyPolygon(const TPoint* points, const int* counts, int polygons) override;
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

    void SetAntialiased(bool on) override { FAntialiased = on; }
    bool Antialiased() const { return FAntialiased; }

private:
    struct TMapping {
        int LogicalX = 1, LogicalY = 1, DeviceX = 1, DeviceY = 1;
    };
    struct TState {
        TPen Pen;
        TBrush Brush;
        TFont Font;
        std::optional<TRegion> Clip;
        TMapping Mapping;
        TPoint PenPos;
    };

    void Record(const QString& name, std::vector<int> args, const QString& body, const QString& state,
                const QString& text = {});
    TPainterCanvas& Metrics();
    TRegion Extent() const;

    TDeviceKind FKind;
    int FPixelsPerInchX;
    int FPixelsPerInchY;
    TSize FExtent;
    bool FAntialiased;
    TPoint FPenPos;
    std::optional<TRegion> FClip;
    TMapping FMapping;
    std::vector<TState> FStack;
    QStringList FLog;
    std::vector<TRecordedCall> FCalls;
    QImage FMetricsImage;
    std::unique_ptr<TPainterCanvas> FMetrics;
};
