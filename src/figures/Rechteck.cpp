#include "figures/Rechteck.h"

#include <QJsonObject>
#include <algorithm>
#include <cmath>

#include "document/Etifiler.h"
#include "document/uStreamHelp.h"
#include "trackers/TRectTracker.h"
#include "figures/PositionDialog.h"
#include "figures/ScaleCanvas.h"
#include "platform/Errors.h"
#include "platform/MemoryStream.h"

namespace {
constexpr std::int32_t kFillLayoutMarker = -100;

TRect Grown(const TRect& r, int d)
{
    return TRect{r.Left - d, r.Top - d, r.Right + d, r.Bottom + d};
}
} // namespace

TRechteck::TRechteck(TFigureOwner* owner) : TLinie(owner)
{
    FKind = fkRechteck;
}

TRechteck::~TRechteck() = default;

void TRechteck::CreateTracker()
{
    auto tracker = std::make_unique<TRectTracker>(FWindow);
    tracker->OnChange = [this](TRectTracker&, const TRectTrackGeometry& g) {
        FTrackStart.reset();
        ApplyTrackerGeometry(g);
        UpdateTracker();
    };
    tracker->OnDrawOutline = [this](TRectTracker&, const TRectTrackGeometry& g, bool& handled) {
        // Groups and ellipses take the geometry on to draw their rubber band. They go back
        // at once: the surface repaints only the rubber band's area, so a figure left at the
        // feedback's geometry would be drawn there in pieces, leaving traces.
        if (!FTrackStart) {
            FTrackStart = std::make_unique<TMemoryStream>();
            WriteSnapshot(*FTrackStart);
        }
        handled = TrackFeedback(g);
        FTrackStart->SetPosition(0);
        ReadSnapshot(*FTrackStart);
    };
    // The figure never left its state; only the snapshot goes.
    tracker->OnCancelTrack = [this](TCustomTracker&) { FTrackStart.reset(); };
    SetTracker(std::move(tracker));
}

void TRechteck::UpdateTracker()
{
    if (auto* tracker = dynamic_cast<TRectTracker*>(FTracker.get()))
        tracker->SetGeometry(TRectTrackGeometry{float(FCenterX), float(FCenterY), float(FWidth), float(FHeight),
                                                float(FAngle), -1});
}

void TRechteck::Recalc()
{
    FTransform.Reset();
    FTransform.Rotate(FAngle);
    FTransform.SetCentre(FCenterX, FCenterY);
}

void TRechteck::SetAngle(double value)
{
    const double old = FAngle;
    TFigure::SetAngle(value);
    const double delta = std::isfinite(value) ? value - old : FAngle - old;
    FFill.SetWinkel(FFill.Winkel() + float(delta));
}

void TRechteck::GetPolygon(const TCustomScaler& scaler, TPoint (&points)[5], TRect& bounds) const
{
    const double l = FCenterX - FWidth / 2, r = FCenterX + FWidth / 2;
    const double t = FCenterY - FHeight / 2, b = FCenterY + FHeight / 2;
    const TFloatPoint corners[4] = {FTransform.Map(l, t), FTransform.Map(r, t), FTransform.Map(r, b),
                                    FTransform.Map(l, b)};
    for (int i = 0; i < 4; ++i)
        points[i] = TPoint{scaler.XToPixel(corners[i].X), scaler.YToPixel(corners[i].Y)};
    points[4] = points[0];
    bounds = TRect{points[0].X, points[0].Y, points[0].X, points[0].Y};
    for (int i = 1; i < 4; ++i) {
        bounds.Left = std::min(bounds.Left, points[i].X);
        bounds.Top = std::min(bounds.Top, points[i].Y);
        bounds.Right = std::max(bounds.Right, points[i].X);
        bounds.Bottom = std::max(bounds.Bottom, points[i].Y);
    }
    ++bounds.Right;
    ++bounds.Bottom;
}

TRect TRechteck::GetPixelRect(const TCustomScaler& scaler)
{
    TPoint points[5];
    TRect bounds;
    GetPolygon(scaler, points, bounds);
    return bounds;
}

TRect TRechteck::GetRepaintBounds()
{
    const TScaleCanvas* canvas = ScreenCanvas();
    if (!canvas)
        return TRect{};
    return Grown(GetPixelBounds(), std::max(1, canvas->LengthToPixel(FPenWidth)));
}

void TRechteck::Invalidate()
{
    const TScaleCanvas* canvas = ScreenCanvas();
    if (!canvas)
        return;
    InvalidatePixelRect(Grown(GetPixelBounds(), 15 + canvas->LengthToPixel(FPenWidth)));
}

void TRechteck::DrawPolygon(TScaleCanvas& canvas, const TPoint (&points)[5])
{
    FFill.FillPolygon(*canvas.Canvas(), points, 5);
    ApplyPen(canvas);
    canvas.Canvas()->Polyline(points, 5);
    canvas.Pen().Width = 1;
}

void TRechteck::Paint()
{
    TScaleCanvas* canvas = ScreenCanvas();
    if (!canvas)
        return;
    TPoint points[5];
    TRect bounds;
    GetPolygon(*canvas, points, bounds);
    if (!RectsMeet(bounds, FWindow->UpdateRect()))
        return;
    SelectScreenLabelClip();
    DrawPolygon(*canvas, points);
}

void TRechteck::PaintTo(TScaleCanvas& canvas)
{
    TPoint points[5];
    TRect bounds;
    GetPolygon(canvas, points, bounds);
    if (!RectsMeet(bounds, canvas.ClipRect()))
        return;
    DrawPolygon(canvas, points);
}

void TRechteck::Print(TScaleCanvas& canvas)
{
    if (!LabelClipAllows(canvas))
        return;
    TPoint points[5];
    TRect bounds;
    GetPolygon(canvas, points, bounds);
    DrawPolygon(canvas, points);
}

void TRechteck::PaintOutline(TScaleCanvas& canvas)
{
    TPoint points[5];
    TRect bounds;
    GetPolygon(canvas, points, bounds);
    canvas.Canvas()->Polyline(points, 5);
}

void TRechteck::PaintClipped(TScaleCanvas& canvas)
{
    TPoint points[5];
    TRect bounds;
    GetPolygon(canvas, points, bounds);
    if (!RectsMeet(bounds, canvas.ClipRect()))
        return;
    SelectCanvasLabelClip(canvas);
    DrawPolygon(canvas, points);
}

bool TRechteck::HitTest(TPoint point)
{
    const TScaleCanvas* canvas = ScreenCanvas();
    if (!canvas)
        return false;
    // The point turned back into the frame of the unturned box, all in pixels.
    TTransform pixels;
    pixels.SetCentre(canvas->XToPixel(FCenterX), canvas->YToPixel(FCenterY));
    pixels.Rotate(FAngle);
    const TPoint q = pixels.MapInverse(point);
    const int left = canvas->XToPixel(FCenterX - FWidth / 2) - 1;
    const int top = canvas->YToPixel(FCenterY - FHeight / 2) - 1;
    const int right = canvas->XToPixel(FCenterX + FWidth / 2);
    const int bottom = canvas->YToPixel(FCenterY + FHeight / 2);
    const int d = std::max(canvas->LengthToPixel(FPenWidth / 2.0), 5);
    if (FFill.Kind() != fkNone && q.X >= left && q.X < right && q.Y >= top && q.Y < bottom)
        return true;
    return NearSegment(q, {left, top}, {right, top}, d) || NearSegment(q, {right, top}, {right, bottom}, d) ||
        NearSegment(q, {left, bottom}, {right, bottom}, d) || NearSegment(q, {left, top}, {left, bottom}, d);
}

bool TRechteck::EditPosition()
{
    return EditPositionWith(pmCentre | pmSize | pmAngle, 5000.0);
}

void TRechteck::SetFromPixelRect(int x1, int y1, int x2, int y2)
{
    const TScaleCanvas* canvas = ScreenCanvas();
    if (!canvas)
        return;
    const float fx1 = SnappedX(*canvas, x1);
    const float fy1 = SnappedY(*canvas, y1);
    const float fx2 = SnappedX(*canvas, x2);
    const float fy2 = SnappedY(*canvas, y2);
    FCenterX = SaneFigureValue((double(fx1) + fx2) / 2);
    FCenterY = SaneFigureValue((double(fy1) + fy2) / 2);
    FWidth = SaneFigureValue(std::fabs(double(fx1) - fx2));
    FHeight = SaneFigureValue(std::fabs(double(fy1) - fy2));
    FAngle = 0;
    Recalc();
}

void TRechteck::ApplyTrackerGeometry(const TRectTrackGeometry& g)
{
    SetCenterX(g.CenterX);
    SetCenterY(g.CenterY);
    SetWidth(g.Width);
    SetHeight(g.Height);
    SetAngle(g.Angle);
    InvalidatePixelRect(FOldRect);
    Recalc();
    Invalidate();
}

bool TRechteck::TrackFeedback(const TRectTrackGeometry&)
{
    return false;
}

void TRechteck::WriteData(TEtikettFiler& filer)
{
    TLinie::WriteData(filer);
    filer.WriteLongint(kFillLayoutMarker);
    FFill.WriteRecord(*filer.FStream);
    for (double v : {FInnerLeft, FInnerTop, FInnerRight, FInnerBottom})
        filer.WriteDouble(v);
}

void TRechteck::ReadData(TEtikettFiler& filer)
{
    TLinie::ReadData(filer);
    const std::int32_t marker = filer.ReadLongint();
    if (marker == kFillLayoutMarker) {
        FFill.ReadRecord(*filer.FStream);
        double margins[4];
        for (double& v : margins)
            v = ReadFigureValue(filer, kDefaultInnerMargin);
        FInnerLeft = margins[0];
        FInnerTop = margins[1];
        FInnerRight = margins[2];
        FInnerBottom = margins[3];
    } else {
        // The older layout: a fill colour, then 1 for "not filled".
        const bool unfilled = filer.ReadInteger() == 1 || TFillData::IsStoredNoColor(TColor(marker));
        FFill.SetColor(TColor(marker));
        FFill.SetKind(unfilled ? fkNone : fkSolid);
    }
    Recalc();
}

void TRechteck::WriteSnapshot(TMemoryStream& stream)
{
    TLinie::WriteSnapshot(stream);
    FFill.WriteRecord(stream);
    for (double v : {FInnerLeft, FInnerTop, FInnerRight, FInnerBottom})
        StreamWriteDouble(stream, v);
}

void TRechteck::ReadSnapshot(TMemoryStream& stream)
{
    TLinie::ReadSnapshot(stream);
    FFill.ReadRecord(stream);
    double margins[4];
    for (double& v : margins)
        v = CheckedFigureValue(StreamReadDouble(stream));
    FInnerLeft = margins[0];
    FInnerTop = margins[1];
    FInnerRight = margins[2];
    FInnerBottom = margins[3];
    Recalc();
}

std::unique_ptr<TFigure> TRechteck::Clone() const
{
    auto copy = MakeFigure<TRechteck>(FChild);
    copy->Assign(*this);
    return copy;
}

void TRechteck::Assign(const TFigure& source)
{
    TLinie::Assign(source);
    if (const auto* rect = dynamic_cast<const TRechteck*>(&source)) {
        FFill.Assign(rect->FFill);
        FInnerLeft = rect->FInnerLeft;
        FInnerTop = rect->FInnerTop;
        FInnerRight = rect->FInnerRight;
        FInnerBottom = rect->FInnerBottom;
    }
    Recalc();
}

bool TRechteck::SetFillColor(TColor color)
{
    if (IsNoColor(color)) {
        FFill.SetKind(fkNone);
    } else {
        FFill.SetKind(fkSolid);
        FFill.SetColor(color);
    }
    Invalidate();
    return true;
}

bool TRechteck::SetFillStyle(std::uint8_t style)
{
    FFill.SetKind(style == 1 ? fkNone : fkSolid);
    Invalidate();
    return true;
}

bool TRechteck::SetFill(const TFillData& fill)
{
    FFill.Assign(fill);
    Invalidate();
    return true;
}

QString TRechteck::ClassName() const
{
    return QStringLiteral("TRechteck");
}

std::uint8_t TRechteck::FileCode() const
{
    return fcRechteck;
}

void TRechteck::DescribeFields(QJsonObject& fields) const
{
    TLinie::DescribeFields(fields);
    QJsonObject fill;
    FFill.DescribeFields(fill);
    fields["fill"] = fill;
    fields["innerLeft"] = FInnerLeft;
    fields["innerTop"] = FInnerTop;
    fields["innerRight"] = FInnerRight;
    fields["innerBottom"] = FInnerBottom;
}
