#pragma once
// A group: figures that move, scale and turn as one. The group owns its members; its own
// pen and fill are stored but never drawn.

#include "figures/FigureList.h"
#include "figures/Rechteck.h"
#include "platform/MemoryStream.h"

class TFigureGroup : public TRechteck {
public:
    explicit TFigureGroup(TFigureOwner* owner);
    ~TFigureGroup() override;

    void CreateTracker() override;
    void BeginChange() override;

    // The setters carry the members along.
    void SetCenterX(double value) override;
    void SetCenterY(double value) override;
    void SetWidth(double value) override;
    void SetHeight(double value) override;
    void SetAngle(double value) override;

    TRect GetRepaintBounds() override;
    void Invalidate() override;
    void Paint() override;
    void PaintTo(TScaleCanvas& canvas) override;
    void Print(TScaleCanvas& canvas) override;
    void PaintOutline(TScaleCanvas& canvas) override;
    void PaintClipped(TScaleCanvas& canvas) override;
    bool HitTest(TPoint point) override;
    bool EditPosition() override;
    // A group ignores the keyboard resize.
    void ResizeBy(double dw, double dh) override;

    bool SetPenColor(TColor color) override;
    bool SetPenWidth(float width) override;
    bool SetPenStyle(std::uint8_t style) override;
    bool SetFillColor(TColor color) override;
    bool SetFillStyle(std::uint8_t style) override;
    bool SetFill(const TFillData& fill) override;

    void WriteData(TEtikettFiler& filer) override;
    void ReadData(TEtikettFiler& filer) override;
    void WriteSnapshot(TMemoryStream& stream) override;
    // Restores the existing members in place; EReadError when the snapshot holds another
    // number of members.
    void ReadSnapshot(TMemoryStream& stream) override;

    std::unique_ptr<TFigure> Clone() const override;
    // Replaces the members by clones of the source's.
    void Assign(const TFigure& source) override;

    QString ClassName() const override;
    std::uint8_t FileCode() const override;
    void DescribeFields(QJsonObject& fields) const override;

    void ApplyTrackerGeometry(const TRectTrackGeometry& geometry) override;
    bool TrackFeedback(const TRectTrackGeometry& geometry) override;

    // Takes ownership; the member is drawn above the ones before it.
    void AddMember(std::unique_ptr<TFigure> member);
    void ClearMembers();
    // Empties the member list without freeing the members: they belong to the caller now.
    void ReleaseMembers() { FMembers.Clear(); }
    int MemberCount() const { return FMembers.Count(); }
    TFigure* Member(int index) const { return FMembers.Items(index); }
    const TFigureList& Members() const { return FMembers; }

    bool FreeRotation() const { return FFreeRotation; }
    void SetFreeRotation(bool value) { FFreeRotation = value; }
    bool ReservedFlag() const { return FReservedFlag; }
    const TMemoryStream& Snapshot() const { return FSnapshot; }

private:
    // Back to the state at the start of the drag.
    void RestoreSnapshot();

    TMemoryStream FSnapshot;
    bool FFreeRotation = true;
    bool FReservedFlag = false;
    TFigureList FMembers; // owned through this group
};
