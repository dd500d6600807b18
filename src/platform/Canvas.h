#pragma once
// The device canvas: drawing in integer device pixels with a current pen, brush and font,
// as the figures expect of a device context. One implementation paints through QPainter on
// any QPaintDevice (bitmap, widget, PDF writer, printer); the recording canvas logs the calls.

#include <QImage>
#include <QString>
#include <memory>
#include <vector>

#include "platform/Region.h"
#include "platform/Types.h"

class QPaintDevice;
class QPainter;

enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum class TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

struct TPen {
    TColor Color = clBlack;
    int Width = 1; // device pixels; 0 draws one pixel wide
    TPenStyle Style = TPenStyle::psSolid;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
};

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// A logical font. Height is in the canvas's logical units (device pixels without a mapping):
// Height < 0 is the character height (em size), Height > 0 the cell height (ascent + descent),
// 0 a default size. Canvases draw Height as it stands; PixelsPerInch only links Height to
// Size (-Height in points at that resolution). Orientation is not drawn apart from Escapement.
// ExactHeight is Height with its fraction, as the scaled canvas derives it from a size in
// points; canvases draw it in place of Height while it rounds to Height (a Height changed
// afterwards wins), so text keeps its size to the fraction of a pixel on coarse devices.
struct TFont {
    QString Name = QStringLiteral("Liberation Sans");
    int Height = -13;
    double ExactHeight = 0;
    int PixelsPerInch = 96;
    unsigned Style = 0; // TFontStyle bits
    TColor Color = clBlack;
    int Escapement = 0;  // tenths of a degree, counter-clockwise
    int Orientation = 0; // tenths of a degree
    int Charset = 1;     // DEFAULT_CHARSET

    int Size() const;
    void SetSize(int points);
    // The height a canvas draws: ExactHeight while it rounds to Height, else Height.
    double DrawnHeight() const;
    friend bool operator==(const TFont&, const TFont&) = default;
};

struct TTextMetric {
    int Height = 0; // ascent + descent
    int Ascent = 0;
    int Descent = 0;
    int InternalLeading = 0;
    int ExternalLeading = 0;
    int AveCharWidth = 0;
    int MaxCharWidth = 0;
};

struct TABC {
    int A = 0; // space before the glyph's ink
    unsigned B = 0; // ink width
    int C = 0; // space after it
};

// DrawText format bits.
enum TDrawTextFlags : unsigned {
    DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4, DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40, DT_NOCLIP = 0x100,
    DT_CALCRECT = 0x400, DT_NOPREFIX = 0x800,
};

enum class TDeviceKind { Screen, Bitmap, Printer, Metafile };

class TCanvas {
public:
    virtual ~TCanvas() = default;

    TPen Pen;
    TBrush Brush;
    TFont Font;

    virtual TDeviceKind Kind() const = 0;
    // Device resolution in pixels per inch on each axis.
    virtual int PixelsPerInchX() const = 0;
    virtual int PixelsPerInchY() const = 0;

    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    virtual TPoint PenPos() const = 0;
    virtual void Polyline(const TPoint* points, int count) = 0;
    virtual void Polygon(const TPoint* points, int count) = 0;
    // The same through points with fractions of a pixel, for curves flattened finer than
    // whole pixels; devices that cannot place them draw the rounded points.
    virtual void PolylineF(const TFloatPoint* points, int count);
    virtual void PolygonF(const TFloatPoint* points, int count);
    // A turned rectangle, filled with the brush without outline: its four corners in order in
    // whole pixels and, where known (else null), exactly. Devices draw the whole-pixel polygon;
    // an antialiased raster painter fills a turned one exactly, many times faster than it fills
    // a turned polygon.
    virtual void FillTurnedRect(const TPoint* points, const TFloatPoint* exact);
    // counts[i] points of polygon i follow each other in points; alternate fill.
    virtual void PolyPolygon(const TPoint* points, const int* counts, int polygons) = 0;
    // 3n+1 points: start, then control, control, end per segment.
    virtual void PolyBezier(const TPoint* points, int count) = 0;
    virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
    virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
    virtual void RoundRect(int x1, int y1, int x2, int y2, int ellipseWidth, int ellipseHeight) = 0;
    // Fills with the brush, no outline.
    virtual void FillRect(const TRect& rect) = 0;
    virtual void FillRegion(const TRegion& region) = 0;
    virtual void SetPixel(int x, int y, TColor color) = 0;

    // Text at (x, y) as the top-left of the text cell, turned by the font's escapement.
    virtual void TextOut(int x, int y, const QString& text) = 0;
    // Text with explicit advances, one per character, in device pixels.
    virtual void TextOutAdvances(int x, int y, const QString& text, const std::vector<int>& advances) = 0;
    // Formatted text in a rectangle; returns the height of the text. With DT_CALCRECT
    // nothing is drawn and the rectangle is adjusted to the text.
    virtual int DrawText(const QString& text, TRect& rect, unsigned flags) = 0;
    virtual TSize TextExtent(const QString& text) = 0;
    int TextWidth(const QString& text) { return TextExtent(text).cx; }
    int TextHeight(const QString& text) { return TextExtent(text).cy; }
    virtual TTextMetric GetTextMetrics() = 0;
    virtual TABC GetCharABCWidths(QChar c) = 0;

    // Draws an image stretched into the destination rectangle (source: the whole image when
    // the source rectangle is empty).
    virtual void StretchDraw(const TRect& dest, const QImage& image, const TRect& source = {}) = 0;
    // The part of the image StretchDraw takes: the source within the image, the whole image
    // for an empty source; empty when nothing of it lies inside.
    static QRect StretchSource(const QImage& image, const TRect& source);

    // The bounding rectangle of the current clip, or of the whole device without one.
    virtual TRect ClipBox() const = 0;
    // Restricts drawing to the region (device coordinates); nullptr removes the clip.
    virtual void SelectClipRegion(const TRegion* region) = 0;
    virtual void IntersectClipRect(const TRect& rect) = 0;
    // The current clip as a region (the whole device without one).
    virtual TRegion ClipRegion() const = 0;

    // Saves pen, brush, font, clip and mapping; RestoreState takes back the last saved.
    virtual void SaveState() = 0;
    virtual void RestoreState() = 0;

    // Anisotropic mapping for devices whose axes differ in resolution: one logical unit is
    // device/logical pixels on each axis. (1, 1, 1, 1) is the identity.
    virtual void SetMapping(int logicalX, int logicalY, int deviceX, int deviceY) = 0;
    // Converts a logical point to device coordinates under the current mapping.
    virtual TPoint LogicalToDevice(TPoint p) const = 0;

    // Screen and bitmap canvases may draw antialiased; geometry stays integer-exact.
    virtual void SetAntialiased(bool on) = 0;
};

// Paints through QPainter on a paint device it does not own.
std::unique_ptr<TCanvas> CreatePainterCanvas(QPaintDevice* device, TDeviceKind kind);
