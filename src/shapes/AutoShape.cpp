#include "shapes/AutoShape.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "figures/FillData.h"
#include "platform/Canvas.h"
#include "platform/Errors.h"
#include "platform/MemoryStream.h"
#include "platform/Region.h"
#include "platform/Rounding.h"
#include "platform/UiServices.h"
#include "shapes/TFloatKontur.h"
#include "shapes/TPolyPolygonData.h"

namespace {

void PutSingle(char* at, float v)
{
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    qToLittleEndian(bits, at);
}

float GetSingle(const char* at)
{
    const std::uint32_t bits = qFromLittleEndian<std::uint32_t>(at);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

// A bound that is not a usable number takes the other bound, or 0.
float SaneBound(float v, float other)
{
    if (!std::isfinite(v))
        v = std::isfinite(other) ? other : 0.0f;
    return std::clamp(v, -kMaxHotTrackMagnitude, kMaxHotTrackMagnitude);
}

void SanitizeAxis(float& value, float& lo, float& hi)
{
    const float l = SaneBound(lo, hi);
    const float h = SaneBound(hi, lo);
    lo = std::min(l, h);
    hi = std::max(l, h);
    if (std::isnan(value))
        value = lo;
    value = std::clamp(value, lo, hi); // infinities end on a bound
}

} // namespace

// ---- THotTrackBlock ----

THotTrackItem THotTrackBlock::SanitizedItem(const THotTrackItem& item)
{
    THotTrackItem r = item;
    SanitizeAxis(r.XValue, r.XMin, r.XMax);
    SanitizeAxis(r.YValue, r.YMin, r.YMax);
    return r;
}

void THotTrackBlock::Sanitize()
{
    Count = std::clamp<std::int32_t>(Count, 0, kMaxHotTrackItems);
    for (THotTrackItem& item : Items)
        item = SanitizedItem(item);
}

QByteArray THotTrackBlock::ToBytes() const
{
    QByteArray bytes(kHotTrackBlockSize, '\0');
    char* p = bytes.data();
    qToLittleEndian(Count, p);
    for (int i = 0; i < kMaxHotTrackItems; ++i) {
        char* at = p + 4 + i * kHotTrackItemSize;
        const THotTrackItem& item = Items[std::size_t(i)];
        at[0] = char(item.Kind);
        PutSingle(at + 4, item.XValue);
        PutSingle(at + 8, item.XMin);
        PutSingle(at + 12, item.XMax);
        PutSingle(at + 16, item.YValue);
        PutSingle(at + 20, item.YMin);
        PutSingle(at + 24, item.YMax);
    }
    return bytes;
}

THotTrackBlock THotTrackBlock::FromBytes(const QByteArray& bytes)
{
    if (bytes.size() != kHotTrackBlockSize)
        throw EReadError("hot-track block has the wrong size");
    THotTrackBlock block;
    const char* p = bytes.constData();
    block.Count = qFromLittleEndian<std::int32_t>(p);
    for (int i = 0; i < kMaxHotTrackItems; ++i) {
        const char* at = p + 4 + i * kHotTrackItemSize;
        THotTrackItem& item = block.Items[std::size_t(i)];
        item.Kind = std::uint8_t(at[0]);
        item.XValue = GetSingle(at + 4);
        item.XMin = GetSingle(at + 8);
        item.XMax = GetSingle(at + 12);
        item.YValue = GetSingle(at + 16);
        item.YMin = GetSingle(at + 20);
        item.YMax = GetSingle(at + 24);
    }
    block.Sanitize();
    return block;
}

void THotTrackBlock::Write(TMemoryStream& s) const
{
    const QByteArray bytes = ToBytes();
    s.WriteBuffer(bytes.constData(), bytes.size());
}

void THotTrackBlock::Read(TMemoryStream& s)
{
    QByteArray bytes(kHotTrackBlockSize, '\0');
    s.ReadBuffer(bytes.data(), bytes.size());
    *this = FromBytes(bytes);
}

// ---- TAbstractAutoShape ----

TRect TAbstractAutoShape::GetBounds()
{
    return {FCenterX, FCenterY, FCenterX, FCenterY};
}

TRect TAbstractAutoShape::GetUpdateRect()
{
    return GetBounds();
}

void TAbstractAutoShape::DrawOutline(TCanvas& /*canvas*/)
{
}

void TAbstractAutoShape::Draw(TCanvas& /*canvas*/, TFillData* /*fill*/)
{
}

bool TAbstractAutoShape::HitTest(int /*x*/, int /*y*/, int /*tolerance*/, bool /*outlineOnly*/)
{
    return false;
}

void TAbstractAutoShape::SetHotTrackItem(int index, const THotTrackItem& item)
{
    if (index < 0 || index >= kMaxHotTrackItems)
        return;
    FHotTrack.Items[std::size_t(index)] = THotTrackBlock::SanitizedItem(item);
    FDirty = true;
}

void TAbstractAutoShape::Invalidate(const std::function<void(const TRect&)>& invalidateRect)
{
    if (invalidateRect)
        invalidateRect(GetUpdateRect());
}

void TAbstractAutoShape::SetCenterX(int value)
{
    if (value != FCenterX) {
        FCenterX = value;
        FDirty = true;
    }
}

void TAbstractAutoShape::SetCenterY(int value)
{
    if (value != FCenterY) {
        FCenterY = value;
        FDirty = true;
    }
}

void TAbstractAutoShape::SetWidth(int value)
{
    if (value != FWidth) {
        FWidth = value;
        FDirty = true;
    }
}

void TAbstractAutoShape::SetHeight(int value)
{
    if (value != FHeight) {
        FHeight = value;
        FDirty = true;
    }
}

void TAbstractAutoShape::SetAngle(float value)
{
    // NaN would never compare equal and rotate every point into nowhere.
    if (!std::isfinite(value))
        value = 0;
    if (value != FAngle) {
        FAngle = value;
        FDirty = true;
    }
}

void TAbstractAutoShape::SetGeometry(int centerX, int centerY, int width, int height, float angle)
{
    SetCenterX(centerX);
    SetCenterY(centerY);
    SetWidth(width);
    SetHeight(height);
    SetAngle(angle);
}

void TAbstractAutoShape::SetHotTrack(const THotTrackBlock& block)
{
    FHotTrack = block;
    FHotTrack.Sanitize();
    FDirty = true;
}

void TAbstractAutoShape::Changed()
{
    if (OnChange)
        OnChange();
}

TPoint TAbstractAutoShape::RotatePoint(TPoint p)
{
    if (double(FAngle) != FRotAngle) {
        const double a = double(FAngle) * std::numbers::pi / 180.0;
        FCos = std::cos(a);
        FSin = std::sin(a);
        FRotAngle = FAngle;
    }
    const double dx = double(p.X) - FCenterX;
    const double dy = double(p.Y) - FCenterY;
    return {RoundToPixel(FCenterX + RoundHalfEven(dx * FCos - dy * FSin)),
            RoundToPixel(FCenterY + RoundHalfEven(dx * FSin + dy * FCos))};
}

TPoint TAbstractAutoShape::EllipsePoint(double angle, double r) const
{
    const double a = angle * std::numbers::pi / 180.0;
    return {RoundToPixel(std::cos(a) * r * FWidth + FCenterX), RoundToPixel(std::sin(a) * r * FHeight + FCenterY)};
}

double TAbstractAutoShape::Clamp(double v, double lo, double hi)
{
    if (v < lo)
        return lo;
    if (v > hi)
        return hi;
    return v;
}

void TAbstractAutoShape::AddItem(std::uint8_t kind, float xValue, float xMin, float xMax, float yValue, float yMin,
                                 float yMax)
{
    if (FHotTrack.Count < 0 || FHotTrack.Count >= kMaxHotTrackItems)
        return;
    FHotTrack.Items[std::size_t(FHotTrack.Count)] = THotTrackItem{kind, xValue, xMin, xMax, yValue, yMin, yMax};
    ++FHotTrack.Count;
    FDirty = true;
}

void TAbstractAutoShape::AddCartesianItem(float xValue, float xMin, float xMax, float yValue, float yMin, float yMax)
{
    AddItem(hkCartesian, xValue, xMin, xMax, yValue, yMin, yMax);
}

void TAbstractAutoShape::AddPolarItem(float xValue, float xMin, float xMax, float yValue, float yMin, float yMax)
{
    AddItem(hkPolar, xValue, xMin, xMax, yValue, yMin, yMax);
}

// ---- TAbstractPolygonShape ----

void TAbstractPolygonShape::EnsureOutline()
{
    if (FDirty)
        BuildOutline();
}

const std::vector<TPoint>& TAbstractPolygonShape::Points()
{
    EnsureOutline();
    return FPoints;
}

void TAbstractPolygonShape::BuildOutline()
{
    ClearDirty();
}

void TAbstractPolygonShape::TakeOutline(TFloatKontur& contour)
{
    FPoints.assign(std::size_t(contour.Count()), TPoint{});
    contour.Output(FPoints, FAngle);
    FExactPoints.assign(std::size_t(contour.Count()), TFloatPoint{});
    contour.OutputExact(FExactPoints, FAngle);
}

TRect TAbstractPolygonShape::GetBounds()
{
    EnsureOutline();
    if (FPoints.empty())
        return TAbstractAutoShape::GetBounds();
    TRect r{FPoints[0].X, FPoints[0].Y, FPoints[0].X, FPoints[0].Y};
    for (const TPoint& p : FPoints) {
        r.Left = std::min(r.Left, p.X);
        r.Top = std::min(r.Top, p.Y);
        r.Right = std::max(r.Right, p.X);
        r.Bottom = std::max(r.Bottom, p.Y);
    }
    ++r.Right;
    ++r.Bottom;
    return r;
}

bool TAbstractPolygonShape::HasExactOutline() const
{
    return FExactPoints.size() == FPoints.size();
}

void TAbstractPolygonShape::DrawOutline(TCanvas& canvas)
{
    EnsureOutline();
    if (FPoints.size() < 2)
        return;
    if (HasExactOutline())
        canvas.PolylineF(FExactPoints.data(), int(FExactPoints.size()));
    else
        canvas.Polyline(FPoints.data(), int(FPoints.size()));
}

void TAbstractPolygonShape::Draw(TCanvas& canvas, TFillData* fill)
{
    EnsureOutline();
    if (FPoints.size() < 2)
        return;
    if (fill && HasExactOutline())
        fill->FillPolygonF(canvas, FExactPoints.data(), int(FExactPoints.size()));
    else if (fill)
        fill->FillPolygon(canvas, FPoints.data(), int(FPoints.size()));
    DrawOutline(canvas);
}

bool TAbstractPolygonShape::HitTest(int x, int y, int tolerance, bool outlineOnly)
{
    EnsureOutline();
    if (FPoints.empty())
        return false;
    if (outlineOnly)
        return PolylineHit(FPoints, x, y, tolerance);
    if (FPoints.size() < 3)
        return false;
    return TRegion::Polygon(FPoints.data(), int(FPoints.size())).Contains(x, y);
}

// ---- TDefaultShape ----

void TDefaultShape::BuildOutline()
{
    TFloatKontur k{float(FCenterX), float(FCenterY), float(FWidth), float(FHeight), kDrawingFlatness};
    const float l = float(Left()), t = float(Top()), r = float(Right()), b = float(Bottom());
    k.MoveTo(l, t);
    k.LineTo(r, t);
    k.LineTo(r, b);
    k.LineTo(l, b);
    k.LineTo(l, t);
    TakeOutline(k);
    TAbstractPolygonShape::BuildOutline();
}

// ---- TEllipseShape ----

TEllipseShape::TEllipseShape()
{
    AddPolarItem(0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 360.0f);
    AddPolarItem(0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 360.0f);
}

void TEllipseShape::BuildOutline()
{
    const float cx = float(FCenterX), cy = float(FCenterY);
    TFloatKontur k(cx, cy, float(FWidth), float(FHeight), kDrawingFlatness);
    const float l = float(Left()), t = float(Top()), r = float(Right()), b = float(Bottom());
    // The block is sanitized whenever it is set, so both angles are finite.
    const double a1 = FHotTrack.Count > 0 ? double(FHotTrack.Items[0].YValue) : 0.0;
    const double a2 = FHotTrack.Count > 1 ? double(FHotTrack.Items[1].YValue) : a1;
    if (std::fabs(a1 - a2) < 1) {
        k.MoveTo(l, cy);
        k.QuarterArcTo(l, t, cx, t);
        k.QuarterArcTo(r, t, r, cy);
        k.QuarterArcTo(r, b, cx, b);
        k.QuarterArcTo(l, b, l, cy);
    } else {
        // Whole turns are added in one step rather than in a loop, so any distance ends.
        double end = a2;
        if (end < a1)
            end += 360.0 * std::ceil((a1 - end) / 360.0);
        k.MoveTo(cx, cy);
        k.AddPolar(a1, 0.5);
        k.Arc(l, t, r, b, a1, end);
        k.LineTo(cx, cy);
    }
    TakeOutline(k);
    TAbstractPolygonShape::BuildOutline();
}

// ---- TAutoShapeFactory ----

TAutoShapeFactory& TAutoShapeFactory::Instance()
{
    static TAutoShapeFactory factory;
    static const bool registered = (RegisterStandardShapes(factory), true);
    (void)registered;
    return factory;
}

void TAutoShapeFactory::Register(const QString& className, TCreator creator)
{
    const QString key = className.toUpper();
    if (FMappings.contains(key)) {
        UiServices().ShowMessage(QStringLiteral("Doppelter ShapeName registriert: <") + className
                                 + QStringLiteral(">"));
        return;
    }
    FMappings.emplace(key, TAutoShapeMapping{className, std::move(creator)});
}

bool TAutoShapeFactory::IsRegistered(const QString& className) const
{
    return FMappings.contains(className.toUpper());
}

std::unique_ptr<TAbstractAutoShape> TAutoShapeFactory::CreateShape(const QString& className) const
{
    const auto it = FMappings.find(className.toUpper());
    if (it == FMappings.end() || !it->second.Creator) {
        UiServices().ShowMessage(QStringLiteral("AutoShape ist nicht registriert: ") + className);
        return std::make_unique<TDefaultShape>();
    }
    return it->second.Creator();
}

QStringList TAutoShapeFactory::ClassNames() const
{
    QStringList names;
    for (const auto& [key, mapping] : FMappings)
        names << mapping.ClassName;
    return names;
}

std::unique_ptr<TAbstractAutoShape> CreateAutoShape(const QString& className)
{
    return TAutoShapeFactory::Instance().CreateShape(className);
}
