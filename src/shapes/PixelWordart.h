#pragma once
// The text of a wordart in device pixels of one canvas at a time: the lines are turned into
// glyph contours in the unit square (only when text, font or layout change), rendered
// through the current text effect into the box, and cached as polygons until geometry, angle
// or parameters change. The owning figure hands over its geometry in the pixels of the canvas
// about to be drawn on, like the autoshapes.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Canvas.h"
#include "platform/Types.h"
#include "shapes/AutoShape.h"
#include "shapes/RenderMan.h"
#include "shapes/TKontur.h"
#include "shapes/TPolyPolygonData.h"

class TFillData;
class TWordartTransform;

class TPixelWordart {
public:
    // Line spacing factors beyond these are damaged values; a value that is not a number is 1.
    static constexpr float kMinLineSpacing = 0.0f;
    static constexpr float kMaxLineSpacing = 10.0f;

    TPixelWordart();
    ~TPixelWordart();
    TPixelWordart(const TPixelWordart&) = delete;
    TPixelWordart& operator=(const TPixelWordart&) = delete;

    // The bounds of the rendered polygons (right and bottom are the largest coordinates).
    TRect GetBounds();
    // Every outline closed, with the canvas's pen and a clear brush.
    void DrawOutline(TCanvas& canvas);
    // The polygons filled through fill (none: not filled), then DrawOutline.
    void Draw(TCanvas& canvas, TFillData* fill);
    bool HitTest(int x, int y, int tolerance, bool outlineOnly);
    void SetHotTrackItem(int index, const THotTrackItem& item);

    void SetCenterX(int value);
    void SetCenterY(int value);
    void SetWidth(int value);
    void SetHeight(int value);
    void SetAngle(float value);
    // Text and layout: a value equal to the current one changes nothing, so that restoring a
    // snapshot (every drag frame does) does not convert the text again.
    // 0 left, 1 right, 2 centre.
    void SetAlign(std::uint8_t value);
    // Kept within kMinLineSpacing ... kMaxLineSpacing.
    void SetLineSpacing(float value);
    void SetVertical(bool value);
    void SetFont(const TFont& font);
    void SetLines(const QStringList& lines);
    // A new effect of the class (an unknown name gives the undistorted text) with its
    // default parameters; nothing when the name is the current one, spelled the same.
    void SetTransformName(const QString& name);

    const THotTrackBlock& HotTrack() const;
    void SetHotTrack(const THotTrackBlock& block);

    // Converts the text when it changed and renders the polygons.
    void Rebuild();
    // The envelope the text is bent into: the unit square under the effect, as an open
    // polyline with the canvas's pen.
    void DrawFrame(TCanvas& canvas);
    // The text effect dialog on this object; true when confirmed.
    bool Edit();

    int CenterX() const { return FCenterX; }
    int CenterY() const { return FCenterY; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    float Angle() const { return FAngle; }
    std::uint8_t Align() const { return FAlign; }
    float LineSpacing() const { return FLineSpacing; }
    bool Vertical() const { return FVertical; }
    const TFont& Font() const { return FFont; }
    const QStringList& Lines() const { return FLines; }
    const QString& TransformName() const { return FTransformName; }
    // The effect's registered name ("TWordartTransform" for the identity).
    QString TransformClassName() const;
    const TPolyPolygonData& Polygons() const { return FPolygons; }
    TRect FrameBounds() const { return FFrameBounds; }
    bool Dirty() const { return FDirty; }
    bool ContoursDirty() const { return FContoursDirty; }

private:
    TKonturList FContours;
    TPolyPolygonData FPolygons;
    TRenderMan FRenderer;
    std::unique_ptr<TWordartTransform> FTransform;
    TFont FFont;
    QStringList FLines;
    int FWidth = 0;
    int FCenterY = 0;
    int FCenterX = 0;
    int FHeight = 0;
    float FAngle = 0;
    QString FTransformName;
    std::uint8_t FAlign = 0;
    TRect FBounds;
    TRect FFrameBounds;
    float FLineSpacing = 1.0f;
    bool FVertical = false;
    bool FDirty = true;
    bool FContoursDirty = true;
};

// The text effect dialog as model code sees it: edits the object, true on OK. The user
// interface installs the real dialog; without one the dialog counts as cancelled.
using TWordartDialogHandler = std::function<bool(TPixelWordart& wordart)>;
void SetWordartDialogHandler(TWordartDialogHandler handler);
