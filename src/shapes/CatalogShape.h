#pragma once
// The single-outline shapes of the catalogue (arrows, stars, polygons, waves ...): one class
// that takes its class name, default parameters and outline function from a definition, so
// that each shape is written down once, as a function of the box and its parameters.

#include <QString>
#include <vector>

#include "shapes/AutoShape.h"

class TFloatKontur;

// The box and the parameters an outline function works from, and the point helpers it
// appends with. Positions are device pixels; f and g are fractions of width and height
// measured from the centre.
class TShapeOutline {
public:
    TShapeOutline(TFloatKontur& kontur, const TAbstractAutoShape& shape, bool integer);

    double cx, cy, w, h, L, T, R, B;
    // Item i's values (0 for missing items).
    double X(int i = 0) const;
    double Y(int i = 0) const;

    // Appends (x, y); integer outlines round the offset from the centre first.
    void Pt(double x, double y);
    // Appends (cx + f·w, cy + g·h).
    void F(double f, double g) { Pt(cx + f * w, cy + g * h); }
    // Appends the ellipse point at angle (degrees) with radius r (0.5 = the box ellipse).
    void E(double angle, double r);
    void QuarterArc(double cornerX, double cornerY, double endX, double endY);
    // Every point so far except the last, last first, mirrored about the vertical centre line.
    void MirrorX();
    TFloatKontur& Kontur() { return FKontur; }

private:
    TFloatKontur& FKontur;
    const TAbstractAutoShape& FShape;
    bool FInteger;
};

using TOutlineFunction = void (*)(TShapeOutline&);

struct TCatalogShapeDefinition {
    const char* ClassName;
    // Integer shapes round each vertex's offset, outline shapes only the turned result.
    bool Integer;
    std::vector<THotTrackItem> Items;
    TOutlineFunction Build;
    // Shapes whose handles must not cross narrow some items' limits from the other items'
    // values before every build; the values are then kept within the new limits.
    void (*AdjustLimits)(THotTrackBlock&) = nullptr;
};

class TCatalogShape : public TAbstractPolygonShape {
public:
    explicit TCatalogShape(const TCatalogShapeDefinition& definition);
    QString ClassName() const override;

protected:
    void BuildOutline() override;

private:
    const TCatalogShapeDefinition& FDefinition;
};

// Every single-outline shape of the catalogue.
const std::vector<TCatalogShapeDefinition>& CatalogShapeDefinitions();
