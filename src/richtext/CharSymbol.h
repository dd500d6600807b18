#pragma once
// The symbol figure: one character of a symbol font as outlines, scaled freely into its box
// with the fill and pen of a rectangle. The outlines are stored with the figure, so a file
// draws the same without the font.

#include <QString>
#include <functional>

#include "figures/Rechteck.h"
#include "shapes/RenderMan.h"
#include "shapes/TKontur.h"
#include "shapes/TPolyPolygonData.h"

// What the symbol dialog chooses.
struct TCharSymbolChoice {
    QString FontName;
    char32_t Code = 0;
};

// The symbol dialog as model code sees it: true and a choice on OK. The program installs the
// real dialog at start; without one every edit counts as cancelled.
using TCharSymbolDialogHandler = std::function<bool(TCharSymbolChoice& choice)>;
void SetCharSymbolDialogHandler(TCharSymbolDialogHandler handler);

class TCharSymbol : public TRechteck {
public:
    explicit TCharSymbol(TFigureOwner* owner);

    void Paint() override;
    void PaintTo(TScaleCanvas& canvas) override;
    void Print(TScaleCanvas& canvas) override;
    void PaintClipped(TScaleCanvas& canvas) override;
    // With a fill: inside the outlines or within 5 pixels of them; without: near them only.
    bool HitTest(TPoint point) override;
    // The symbol dialog; on OK the character's outlines replace the figure's and the box
    // fits their aspect ratio.
    bool Edit() override;

    void WriteData(TEtikettFiler& filer) override;
    void ReadData(TEtikettFiler& filer) override;
    void WriteSnapshot(TMemoryStream& stream) override;
    void ReadSnapshot(TMemoryStream& stream) override;
    std::unique_ptr<TFigure> Clone() const override;
    void Assign(const TFigure& source) override;
    QString ClassName() const override;
    std::uint8_t FileCode() const override;
    void DescribeFields(QJsonObject& fields) const override;

    // The character converted at 288 points and normalised to the unit square; a character
    // without outline gives the unit square with both diagonals. Returns the outline's
    // width / height (1 without height).
    double SetCharacter(const QString& fontName, char32_t code);
    // Takes normalised outlines as they are.
    void SetContours(const TKonturList& contours);
    const TKonturList& Contours() const { return FContours; }
    // Shrinks one side of the box so that width / height = ratio; a ratio that is not a
    // positive number leaves the box alone.
    void FitToRatio(double ratio);

    // The device box of the last rendering.
    struct TPixPos {
        int X = 0, Y = 0, Width = 0, Height = 0;
        float Angle = 0;
        bool Changed = true;
    };

private:
    // Renders the outlines again when the box on this canvas differs from the last one.
    void RenderFor(const TCustomScaler& scaler);
    void DrawSymbol(TScaleCanvas& canvas);
    void SetCrossedSquare();

    TPixPos FPixPos;
    TKonturList FContours;
    TPolyPolygonData FPolygons;
    TRenderMan FRenderer;
};
