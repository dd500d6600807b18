#pragma once
// The plain text figure: one font, a text of lines in its box with horizontal and vertical
// alignment, justification and the figure's rotation. Placeholders in braces are replaced
// when it is drawn or printed. Neither its pen nor its fill is drawn; both are stored.

#include <QString>

#include "figures/Rechteck.h"
#include "platform/Canvas.h"

class TEinzelEtikett;
class TSuchTabelle;

// The placeholder table of the design a figure is drawn or printed for: the print engine's
// design on a printing canvas, else the current design of the figure's document; none
// outside a document.
TSuchTabelle* PlaceholderTableOf(const TFigure& figure, const TScaleCanvas* canvas);

class TText : public TRechteck {
public:
    explicit TText(TFigureOwner* owner);
    ~TText() override;

    void Paint() override;
    void PaintTo(TScaleCanvas& canvas) override;
    void Print(TScaleCanvas& canvas) override;
    void PaintClipped(TScaleCanvas& canvas) override;
    bool HitTest(TPoint point) override;

    bool SetFontName(const QString& name) override;
    bool SetFontSize(int size) override;
    bool SetFontStyle(unsigned style, std::uint8_t second) override;
    bool SetFontColor(TColor color) override;
    bool SetTextAlignment(std::uint8_t horizontal, std::uint8_t vertical) override;
    bool SetPenColor(TColor color) override;
    bool SetPenWidth(float width) override;
    bool SetPenStyle(std::uint8_t style) override;

    void WriteData(TEtikettFiler& filer) override;
    void ReadData(TEtikettFiler& filer) override;
    void WriteSnapshot(TMemoryStream& stream) override;
    void ReadSnapshot(TMemoryStream& stream) override;

    std::unique_ptr<TFigure> Clone() const override;
    void Assign(const TFigure& source) override;

    QString ClassName() const override;
    std::uint8_t FileCode() const override;
    // Adds the text, its font and its alignment.
    void DescribeFields(QJsonObject& fields) const override;

    // The font at its nominal size in points (PixelsPerInch 72).
    const TFont& Font() const { return FFont; }
    const QString& Text() const { return FText; }
    void SetText(const QString& text);
    const QString& DisplayText() const { return FDisplayText; }
    std::uint8_t HAlign() const { return FHAlign; }
    std::uint8_t VAlign() const { return FVAlign; }
    const TRect& TextBounds() const { return FTextBounds; }
    bool TextFits() const { return FTextFits; }

protected:
    // Colour of the dotted editor frame.
    static constexpr TColor kFrameSilver = 0x00C0C0C0;

    // The unturned box in the canvas's pixels.
    TRect PixelBox(const TCustomScaler& scaler) const;
    // The current design of the document the figure belongs to; none outside a document.
    TEinzelEtikett* OwnerDesign() const;
    // The placeholder table of the design being drawn or printed on the canvas: the print
    // engine's design, else the document's current one.
    TSuchTabelle* PlaceholderTable(const TScaleCanvas* canvas) const;
    // The dotted editor frame of the box on the screen canvas.
    void DrawFrame(TScaleCanvas& canvas, TColor color);
    // The text in the box on any canvas whose font is set.
    void DrawText(TScaleCanvas& canvas, const QString& text);

    TFont FFont;
    QString FText;
    QString FDisplayText;
    std::uint8_t FHAlign = 1;
    std::uint8_t FVAlign = 1;
    TRect FTextBounds;
    bool FTextFits = true;
};
