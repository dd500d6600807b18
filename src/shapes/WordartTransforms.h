#pragma once
// The text effects: 32 wordart transforms in three families.
// - Direct ones build their few curve points on every call.
// - Cached ones (TWACachedTransform) keep their top and bottom curves, rebuilt in the first
//   Transform after a parameter changed. The point counts of those curves (73, 21, 37, 145,
//   51) decide the shape between the points, so they are fixed per class; curves marked as
//   resampled are redistributed to equal lengths, so that equal steps of x cover equal
//   lengths of the curve and letters keep their widths.
// - Two-line ones (TWAZweiLinien) have straight top and bottom edges given by four points.
// Unless said otherwise a = YValue + 0.5 of item 0, the parameter in unit-square terms.

#include <vector>

#include "shapes/WordartTransform.h"

#define VORNIX_WA_CLASS_NAME(name) \
    QString ClassName() const override { return QStringLiteral(#name); }

// ---- Direct transforms ----

// Slanted: the top edge shifted left and the bottom right by s (item 0's XValue), or the
// other way round for negative s.
class TWAScherung : public TWordartTransform {
public:
    TWAScherung();
    VORNIX_WA_CLASS_NAME(TWAScherung)
    void Transform(float& x, float& y) override;
};

// Octagon: both edges bend outwards at a third and two thirds of the width.
class TWAAchteck : public TWordartTransform {
public:
    TWAAchteck();
    VORNIX_WA_CLASS_NAME(TWAAchteck)
    void Transform(float& x, float& y) override;
};

// A roof on top: the top edge peaks in the middle.
class TWADachOben : public TWordartTransform {
public:
    TWADachOben();
    VORNIX_WA_CLASS_NAME(TWADachOben)
    void Transform(float& x, float& y) override;
};

// A roof below: the bottom edge points down in the middle.
class TWADachUnten : public TWordartTransform {
public:
    TWADachUnten();
    VORNIX_WA_CLASS_NAME(TWADachUnten)
    void Transform(float& x, float& y) override;
};

// Swallowtail: both edges bend in the same direction, the top peaking upwards.
class TWASchwalbenschwanzOben : public TWordartTransform {
public:
    TWASchwalbenschwanzOben();
    VORNIX_WA_CLASS_NAME(TWASchwalbenschwanzOben)
    void Transform(float& x, float& y) override;
};

// Swallowtail pointing down.
class TWASchwalbenschwanzUnten : public TWordartTransform {
public:
    TWASchwalbenschwanzUnten();
    VORNIX_WA_CLASS_NAME(TWASchwalbenschwanzUnten)
    void Transform(float& x, float& y) override;
};

// ---- Cached transforms ----

class TWACachedTransform : public TWordartTransform {
public:
    void Transform(float& x, float& y) override;

protected:
    // Fills FTop (and FBottom, or the offset) from the parameters.
    virtual void BuildCurves() = 0;

    std::vector<TSinglePoint> FTop;
    // When empty, the bottom curve is the top curve moved by (FOffsetX, FOffsetY).
    std::vector<TSinglePoint> FBottom;
    float FOffsetX = 0;
    float FOffsetY = 0;
};

// The text goes once round an ellipse, from its left end over the top first; the bottom is
// the same ellipse moved down.
class TWARingRechts : public TWACachedTransform {
public:
    TWARingRechts();
    VORNIX_WA_CLASS_NAME(TWARingRechts)

protected:
    void BuildCurves() override;
    // Degrees of point i of the ellipse.
    virtual double Angle(int i) const;
    float FRadius = 0;
};

// The same ring, under the bottom first.
class TWARingLinks : public TWARingRechts {
public:
    VORNIX_WA_CLASS_NAME(TWARingLinks)

protected:
    double Angle(int i) const override;
};

// Text over a circular arc: the top on the circle of radius 0.5, the bottom on radius R
// (item 0's XValue), clockwise from the angle alpha (item 0's YValue) to its mirror image.
class TWAKreisRingOben : public TWACachedTransform {
public:
    TWAKreisRingOben() : TWAKreisRingOben(180) {}
    VORNIX_WA_CLASS_NAME(TWAKreisRingOben)

protected:
    // The item with alpha's default.
    explicit TWAKreisRingOben(float angle);
    void BuildCurves() override;
    // The angles of the 73 points, degrees.
    virtual void Angles(double& first, double& last) const;
    // Radii of the top and bottom circles.
    virtual void Radii(double& top, double& bottom) const;
};

// Text along the bottom of a ring, counter-clockwise, its top on the inner circle.
class TWAKreisRingUnten : public TWAKreisRingOben {
public:
    TWAKreisRingUnten() : TWAKreisRingOben(0) {}
    VORNIX_WA_CLASS_NAME(TWAKreisRingUnten)

protected:
    void Angles(double& first, double& last) const override;
    void Radii(double& top, double& bottom) const override;
};

// Curved upwards: the top a quadratic arc rising to the right, the bottom bulging down.
class TWAKrummNachOben : public TWACachedTransform {
public:
    TWAKrummNachOben() : TWAKrummNachOben(-0.5f) {}
    VORNIX_WA_CLASS_NAME(TWAKrummNachOben)

protected:
    // The item with its fixed XValue.
    explicit TWAKrummNachOben(float x);
    void BuildCurves() override;
    // The control points of the top curve for a.
    virtual void TopControls(double a, TSinglePoint (&c)[3]) const;
};

// Curved downwards: the top a quadratic arc falling to the right.
class TWAKrummNachUnten : public TWAKrummNachOben {
public:
    TWAKrummNachUnten() : TWAKrummNachOben(0.5f) {}
    VORNIX_WA_CLASS_NAME(TWAKrummNachUnten)

protected:
    void TopControls(double a, TSinglePoint (&c)[3]) const override;
};

// A cylinder seen from below: both edges arch upwards like the front of a can.
class TWAZylinderVonUnten : public TWACachedTransform {
public:
    TWAZylinderVonUnten();
    VORNIX_WA_CLASS_NAME(TWAZylinderVonUnten)

protected:
    void BuildCurves() override;
};

// A cylinder seen from above: both edges sag.
class TWAZylinderVonOben : public TWACachedTransform {
public:
    TWAZylinderVonOben();
    VORNIX_WA_CLASS_NAME(TWAZylinderVonOben)

protected:
    void BuildCurves() override;
};

// A wave: one period of a sine on the top edge, the bottom following it, amplitude from
// item 0, slant from item 1 as in TWAScherung.
class TWASinusOben : public TWACachedTransform {
public:
    TWASinusOben();
    VORNIX_WA_CLASS_NAME(TWASinusOben)

protected:
    void BuildCurves() override;
    // Points of the curve less one, degrees per point, and the sign of the sine.
    virtual int Steps() const { return 36; }
    virtual double DegreesPerStep() const { return 10; }
    virtual double SineSign() const { return -1; }
};

class TWASinusUnten : public TWASinusOben {
public:
    VORNIX_WA_CLASS_NAME(TWASinusUnten)

protected:
    double SineSign() const override { return 1; }
};

// Two periods.
class TWASinusDoppeltOben : public TWASinusOben {
public:
    VORNIX_WA_CLASS_NAME(TWASinusDoppeltOben)

protected:
    int Steps() const override { return 144; }
    double DegreesPerStep() const override { return 5; }
};

class TWASinusDoppeltUnten : public TWASinusDoppeltOben {
public:
    VORNIX_WA_CLASS_NAME(TWASinusDoppeltUnten)

protected:
    double SineSign() const override { return 1; }
};

// Parabolic edges, the text larger in the middle (top and bottom mirrored about y = 0.5).
class TWAVergroessern : public TWACachedTransform {
public:
    TWAVergroessern();
    VORNIX_WA_CLASS_NAME(TWAVergroessern)

protected:
    void BuildCurves() override;
    // y of the top parabola at x for the amplitude A = a.
    virtual double TopY(double x, double amplitude) const;
    // Whether the bottom is the top mirrored (otherwise the straight bottom edge).
    virtual bool MirroredBottom() const { return true; }
};

// The text smaller in the middle.
class TWAVerkleinern : public TWAVergroessern {
public:
    VORNIX_WA_CLASS_NAME(TWAVerkleinern)

protected:
    double TopY(double x, double amplitude) const override;
};

// Only the top edge bent (larger in the middle), the bottom straight.
class TWAVergroessernOben : public TWAVergroessern {
public:
    VORNIX_WA_CLASS_NAME(TWAVergroessernOben)

protected:
    bool MirroredBottom() const override { return false; }
};

class TWAVerkleinernOben : public TWAVerkleinern {
public:
    VORNIX_WA_CLASS_NAME(TWAVerkleinernOben)

protected:
    bool MirroredBottom() const override { return false; }
};

// Only the bottom edge bent (larger in the middle), the top straight; C = 0.5 - YValue.
class TWAVergroessernUnten : public TWACachedTransform {
public:
    TWAVergroessernUnten();
    VORNIX_WA_CLASS_NAME(TWAVergroessernUnten)

protected:
    void BuildCurves() override;
    // y of the bottom parabola at x for C.
    virtual double BottomY(double x, double c) const;
};

class TWAVerkleinernUnten : public TWAVergroessernUnten {
public:
    VORNIX_WA_CLASS_NAME(TWAVerkleinernUnten)

protected:
    double BottomY(double x, double c) const override;
};

// ---- Two straight edges ----

class TWAZweiLinien : public TWordartTransform {
public:
    void Transform(float& x, float& y) override;

protected:
    // Sets the four points from the parameters.
    virtual void BuildLines() = 0;

    TSinglePoint FTopStart;
    TSinglePoint FTopEnd;
    TSinglePoint FBottomStart;
    TSinglePoint FBottomEnd;
};

// Shrinking to the right.
class TWAAbnehmendRechts : public TWAZweiLinien {
public:
    TWAAbnehmendRechts();
    VORNIX_WA_CLASS_NAME(TWAAbnehmendRechts)

protected:
    void BuildLines() override;
};

// Shrinking to the left.
class TWAAbnehmendLinks : public TWAZweiLinien {
public:
    TWAAbnehmendLinks();
    VORNIX_WA_CLASS_NAME(TWAAbnehmendLinks)

protected:
    void BuildLines() override;
};

// Narrower at the top (b = XValue + 0.5 cut from each end of the top edge).
class TWAAbnehmendOben : public TWAZweiLinien {
public:
    TWAAbnehmendOben();
    VORNIX_WA_CLASS_NAME(TWAAbnehmendOben)

protected:
    void BuildLines() override;
};

// Narrower at the bottom.
class TWAAbnehmendUnten : public TWAZweiLinien {
public:
    TWAAbnehmendUnten();
    VORNIX_WA_CLASS_NAME(TWAAbnehmendUnten)

protected:
    void BuildLines() override;
};

// Rising to the right, same height everywhere.
class TWASchraegOben : public TWAZweiLinien {
public:
    TWASchraegOben();
    VORNIX_WA_CLASS_NAME(TWASchraegOben)

protected:
    void BuildLines() override;
};

// Falling to the right; c = 0.5 - YValue.
class TWASchraegUnten : public TWAZweiLinien {
public:
    TWASchraegUnten();
    VORNIX_WA_CLASS_NAME(TWASchraegUnten)

protected:
    void BuildLines() override;
};

// Rising and narrowing to the right; d = 0.5 - YValue.
class TWAUeberlappendOben : public TWAZweiLinien {
public:
    TWAUeberlappendOben();
    VORNIX_WA_CLASS_NAME(TWAUeberlappendOben)

protected:
    void BuildLines() override;
};

// Falling and widening to the right.
class TWAUeberlappendUnten : public TWAZweiLinien {
public:
    TWAUeberlappendUnten();
    VORNIX_WA_CLASS_NAME(TWAUeberlappendUnten)

protected:
    void BuildLines() override;
};

#undef VORNIX_WA_CLASS_NAME
