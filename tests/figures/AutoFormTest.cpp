// The autoform: shape class and parameters in records and snapshots, copying, handles.

#include <QTemporaryDir>
#include <array>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>

#include "trackers/TRectTracker.h"
#include "figures/AutoForm.h"
#include "figures/BmpScaleCanvas.h"
#include "figures/Linie.h"
#include "figures/Rechteck.h"
#include "figures/ScaleCanvas.h"
#include "platform/PrinterDevice.h"
#include "shapes/AutoShape.h"
#include "support/FakeUiServices.h"
#include "support/PdfPage.h"
#include "support/RawRecord.h"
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

// A hot-track block as the file holds it: the count, then per item its kind and six singles.
QByteArray Block(const std::vector<std::array<float, 6>>& cartesianItems)
{
    QByteArray block(kHotTrackBlockSize, '\0');
    qToLittleEndian<std::int32_t>(std::int32_t(cartesianItems.size()), block.data());
    for (std::size_t i = 0; i < cartesianItems.size(); ++i)
        std::memcpy(block.data() + 4 + i * kHotTrackItemSize + 4, cartesianItems[i].data(), 24);
    return block;
}

bool Inked(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 200;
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

TEST_F(AutoFormTest, HandWrittenFileLoadsDrawsAndPrints)
{
    // Two autoforms written by the record layout (a thin cross and a sun with their own
    // parameters), then a line: all load, the stream ends after the line.
    auto autoform = [](const QByteArray& shapeClass, const QByteArray& block) {
        TRawRecord r;
        r.Byte(fcAutoForm);
        for (double v : {50.0, 30.0, 80.0, 40.0, 0.0, 0.0, 0.0})
            r.Double(v);
        r.Bool(false).Double(0.2).Int(0).Long(0); // pen
        r.Long(RGB(200, 0, 0)).Int(0);             // the older fill layout: solid red
        r.Str(shapeClass).Bytes(block);
        return r.Data;
    };
    TRawRecord line;
    line.Byte(fcLinie);
    for (double v : {10.0, 10.0, 20.0, 0.0, 0.0, 0.0, 0.0})
        line.Double(v);
    line.Bool(false).Double(0.3).Int(0).Long(0);
    const QByteArray bytes =
        autoform("TKreuzShape", Block({{-0.1f, -0.5f, 0.0f, -0.5f, -0.5f, -0.5f}, {-0.5f, -0.5f, -0.5f, -0.1f, -0.5f, 0.0f}})) +
        autoform("TSonneShape", Block({{-0.2f, -0.35f, -0.05f, 0.0f, 0.0f, 0.0f}})) + line.Data;

    TMemoryStream stream(bytes);
    TEtikettFiler filer;
    filer.FStream = &stream;
    std::vector<std::unique_ptr<TFigure>> figures;
    for (int i = 0; i < 3; ++i)
        figures.push_back(ReadFigure(filer, &FDoc).Figure);
    EXPECT_EQ(stream.Remaining(), 0);
    auto* cross = dynamic_cast<TAutoForm*>(figures[0].get());
    auto* sun = dynamic_cast<TAutoForm*>(figures[1].get());
    ASSERT_NE(cross, nullptr);
    ASSERT_NE(sun, nullptr);
    EXPECT_NE(dynamic_cast<TLinie*>(figures[2].get()), nullptr);
    EXPECT_TRUE(TFakeUiServices::Instance().Messages.isEmpty());
    EXPECT_EQ(cross->ShapeClass(), "TKreuzShape");
    EXPECT_FLOAT_EQ(cross->Shape().HotTrackItem(0).XValue, -0.1f);
    EXPECT_FLOAT_EQ(sun->Shape().HotTrackItem(0).XValue, -0.2f);

    // The cross is 16 mm wide and 8 mm high in its arms (0.2 of the box): at 4 pixels per mm
    // its middle is red, the box's corners are not.
    TBmpScaleCanvas canvas(400, 240);
    canvas.SetPixelsPerMMX(4);
    canvas.SetPixelsPerMMY(4);
    cross->Print(canvas);
    const QImage image = canvas.Snapshot();
    EXPECT_TRUE(Inked(image, 200, 120));
    EXPECT_TRUE(Inked(image, 200, 50)); // the upper arm
    EXPECT_FALSE(Inked(image, 60, 50)); // beside the arms, inside the box
    EXPECT_FALSE(Inked(image, 200 + 40, 120 - 24));

    if (!HavePdfRenderer())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath("autoform.pdf");
    auto printer = TPrinterDevice::ForPdf(pdf);
    ASSERT_TRUE(printer->BeginDoc("autoform"));
    {
        TScaleCanvas printCanvas(*printer->Canvas());
        printCanvas.SetPixelsPerMMX(float(printer->ResolutionX() / 25.4));
        printCanvas.SetPixelsPerMMY(float(printer->ResolutionY() / 25.4));
        sun->Print(printCanvas);
    }
    ASSERT_TRUE(printer->EndDoc());
    printer.reset();
    const QImage page = RenderPdfPage(pdf); // 10 pixels per mm
    ASSERT_FALSE(page.isNull());
    // The sun is dark in the middle of its 80 x 40 mm box around (50, 30), nothing lies beyond.
    int inside = 0, outside = 0;
    for (int y = 0; y < 700; ++y)
        for (int x = 0; x < 1100; ++x)
            if (qGray(page.pixel(x, y)) < 128)
                ++(x >= 95 && x < 905 && y >= 95 && y < 505 ? inside : outside);
    EXPECT_GT(inside, 2000);
    EXPECT_EQ(outside, 0);
    EXPECT_LT(qGray(page.pixel(500, 300)), 128);
}
