#pragma once
// Rich text in a box: breaks the tokens into lines for a width in mm and draws them on a
// scaled canvas with horizontal and vertical alignment, justification and a rotation of the
// whole box about its centre. Line breaks come from the 720-dpi measures of the tokens, so
// they are the same at every zoom and on the printer.

#include <cstdint>
#include <vector>

#include "richtext/RTFBasicDrawer.h"

class TCustomScaler;
class TScaleCanvas;

struct TRTFLine {
    float Height = 0;     // mm: the largest token height of the line
    int PixelAscent = 0;  // device: the largest ascent of its drawn tokens, filled at draw time
    float Width = 0;      // mm: sum of the token widths
    int SpaceCount = 0;
    bool EndsParagraph = false;
    int FirstToken = 0;   // inclusive range in the token list
    int LastToken = -1;
    std::uint8_t Align = 0; // 0 left, 1 centre, 2 right, 3 justify
};

// Width in mm of a text in the token's format, measured as the tokens are.
float WordWidth(const TRTFToken& token, const QString& text, int dotsPerInch);

class TRTFDrawer : public TRTFBasicDrawer {
public:
    // Forgets the layout, so the next draw lays out again.
    void SetRTF(const QByteArray& rtf) override;
    void Clear() override;

    // Breaks the tokens into lines for the width (mm); nothing for a negative width.
    void Layout(double width);

    // hAlign 0 left, 1 centre, 2 right, 3 justify for every line; vAlign 0 top, 1 middle,
    // 2 bottom; angle in degrees turns the box about its centre. textRect receives the
    // unturned device rectangle the text occupies.
    void DrawInBox(TScaleCanvas& canvas, int hAlign, int vAlign, double angle, double boxWidth, double boxHeight,
                   double centreX, double centreY, TRect& textRect);
    // Table cells: each line in its own paragraph alignment, top-aligned, every line must
    // fit; an empty cell draws nothing.
    void DrawInCell(TScaleCanvas& canvas, double angle, double cellWidth, double cellHeight, double centreX,
                    double centreY, TRect& textRect);
    // Device bounds of the turned text area, for repainting.
    void RotatedBounds(const TCustomScaler& scaler, double angle, double boxWidth, double boxHeight, double centreX,
                       double centreY, TRect& rect);

    int LineCount() const { return int(FLines.size()); }
    const TRTFLine& Lines(int i) const { return FLines[std::size_t(i)]; }
    double LayoutWidth() const { return FLayoutWidth; }
    float TextHeight() const { return FTextHeight; }

private:
    struct TDrawParams;
    void CloseLine(int first, int last, std::uint8_t align, bool endsParagraph);
    void Draw(TScaleCanvas& canvas, const TDrawParams& p, TRect& textRect);

    std::vector<TRTFLine> FLines;
    double FLayoutWidth = -1;
    float FTextHeight = 0;
};
