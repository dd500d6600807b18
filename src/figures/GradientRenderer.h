#pragma once
// The four gradient renderers. Each paints a pixel rectangle of a device canvas in bands of
// the palette's colours, with the pen cleared; pen and brush are restored afterwards. The
// palette itself is not changed: the colour count and border a drawing needs are set on a
// copy. step is the thinnest band in pixels (1 for printing, 2 for the screen cache).

#include "figures/Gradient.h"
#include "platform/Types.h"

class TCanvas;

struct TGradientParams {
    int Typ = gtLinear;
    float AbstandX = 0;    // centre offset, fraction of the width, used within -0.5...0.5
    float AbstandY = 0;    // also a fraction of the width
    float Winkel = 0;      // degrees, clockwise on the page
    float Randabstand = 0; // border, used within 0...0.49
};

void DrawLinearGradient(TCanvas& canvas, const TRect& rect, const TGradientpalette& palette, float winkel,
                        float border, int step);
void DrawRadialGradient(TCanvas& canvas, const TRect& rect, const TGradientpalette& palette, float abstandX,
                        float abstandY, float border, int step);
// The cone has no border: the palette's own is used.
void DrawConeGradient(TCanvas& canvas, const TRect& rect, const TGradientpalette& palette, float abstandX,
                      float abstandY, float winkel);
void DrawRectGradient(TCanvas& canvas, const TRect& rect, const TGradientpalette& palette, float abstandX,
                      float abstandY, float winkel, float border, int step);
// The renderer of the type; unknown types draw nothing.
void DrawGradient(TCanvas& canvas, const TRect& rect, const TGradientpalette& palette,
                  const TGradientParams& params, int step);
