#pragma once
// The drawing routines of the plain text figures, shared with the alignment dialog's preview
// and the file preview: text wrapped into a pixel rectangle with alignment, justification
// and rotation, and text set along a circle. They work in device pixels on a device canvas
// whose font is already set up for the device.

#include <QString>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Types.h"
#include "richtext/RTFEllipseDrawer.h"

// Format flags of DrawWrappedText.
enum TWrapFlags : unsigned {
    wfLeft = 1,
    wfCenter = 2,
    wfRight = 4,
    wfJustify = 8,
    wfTop = 16,
    wfVCenter = 32,
    wfBottom = 64,
    wfMeasure = 128, // measure only, draw nothing
};

// The flags of a text figure's alignment bytes (0 left/top ... 3 justified); other values
// give no flag.
unsigned WrapFlags(int hAlign, int vAlign);

// Text (lines separated by CR LF) wrapped into the rectangle and turned by angle degrees
// (clockwise) about its centre. bounds receives the drawn lines in the unturned frame, fits
// false when text was left over.
void DrawWrappedText(TCanvas& canvas, const QString& text, TRect rect, TRect& bounds, bool& fits, unsigned flags,
                     double angle);
// One pass over the lines; returns the height used in pixels.
int DrawTextLines(TCanvas& canvas, const QString& text, const TRect& rect, TRect& bounds, bool& fits, unsigned flags,
                  double angle, TPoint centre);
// Widths of the n characters of a line whose spare pixels are spread over its gaps.
std::vector<int> JustifiedCharWidths(TCanvas& canvas, const QString& line, int gaps, int spare);

// Text along the circle inscribed in the pixel square: style 0 over the top, any other
// along the bottom; spacing multiplies the advances. noRotate draws every character as its
// glyph outline (printers that cannot turn fonts). geometry receives the covered ring.
void DrawCircularText(TCanvas& canvas, const TRect& square, int style, TRTFRing& geometry, double spacing,
                      const QString& text, double angle, bool noRotate);
// One character as filled outline polygons in the canvas's font and colour, its origin on
// the baseline at (x, y), turned counter-clockwise by angle radians.
void DrawGlyphOutline(TCanvas& canvas, const QString& character, int x, int y, double angle);
