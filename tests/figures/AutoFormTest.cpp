// The autoform: shape class and parameters in records and snapshots, copying, handles.

#include <gtest/gtest.h>

#include "trackers/TRectTracker.h"
#include "figures/AutoForm.h"
#include "figures/Rechteck.h"
#include "shapes/AutoShape.h"
#include "support/FakeUiServices.h"
#include "FigureTestSupport.h"

namespace {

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

class AutoFormTest : public ::testing::Test {
protected:
    void SetUp() override { TFakeUiServices::Instance().Clear(); }

    std::unique_ptr<TAutoForm> MakeForm(const QString& shapeClass)
    {
        auto form = MakeFigure<TAutoForm>(&FDoc);
        form->SetCenterX(40);
        form->SetCenterY(30);
        form->SetWidth(50);
        form->SetHeight(20);
        form->SetAngle(15);
        form->SetFillColor(RGB(200, 100, 0));
        form->SetShapeClass(shapeClass);
        return form;
    }

    static void SetItem(TAutoForm& form, int index, float x, float y)
    {
        THotTrackItem item = form.Shape().HotTrackItem(index);
        item.XValue = x;
        item.YValue = y;
        form.CommitHandle(index, item);
    }

    TFakeFigureDocument FDoc;
};

TEST_F(AutoFormTest, RecordRoundTripIsByteExactAndKeepsClassAndParameters)
{
    auto form = MakeForm("tkreuzshape");
    EXPECT_EQ(form->ShapeClass(), "TKreuzShape");
    SetItem(*form, 1, -0.5f, -0.1f);
    const QByteArray record = RecordOf(*form);

    TMemoryStream stream(record);
    TEtikettFiler filer;
    filer.FStream = &stream;
    TReadFigureResult r = ReadFigure(filer, &FDoc);
    EXPECT_EQ(stream.Remaining(), 0);
    auto* copy = dynamic_cast<TAutoForm*>(r.Figure.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ShapeClass(), "TKreuzShape");
    EXPECT_EQ(copy->Shape().HotTrack(), form->Shape().HotTrack());
    EXPECT_FLOAT_EQ(copy->Shape().HotTrackItem(1).YValue, -0.1f);
    EXPECT_EQ(RecordOf(*copy), record);
    // The record ends with the class name and the raw 228-byte block.
    EXPECT_EQ(record.right(kHotTrackBlockSize), form->Shape().HotTrack().ToBytes());
    EXPECT_TRUE(TFakeUiServices::Instance().Messages.isEmpty());
}

TEST_F(AutoFormTest, UnknownShapeClassLoadsAsRectangleAndTheFollowingFigureStillLoads)
{
    auto form = MakeForm("TPfeilShape");
    QByteArray record = RecordOf(*form);
    const int at = record.indexOf("TPfeilShape");
    ASSERT_GE(at, 0);
    record.replace(at, 11, "TPfeilXhape");
    auto rect = MakeFigure<TRechteck>(&FDoc);
    rect->SetCenterX(7);
    record += RecordOf(*rect);

    TMemoryStream stream(record);
    TEtikettFiler filer;
    filer.FStream = &stream;
    TReadFigureResult first = ReadFigure(filer, &FDoc);
    auto* loaded = dynamic_cast<TAutoForm*>(first.Figure.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->ShapeClass(), "TDefaultShape");
    EXPECT_EQ(TFakeUiServices::Instance().Messages, QStringList{"AutoShape ist nicht registriert: TPfeilXhape"});
    TReadFigureResult second = ReadFigure(filer, &FDoc);
    ASSERT_NE(second.Figure, nullptr);
    EXPECT_EQ(second.Figure->ClassName(), "TRechteck");
    EXPECT_DOUBLE_EQ(second.Figure->CenterX(), 7);
    EXPECT_EQ(stream.Remaining(), 0);
}

TEST_F(AutoFormTest, SnapshotBringsBackShapeClassAndParameters)
{
    auto form = MakeForm("TSternShape8");
    SetItem(*form, 0, -0.1f, 0);
    const QByteArray snapshot = SnapshotOf(*form);
    form->SetShapeClass("TRauteShape");
    form->SetAngle(80);
    TMemoryStream s(snapshot);
    form->ReadSnapshot(s);
    EXPECT_EQ(form->ShapeClass(), "TSternShape8");
    EXPECT_FLOAT_EQ(form->Shape().HotTrackItem(0).XValue, -0.1f);
    EXPECT_EQ(SnapshotOf(*form), snapshot);
}

TEST_F(AutoFormTest, CopyTakesTheSourceShapeClassAndParameters)
{
    auto source = MakeForm("TPfeilLRShape");
    SetItem(*source, 0, -0.4f, -0.3f);
    auto target = MakeForm("TRechteckShape");
    target->Assign(*source);
    EXPECT_EQ(target->ShapeClass(), "TPfeilLRShape");
    EXPECT_EQ(target->Shape().HotTrack(), source->Shape().HotTrack());
    EXPECT_EQ(SnapshotOf(*target), SnapshotOf(*source));
    auto clone = source->Clone();
    EXPECT_EQ(RecordOf(*clone), RecordOf(*source));
}

TEST_F(AutoFormTest, ParameterHandlesDragTheShapeWithinRange)
{
    auto form = MakeForm("TPfeilShape");
    auto* tracker = dynamic_cast<TRectTracker*>(form->Tracker());
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(tracker->HotTrack(), form->Shape().HotTrack());

    // A preview leaves the shape as it was.
    THotTrackItem item = form->Shape().HotTrackItem(0);
    const THotTrackItem before = item;
    item.XValue = 0.1f;
    form->PreviewHandle(0, item);
    EXPECT_EQ(form->Shape().HotTrackItem(0), before);

    // A release beyond the range ends on its bound; the tracker follows.
    item.XValue = 3.0f;
    item.YValue = -0.2f;
    form->CommitHandle(0, item);
    EXPECT_FLOAT_EQ(form->Shape().HotTrackItem(0).XValue, 0.45f);
    EXPECT_FLOAT_EQ(form->Shape().HotTrackItem(0).YValue, -0.2f);
    EXPECT_EQ(tracker->HotTrack(), form->Shape().HotTrack());

    // A new class hands its own parameters to the tracker.
    form->SetShapeClass("TSternShape16");
    EXPECT_EQ(tracker->HotTrack(), form->Shape().HotTrack());
    EXPECT_FLOAT_EQ(tracker->HotTrack().Items[0].XValue, -0.25f);
}

TEST_F(AutoFormTest, MultiPartShapesKeepTheirLimitsThroughHandlesRecordsAndSnapshots)
{
    EXPECT_EQ(MakeFigure<TAutoForm>(&FDoc)->ShapeClass(), "TBanderoleShape");

    // The ribbon's thickness is held back by the arch: the handle stops where the ends
    // would leave the box, and the tracker gets the narrowed limit.
    auto form = MakeForm("TBandOGekrShape");
    auto* tracker = dynamic_cast<TRectTracker*>(form->Tracker());
    ASSERT_NE(tracker, nullptr);
    SetItem(*form, 1, 0, 0.5f);
    const float limit = (0.5f + 0.47f) / 1.15f - 0.5f;
    EXPECT_NEAR(form->Shape().HotTrackItem(1).YValue, limit, 1e-5);
    EXPECT_EQ(tracker->HotTrack(), form->Shape().HotTrack());

    const QByteArray record = RecordOf(*form);
    TMemoryStream stream(record);
    TEtikettFiler filer;
    filer.FStream = &stream;
    TReadFigureResult read = ReadFigure(filer, &FDoc);
    auto* loaded = dynamic_cast<TAutoForm*>(read.Figure.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->ShapeClass(), "TBandOGekrShape");
    EXPECT_EQ(RecordOf(*loaded), record);

    const QByteArray snapshot = SnapshotOf(*form);
    form->SetShapeClass("TSonneShape");
    TMemoryStream s(snapshot);
    form->ReadSnapshot(s);
    EXPECT_EQ(form->ShapeClass(), "TBandOGekrShape");
    EXPECT_EQ(SnapshotOf(*form), snapshot);
}

} // namespace
