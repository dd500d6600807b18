#pragma once
// How the inside of a figure is painted: not at all, with one colour, with a colour gradient
// or with a bitmap pattern. The fill is stored as a plain record inside figure records and
// painted into polygons, poly-polygons and regions of any device canvas.

#include <QByteArray>
#include <QImage>
#include <QString>

#include "figures/GradientRenderer.h"
#include "platform/Region.h"
#include "platform/Types.h"

class QJsonObject;
class TCanvas;
class TGradientIniFile;
class TMemoryStream;

enum TFillKind : unsigned char { fkNone = 0, fkSolid = 1, fkGradient = 2, fkPattern = 3 };

// The print option "scanlines": gradients on printers and metafiles are drawn strip by strip
// along the fill region's rectangles instead of through a clip region. Off by default.
void SetFillScanlines(bool on);
bool FillScanlines();

class TFillData {
public:
    static constexpr int kRecordVersion = 101;
    // A pattern bitmap read from a file is refused beyond these sizes.
    static constexpr int kMaxPatternSide = 4096;
    static constexpr long long kMaxPatternPixels = 4LL * 1024 * 1024;

    TFillData();
    TFillData(const TFillData&) = delete;
    TFillData& operator=(const TFillData&) = delete;

    bool Dirty() const { return FDirty; }
    int Kind() const { return FKind; }
    TColor Color() const { return FColor; }
    int GradientTyp() const { return FGradientTyp; }
    TGradientpalette& Palette() { return FPalette; }
    const TGradientpalette& Palette() const { return FPalette; }
    float AbstandX() const { return FAbstandX; }
    float AbstandY() const { return FAbstandY; }
    float Winkel() const { return FWinkel; }
    float Randabstand() const { return FRandabstand; }
    int PatternMode() const { return FPatternMode; }
    // The pattern of kind 3; for kind 2 the cached screen rendering of the gradient.
    const QImage& Bitmap() const { return FBitmap; }

    // Kinds 0 and 1 shrink the bitmap to 1 x 1.
    void SetKind(int kind);
    void SetColor(TColor color);
    void SetGradientTyp(int typ);
    void SetAbstandX(float value);
    void SetAbstandY(float value);
    // Kept in 0...360: larger values are reduced by whole turns, negative ones increased.
    void SetWinkel(float degrees);
    void SetRandabstand(float value);
    void SetPalette(const TGradientpalette& palette);
    void SetPatternMode(int mode);
    // The pattern for kind 3 (stored as a Windows bitmap file image).
    void SetPattern(const QImage& image);

    // Kind, colour, gradient type, palette, the four Singles, pattern mode and bitmap.
    void Assign(const TFillData& other);

    // The plain record: version 101, kind, then what the kind needs. Reading raises
    // EReadError for a record that is cut short or holds an impossible count or bitmap.
    void WriteRecord(TMemoryStream& s) const;
    void ReadRecord(TMemoryStream& s);
    // A solid colour in a stored record that reads as no fill: clNone and -1.
    static constexpr bool IsStoredNoColor(TColor c) { return c == clNone || c == 0xFFFFFFFFu; }
    // The record's values by name: "kind" ("none", "solid", "gradient", "pattern") and what
    // the kind uses.
    void DescribeFields(QJsonObject& fields) const;

    // Painting in the canvas's logical pixels. A fill never draws an outline.
    void FillPolygon(TCanvas& canvas, const TPoint* points, int count);
    // The same through points with fractions of a pixel (flattened curves); a solid fill keeps
    // them, the others fill the rounded polygon.
    void FillPolygonF(TCanvas& canvas, const TFloatPoint* points, int count);
    // Several polygons filled alternately; bounds is the rectangle the gradient or pattern
    // spans (the region's own bounding box when empty).
    void FillPolyPolygon(TCanvas& canvas, const TPoint* points, const int* counts, int polygons, const TRect& bounds);
    void FillRegion(TCanvas& canvas, const TRegion& region);
    // The shaded faces of three-dimensional shapes: one colour derived from the fill.
    void FillPolygonShaded(TCanvas& canvas, const TPoint* points, int count, bool light);
    // The colour FillPolygonShaded paints with.
    TColor ShadedColor(bool light) const;

    // Gradient presets: type, offsets (x 100), angle, colour count and stops of a section.
    // Loading fails (false, nothing changed) when the section has no "Typ".
    bool LoadGradientFromIni(const TGradientIniFile& ini, const QString& section);
    void SaveGradientToIni(TGradientIniFile& ini, const QString& section) const;

private:
    void Changed() { FDirty = true; }
    // logical: the shape in the canvas's logical pixels; device: the same in device pixels.
    void PaintShape(TCanvas& canvas, const TRegion& logical, const TRegion& device, const TRect& box);
    void DrawGradientBitmap(TCanvas& canvas, const TRect& box);
    void DrawPattern(TCanvas& canvas, const TRect& box);
    void DrawStrips(TCanvas& canvas, const TRegion& shape, const TRect& box);
    TGradientParams Params() const;
    QByteArray PatternBytes() const;

    bool FDirty = true;
    unsigned char FKind = fkNone;
    TColor FColor = RGB(0, 0, 255);
    unsigned char FGradientTyp = gtLinear;
    TGradientpalette FPalette;
    float FAbstandX = 0;
    float FAbstandY = 0;
    float FWinkel = 0;
    float FRandabstand = 0;
    unsigned char FPatternMode = 0;
    QImage FBitmap;
    // The bitmap file image as read, written back unchanged while the bitmap is the one read.
    QByteArray FPatternData;
    bool FHasPatternData = false;
};
