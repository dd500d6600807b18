#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <bit>
#include <cstring>
#include <limits>

#include "FigureTestSupport.h"
#include "figures/PositionDialog.h"
#include "platform/Errors.h"
#include "settings/KtRegIniFile.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

std::unique_ptr<TTestFigure> NewFigure(TFigureOwner* owner = nullptr)
{
    return MakeFigure<TTestFigure>(owner);
}

// The seven header values as a tagged record.
QByteArray HeaderRecord(const double (&v)[7])
{
    TFilerFixture f;
    for (double d : v)
        f.Filer.WriteDouble(d);
    return f.Stream.Data();
}

bool SameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

TEST(Figure, SettersKeepTheirRules)
{
    struct Case {
        const char* what;
        void (TFigure::*set)(double);
        double (TFigure::*get)() const;
        double in, out;
    } cases[] = {
        {"angle -90", &TFigure::SetAngle, &TFigure::Angle, -90, 270},
        {"angle 720", &TFigure::SetAngle, &TFigure::Angle, 720, 0},
        {"angle 359.9", &TFigure::SetAngle, &TFigure::Angle, 359.9, 359.9},
        {"angle -720.5", &TFigure::SetAngle, &TFigure::Angle, -720.5, 359.5},
        {"angle NaN", &TFigure::SetAngle, &TFigure::Angle, kNaN, 0},
        {"height 0", &TFigure::SetHeight, &TFigure::Height, 0, 0},
        {"height -1", &TFigure::SetHeight, &TFigure::Height, -1, 0},
        {"height NaN", &TFigure::SetHeight, &TFigure::Height, kNaN, 0},
        {"width 0", &TFigure::SetWidth, &TFigure::Width, 0, 0},
        {"width -0.5", &TFigure::SetWidth, &TFigure::Width, -0.5, 0},
        {"width 7.25", &TFigure::SetWidth, &TFigure::Width, 7.25, 7.25},
        {"width inf", &TFigure::SetWidth, &TFigure::Width, kInf, 0},
        {"width 1e300", &TFigure::SetWidth, &TFigure::Width, 1e300, kMaxFigureCoordinate},
        {"centre x NaN", &TFigure::SetCenterX, &TFigure::CenterX, kNaN, 0},
        {"centre y -inf", &TFigure::SetCenterY, &TFigure::CenterY, -kInf, 0},
        {"centre x 1e300", &TFigure::SetCenterX, &TFigure::CenterX, 1e300, kMaxFigureCoordinate},
    };
    for (const Case& c : cases) {
        auto f = NewFigure();
        f->SetCenterX(3);
        f->SetCenterY(4);
        const int recalcs = f->Recalcs;
        ((*f).*c.set)(c.in);
        EXPECT_DOUBLE_EQ(((*f).*c.get)(), c.out) << c.what;
        EXPECT_EQ(f->Recalcs, recalcs + 1) << c.what;
    }
}

TEST(Figure, HugeAnglesReduceWithoutLooping)
{
    auto f = NewFigure();
    for (double a : {1e300, -1e300, 3.6e17 + 45}) {
        f->SetAngle(a);
        EXPECT_GE(f->Angle(), 0) << a;
        EXPECT_LT(f->Angle(), 360) << a;
    }
}

TEST(Figure, EdgesMoveTheCentreAndKeepTheSize)
{
    auto f = NewFigure();
    f->SetWidth(20);
    f->SetHeight(10);
    f->SetLeft(10);
    EXPECT_EQ(f->CenterX(), 20);
    EXPECT_EQ(f->GetRight(), 30);
    f->SetRight(50);
    EXPECT_EQ(f->CenterX(), 40);
    f->SetTop(5);
    EXPECT_EQ(f->CenterY(), 10);
    f->SetBottom(5);
    EXPECT_EQ(f->CenterY(), 0);
    EXPECT_EQ(f->GetTop(), -5);
    EXPECT_EQ(f->Width(), 20);
    EXPECT_EQ(f->Height(), 10);
}

TEST(Figure, MoveRotateResizeInvalidateBeforeAndAfter)
{
    TFakeFigureDocument doc;
    auto f = NewFigure(&doc);
    f->SetCenterX(10);
    f->SetCenterY(10);
    f->SetWidth(10);
    f->SetHeight(10);
    // 4 px per mm: the box is 20..60 pixels, grown by 20 for the repaint.
    const TRect before{0, 0, 80, 80};

    f->MoveBy(5, -2.5);
    ASSERT_EQ(doc.Invalidated.size(), 2u);
    EXPECT_EQ(doc.Invalidated[0], before);
    EXPECT_EQ(doc.Invalidated[1], (TRect{20, -10, 100, 70}));
    EXPECT_EQ(f->CenterX(), 15);
    EXPECT_EQ(f->CenterY(), 7.5);

    f->RotateBy(-30);
    EXPECT_EQ(f->Angle(), 330);
    f->RotateBy(45);
    EXPECT_EQ(f->Angle(), 15);

    f->ResizeBy(-15, 2);
    EXPECT_EQ(f->Width(), 0);
    EXPECT_EQ(f->Height(), 12);
    EXPECT_EQ(doc.Invalidated.size(), 8u);
}

TEST(Figure, FigureWithoutDocumentDrawsAndInvalidatesNothing)
{
    auto f = NewFigure();
    f->MoveBy(1, 1);
    f->Invalidate();
    EXPECT_EQ(f->GetPixelBounds(), TRect{});
    EXPECT_EQ(f->ScreenCanvas(), nullptr);
    f->Select();
    f->BeginChange();
    EXPECT_TRUE(f->Selected());
}

TEST(Figure, TrackerStartOpensUndoStepAndKeepsOldGeometry)
{
    TFakeFigureDocument doc;
    auto f = NewFigure(&doc);
    f->SetCenterX(10);
    f->SetCenterY(20);
    f->SetWidth(8);
    f->SetHeight(4);
    f->SetAngle(12.5);
    ASSERT_NE(f->TestTracker(), nullptr);

    f->TestTracker()->StartDrag(kRotationHandle);
    f->TestTracker()->StartDrag(2);
    EXPECT_EQ(doc.UndoCaptions, (QStringList{QStringLiteral("Winkel"), QStringLiteral("Größe")}));
    EXPECT_EQ(f->OldCenterX(), 10.0f);
    EXPECT_EQ(f->OldCenterY(), 20.0f);
    EXPECT_EQ(f->OldWidth(), 8.0f);
    EXPECT_EQ(f->OldHeight(), 4.0f);
    EXPECT_EQ(f->OldAngle(), 12.5f);
    EXPECT_EQ(f->OldRect(), (TRect{24, 72, 56, 88}));
}

TEST(Figure, SelectionShowsTrackerAndPaintsHandlesOnlyWhenSelected)
{
    TFakeFigureDocument doc;
    auto f = NewFigure(&doc);
    TTestTracker* t = f->TestTracker();

    f->PaintTracker();
    EXPECT_EQ(t->Paints, 0);

    f->SetSelected(true);
    EXPECT_TRUE(f->Selected());
    EXPECT_EQ(f->TrackerUpdates, 1);
    EXPECT_FALSE(t->Visible());
    f->PaintTracker();
    EXPECT_EQ(t->Paints, 1);

    f->Select();
    EXPECT_TRUE(t->Visible());
    EXPECT_EQ(f->TrackerUpdates, 2);

    f->Deselect();
    EXPECT_FALSE(f->Selected());
    EXPECT_FALSE(t->Visible());
    f->SetSelected(false);
    EXPECT_EQ(f->TrackerUpdates, 2);
}

TEST(Figure, CloneCopiesGeometryAndReservedValuesButNotSelection)
{
    TFakeFigureDocument doc;
    // The reserved values can only come from a record.
    TFilerFixture io;
    io.Stream.WriteBuffer(HeaderRecord({1.5, 2.5, 3.5, 4.5, -7.25, 1e-300, 33}).constData(), 63);
    io.Rewind();
    auto f = NewFigure(&doc);
    f->ReadData(io.Filer);
    f->Select();

    std::unique_ptr<TFigure> copy = f->Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->Selected());
    EXPECT_EQ(copy->Child(), &doc);
    EXPECT_NE(copy->Tracker(), nullptr);
    EXPECT_NE(copy->Tracker(), f->Tracker());
    for (auto get : {&TFigure::CenterX, &TFigure::CenterY, &TFigure::Width, &TFigure::Height, &TFigure::Reserved1,
                     &TFigure::Reserved2, &TFigure::Angle})
        EXPECT_TRUE(SameBits(((*copy).*get)(), ((*f).*get)()));
}

TEST(Figure, WriteToFilerWritesCodeAndSevenTaggedDoubles)
{
    auto f = MakeFigure<TTestFigure>(nullptr, fkRechteck, fcRechteck);
    f->SetCenterX(1);
    f->SetCenterY(-2);
    f->SetWidth(0.5);
    f->SetHeight(4);
    f->SetAngle(90);
    TFilerFixture io;
    f->WriteToFiler(io.Filer);
    const QByteArray bytes = io.Stream.Data();
    ASSERT_EQ(bytes.size(), 1 + 7 * 9);
    EXPECT_EQ(bytes[0], char(5));
    const double expected[] = {1, -2, 0.5, 4, 0, 0, 90};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(bytes[1 + 9 * i], char(vtDouble));
        double v;
        std::memcpy(&v, bytes.constData() + 2 + 9 * i, 8); // little-endian host
        EXPECT_EQ(v, expected[i]) << i;
    }
}

TEST(Figure, RecordAndSnapshotRoundTripsAreByteExact)
{
    const double records[][7] = {
        {12.345, -0.001, 210.0, 297.0, 0.0, 0.0, 359.9},
        {0.1, 0.2, 0.0, 0.0, kNaN, -kInf, -0.0}, // reserved values are kept whatever they hold
        {-999.75, 5000.0, 1e-9, 3.0, std::numeric_limits<double>::denorm_min(), -1.0, 0.0},
    };
    for (const auto& r : records) {
        const QByteArray original = HeaderRecord(r);
        TFilerFixture in;
        in.Stream.WriteBuffer(original.constData(), original.size());
        in.Rewind();
        auto f = NewFigure();
        f->ReadData(in.Filer);
        EXPECT_EQ(f->Recalcs, 1);
        EXPECT_EQ(in.Stream.Remaining(), 0);

        TFilerFixture out;
        f->WriteData(out.Filer);
        EXPECT_EQ(out.Stream.Data(), original);

        TMemoryStream snapshot;
        f->WriteSnapshot(snapshot);
        EXPECT_EQ(snapshot.Size(), 7 * 8);
        snapshot.SetPosition(0);
        auto g = NewFigure();
        g->ReadSnapshot(snapshot);
        TFilerFixture again;
        g->WriteData(again.Filer);
        EXPECT_EQ(again.Stream.Data(), original);
    }
}

// A damaged number in a file's record gives that value the default of a new figure and
// keeps the others; a snapshot (written by the program itself) holding one is refused.
TEST(Figure, DamagedGeometryReadsAsTheDefault)
{
    auto get = [](const TFigure& f) {
        return std::vector<double>{f.CenterX(), f.CenterY(), f.Width(), f.Height(), f.Angle()};
    };
    for (int field : {0, 1, 2, 3, 6}) {
        for (double bad : {kNaN, kInf, -kInf, 2.0e6, -1.0e300}) {
            if (field == 6 && std::isfinite(bad))
                continue; // any finite angle is reduced
            double values[7] = {10, 20, 5, 6, 0, 0, 30};
            values[field] = bad;
            TFilerFixture io;
            const QByteArray bytes = HeaderRecord(values);
            io.Stream.WriteBuffer(bytes.constData(), bytes.size());
            io.Rewind();
            auto f = NewFigure();
            f->ReadData(io.Filer);
            std::vector<double> expected{10, 20, 5, 6, 30};
            expected[std::size_t(field == 6 ? 4 : field)] = 0;
            EXPECT_EQ(get(*f), expected) << field << " " << bad;
            EXPECT_EQ(io.Filer.DamagedValueCount(), 1) << field << " " << bad;
            EXPECT_EQ(io.Stream.Remaining(), 0);

            TMemoryStream snapshot;
            for (double v : values)
                StreamWriteDouble(snapshot, v);
            snapshot.SetPosition(0);
            EXPECT_THROW(f->ReadSnapshot(snapshot), EReadError) << field << " " << bad;
        }
    }
}

TEST(Figure, ReadingKeepsTheSetterRulesForSizeAndAngle)
{
    TFilerFixture io;
    const QByteArray bytes = HeaderRecord({1, 2, -3, -4, 0, 0, -90});
    io.Stream.WriteBuffer(bytes.constData(), bytes.size());
    io.Rewind();
    auto f = NewFigure();
    f->ReadData(io.Filer);
    EXPECT_EQ(f->Width(), 0);
    EXPECT_EQ(f->Height(), 0);
    EXPECT_EQ(f->Angle(), 270);
}

TEST(Figure, TruncatedRecordRaisesReadError)
{
    const QByteArray bytes = HeaderRecord({1, 2, 3, 4, 0, 0, 0});
    TFilerFixture io;
    io.Stream.WriteBuffer(bytes.constData(), bytes.size() - 1);
    io.Rewind();
    auto f = NewFigure();
    EXPECT_THROW(f->ReadData(io.Filer), EReadError);
}

TEST(Figure, TemplatePropertiesAreRoundedToHundredths)
{
    QTemporaryDir dir;
    TKtRegIniFile ini(dir.filePath("template.ini"));
    auto f = NewFigure();
    f->SetCenterX(12.346);
    f->SetCenterY(-0.004);
    f->SetWidth(40);
    f->SetHeight(20.125);
    f->SetAngle(-0.5);
    f->SaveTemplateProperties(ini, QStringLiteral("Fig0"));
    EXPECT_EQ(ini.ReadString("Fig0", "ClassName", {}), "TTestFigure");
    EXPECT_EQ(ini.ReadString("Fig0", "CenterX", {}), "12.35");
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Fig0", "CenterY", 1), 0);
    EXPECT_EQ(ini.ReadString("Fig0", "Width", {}), "40");
    EXPECT_EQ(ini.ReadString("Fig0", "Height", {}), "20.12");
    EXPECT_EQ(ini.ReadString("Fig0", "Angle", {}), "359.5");
}

// The dialog as a script: checks what it is shown and answers.
class EditPositionTest : public ::testing::Test {
protected:
    void TearDown() override { SetPositionDialogHandler(nullptr); }
};

TEST_F(EditPositionTest, ConfirmedValuesAreClampedAndSetThroughTheSetters)
{
    TFakeFigureDocument doc;
    auto f = NewFigure(&doc);
    f->SetCenterX(10);
    f->SetCenterY(20);
    f->SetWidth(30);
    f->SetHeight(40);
    f->SetAngle(50);
    int shownMode = 0;
    TPositionValues shown;
    SetPositionDialogHandler([&](int mode, TPositionValues& v) {
        shownMode = mode;
        shown = v;
        v = {-2000, kNaN, 5000, -5, 370};
        return true;
    });
    EXPECT_TRUE(f->EditPosition());
    EXPECT_EQ(shownMode, pmCentre | pmSize | pmAngle);
    EXPECT_EQ(shown.CenterX, 10);
    EXPECT_EQ(shown.Height, 40);
    EXPECT_EQ(shown.Angle, 50);
    EXPECT_EQ(f->CenterX(), -1000);
    EXPECT_EQ(f->CenterY(), 20); // not a number: kept
    EXPECT_EQ(f->Width(), 1000);
    EXPECT_EQ(f->Height(), 0);
    EXPECT_DOUBLE_EQ(f->Angle(), 10);
    EXPECT_TRUE(f->Selected());
    EXPECT_TRUE(f->TestTracker()->Visible());
}

TEST_F(EditPositionTest, CancelOrNoDialogLeavesTheFigureAlone)
{
    auto f = NewFigure();
    f->SetCenterX(10);
    EXPECT_FALSE(f->EditPosition()); // no dialog installed
    SetPositionDialogHandler([](int, TPositionValues& v) {
        v.CenterX = 99;
        return false;
    });
    EXPECT_FALSE(f->EditPosition());
    EXPECT_EQ(f->CenterX(), 10);
    EXPECT_FALSE(f->Selected());
}

} // namespace
