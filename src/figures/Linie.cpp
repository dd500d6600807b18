#include "figures/Linie.h"

#include <QJsonObject>
#include <algorithm>
#include <cmath>

#include "document/Etifiler.h"
#include "document/uStreamHelp.h"
#include "trackers/TLineTracker.h"
#include "figures/ScaleCanvas.h"
#include "platform/Errors.h"
#include "platform/MemoryStream.h"
#include "platform/Rounding.h"

namespace {
TRect Grown(const TRect& r, int d)
{
    return TRect{r.Left - d, r.Top - d, r.Right + d, r.Bottom + d};
}

} // namespace

bool NearSegment(TPoint p, TPoint a, TPoint b, int d)
{
    // 64-bit: pixel values may be saturated near the int limits.
    const long long left = std::min<long long>(a.X, b.X) - d;
    const long long right = std::max<long long>(a.X, b.X) + d;
    const long long top = std::min<long long>(a.Y, b.Y) - d;
    const long long bottom = std::max<long long>(a.Y, b.Y) + d;
    if (p.X < left || p.X >= right || p.Y < top || p.Y >= bottom)
        return false;
    if (a.X == b.X && a.Y == b.Y)
        return (long long)p.X - a.X < d && (long long)p.Y - a.Y < d;
    const float dx = float(b.X) - float(a.X);
    const float dy = float(b.Y) - float(a.Y);
    const float px = float(p.X) - float(a.X);
    const float py = float(p.Y) - float(a.Y);
    const float t = (px * dx + py * dy) / (dx * dx + dy * dy);
    const float ex = px - dx * t;
    const float ey = py - dy * t;
    return float(d) * float(d) > ex * ex + ey * ey;
}

bool RectsMeet(const TRect& a, const TRect& b)
{
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

TPenStyle PenStyleOf(int style)
{
    switch (style) {
    case 1: return TPenStyle::psDash;
    case 2: return TPenStyle::psDot;
    case 3: return TPenStyle::psDashDot;
    case 4: return TPenStyle::psDashDotDot;
    case 5: return TPenStyle::psClear;
    case 6: return TPenStyle::psInsideFrame;
    default: return TPenStyle::psSolid;
    }
}

TLinie::TLinie(TFigureOwner* owner) : TFigure(owner)
{
    FKind = fkLinie;
}

TLinie::~TLinie() = default;

void TLinie::CreateTracker()
{
    auto tracker = std::make_unique<TLineTracker>(FWindow);
    tracker->OnChange = [this](TLineTracker&, const TLineTrackGeometry& g) {
        ApplyLineGeometry(g.X1, g.Y1, g.X2, g.Y2);
        UpdateTracker();
    };
    SetTracker(std::move(tracker));
}

void TLinie::UpdateTracker()
{
    if (auto* tracker = dynamic_cast<TLineTracker*>(FTracker.get())) {
        const TEndPoints e = GetEndPoints();
        tracker->SetGeometry(TLineTrackGeometry{float(e.X1), float(e.Y1), float(e.X2), float(e.Y2), -1});
    }
}

void TLinie::Recalc()
{
    FTransform.Reset();
    FTransform.SetCentre(FCenterX, FCenterY);
    FTransform.Rotate(FAngle);
    if (FAngle == 0)
        return;
    const TEndPoints e = GetEndPoints();
    const TFloatPoint p = FTransform.Map(e.X1, e.Y1);
    const TFloatPoint q = FTransform.Map(e.X2, e.Y2);
    FDirection = (p.X > q.X) == (p.Y > q.Y);
    FWidth = std::fabs(p.X - q.X);
    FHeight = std::fabs(p.Y - q.Y);
    FAngle = 0;
    FTransform.Reset();
    FTransform.SetCentre(FCenterX, FCenterY);
}

TLinie::TEndPoints TLinie::GetEndPoints() const
{
    TEndPoints e{FCenterX - FWidth / 2, 0, FCenterX + FWidth / 2, 0};
    if (FDirection) {
        e.Y1 = FCenterY - FHeight / 2;
        e.Y2 = FCenterY + FHeight / 2;
    } else {
        e.Y1 = FCenterY + FHeight / 2;
        e.Y2 = FCenterY - FHeight / 2;
    }
    return e;
}

void TLinie::ApplyLineGeometry(double x1, double y1, double x2, double y2)
{
    InvalidatePixelRect(FOldRect);
    SetCenterX((x1 + x2) / 2);
    SetCenterY((y1 + y2) / 2);
    SetWidth(std::fabs(x1 - x2));
    SetHeight(std::fabs(y1 - y2));
    FDirection = (x1 > x2) == (y1 > y2);
    Recalc();
    Invalidate();
}

float TLinie::Snapped(float value) const
{
    const double step = FChild ? FChild->SnapStep() : 0.0;
    // No usable grid: the value as converted.
    if (!(step > 0) || !std::isfinite(step))
        return value;
    const double snapped = RoundHalfEven(double(value) / step) * step;
    return std::isfinite(snapped) ? float(snapped) : value;
}

float TLinie::SnappedX(const TCustomScaler& scaler, int px) const
{
    return Snapped(scaler.PixelToX(px));
}

float TLinie::SnappedY(const TCustomScaler& scaler, int py) const
{
    return Snapped(scaler.PixelToY(py));
}

void TLinie::SetFromPixelRect(int x1, int y1, int x2, int y2)
{
    const TScaleCanvas* canvas = ScreenCanvas();
    if (!canvas)
        return;
    FDirection = (x2 < x1) == (y2 < y1);
    const float fx1 = SnappedX(*canvas, x1);
    const float fy1 = SnappedY(*canvas, y1);
    const float fx2 = SnappedX(*canvas, x2);
    const float fy2 = SnappedY(*canvas, y2);
    SetCenterX((double(fx1) + fx2) / 2);
    SetCenterY((double(fy1) + fy2) / 2);
    SetWidth(std::fabs(double(fx1) - fx2));
    SetHeight(std::fabs(double(fy1) - fy2));
    SetAngle(0);
    Recalc();
}

void TLinie::MoveByPixels(TPoint newPoint, TPoint oldPoint)
{
    const TScaleCanvas* canvas = ScreenCanvas();
    if (!canvas)
        return;
    Invalidate();
    SetCenterX(FCenterX + canvas->PixelToLength(newPoint.X - oldPoint.X));
    SetCenterY(FCenterY + canvas->PixelToLength(newPoint.Y - oldPoint.Y));
    Recalc();
    Invalidate();
}

TRect TLinie::GetPixelRect(const TCustomScaler& scaler)
{
    TRect r{scaler.XToPixel(FCenterX - FWidth / 2), scaler.YToPixel(FCenterY - FHeight / 2),
            scaler.XToPixel(FCenterX + FWidth / 2), scaler.YToPixel(FCenterY + FHeight / 2)};
    if (FWidth == 0)
        ++r.Right;
    if (FHeight == 0)
        ++r.Bottom;
    return r;
}

TRect TLinie::GetRepaintBounds()
{
    const TScaleCanvas* canvas = ScreenCanvas();
    if (!canvas)
        return TRect{};
    return Grown(GetPixelBounds(), canvas->LengthToPixel(FPenWidth) + 1);
}

void TLinie::Invalidate()
{
    const TScaleCanvas* canvas = ScreenCanvas();
    if (!canvas)
        return;
    InvalidatePixelRect(Grown(GetPixelBounds(), std::max(canvas->LengthToPixel(FPenWidth), 1) + 1));
}

void TLinie::ApplyPen(TScaleCanvas& canvas) const
{
    canvas.SetPenWidthMM(FPenWidth);
    canvas.Pen().Style = PenStyleOf(FPenStyle);
    canvas.Pen().Color = FPenColor;
}

void TLinie::DrawLine(TScaleCanvas& canvas)
{
    const TEndPoints e = GetEndPoints();
    const TFloatPoint p = FTransform.Map(e.X1, e.Y1);
    const TFloatPoint q = FTransform.Map(e.X2, e.Y2);
    canvas.Line(p.X, p.Y, q.X, q.Y);
}

void TLinie::Paint()
{
    TScaleCanvas* canvas = ScreenCanvas();
    if (!canvas)
        return;
    SelectScreenLabelClip();
    ApplyPen(*canvas);
    DrawLine(*canvas);
    canvas->Pen().Width = 1;
}

void TLinie::PaintTo(TScaleCanvas& canvas)
{
    if (!RectsMeet(GetPixelRect(canvas), canvas.ClipRect()))
        return;
    ApplyPen(canvas);
    DrawLine(canvas);
    canvas.Pen().Width = 1;
}

void TLinie::Print(TScaleCanvas& canvas)
{
    if (!LabelClipAllows(canvas))
        return;
    ApplyPen(canvas);
    DrawLine(canvas);
    canvas.Pen().Width = 1;
}

void TLinie::PaintOutline(TScaleCanvas& canvas)
{
    DrawLine(canvas);
}

void TLinie::PaintClipped(TScaleCanvas& canvas)
{
    SelectCanvasLabelClip(canvas);
    const TEndPoints e = GetEndPoints();
    const int x1 = canvas.XToPixel(e.X1), y1 = canvas.YToPixel(e.Y1);
    const int x2 = canvas.XToPixel(e.X2), y2 = canvas.YToPixel(e.Y2);
    const TRect r{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1};
    if (!RectsMeet(r, canvas.ClipRect()))
        return;
    canvas.Pen().Style = PenStyleOf(FPenStyle);
    canvas.Pen().Color = FPenColor;
    canvas.Pen().Width = std::max(1, canvas.LengthToPixel(FPenWidth));
    DrawLine(canvas);
    canvas.Pen().Width = 1;
}

bool TLinie::HitTest(TPoint point)
{
    const TScaleCanvas* canvas = ScreenCanvas();
    if (!canvas)
        return false;
    const TEndPoints e = GetEndPoints();
    const TPoint a{canvas->XToPixel(e.X1), canvas->YToPixel(e.Y1)};
    const TPoint b{canvas->XToPixel(e.X2), canvas->YToPixel(e.Y2)};
    const int d = std::max(canvas->LengthToPixel(FPenWidth / 2.0), 5);
    return NearSegment(point, a, b, d);
}

void TLinie::WriteData(TEtikettFiler& filer)
{
    TFigure::WriteData(filer);
    filer.WriteBoolean(FDirection);
    filer.WriteDouble(FPenWidth);
    filer.WriteInteger(FPenStyle);
    filer.WriteLongint(std::int32_t(FPenColor));
}

void TLinie::ReadData(TEtikettFiler& filer)
{
    TFigure::ReadData(filer);
    FDirection = filer.ReadBoolean();
    // A pen wider than any label, or not a number, only comes from a damaged record.
    FPenWidth = float(ReadFigureValue(filer, kDefaultPenWidth));
    FPenStyle = filer.ReadInteger();
    FPenColor = TColor(filer.ReadLongint());
}

void TLinie::WriteSnapshot(TMemoryStream& stream)
{
    TFigure::WriteSnapshot(stream);
    StreamWriteByte(stream, FDirection ? 1 : 0);
    StreamWriteDouble(stream, FPenWidth);
    StreamWriteInt(stream, FPenStyle);
    StreamWriteInt(stream, std::int32_t(FPenColor));
}

void TLinie::ReadSnapshot(TMemoryStream& stream)
{
    TFigure::ReadSnapshot(stream);
    FDirection = StreamReadByte(stream) != 0;
    FPenWidth = float(CheckedFigureValue(StreamReadDouble(stream)));
    FPenStyle = StreamReadInt(stream);
    FPenColor = TColor(StreamReadInt(stream));
}

std::unique_ptr<TFigure> TLinie::Clone() const
{
    auto copy = MakeFigure<TLinie>(FChild);
    copy->Assign(*this);
    return copy;
}

void TLinie::Assign(const TFigure& source)
{
    TFigure::Assign(source);
    if (const auto* line = dynamic_cast<const TLinie*>(&source)) {
        FDirection = line->FDirection;
        FPenWidth = line->FPenWidth;
        FPenStyle = line->FPenStyle;
        FPenColor = line->FPenColor;
    }
}

bool TLinie::SetPenColor(TColor color)
{
    Invalidate();
    if (IsNoColor(color)) {
        FPenStyle = 5;
    } else {
        FPenStyle = 0;
        FPenColor = color;
    }
    Invalidate();
    return true;
}

bool TLinie::SetPenWidth(float width)
{
    Invalidate();
    if (width != 0) {
        FPenStyle = 0;
        FPenWidth = width;
    } else {
        FPenWidth = 0;
        FPenStyle = 5;
    }
    Invalidate();
    return true;
}

bool TLinie::SetPenStyle(std::uint8_t style)
{
    Invalidate();
    FPenStyle = style;
    Invalidate();
    return true;
}

QString TLinie::ClassName() const
{
    return QStringLiteral("TLinie");
}

std::uint8_t TLinie::FileCode() const
{
    return fcLinie;
}

void TLinie::DescribeFields(QJsonObject& fields) const
{
    TFigure::DescribeFields(fields);
    fields["direction"] = FDirection;
    fields["penWidth"] = ShortestDouble(FPenWidth);
    fields["penStyle"] = int(FPenStyle);
    fields["penColor"] = qint64(FPenColor);
}
