#pragma once
// A device canvas that writes an enhanced metafile: every drawing call becomes the standard
// record our own metafile player reads (32-bit coordinates; pens, brushes and fonts as
// objects created when they change; clipping and saved states as records). Curves are
// flattened into polylines, text keeps its font (escapement included) and advances, images
// go in as StretchDIBits records, cut into their opaque runs when they have transparency.
// Saved states stay on this side: restoring one writes the clip again, and the objects
// follow at the next drawing call, so the objects live in three fixed table entries.
// The header carries the bounds of what was drawn, the frame of the whole page in 0.01 mm
// and the record count and size. Measuring calls are answered by a painter canvas over a
// small bitmap at the metafile's resolution.

#include <QByteArray>
#include <QImage>
#include <memory>
#include <optional>

#include "platform/Canvas.h"

class TPainterCanvas;

class TEmfCanvas : public TCanvas {
public:
    // A page of width x height device units at the resolution (units per inch).
    TEmfCanvas(int width, int height, int pixelsPerInch);
    ~TEmfCanvas() override;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // The whole metafile: header, the records drawn so far, end record.
    QByteArray Bytes() const;
    bool SaveToFile(const QString& fileName) const;

    TDeviceKind Kind() const override { return TDeviceKind::Metafile; }
    int PixelsPerInchX() const override { return FPixelsPerInch; }
    int PixelsPerInchY() const override { return FPixelsPerInch; }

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

    // Metafile units are square: the mapping for printers with unequal axes does not apply.
    void SetMapping(int logicalX, int logicalY, int deviceX, int deviceY) override;
    TPoint LogicalToDevice(TPoint p) const override { return p; }

    void SetAntialiased(bool) override {}

private:
    struct TState {
        TPen Pen;
        TBrush Brush;
        TFont Font;
        std::optional<TRegion> Clip;
        TPoint PenPos;
    };
    struct TWritten {
        std::optional<TPen> Pen;
        std::optional<TBrush> Brush;
        std::optional<TFont> Font;
        std::optional<TColor> TextColor;
        std::optional<bool> OpaqueText;
        std::optional<TColor> BackColor;
    };

    class TRecordWriter;
    void Append(TRecordWriter& record);
    void Include(const TRect& bounds);
    // Brings the metafile's selected objects in line with Pen, Brush and Font.
    void SyncPen(const TPen& pen);
    void SyncBrush(const TBrush& brush);
    void SyncFont();
    void SyncDrawing();
    void WritePoints(std::uint32_t type, const TPoint* points, int count);
    void WriteBox(std::uint32_t type, int x1, int y1, int x2, int y2);
    void WriteText(int x, int y, const QString& text, const std::vector<int>* advances);
    void WriteImage(const TRect& dest, const QImage& image);
    void WriteClip();
    TPainterCanvas& Metrics();

    int FWidth;
    int FHeight;
    int FPixelsPerInch;
    QByteArray FRecords;
    std::uint32_t FRecordCount = 0;
    std::optional<TRect> FBounds;
    TPoint FPenPos;
    std::optional<TRegion> FClip;
    std::vector<TState> FStack;
    TWritten FWritten;
    QImage FMetricsImage;
    std::unique_ptr<TPainterCanvas> FMetrics;
};
