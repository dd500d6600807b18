/*
 * Turns lines of text into glyph contours, bends them into the box through a replaceable
 * transform, and draws, bounds and hit-tests the resulting poly-polygon. Two flags split the work:
 * FContoursDirty (font, lines, alignment, spacing, direction) reruns the text-to-contour
 * conversion, while FDirty alone (box, angle, transform or its handles) only re-renders the cached
 * contours. Bounds, drawing and hit tests call Rebuild first when FDirty is set, so the setters
 * only mark state. Editing goes through one process-wide dialog handler installed with
 * SetWordartDialogHandler.
 */
#include "shapes/PixelWordart.h"

#include <algorithm>
#include <cmath>

#include "figures/FillData.h"
#include "shapes/TTTFConverter.h"
#include "shapes/WATransformFactory.h"
#include "shapes/WordartTransform.h"

namespace {

// A function-local static, so the handler exists on first use whatever the order of static
// initialisation; it stays default-constructed until a handler is set.
TWordartDialogHandler& DialogHandler()
{
    static TWordartDialogHandler handler;
    return handler;
}

} // namespace

void SetWordartDialogHandler(TWordartDialogHandler handler)
{
    DialogHandler() = std::move(handler);
}

TPixelWordart::TPixelWordart() : FTransform(std::make_unique<TWordartTransform>())
{
    FFont.Name = QStringLiteral("Arial");
}

TPixelWordart::~TPixelWordart() = default;

TRect TPixelWordart::GetBounds()
{
    if (FDirty)
        Rebuild();
    return FBounds;
}

void TPixelWordart::DrawOutline(TCanvas& canvas)
{
    if (FDirty)
        Rebuild();
    if (FPolygons.PolygonCount() == 0)
        return;
    canvas.Brush.Style = TBrushStyle::bsClear;
    FPolygons.DrawFilled(canvas);
}

void TPixelWordart::Draw(TCanvas& canvas, TFillData* fill)
{
    if (FDirty)
        Rebuild();
    if (FPolygons.PolygonCount() == 0)
        return;
    // Without a fill only the outline is drawn; the fill gets the rendered polygons' bounds as its
    // reference box.
    if (fill)
        fill->FillPolyPolygon(canvas, FPolygons.Points().data(), FPolygons.Counts().data(), FPolygons.PolygonCount(),
                              GetBounds());
    // DrawOutline switches the brush to clear, so the outline does not paint over the fill.
    DrawOutline(canvas);
}

bool TPixelWordart::HitTest(int x, int y, int tolerance, bool outlineOnly)
{
    if (FDirty)
        Rebuild();
    return FPolygons.HitTest(x, y, tolerance, outlineOnly);
}

// A handle only moves the transform, so the contours are kept and just the render reruns.
void TPixelWordart::SetHotTrackItem(int index, const THotTrackItem& item)
{
    FDirty = true;
    FTransform->SetHotTrackItem(index, item);
}

void TPixelWordart::SetCenterX(int value)
{
    if (value != FCenterX) {
        FCenterX = value;
        FDirty = true;
    }
}

void TPixelWordart::SetCenterY(int value)
{
    if (value != FCenterY) {
        FCenterY = value;
        FDirty = true;
    }
}

void TPixelWordart::SetWidth(int value)
{
    if (value != FWidth) {
        FWidth = value;
        FDirty = true;
    }
}

void TPixelWordart::SetHeight(int value)
{
    if (value != FHeight) {
        FHeight = value;
        FDirty = true;
    }
}

void TPixelWordart::SetAngle(float value)
{
    if (value != FAngle) {
        FAngle = value;
        FDirty = true;
    }
}

void TPixelWordart::SetAlign(std::uint8_t value)
{
    if (value == FAlign)
        return;
    FAlign = value;
    // Alignment only places lines or columns against each other, so a single horizontal line keeps
    // its contours.
    if (FLines.size() > 1 || FVertical)
        FContoursDirty = true;
    FDirty = true;
}

void TPixelWordart::SetLineSpacing(float value)
{
    // NaN falls back to 1 and other values are clamped before the comparison, so a value that
    // clamps to the current spacing changes nothing.
    value = std::isnan(value) ? 1.0f : std::clamp(value, kMinLineSpacing, kMaxLineSpacing);
    if (value == FLineSpacing)
        return;
    FLineSpacing = value;
    // Spacing acts only between lines, so one line keeps its contours.
    if (FLines.size() > 1)
        FContoursDirty = true;
    FDirty = true;
}

void TPixelWordart::SetVertical(bool value)
{
    if (value == FVertical)
        return;
    FVertical = value;
    FContoursDirty = true;
    FDirty = true;
}

void TPixelWordart::SetFont(const TFont& font)
{
    if (font == FFont)
        return;
    FFont = font;
    FContoursDirty = true;
    FDirty = true;
}

void TPixelWordart::SetLines(const QStringList& lines)
{
    if (lines == FLines)
        return;
    FLines = lines;
    FContoursDirty = true;
    FDirty = true;
}

void TPixelWordart::SetTransformName(const QString& name)
{
    if (name == FTransformName)
        return;
    FTransformName = name;
    // The old transform and its handle values are destroyed; the new one starts from whatever
    // CreateWATransform builds for the name.
    FTransform = CreateWATransform(name);
    FDirty = true;
}

QString TPixelWordart::TransformClassName() const
{
    return FTransform->ClassName();
}

const THotTrackBlock& TPixelWordart::HotTrack() const
{
    return FTransform->HotTrack();
}

void TPixelWordart::SetHotTrack(const THotTrackBlock& block)
{
    FTransform->SetHotTrack(block);
    FDirty = true;
}

void TPixelWordart::Rebuild()
{
    // The costly conversion runs only after layout changes; the polygons are always cleared and
    // re-rendered, since the box, angle or transform may have changed.
    if (FContoursDirty) {
        TTTFConverter converter;
        converter.SetFont(FFont);
        converter.SetAlign(FAlign);
        converter.SetLineSpacing(FLineSpacing);
        converter.SetVertical(FVertical);
        FContours.Clear();
        converter.TextToContours(FContours, FLines);
        FContoursDirty = false;
    }
    FPolygons.Clear();
    FRenderer.SetBox(float(FCenterX), float(FCenterY), float(FWidth), float(FHeight), FAngle);
    FRenderer.Render(FContours, FPolygons, FTransform.get());
    FBounds = FPolygons.Bounds();
    FDirty = false;
}

void TPixelWordart::DrawFrame(TCanvas& canvas)
{
    // Renders the unit square through the current transform as a guide, using its own renderer so
    // FPolygons and FDirty are untouched, and keeps its bounds in FFrameBounds.
    TKonturList frame;
    TKontur& k = frame.Add();
    // The left and right edges carry a corner each at 0.4 and 0.6, so effects that bend
    // vertical edges show it.
    static constexpr float kFrame[][2] = {{0, 0.4f}, {0, 1}, {1, 1}, {1, 0.6f}, {1, 0}, {0, 0}};
    k.MoveTo(0, 0);
    for (const auto& p : kFrame)
        k.LineTo(p[0], p[1]);
    TRenderMan renderer;
    renderer.SetBox(float(FCenterX), float(FCenterY), float(FWidth), float(FHeight), FAngle);
    TPolyPolygonData polygons;
    renderer.Render(frame, polygons, FTransform.get());
    canvas.Brush.Style = TBrushStyle::bsClear;
    polygons.DrawOutline(canvas);
    FFrameBounds = polygons.Bounds();
}

bool TPixelWordart::Edit()
{
    const TWordartDialogHandler& handler = DialogHandler();
    // With no handler installed, Edit reports false.
    return handler ? handler(*this) : false;
}
