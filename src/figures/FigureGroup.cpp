/*
 * Implements a group figure that owns its members as raw pointers in FMembers and frees them in
 * ClearMembers. The centre, size and angle setters first move, scale or rotate each member about
 * the group's centre, then update the group's own value. During tracking, BeginChange stores a
 * snapshot of the whole group. Each feedback or apply step restores that snapshot before setting
 * the new geometry, so steps don't pile up on one another. Drawing, hit testing and pen and fill
 * changes are passed on to the members.
 */
#include "figures/FigureGroup.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <cmath>

#include "document/Etifiler.h"
#include "document/uStreamHelp.h"
#include "trackers/TRectTracker.h"
#include "figures/AffineMatrix.h"
#include "figures/FigureFactory.h"
#include "figures/GeoHelpers.h"
#include "figures/PositionDialog.h"
#include "figures/ScaleCanvas.h"
#include "platform/Errors.h"
#include "platform/Rounding.h"

namespace {

// Without free rotation the rotation handle turns by quarter turns only.
TRectTrackGeometry Constrained(const TRectTrackGeometry& g, bool freeRotation)
{
    TRectTrackGeometry result = g;
    if (!freeRotation && g.Handle == kRotationHandle)
        result.Angle = float(RoundHalfEven(double(g.Angle) / 90.0) * 90.0);
    return result;
}
} // namespace

TFigureGroup::TFigureGroup(TFigureOwner* owner) : TRechteck(owner)
{
    FKind = fkFigureGroup;
}

TFigureGroup::~TFigureGroup()
{
    ClearMembers();
}

void TFigureGroup::AddMember(std::unique_ptr<TFigure> member)
{
    // Null is ignored, which lets ReadData pass the empty result of an empty place. Release comes
    // only after Add, so the unique_ptr still owns the member if Add throws.
    if (!member)
        return;
    FMembers.Add(member.get());
    member.release();
}

void TFigureGroup::ClearMembers()
{
    for (TFigure* member : FMembers)
        delete member;
    FMembers.Clear();
}

void TFigureGroup::CreateTracker()
{
    // The base class creates the tracker. The handle set is narrowed only when that tracker is a
    // TRectTracker.
    TRechteck::CreateTracker();
    // Corner and rotation handles only: a group is never stretched along one axis.
    if (auto* tracker = dynamic_cast<TRectTracker*>(Tracker()))
        tracker->SetHandleSet(hsCorners | hsRotation);
}

void TFigureGroup::BeginChange()
{
    TFigure::BeginChange();
    // Captures the group and every member as they are when the change starts.
    FSnapshot.Clear();
    WriteSnapshot(FSnapshot);
}

void TFigureGroup::RestoreSnapshot()
{
    // Nothing is restored until BeginChange has filled the snapshot.
    if (FSnapshot.Size() == 0)
        return;
    FSnapshot.SetPosition(0);
    ReadSnapshot(FSnapshot);
}

void TFigureGroup::SetCenterX(double value)
{
    value = SaneFigureValue(value);
    // The offset comes from the sanitised value, so moving the centre from 10 to 15 moves every
    // member's centre by 5.
    const double d = value - FCenterX;
    for (TFigure* m : FMembers)
        m->SetCenterX(m->CenterX() + d);
    TFigure::SetCenterX(value);
}

void TFigureGroup::SetCenterY(double value)
{
    value = SaneFigureValue(value);
    const double d = value - FCenterY;
    for (TFigure* m : FMembers)
        m->SetCenterY(m->CenterY() + d);
    TFigure::SetCenterY(value);
}

void TFigureGroup::SetWidth(double value)
{
    // Negative widths are clamped to 0.
    value = std::max(SaneFigureValue(value), 0.0);
    // A group of width 0 gives a factor of 0, collapsing all members onto the centre. From 40 to
    // 60 the factor is 1.5, so a member 10 right of centre with width 8 ends up 15 right of it
    // with width 12.
    const double f = FWidth != 0 ? value / FWidth : 0.0;
    for (TFigure* m : FMembers) {
        // The member is shifted to group-relative coordinates, scaled and shifted back, all using
        // the centre before the group's own width changes.
        m->SetCenterX(m->CenterX() - FCenterX);
        m->SetCenterX(f * m->CenterX());
        m->SetWidth(f * m->Width());
        m->SetCenterX(m->CenterX() + FCenterX);
    }
    TFigure::SetWidth(value);
}

void TFigureGroup::SetHeight(double value)
{
    value = std::max(SaneFigureValue(value), 0.0);
    // The same as SetWidth along Y, with the same factor of 0 for a group of height 0.
    const double f = FHeight != 0 ? value / FHeight : 0.0;
    for (TFigure* m : FMembers) {
        m->SetCenterY(m->CenterY() - FCenterY);
        m->SetCenterY(f * m->CenterY());
        m->SetHeight(f * m->Height());
        m->SetCenterY(m->CenterY() + FCenterY);
    }
    TFigure::SetHeight(value);
}

void TFigureGroup::SetAngle(double value)
{
    // An angle that is not a number turns the group to 0, and its members with it.
    value = std::isfinite(value) ? value : 0.0;
    // Only the difference rotates the members. Going from 30 to 120 turns each member's centre 90
    // degrees about the group centre and adds 90 to its angle, all in float precision.
    const float d = float(value - FAngle);
    TAffineMatrix m;
    MatIdentity(m);
    MatRotateAbout(m, float(FCenterX), float(FCenterY), d);
    for (TFigure* member : FMembers) {
        const TSinglePoint p = MatApply(m, float(member->CenterX()), float(member->CenterY()));
        member->SetCenterX(p.X);
        member->SetCenterY(p.Y);
        member->SetAngle(member->Angle() + d);
    }
    // The group's own angle is set only after its members have turned.
    TRechteck::SetAngle(value);
}

TRect TFigureGroup::GetRepaintBounds()
{
    // The repaint area covers the group's rectangle and every member's own area.
    TRect r = TRechteck::GetRepaintBounds();
    for (TFigure* m : FMembers)
        r = UnionRect(r, m->GetRepaintBounds());
    return r;
}

void TFigureGroup::Invalidate()
{
    TRechteck::Invalidate();
    for (TFigure* m : FMembers)
        m->Invalidate();
}

void TFigureGroup::Paint()
{
    TScaleCanvas* canvas = ScreenCanvas();
    if (!canvas)
        return;
    // The label clip and the visibility test come from the group's polygon. The members then paint
    // inside the suppression scope.
    SelectScreenLabelClip();
    TPoint points[5];
    TRect bounds;
    GetPolygon(*canvas, points, bounds);
    if (!RectsMeet(bounds, FWindow->UpdateRect()))
        return;
    const TLabelClipSuppression suppress;
    for (TFigure* m : FMembers)
        m->Paint();
}

void TFigureGroup::PaintTo(TScaleCanvas& canvas)
{
    for (TFigure* m : FMembers)
        m->PaintTo(canvas);
}

void TFigureGroup::Print(TScaleCanvas& canvas)
{
    // A group the label clip rules out prints none of its members.
    if (!LabelClipAllows(canvas))
        return;
    const TLabelClipSuppression suppress;
    for (TFigure* m : FMembers)
        m->Print(canvas);
}

void TFigureGroup::PaintOutline(TScaleCanvas& canvas)
{
    for (TFigure* m : FMembers)
        m->PaintOutline(canvas);
}

void TFigureGroup::PaintClipped(TScaleCanvas& canvas)
{
    if (!RectsMeet(GetPixelRect(canvas), canvas.ClipRect()))
        return;
    SelectCanvasLabelClip(canvas);
    for (TFigure* m : FMembers)
        m->PaintClipped(canvas);
}

bool TFigureGroup::HitTest(TPoint point)
{
    // Only members are hit, so an empty area inside the group's rectangle does not select it.
    for (TFigure* m : FMembers)
        if (m->HitTest(point))
            return true;
    return false;
}

bool TFigureGroup::EditPosition()
{
    // Centre and fixed aspect ratio are always in the mode; the angle is editable only with free
    // rotation.
    return EditPositionWith(pmCentre | pmFixedRatio | (FFreeRotation ? pmAngle : 0), 5000.0);
}

// Ignored, so resizing the group by a delta moves no members.
void TFigureGroup::ResizeBy(double, double) {}

bool TFigureGroup::SetPenColor(TColor color)
{
    bool any = false;
    for (TFigure* m : FMembers)
        any = m->SetPenColor(color) || any;
    return any;
}

bool TFigureGroup::SetPenWidth(float width)
{
    bool any = false;
    for (TFigure* m : FMembers)
        any = m->SetPenWidth(width) || any;
    return any;
}

bool TFigureGroup::SetPenStyle(std::uint8_t style)
{
    bool any = false;
    for (TFigure* m : FMembers)
        any = m->SetPenStyle(style) || any;
    return any;
}

bool TFigureGroup::SetFillColor(TColor color)
{
    bool any = false;
    for (TFigure* m : FMembers)
        any = m->SetFillColor(color) || any;
    return any;
}

bool TFigureGroup::SetFillStyle(std::uint8_t style)
{
    bool any = false;
    for (TFigure* m : FMembers)
        any = m->SetFillStyle(style) || any;
    return any;
}

bool TFigureGroup::SetFill(const TFillData& fill)
{
    bool any = false;
    for (TFigure* m : FMembers)
        any = m->SetFill(fill) || any;
    return any;
}

void TFigureGroup::WriteData(TEtikettFiler& filer)
{
    TRechteck::WriteData(filer);
    // The record holds the base data, two flags, the member count and then each member's own
    // record.
    filer.WriteBoolean(FFreeRotation);
    filer.WriteBoolean(FReservedFlag);
    filer.WriteInteger(FMembers.Count());
    for (TFigure* m : FMembers)
        m->WriteToFiler(filer);
}

void TFigureGroup::ReadData(TEtikettFiler& filer)
{
    // Clearing first makes reading into an existing group replace its members rather than add to
    // them.
    ClearMembers();
    TRechteck::ReadData(filer);
    FFreeRotation = filer.ReadBoolean();
    FReservedFlag = filer.ReadBoolean();
    // The reader caps how deeply groups nest, so a crafted file cannot exhaust the stack.
    const std::int32_t n = ReadMemberCount(filer);
    for (std::int32_t i = 0; i < n; ++i) {
        // Members belong to FChild and may themselves be groups, within the reader's nesting
        // limit.
        TReadFigureResult r = ReadFigure(filer, FChild);
        AddMember(std::move(r.Figure));
        // The end marker or an unknown code stops the loop early, so the group can hold fewer
        // members than announced.
        if (!r.More)
            break;
    }
}

void TFigureGroup::WriteSnapshot(TMemoryStream& stream)
{
    TRechteck::WriteSnapshot(stream);
    StreamWriteByte(stream, FFreeRotation ? 1 : 0);
    StreamWriteByte(stream, FReservedFlag ? 1 : 0);
    StreamWriteInt(stream, FMembers.Count());
    for (TFigure* m : FMembers)
        m->WriteSnapshot(stream);
}

void TFigureGroup::ReadSnapshot(TMemoryStream& stream)
{
    TRechteck::ReadSnapshot(stream);
    FFreeRotation = StreamReadByte(stream) != 0;
    FReservedFlag = StreamReadByte(stream) != 0;
    // A snapshot is restored into the same members in place and in order, so its count must equal
    // the current one.
    if (ReadMemberCount(stream) != FMembers.Count())
        throw EReadError("snapshot of another group");
    for (TFigure* m : FMembers)
        m->ReadSnapshot(stream);
}

std::unique_ptr<TFigure> TFigureGroup::Clone() const
{
    auto copy = MakeFigure<TFigureGroup>(FChild);
    copy->Assign(*this);
    return copy;
}

void TFigureGroup::Assign(const TFigure& source)
{
    // Without this guard, ClearMembers would delete the very members about to be cloned.
    if (&source == this)
        return;
    // Members already here would be carried along by the setters and then doubled.
    ClearMembers();
    // With no members held, the base setters move nothing.
    TRechteck::Assign(source);
    if (const auto* group = dynamic_cast<const TFigureGroup*>(&source)) {
        FFreeRotation = group->FFreeRotation;
        FReservedFlag = group->FReservedFlag;
        for (TFigure* m : group->FMembers)
            AddMember(m->Clone());
    }
}

QString TFigureGroup::ClassName() const
{
    return QStringLiteral("TFigureGroup");
}

std::uint8_t TFigureGroup::FileCode() const
{
    return fcFigureGroup;
}

void TFigureGroup::ApplyTrackerGeometry(const TRectTrackGeometry& geometry)
{
    // Each step starts from the state saved by BeginChange, so the geometry applies to the
    // original and not to the previous step.
    RestoreSnapshot();
    TRechteck::ApplyTrackerGeometry(Constrained(geometry, FFreeRotation));
}

bool TFigureGroup::TrackFeedback(const TRectTrackGeometry& geometry)
{
    const TRectTrackGeometry g = Constrained(geometry, FFreeRotation);
    RestoreSnapshot();
    // The constrained geometry is applied to the restored group in this order: angle, centre,
    // width, height.
    SetAngle(g.Angle);
    SetCenterX(g.CenterX);
    SetCenterY(g.CenterY);
    SetWidth(g.Width);
    SetHeight(g.Height);
    if (TScaleCanvas* canvas = ScreenCanvas()) {
        // The member outlines are drawn as 1-pixel solid blue lines.
        canvas->Pen().Width = 1;
        canvas->Pen().Style = TPenStyle::psSolid;
        canvas->Pen().Color = RGB(0, 0, 255);
        for (TFigure* m : FMembers)
            m->PaintOutline(*canvas);
    }
    // Always true.
    return true;
}

void TFigureGroup::DescribeFields(QJsonObject& fields) const
{
    TRechteck::DescribeFields(fields);
    fields["freeRotation"] = FFreeRotation;
    fields["reservedFlag"] = FReservedFlag;
    QJsonArray members;
    for (TFigure* m : FMembers)
        members.append(DescribeFigure(*m));
    fields["members"] = members;
}
