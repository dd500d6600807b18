// Lines, rectangles, ellipses and groups: geometry, hit tests, drawing, records.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "figures/BmpScaleCanvas.h"
#include "figures/Ellipse.h"
#include "figures/FigureGroup.h"
#include "figures/Linie.h"
#include "figures/Rechteck.h"
#include "platform/Errors.h"
#include "support/ReferenceImage.h"
#include "FigureTestSupport.h"

namespace {

std::unique_ptr<TRechteck> MakeRect(TFigureOwner* owner, double cx, double cy, double w, double h, double angle = 0)
{
    auto r = MakeFigure<TRechteck>(owner);
    r->SetCenterX(cx);
    r->SetCenterY(cy);
    r->SetWidth(w);
    r->SetHeight(h);
    r->SetAngle(angle);
    return r;
}

std::unique_ptr<TLinie> MakeLine(TFigureOwner* owner, double x1, double y1, double x2, double y2)
{
    auto l = MakeFigure<TLinie>(owner);
    l->ApplyLineGeometry(x1, y1, x2, y2);
    return l;
}

QByteArray RecordOf(TFigure& figure)
{
    TFilerFixture io;
    figure.WriteToFiler(io.Filer);
    return io.Stream.Data();
}

QByteArray SnapshotOf(TFigure& figure)
{
    TMemoryStream s;
    figure.WriteSnapshot(s);
    return s.Data();
}

std::unique_ptr<TFigure> ReadBack(const QByteArray& record, TFigureOwner* owner)
{
    TMemoryStream stream(record);
    TEtikettFiler filer;
    filer.FStream = &stream;
    TReadFigureResult r = ReadFigure(filer, owner);
    EXPECT_EQ(stream.Remaining(), 0);
    return std::move(r.Figure);
}

} // namespace

class PlainFigures : public ::testing::Test {
protected:
    TFakeFigureDocument FDoc;
};

TEST_F(PlainFigures, NewFiguresHaveABlueThinSolidPenAndNoFill)
{
    auto line = MakeFigure<TLinie>(&FDoc);
    EXPECT_EQ(line->Kind(), fkLinie);
    EXPECT_FLOAT_EQ(line->PenWidth(), 0.1f);
    EXPECT_EQ(line->PenStyle(), 0);
    EXPECT_EQ(line->PenColor(), RGB(0, 0, 255));
    EXPECT_FALSE(line->Direction());
    auto rect = MakeFigure<TRechteck>(&FDoc);
    EXPECT_EQ(rect->Kind(), fkRechteck);
    EXPECT_EQ(rect->Fill().Kind(), fkNone);
    EXPECT_EQ(rect->InnerLeft(), 1.0);
    EXPECT_EQ(rect->InnerBottom(), 1.0);
    EXPECT_EQ(MakeFigure<TEllipse>(&FDoc)->Kind(), fkEllipse);
    auto group = MakeFigure<TFigureGroup>(&FDoc);
    EXPECT_EQ(group->Kind(), fkFigureGroup);
    EXPECT_TRUE(group->FreeRotation());
}

TEST_F(PlainFigures, LineGeometryFromEndPoints)
{
    struct Case {
        double x1, y1, x2, y2;
        bool direction;
    } cases[] = {{10, 10, 30, 20, true}, {30, 10, 10, 20, false}, {30, 20, 10, 10, true}, {10, 20, 30, 10, false}};
    for (const Case& c : cases) {
        auto line = MakeLine(&FDoc, c.x1, c.y1, c.x2, c.y2);
        EXPECT_DOUBLE_EQ(line->CenterX(), 20);
        EXPECT_DOUBLE_EQ(line->CenterY(), 15);
        EXPECT_DOUBLE_EQ(line->Width(), 20);
        EXPECT_DOUBLE_EQ(line->Height(), 10);
        EXPECT_EQ(line->Direction(), c.direction) << c.x1 << "," << c.y1;
        // The end points come back as a pair, in either order.
        const TLinie::TEndPoints e = line->GetEndPoints();
        const bool same = e.X1 == c.x1 && e.Y1 == c.y1 && e.X2 == c.x2 && e.Y2 == c.y2;
        const bool swapped = e.X1 == c.x2 && e.Y1 == c.y2 && e.X2 == c.x1 && e.Y2 == c.y1;
        EXPECT_TRUE(same || swapped);
    }
}

TEST_F(PlainFigures, TurningALineFoldsTheAngleIntoItsEndPoints)
{
    auto line = MakeLine(&FDoc, 10, 10, 30, 30);
    line->SetAngle(90);
    EXPECT_EQ(line->Angle(), 0);
    EXPECT_NEAR(line->CenterX(), 20, 1e-9);
    EXPECT_NEAR(line->CenterY(), 20, 1e-9);
    EXPECT_NEAR(line->Width(), 20, 1e-9);
    EXPECT_NEAR(line->Height(), 20, 1e-9);
    EXPECT_FALSE(line->Direction());

    // A horizontal line turned by 30 degrees: clockwise on the page.
    auto flat = MakeLine(&FDoc, 0, 0, 20, 0);
    flat->SetAngle(30);
    EXPECT_EQ(flat->Angle(), 0);
    EXPECT_NEAR(flat->Width(), 20 * std::cos(M_PI / 6), 1e-9);
    EXPECT_NEAR(flat->Height(), 20 * std::sin(M_PI / 6), 1e-9);
    EXPECT_TRUE(flat->Direction());
}

TEST_F(PlainFigures, PenSetters)
{
    auto line = MakeFigure<TLinie>(&FDoc);
    EXPECT_TRUE(line->SetPenWidth(0));
    EXPECT_EQ(line->PenStyle(), 5);
    EXPECT_EQ(line->PenWidth(), 0);
    EXPECT_TRUE(line->SetPenColor(RGB(255, 0, 0)));
    EXPECT_EQ(line->PenStyle(), 0);
    EXPECT_EQ(line->PenColor(), RGB(255, 0, 0));
    EXPECT_TRUE(line->SetPenColor(TColor(-1)));
    EXPECT_EQ(line->PenStyle(), 5);
    EXPECT_EQ(line->PenColor(), RGB(255, 0, 0));
}

TEST_F(PlainFigures, PixelRectIsSnappedToTheGrid)
{
    // 4 pixels per mm: (41, 42) is (10.25, 10.5) mm and (123, 81) is (30.75, 20.25) mm.
    auto rect = MakeFigure<TRechteck>(&FDoc);
    rect->SetFromPixelRect(41, 42, 123, 81);
    EXPECT_DOUBLE_EQ(rect->GetLeft(), 10);
    EXPECT_DOUBLE_EQ(rect->GetRight(), 31);
    EXPECT_DOUBLE_EQ(rect->GetTop(), 10);
    EXPECT_DOUBLE_EQ(rect->GetBottom(), 20);
    auto line = MakeFigure<TLinie>(&FDoc);
    line->SetFromPixelRect(123, 42, 41, 81);
    EXPECT_DOUBLE_EQ(line->GetLeft(), 10);
    EXPECT_DOUBLE_EQ(line->GetRight(), 31);
    EXPECT_FALSE(line->Direction());
}

TEST_F(PlainFigures, HorizontalLineIsOnePixelHigh)
{
    auto line = MakeLine(&FDoc, 10, 20, 60, 20);
    EXPECT_EQ(line->GetPixelRect(FDoc.Canvas), (TRect{40, 80, 240, 81}));
}

TEST_F(PlainFigures, NearSegmentBandAndEnds)
{
    const TPoint a{0, 0}, b{100, 0};
    EXPECT_TRUE(NearSegment({50, 4}, a, b, 5));
    EXPECT_FALSE(NearSegment({50, 5}, a, b, 5));
    EXPECT_TRUE(NearSegment({50, -4}, a, b, 5));
    EXPECT_FALSE(NearSegment({50, -6}, a, b, 5));
    EXPECT_TRUE(NearSegment({-5, 0}, a, b, 5));
    EXPECT_FALSE(NearSegment({105, 0}, a, b, 5)); // right edge of the grown box is outside
    EXPECT_TRUE(NearSegment({3, 3}, a, a, 5));     // a single point
    EXPECT_TRUE(NearSegment({53, 47}, {0, 0}, {100, 100}, 5));
    EXPECT_FALSE(NearSegment({55, 45}, {0, 0}, {100, 100}, 5));
}

TEST_F(PlainFigures, LineHitTolerance)
{
    auto line = MakeLine(&FDoc, 10, 20, 60, 20); // pixels (40, 80) - (240, 80)
    EXPECT_TRUE(line->HitTest({140, 84}));
    EXPECT_FALSE(line->HitTest({140, 85}));
    EXPECT_TRUE(line->HitTest({140, 76}));
}

TEST_F(PlainFigures, RectangleIsHitInsideOnlyWhenFilled)
{
    auto rect = MakeRect(&FDoc, 50, 50, 50, 50); // pixels 100...300
    EXPECT_FALSE(rect->HitTest({200, 200}));
    EXPECT_TRUE(rect->HitTest({200, 102}));
    EXPECT_TRUE(rect->SetFillColor(RGB(0, 255, 0)));
    EXPECT_TRUE(rect->HitTest({200, 200}));
    EXPECT_FALSE(rect->HitTest({320, 200}));
    // Turned by 45 degrees the corner region of the box is empty, the turned corner is hit.
    rect->SetAngle(45);
    EXPECT_FALSE(rect->HitTest({110, 110}));
    EXPECT_TRUE(rect->HitTest({200, 70}));
}

// Every no-colour value means no fill: the inside lets clicks through to figures below, and
// files that stored such a value as a solid fill read as unfilled.
TEST_F(PlainFigures, EveryNoColourValueMeansNoFill)
{
    for (const TColor none : {clNoColor, TColor(0xFFFFFFFFu), clNone}) {
        SCOPED_TRACE(none);
        auto rect = MakeRect(&FDoc, 50, 50, 50, 50);
        rect->SetFillColor(RGB(0, 255, 0));
        EXPECT_TRUE(rect->SetFillColor(none));
        EXPECT_EQ(rect->Fill().Kind(), fkNone);
        EXPECT_FALSE(rect->HitTest({200, 200}));

        auto ellipse = MakeFigure<TEllipse>(&FDoc);
        ellipse->SetCenterX(50);
        ellipse->SetCenterY(50);
        ellipse->SetWidth(50);
        ellipse->SetHeight(50);
        ellipse->SetFillColor(none);
        EXPECT_FALSE(ellipse->HitTest({200, 200}));
    }
    for (const TColor stored : {clNone, TColor(0xFFFFFFFFu)}) {
        auto rect = MakeRect(&FDoc, 50, 50, 50, 50);
        rect->Fill().SetKind(fkSolid);
        rect->Fill().SetColor(stored);
        auto back = ReadBack(RecordOf(*rect), &FDoc);
        auto* read = dynamic_cast<TRechteck*>(back.get());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->Fill().Kind(), fkNone) << stored;
        EXPECT_FALSE(read->HitTest({200, 200})) << stored;
    }
}

TEST_F(PlainFigures, GradientTurnsWithItsRectangle)
{
    auto rect = MakeRect(&FDoc, 20, 20, 10, 10);
    rect->Fill().SetKind(fkGradient);
    rect->Fill().SetWinkel(10);
    rect->SetAngle(30);
    EXPECT_FLOAT_EQ(rect->Fill().Winkel(), 40);
    rect->SetAngle(300);
    EXPECT_FLOAT_EQ(rect->Fill().Winkel(), 310);
}

TEST_F(PlainFigures, GroupScalesItsMembersAboutItsCentre)
{
    auto group = MakeFigure<TFigureGroup>(&FDoc);
    group->SetCenterX(20);
    group->SetCenterY(20);
    group->SetWidth(40);
    group->SetHeight(10);
    group->AddMember(MakeRect(&FDoc, 10, 20, 10, 10));
    group->AddMember(MakeRect(&FDoc, 30, 20, 10, 10));
    group->SetWidth(80);
    EXPECT_DOUBLE_EQ(group->Member(0)->CenterX(), 0);
    EXPECT_DOUBLE_EQ(group->Member(1)->CenterX(), 40);
    EXPECT_DOUBLE_EQ(group->Member(0)->Width(), 20);
    EXPECT_DOUBLE_EQ(group->Member(1)->Width(), 20);
    group->MoveBy(5, 1);
    EXPECT_DOUBLE_EQ(group->Member(1)->CenterX(), 45);
    EXPECT_DOUBLE_EQ(group->Member(1)->CenterY(), 21);
}

TEST_F(PlainFigures, GroupOfZeroWidthCollapsesMembersOntoItsCentre)
{
    auto group = MakeFigure<TFigureGroup>(&FDoc);
    group->AddMember(MakeLine(&FDoc, 10, 0, 10, 20));
    group->AddMember(MakeLine(&FDoc, 10, 5, 10, 15));
    group->SetCenterX(10);
    group->SetWidth(50);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(group->Member(i)->Width(), 0);
        EXPECT_EQ(group->Member(i)->CenterX(), 10);
    }
}

TEST_F(PlainFigures, GroupTurnsItsMembers)
{
    auto group = MakeFigure<TFigureGroup>(&FDoc);
    group->SetCenterX(20);
    group->SetCenterY(20);
    group->AddMember(MakeRect(&FDoc, 30, 20, 10, 4));
    group->AddMember(MakeLine(&FDoc, 10, 20, 20, 20));
    group->SetAngle(90);
    EXPECT_NEAR(group->Member(0)->CenterX(), 20, 1e-5);
    EXPECT_NEAR(group->Member(0)->CenterY(), 30, 1e-5);
    EXPECT_DOUBLE_EQ(group->Member(0)->Angle(), 90);
    // The line member runs vertically now, with no angle of its own.
    auto* line = static_cast<TLinie*>(group->Member(1));
    EXPECT_EQ(line->Angle(), 0);
    EXPECT_NEAR(line->CenterX(), 20, 1e-5);
    EXPECT_NEAR(line->CenterY(), 15, 1e-5);
    EXPECT_NEAR(line->Width(), 0, 1e-5);
    EXPECT_NEAR(line->Height(), 10, 1e-5);
}

TEST_F(PlainFigures, DragOfAGroupStartsFromItsSnapshotAndSnapsWithoutFreeRotation)
{
    auto group = MakeFigure<TFigureGroup>(&FDoc);
    group->SetCenterX(20);
    group->SetCenterY(20);
    group->SetWidth(20);
    group->SetHeight(10);
    group->AddMember(MakeRect(&FDoc, 30, 20, 10, 4));
    group->SetFreeRotation(false);
    group->BeginChange();
    const struct {
        float asked, applied;
    } cases[] = {{40, 0}, {50, 90}, {135, 180}, {45, 0}};
    for (const auto& c : cases) {
        TRectTrackGeometry g{20, 20, 20, 10, c.asked, kRotationHandle};
        EXPECT_TRUE(group->TrackFeedback(g));
        EXPECT_DOUBLE_EQ(group->Angle(), c.applied) << c.asked;
        group->ApplyTrackerGeometry(g);
        EXPECT_DOUBLE_EQ(group->Angle(), c.applied) << c.asked;
    }
    // Every step started from the snapshot: the member is where 180 degrees puts it.
    group->ApplyTrackerGeometry({20, 20, 20, 10, 180, kRotationHandle});
    EXPECT_NEAR(group->Member(0)->CenterX(), 10, 1e-5);
    EXPECT_NEAR(group->Member(0)->CenterY(), 20, 1e-5);
    EXPECT_DOUBLE_EQ(group->Member(0)->Angle(), 180);
}

TEST_F(PlainFigures, RecordsAndSnapshotsRoundTripByteForByte)
{
    auto inner = MakeFigure<TFigureGroup>(&FDoc);
    inner->SetCenterX(4);
    inner->SetWidth(8);
    inner->AddMember(MakeLine(&FDoc, 1, 2, 7, 3));
    auto ellipse = MakeFigure<TEllipse>(&FDoc);
    ellipse->SetCenterX(5);
    ellipse->SetWidth(4);
    ellipse->SetHeight(3);
    ellipse->SetAngle(12.5);
    inner->AddMember(std::move(ellipse));
    inner->SetAngle(20);

    auto outer = MakeFigure<TFigureGroup>(&FDoc);
    auto rect = MakeRect(&FDoc, 20, 30, 15, 5, 33);
    rect->SetFillColor(RGB(10, 20, 30));
    rect->SetPenStyle(2);
    outer->AddMember(std::move(rect));
    outer->AddMember(std::move(inner));
    outer->SetFreeRotation(false);

    std::vector<std::unique_ptr<TFigure>> figures;
    figures.push_back(MakeLine(&FDoc, 3, 9, 1, 2));
    figures.push_back(MakeRect(&FDoc, 5, 6, 7, 8, 200));
    figures.push_back(std::move(outer));
    for (auto& figure : figures) {
        const QByteArray record = RecordOf(*figure);
        auto copy = ReadBack(record, &FDoc);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->ClassName(), figure->ClassName());
        EXPECT_EQ(RecordOf(*copy), record) << figure->ClassName().toStdString();

        const QByteArray snapshot = SnapshotOf(*figure);
        auto clone = figure->Clone();
        EXPECT_EQ(SnapshotOf(*clone), snapshot);
        // A changed clone comes back exactly from the snapshot.
        clone->SetAngle(77);
        clone->MoveBy(3, 4);
        TMemoryStream s(snapshot);
        clone->ReadSnapshot(s);
        EXPECT_EQ(SnapshotOf(*clone), snapshot) << figure->ClassName().toStdString();
    }
    auto* group = static_cast<TFigureGroup*>(figures[2].get());
    auto copy = ReadBack(RecordOf(*group), &FDoc);
    auto* groupCopy = dynamic_cast<TFigureGroup*>(copy.get());
    ASSERT_NE(groupCopy, nullptr);
    EXPECT_FALSE(groupCopy->FreeRotation());
    ASSERT_EQ(groupCopy->MemberCount(), 2);
    ASSERT_NE(dynamic_cast<TFigureGroup*>(groupCopy->Member(1)), nullptr);
    EXPECT_EQ(static_cast<TFigureGroup*>(groupCopy->Member(1))->MemberCount(), 2);
}

TEST_F(PlainFigures, SnapshotOfAnotherGroupIsRefused)
{
    auto group = MakeFigure<TFigureGroup>(&FDoc);
    group->AddMember(MakeRect(&FDoc, 1, 1, 1, 1));
    auto other = MakeFigure<TFigureGroup>(&FDoc);
    TMemoryStream s(SnapshotOf(*other));
    EXPECT_THROW(group->ReadSnapshot(s), EReadError);
    EXPECT_EQ(group->MemberCount(), 1);
}

TEST_F(PlainFigures, OlderRectangleLayoutGivesASolidFill)
{
    for (int unfilled : {0, 1}) {
        TFilerFixture io;
        io.Filer.WriteMarker(fcRechteck);
        for (double v : {10.0, 10.0, 4.0, 4.0, 0.0, 0.0, 0.0})
            io.Filer.WriteDouble(v);
        io.Filer.WriteBoolean(false);
        io.Filer.WriteDouble(0.5);
        io.Filer.WriteInteger(0);
        io.Filer.WriteLongint(0);
        io.Filer.WriteLongint(std::int32_t(RGB(1, 2, 3)));
        io.Filer.WriteInteger(unfilled);
        auto figure = ReadBack(io.Stream.Data(), &FDoc);
        auto* rect = dynamic_cast<TRechteck*>(figure.get());
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->Fill().Kind(), unfilled ? fkNone : fkSolid);
        if (!unfilled) {
            EXPECT_EQ(rect->Fill().Color(), RGB(1, 2, 3));
        }
        EXPECT_EQ(rect->InnerTop(), 1.0);
        EXPECT_FLOAT_EQ(rect->PenWidth(), 0.5f);
    }
}

// A pen width or inner margin that is not a number, or wider than any label, reads as the
// default of a new figure; the rest of the record is read on.
TEST_F(PlainFigures, DamagedPenWidthAndMarginsReadAsDefaults)
{
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 5.0e6}) {
        {
            TFilerFixture io;
            io.Filer.WriteMarker(fcLinie);
            for (int i = 0; i < 7; ++i)
                io.Filer.WriteDouble(1.0);
            io.Filer.WriteBoolean(true);
            io.Filer.WriteDouble(bad);
            io.Filer.WriteInteger(2);
            io.Filer.WriteLongint(std::int32_t(RGB(9, 8, 7)));
            io.Rewind();
            const TReadFigureResult r = ReadFigure(io.Filer, &FDoc);
            auto* line = dynamic_cast<TLinie*>(r.Figure.get());
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->PenWidth(), kDefaultPenWidth) << bad;
            EXPECT_EQ(line->PenStyle(), 2);
            EXPECT_EQ(line->PenColor(), RGB(9, 8, 7));
            EXPECT_EQ(io.Filer.DamagedValueCount(), 1);
        }
        auto rect = MakeRect(&FDoc, 10, 10, 5, 5);
        rect->SetFillColor(RGB(1, 2, 3));
        QByteArray record = RecordOf(*rect);
        // The last margin is the record's last Double.
        TFilerFixture tail;
        tail.Filer.WriteDouble(bad);
        record.replace(record.size() - tail.Stream.Size(), tail.Stream.Size(), tail.Stream.Data());
        TMemoryStream stream(record);
        TEtikettFiler filer;
        filer.FStream = &stream;
        const TReadFigureResult r = ReadFigure(filer, &FDoc);
        auto* read = dynamic_cast<TRechteck*>(r.Figure.get());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->InnerBottom(), kDefaultInnerMargin) << bad;
        EXPECT_EQ(read->Fill().Color(), RGB(1, 2, 3));
        EXPECT_EQ(filer.DamagedValueCount(), 1);
        EXPECT_EQ(stream.Remaining(), 0);
    }
}

TEST_F(PlainFigures, DeeplyNestedGroupsAreRefusedNotOverflowed)
{
    // A group record holding one group per level, far deeper than any design.
    const int depth = kMaxFigureNesting + 20;
    auto leaf = MakeFigure<TFigureGroup>(nullptr);
    QByteArray record = RecordOf(*leaf);
    // Each level: the group's own values with a member count of 1, then the level below.
    auto level = MakeFigure<TFigureGroup>(nullptr);
    level->AddMember(MakeFigure<TFigureGroup>(nullptr));
    const QByteArray withOne = RecordOf(*level);
    const QByteArray prefix = withOne.left(withOne.size() - record.size());
    QByteArray crafted;
    for (int i = 0; i < depth; ++i)
        crafted += prefix;
    crafted += record;
    TMemoryStream stream(crafted);
    TEtikettFiler filer;
    filer.FStream = &stream;
    EXPECT_THROW(ReadFigure(filer, &FDoc), EReadError);
}

TEST_F(PlainFigures, RecordingCanvasGetsTheTurnedPoints)
{
    auto rect = MakeRect(&FDoc, 20, 20, 20, 10, 90);
    FDoc.Device.Clear();
    rect->Paint();
    ASSERT_FALSE(FDoc.Device.Calls().empty());
    const TRecordedCall& call = FDoc.Device.Calls().back();
    EXPECT_EQ(call.Name, "Polyline");
    EXPECT_EQ(call.Args, (std::vector<int>{100, 40, 100, 120, 60, 120, 60, 40, 100, 40}))
        << FDoc.Device.Log().join('\n').toStdString();
    EXPECT_EQ(FDoc.Canvas.Pen().Width, 1);

    auto line = MakeLine(&FDoc, 10, 10, 30, 30);
    line->SetAngle(90);
    line->SetPenWidth(1);
    FDoc.Device.Clear();
    line->Paint();
    QStringList names;
    std::vector<int> args;
    for (const TRecordedCall& c : FDoc.Device.Calls()) {
        if (c.Name == "SelectClipRegion")
            continue;
        names << c.Name;
        args.insert(args.end(), c.Args.begin(), c.Args.end());
    }
    EXPECT_EQ(names, (QStringList{"MoveTo", "LineTo"}));
    EXPECT_EQ(args, (std::vector<int>{40, 120, 120, 40})) << FDoc.Device.Log().join('\n').toStdString();
    EXPECT_EQ(FDoc.Device.Calls().back().Pen.Width, 4);
}

TEST_F(PlainFigures, TurnedFiguresMatchTheirReferenceImages)
{
    auto line = MakeLine(&FDoc, 2, 5, 18, 5);
    line->SetPenWidth(0.5f);
    line->SetAngle(30);
    auto rect = MakeRect(&FDoc, 10, 10, 14, 8, 30);
    rect->SetFillColor(RGB(255, 200, 0));
    rect->SetPenWidth(0.5f);
    auto ellipse = MakeFigure<TEllipse>(&FDoc);
    ellipse->SetCenterX(10);
    ellipse->SetCenterY(10);
    ellipse->SetWidth(16);
    ellipse->SetHeight(8);
    ellipse->SetAngle(30);
    ellipse->SetFillColor(RGB(0, 160, 255));
    ellipse->SetPenColor(RGB(200, 0, 0));
    auto group = MakeFigure<TFigureGroup>(&FDoc);
    group->SetCenterX(10);
    group->SetCenterY(10);
    group->SetWidth(12);
    group->SetHeight(8);
    group->AddMember(MakeRect(&FDoc, 6, 10, 6, 6));
    group->AddMember(MakeLine(&FDoc, 12, 6, 16, 14));
    group->SetAngle(45);

    const struct {
        TFigure* figure;
        const char* name;
    } cases[] = {{line.get(), "figure_line"}, {rect.get(), "figure_rect"}, {ellipse.get(), "figure_ellipse"},
                 {group.get(), "figure_group"}};
    for (const auto& c : cases) {
        TBmpScaleCanvas canvas(80, 80);
        canvas.SetPixelsPerMMX(4);
        canvas.SetPixelsPerMMY(4);
        c.figure->Print(canvas);
        EXPECT_TRUE(MatchesReference(canvas.Snapshot(), c.name)) << c.name;
    }
}

TEST_F(PlainFigures, EllipseAndGroupHitTests)
{
    auto ellipse = MakeFigure<TEllipse>(&FDoc);
    ellipse->SetCenterX(50);
    ellipse->SetCenterY(50);
    ellipse->SetWidth(40); // pixels 120...280 by 160...240
    ellipse->SetHeight(20);
    EXPECT_FALSE(ellipse->HitTest({200, 200}));
    EXPECT_TRUE(ellipse->HitTest({200, 161}));
    EXPECT_FALSE(ellipse->HitTest({125, 165})); // the box's corner lies outside the ellipse
    ellipse->SetFillColor(RGB(1, 1, 1));
    EXPECT_TRUE(ellipse->HitTest({200, 200}));

    auto group = MakeFigure<TFigureGroup>(&FDoc);
    group->AddMember(MakeLine(&FDoc, 10, 20, 60, 20));
    group->AddMember(MakeRect(&FDoc, 50, 50, 10, 10));
    EXPECT_TRUE(group->HitTest({140, 82}));
    EXPECT_FALSE(group->HitTest({200, 200}));
    // Format commands reach the members; the line has no fill, the rectangle has.
    EXPECT_TRUE(group->SetFillColor(RGB(9, 9, 9)));
    EXPECT_TRUE(group->HitTest({200, 200}));
    EXPECT_TRUE(group->SetPenColor(RGB(7, 7, 7)));
    EXPECT_EQ(static_cast<TLinie*>(group->Member(0))->PenColor(), RGB(7, 7, 7));
    auto empty = MakeFigure<TFigureGroup>(&FDoc);
    EXPECT_FALSE(empty->SetPenColor(RGB(7, 7, 7)));
}
