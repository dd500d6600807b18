#include "shapes/TKontur.h"

#include <algorithm>

#include "document/uStreamHelp.h"

namespace {

constexpr std::int64_t kStrokeBytes = 4 + 6 * 4;
constexpr std::int64_t kContourMinBytes = 4;

void Include(TSingleRect& r, bool& first, TSinglePoint p)
{
    if (first) {
        r = {p.X, p.Y, p.X, p.Y};
        first = false;
        return;
    }
    r.Left = std::min(r.Left, p.X);
    r.Top = std::min(r.Top, p.Y);
    r.Right = std::max(r.Right, p.X);
    r.Bottom = std::max(r.Bottom, p.Y);
}

void WriteStrokes(TMemoryStream& s, const std::vector<TStroke>& strokes)
{
    StreamWriteInt(s, std::int32_t(strokes.size()));
    for (const TStroke& k : strokes) {
        StreamWriteInt(s, k.FKind);
        for (float v : {k.FX1, k.FY1, k.FX2, k.FY2, k.FX3, k.FY3})
            StreamWriteSingle(s, v);
    }
}

// A count is only believed when that many items of the smallest size still fit.
std::int32_t ReadCount(TMemoryStream& s, std::int64_t itemBytes, const char* what)
{
    const std::int32_t n = StreamReadInt(s);
    if (n < 0 || n > s.Remaining() / itemBytes)
        throw EReadError(what);
    return n;
}

std::vector<TStroke> ReadStrokes(TMemoryStream& s)
{
    const std::int32_t n = ReadCount(s, kStrokeBytes, "contour stroke count exceeds the data left");
    std::vector<TStroke> strokes(static_cast<std::size_t>(n));
    for (TStroke& k : strokes) {
        const std::int32_t kind = StreamReadInt(s);
        if (kind < TStroke::skMoveTo || kind > TStroke::skCubicTo)
            throw EReadError("unknown contour stroke kind");
        k.FKind = std::uint8_t(kind);
        for (float* v : {&k.FX1, &k.FY1, &k.FX2, &k.FY2, &k.FX3, &k.FY3})
            *v = StreamReadSingle(s);
    }
    return strokes;
}

} // namespace

// ---- TStroke ----

TSinglePoint TStroke::Point(int i) const
{
    switch (i) {
    case 0:
        return {FX1, FY1};
    case 1:
        return {FX2, FY2};
    default:
        return {FX3, FY3};
    }
}

void TStroke::SetPoint(int i, TSinglePoint p)
{
    switch (i) {
    case 0:
        FX1 = p.X, FY1 = p.Y;
        break;
    case 1:
        FX2 = p.X, FY2 = p.Y;
        break;
    default:
        FX3 = p.X, FY3 = p.Y;
        break;
    }
}

// ---- TKontur ----

void TKontur::MoveTo(float x, float y)
{
    TStroke k;
    k.FKind = TStroke::skMoveTo;
    k.FX1 = x, k.FY1 = y;
    FStrokes.push_back(k);
}

void TKontur::LineTo(float x, float y)
{
    TStroke k;
    k.FKind = TStroke::skLineTo;
    k.FX1 = x, k.FY1 = y;
    FStrokes.push_back(k);
}

void TKontur::QuadTo(float cx, float cy, float x, float y)
{
    TStroke k;
    k.FKind = TStroke::skQuadTo;
    k.FX1 = cx, k.FY1 = cy, k.FX2 = x, k.FY2 = y;
    FStrokes.push_back(k);
}

void TKontur::CubicTo(float x1, float y1, float x2, float y2, float x3, float y3)
{
    TStroke k;
    k.FKind = TStroke::skCubicTo;
    k.FX1 = x1, k.FY1 = y1, k.FX2 = x2, k.FY2 = y2, k.FX3 = x3, k.FY3 = y3;
    FStrokes.push_back(k);
}

TSingleRect TKontur::Bounds() const
{
    TSingleRect r;
    bool first = true;
    for (const TStroke& k : FStrokes)
        for (int i = 0; i < k.PointCount(); ++i)
            Include(r, first, k.Point(i));
    return r;
}

void TKontur::SaveToStream(TMemoryStream& stream) const
{
    WriteStrokes(stream, FStrokes);
}

void TKontur::LoadFromStream(TMemoryStream& stream)
{
    FStrokes.clear();
    FStrokes = ReadStrokes(stream);
}

// ---- TKonturList ----

void TKonturList::Delete(int i)
{
    if (i < 0 || i >= Count())
        throw std::out_of_range("contour index out of range");
    FContours.erase(FContours.begin() + i);
}

TKontur& TKonturList::Add()
{
    FContours.push_back(std::make_unique<TKontur>());
    return *FContours.back();
}

void TKonturList::DeleteLast()
{
    if (!FContours.empty())
        FContours.pop_back();
}

TSingleRect TKonturList::Bounds() const
{
    TSingleRect r;
    bool first = true;
    for (const auto& c : FContours) {
        if (c->Count() == 0)
            continue;
        const TSingleRect b = c->Bounds();
        Include(r, first, {b.Left, b.Top});
        Include(r, first, {b.Right, b.Bottom});
    }
    return r;
}

void TKonturList::Normalize()
{
    const TSingleRect b = Bounds();
    float w = b.Right - b.Left;
    float h = b.Bottom - b.Top;
    if (w == 0)
        w = 1;
    if (h == 0)
        h = 1;
    for (auto& c : FContours)
        for (int s = 0; s < c->Count(); ++s) {
            TStroke& k = c->Stroke(s);
            for (int i = 0; i < k.PointCount(); ++i) {
                const TSinglePoint p = k.Point(i);
                k.SetPoint(i, {(p.X - b.Left) / w, (p.Y - b.Top) / h});
            }
        }
}

void TKonturList::Assign(const TKonturList& other)
{
    if (&other == this)
        return;
    std::vector<std::unique_ptr<TKontur>> copy;
    copy.reserve(other.FContours.size());
    for (const auto& c : other.FContours)
        copy.push_back(std::make_unique<TKontur>(*c));
    FContours = std::move(copy);
}

void TKonturList::SaveToStream(TMemoryStream& stream) const
{
    StreamWriteInt(stream, std::int32_t(FContours.size()));
    for (const auto& c : FContours)
        c->SaveToStream(stream);
}

void TKonturList::LoadFromStream(TMemoryStream& stream)
{
    FContours.clear();
    const std::int32_t n = ReadCount(stream, kContourMinBytes, "contour count exceeds the data left");
    std::vector<std::unique_ptr<TKontur>> contours;
    contours.reserve(std::size_t(n));
    for (std::int32_t i = 0; i < n; ++i) {
        contours.push_back(std::make_unique<TKontur>());
        contours.back()->LoadFromStream(stream);
    }
    FContours = std::move(contours);
}
