#pragma once
// The wordart: a rectangle that shows lines of text as filled outlines bent by a text
// effect. The text always fills the box (width and height stretch it independently); the
// colour of the text is the figure's fill, its outline the figure's pen. The effect's
// parameters are handles of the tracker. All text work is done by a TPixelWordart in the
// pixels of the canvas being drawn on; it goes back to window pixels after every drawing.

#include <memory>

#include "figures/Rechteck.h"

class TPixelWordart;
struct THotTrackItem;

class TWordart : public TRechteck {
public:
    explicit TWordart(TFigureOwner* owner);
    ~TWordart() override;

    void CreateTracker() override;
    void UpdateTracker() override;
    void Recalc() override;
    TRect GetRepaintBounds() override;
    void Invalidate() override;
    TRect GetPixelRect(const TCustomScaler& scaler) override;

    void Paint() override;
    void PaintTo(TScaleCanvas& canvas) override;
    void Print(TScaleCanvas& canvas) override;
    // The envelope frame, not the text: the rubber band of drags.
    void PaintOutline(TScaleCanvas& canvas) override;
    void PaintClipped(TScaleCanvas& canvas) override;
    // On the letters only: the hole of an o is no hit; without a fill only near an outline.
    bool HitTest(TPoint point) override;
    bool TrackFeedback(const TRectTrackGeometry& geometry) override;

    // The face and style of the text; its colour is the fill (1 or -1: no fill).
    bool SetFontName(const QString& name) override;
    bool SetFontStyle(unsigned style, std::uint8_t second) override;
    bool SetFontColor(TColor color) override;
    // Horizontal 0 left, 1 centre, 2 right; the vertical value has no meaning here.
    bool SetTextAlignment(std::uint8_t horizontal, std::uint8_t vertical) override;

    // A parameter handle is dragged: the envelope with the item in light blue, nothing kept.
    void PreviewHandle(int index, const THotTrackItem& item);
    // The handle was released on the item: it becomes the effect's.
    void CommitHandle(int index, const THotTrackItem& item);

    // After the rectangle's values: 100, the lines, alignment, spacing, font, effect name,
    // vertical flag, then the effect's 228-byte block untagged.
    void WriteData(TEtikettFiler& filer) override;
    void ReadData(TEtikettFiler& filer) override;
    void WriteSnapshot(TMemoryStream& stream) override;
    void ReadSnapshot(TMemoryStream& stream) override;
    void SaveTemplateProperties(TKtRegIniFile& ini, const QString& section) override;

    std::unique_ptr<TFigure> Clone() const override;
    void Assign(const TFigure& source) override;

    // The text effect dialog; true when confirmed.
    bool Edit() override;

    QString ClassName() const override;
    std::uint8_t FileCode() const override;
    void DescribeFields(QJsonObject& fields) const override;

    // Hands the text object the figure's geometry in the scaler's pixels.
    void UpdateWordartGeometry(const TCustomScaler& scaler);
    TPixelWordart& Wordart() { return *FWordart; }
    const TPixelWordart& Wordart() const { return *FWordart; }

private:
    void RestoreScreenGeometry();
    // Draws on the canvas, then puts the text object back into window pixels.
    void DrawOn(TScaleCanvas& canvas);
    int PenPixels() const;

    std::unique_ptr<TPixelWordart> FWordart;
};
