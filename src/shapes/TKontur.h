#pragma once
// Vector outlines of text: a contour is one closed sequence of move, line and quadratic or
// cubic Bézier strokes; a contour list is the outline of a whole text. Coordinates are
// singles in whatever space the producer chose (font pixels, y down, or the unit square).
//
// Plain stream encoding (little-endian):
//   contour list: Int32 number of contours, then each contour
//   contour:      Int32 number of strokes, then each stroke
//   stroke:       Int32 kind, then six singles x1, y1, x2, y2, x3, y3
// Loading checks every count against the bytes left and every kind; a damaged stream raises
// EReadError and leaves the target empty.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/MemoryStream.h"
#include "shapes/ShapeTypes.h"

class TStroke {
public:
    enum TKind : std::uint8_t { skMoveTo = 0, skLineTo = 1, skQuadTo = 2, skCubicTo = 3 };

    // Move and line: the target in (x1, y1). Quadratic: control point (x1, y1), end (x2, y2).
    // Cubic: control points (x1, y1), (x2, y2), end (x3, y3). Unused values stay as they are.
    std::uint8_t FKind = skMoveTo;
    float FX1 = 0, FY1 = 0, FX2 = 0, FY2 = 0, FX3 = 0, FY3 = 0;

    // Number of points the kind uses: 1, 1, 2 or 3.
    int PointCount() const { return FKind == skCubicTo ? 3 : FKind == skQuadTo ? 2 : 1; }
    TSinglePoint Point(int i) const;
    void SetPoint(int i, TSinglePoint p);
    // The point the stroke ends at.
    TSinglePoint EndPoint() const { return Point(PointCount() - 1); }

    friend bool operator==(const TStroke&, const TStroke&) = default;
};

class TKontur {
public:
    void Clear() { FStrokes.clear(); }
    void MoveTo(float x, float y);
    void LineTo(float x, float y);
    void QuadTo(float cx, float cy, float x, float y);
    void CubicTo(float x1, float y1, float x2, float y2, float x3, float y3);
    void Add(const TStroke& stroke) { FStrokes.push_back(stroke); }

    const TStroke& Stroke(int i) const { return FStrokes.at(std::size_t(i)); }
    TStroke& Stroke(int i) { return FStrokes.at(std::size_t(i)); }
    int Count() const { return int(FStrokes.size()); }
    const std::vector<TStroke>& Strokes() const { return FStrokes; }

    // The smallest rectangle holding every point of every stroke, control points included;
    // all zero for an empty contour.
    TSingleRect Bounds() const;
    void Assign(const TKontur& other) { FStrokes = other.FStrokes; }

    void SaveToStream(TMemoryStream& stream) const;
    void LoadFromStream(TMemoryStream& stream);

private:
    std::vector<TStroke> FStrokes;
};

class TKonturList {
public:
    TKonturList() = default;
    TKonturList(const TKonturList& other) { Assign(other); }
    TKonturList& operator=(const TKonturList& other)
    {
        Assign(other);
        return *this;
    }

    void Clear() { FContours.clear(); }
    void Delete(int i);
    // Appends a new empty contour; the reference stays valid until the contour is deleted.
    TKontur& Add();
    void DeleteLast();
    const TKontur& Contour(int i) const { return *FContours.at(std::size_t(i)); }
    TKontur& Contour(int i) { return *FContours.at(std::size_t(i)); }
    int Count() const { return int(FContours.size()); }

    // The union of the bounds of the contours that have strokes; all zero without any.
    TSingleRect Bounds() const;
    // Maps every point, control points included, from Bounds() onto the unit square:
    // ((x - minX) / (maxX - minX), (y - minY) / (maxY - minY)); an extent of 0 counts as 1.
    void Normalize();
    void Assign(const TKonturList& other);

    void SaveToStream(TMemoryStream& stream) const;
    void LoadFromStream(TMemoryStream& stream);

private:
    std::vector<std::unique_ptr<TKontur>> FContours;
};
