#pragma once
// Rich text along a circle (round text on disc labels): one token per character, read
// clockwise over the top of the circle or counter-clockwise along the bottom, with a
// spacing factor, alignment at a start angle and each character turned to the circle.
// Characters are drawn through turned device fonts, or, on screens where that proved slow,
// as filled glyph outlines.

#include <vector>

#include "richtext/GlyphFill.h"
#include "richtext/RTFBasicDrawer.h"

class TScaleCanvas;

// The area covered by round text, for hit tests. Angles in radians, growing clockwise on the
// page (y down): -pi/2 is the top of the circle.
struct TRTFRing {
    int InnerRadius = 0; // device pixels
    int OuterRadius = 0;
    double StartAngle = 0; // within [0, 2 pi)
    double EndAngle = 0;
    double Sweep = 0;
};

// Whether a point (dx, dy pixels from the centre) lies on the ring, within 2 pixels of its
// radii; along the bottom (inside) the covered arc starts at EndAngle.
bool PointInRing(const TRTFRing& ring, bool inside, double dx, double dy);

// How round text is drawn on screens: as the last rendering time decides, or always one way
// (tests).
enum class TRoundTextRendering { Automatic, Exact, Outline };

class TRTFEllipseDrawer : public TRTFBasicDrawer {
public:
    // Where one character goes: the top-left corner of its cell (mm), the turn of the
    // character (degrees, clockwise) and the angles on the baseline circle where its advance
    // starts and ends.
    struct TCharPlace {
        int Token = 0;
        double X = 0;
        double Y = 0;
        double Rotation = 0;
        double StartAngle = 0;
        double NextAngle = 0;
        double Middle = 0;
    };
    struct TCircleLayout {
        double Baseline = 0; // mm: radius the advances are taken on
        double Inner = 0;    // mm
        double Outer = 0;
        double StartAngle = 0; // radians, as in TRTFRing
        double EndAngle = 0;
        double Sweep = 0;
        std::vector<TCharPlace> Chars;
    };

    TRTFEllipseDrawer();

    // Keeps only word and space tokens (round text is one line without fields) and measures
    // them with a font turned by one degree, as turned output measures.
    void Measure(int dotsPerInch) override;

    // inside false: over the top, reading clockwise; true: along the bottom, upright.
    // align 0 left, 1 centre, 2 right (3 counts as 1); spacing multiplies each advance;
    // startAngle in degrees, radius and centre in mm. Nothing for no tokens or a radius
    // that is not positive.
    void DrawOnCircle(TScaleCanvas& canvas, bool inside, int align, double spacing, double startAngle, double radius,
                      double centreX, double centreY, TRTFRing& ring);
    // The geometry DrawOnCircle draws, in mm and radians.
    TCircleLayout Layout(bool inside, int align, double spacing, double startAngle, double radius, double centreX,
                         double centreY) const;

    float CapHeight() const { return FCapHeight; }
    float TotalWidth() const { return FTotalWidth; }

    // Process-wide choice of the screen rendering. Automatic: exact while the last exact
    // screen rendering took at most 100 ms; once one took longer, outlines until the end.
    static void SetRendering(TRoundTextRendering rendering);
    static TRoundTextRendering Rendering();
    // Duration of the last exact screen rendering in ms.
    static qint64 LastExactMilliseconds();
    // Forgets the measured time (tests).
    static void ResetTiming();

private:
    void DrawExact(TScaleCanvas& canvas, const TCircleLayout& layout, bool inside);
    void DrawOutlines(TScaleCanvas& canvas, const TCircleLayout& layout);
    bool Culled(TScaleCanvas& canvas, const TRTFToken& t, const TCharPlace& c) const;
    void ApplyFont(TScaleCanvas& canvas, TRTFToken& t, double rotation);

    float FCapHeight = 0;
    float FTotalWidth = 0;
    TGlyphFiller FGlyphs;
};
