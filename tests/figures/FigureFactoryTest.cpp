#include <gtest/gtest.h>

#include <set>

#include "FigureTestSupport.h"
#include "platform/Errors.h"
#include "support/FakeUiServices.h"

namespace {

const QString kInvalidElement = QStringLiteral("Ungültiges Element gefunden. Die Datei ist wahrscheinlich beschädigt.");

void WriteHeader(TEtikettFiler& filer, std::uint8_t code, double cx = 10, double cy = 20)
{
    filer.WriteMarker(code);
    for (double v : {cx, cy, 30.0, 40.0, 0.0, 0.0, 15.0})
        filer.WriteDouble(v);
}

class FigureFactoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TFakeUiServices::Instance().Clear();
        TTestGroup::Factory = &FFactory;
    }
    void TearDown() override { TTestGroup::Factory = nullptr; }

    TReadFigureResult Read() { return ReadFigure(FIo.Filer, &FDoc, FFactory); }

    TFakeFigureDocument FDoc;
    TFigureFactory FFactory = TestFactory();
    TFilerFixture FIo;
};

TEST_F(FigureFactoryTest, ReadsAListWithAnEmptyPlace)
{
    WriteHeader(FIo.Filer, fcRechteck, 1, 2);
    FIo.Filer.WriteMarker(fcEmpty);
    WriteHeader(FIo.Filer, fcRechteck, 3, 4);
    FIo.Filer.WriteMarker(fcEndOfList);
    FIo.Rewind();

    std::vector<std::unique_ptr<TFigure>> figures;
    int places = 0;
    for (;;) {
        TReadFigureResult r = Read();
        if (!r.More)
            break;
        ++places;
        if (r.Figure)
            figures.push_back(std::move(r.Figure));
    }
    EXPECT_EQ(places, 3);
    ASSERT_EQ(figures.size(), 2u);
    EXPECT_EQ(figures[0]->CenterX(), 1);
    EXPECT_EQ(figures[1]->CenterY(), 4);
    for (auto& f : figures) {
        EXPECT_EQ(f->Kind(), fkRechteck);
        EXPECT_EQ(f->Child(), &FDoc);
        EXPECT_EQ(f->Window(), &FDoc);
        EXPECT_NE(f->Tracker(), nullptr);
        EXPECT_EQ(f->Angle(), 15);
        EXPECT_EQ(static_cast<TTestFigure&>(*f).Recalcs, 1);
    }
    EXPECT_FALSE(FIo.Filer.FAbort);
    EXPECT_EQ(FIo.Stream.Remaining(), 0);
    EXPECT_TRUE(TFakeUiServices::Instance().Errors.isEmpty());
}

TEST_F(FigureFactoryTest, CodesWithoutAClassStopTheListWithInvalidElement)
{
    // Not figure codes at all, and figure codes whose class is not registered.
    const std::uint8_t codes[] = {1, 3, 13, 24, 26, 200, 255, fcLinie, fcText, fcZaehlerfeld};
    for (std::uint8_t code : codes) {
        TFakeUiServices::Instance().Clear();
        TFilerFixture io;
        WriteHeader(io.Filer, code);
        io.Rewind();
        TReadFigureResult r = ReadFigure(io.Filer, &FDoc, FFactory);
        EXPECT_FALSE(r.More) << int(code);
        EXPECT_EQ(r.Figure, nullptr) << int(code);
        EXPECT_TRUE(io.Filer.FAbort) << int(code);
        EXPECT_EQ(io.Stream.Position(), 1) << int(code);
        EXPECT_EQ(TFakeUiServices::Instance().Errors, QStringList{kInvalidElement}) << int(code);
    }
}

TEST_F(FigureFactoryTest, ProgramFactoryRefusesCodesThatAreNoFigures)
{
    for (std::uint8_t code : {1, 3, 13, 24, 99}) {
        TFakeUiServices::Instance().Clear();
        TFilerFixture io;
        io.Filer.WriteMarker(code);
        io.Rewind();
        TReadFigureResult r = ReadFigure(io.Filer, &FDoc);
        EXPECT_FALSE(r.More);
        EXPECT_EQ(r.Figure, nullptr);
        EXPECT_TRUE(io.Filer.FAbort);
        EXPECT_EQ(TFakeUiServices::Instance().Errors.size(), 1);
    }
}

TEST_F(FigureFactoryTest, ClassTableAndRegistration)
{
    std::set<int> kinds, codes;
    for (int code = 0; code < 256; ++code) {
        const TFigureClassInfo* info = FigureClassOfCode(std::uint8_t(code));
        if (!info) {
            EXPECT_THROW(FFactory.Register(std::uint8_t(code), nullptr), std::invalid_argument) << code;
            continue;
        }
        codes.insert(code);
        kinds.insert(info->Kind);
        EXPECT_EQ(FigureClassOfKind(info->Kind), info);
    }
    EXPECT_EQ(codes.size(), 21u);
    EXPECT_EQ(kinds, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}));
    EXPECT_EQ(FigureClassOfCode(0), nullptr);
    EXPECT_EQ(FigureClassOfCode(fcEmpty), nullptr);
    EXPECT_STREQ(FigureClassOfCode(fcRTFText)->ClassName, "TRTFText");
    EXPECT_STREQ(FigureClassOfKind(fkZaehlerfeld)->ClassName, "TZaehlerfeld");

    EXPECT_TRUE(FFactory.IsRegistered(fcRechteck));
    FFactory.Unregister(fcRechteck);
    EXPECT_FALSE(FFactory.IsRegistered(fcRechteck));
    EXPECT_EQ(FFactory.Create(fcRechteck, &FDoc), nullptr);
    EXPECT_FALSE(FFactory.IsRegistered(255));
}

TEST_F(FigureFactoryTest, ObsoleteKindsAreConvertedAfterReading)
{
    struct Obsolete {
        std::uint8_t code, kind, newKind;
    } obsolete[] = {{fcText, fkText, fkRTFText}, {fcRotateText, fkRotateText, fkRotateRTFText}, {fcBild, fkBild, fkBild32}};
    for (const Obsolete& o : obsolete) {
        const std::uint8_t kind = o.kind, newKind = o.newKind;
        FFactory.Register(o.code, [kind](TFigureOwner* owner) -> std::unique_ptr<TFigure> {
            return MakeFigure<TTestFigure>(owner, kind);
        });
        FFactory.RegisterConversion(kind, [newKind](std::unique_ptr<TFigure> old) -> std::unique_ptr<TFigure> {
            auto replacement = MakeFigure<TTestFigure>(old->Child(), newKind);
            replacement->Assign(*old);
            return replacement;
        });
    }
    // Field texts stay what they are.
    EXPECT_THROW(FFactory.RegisterConversion(fkFieldText, nullptr), std::invalid_argument);

    for (const Obsolete& o : obsolete) {
        TFilerFixture io;
        WriteHeader(io.Filer, o.code, 7, 8);
        io.Rewind();
        TReadFigureResult r = ReadFigure(io.Filer, &FDoc, FFactory);
        ASSERT_NE(r.Figure, nullptr);
        EXPECT_TRUE(r.More);
        EXPECT_EQ(r.Figure->Kind(), o.newKind);
        EXPECT_EQ(r.Figure->CenterX(), 7);
        EXPECT_EQ(r.Figure->Width(), 30);
        EXPECT_EQ(r.Figure->Angle(), 15);
    }

    // Without its conversion a figure stays as it was read.
    FFactory.UnregisterConversion(fkText);
    TFilerFixture io;
    WriteHeader(io.Filer, fcText);
    io.Rewind();
    EXPECT_EQ(ReadFigure(io.Filer, &FDoc, FFactory).Figure->Kind(), fkText);
}

TEST_F(FigureFactoryTest, TruncatedRecordRaisesReadError)
{
    TFilerFixture io;
    WriteHeader(io.Filer, fcRechteck);
    io.Stream.SetSize(io.Stream.Size() - 3);
    io.Rewind();
    EXPECT_THROW(ReadFigure(io.Filer, &FDoc, FFactory), EReadError);
}

// depth groups, each holding the next; the innermost holds nothing.
void WriteNestedGroups(TEtikettFiler& filer, int depth)
{
    for (int i = 0; i < depth; ++i) {
        WriteHeader(filer, fcFigureGroup);
        filer.WriteInteger(i + 1 < depth ? 1 : 0);
    }
}

TEST_F(FigureFactoryTest, GroupNestingIsCapped)
{
    WriteNestedGroups(FIo.Filer, kMaxFigureNesting);
    FIo.Rewind();
    TReadFigureResult r = Read();
    ASSERT_NE(r.Figure, nullptr);
    int depth = 1;
    for (auto* g = static_cast<TTestGroup*>(r.Figure.get()); !g->Members.empty();
         g = static_cast<TTestGroup*>(g->Members[0].get()))
        ++depth;
    EXPECT_EQ(depth, kMaxFigureNesting);

    TFilerFixture deep;
    WriteNestedGroups(deep.Filer, kMaxFigureNesting + 1);
    deep.Rewind();
    EXPECT_THROW(ReadFigure(deep.Filer, &FDoc, FFactory), EReadError);

    // The depth is counted again from the start after a failure.
    FIo.Rewind();
    EXPECT_NE(Read().Figure, nullptr);
}

TEST_F(FigureFactoryTest, GroupMemberCountIsCapped)
{
    struct Case {
        std::int32_t count;
        int placesWritten;
        bool ok;
    } cases[] = {
        {3, 3, true},                                   // three empty places: no members
        {-1, 0, false},                                 // negative
        {1000000, 4, false},                            // more than the bytes left
        {kMaxGroupMembers + 1, kMaxGroupMembers + 1, false}, // above the cap even with the bytes there
    };
    for (const Case& c : cases) {
        TFilerFixture io;
        WriteHeader(io.Filer, fcFigureGroup);
        io.Filer.WriteInteger(c.count);
        for (int i = 0; i < c.placesWritten; ++i)
            io.Filer.WriteMarker(fcEmpty);
        io.Rewind();
        if (c.ok) {
            TReadFigureResult r = ReadFigure(io.Filer, &FDoc, FFactory);
            ASSERT_NE(r.Figure, nullptr);
            EXPECT_TRUE(static_cast<TTestGroup&>(*r.Figure).Members.empty());
        } else {
            EXPECT_THROW(ReadFigure(io.Filer, &FDoc, FFactory), EReadError) << c.count;
        }
    }

    // A snapshot whose member count is damaged is refused the same way.
    TMemoryStream snapshot;
    StreamWriteInt(snapshot, -5);
    snapshot.SetPosition(0);
    EXPECT_THROW(ReadMemberCount(snapshot), EReadError);
}

TEST_F(FigureFactoryTest, UnknownMemberCodeAbortsTheLoad)
{
    WriteHeader(FIo.Filer, fcFigureGroup);
    FIo.Filer.WriteInteger(2);
    WriteHeader(FIo.Filer, fcRechteck);
    FIo.Filer.WriteMarker(13);
    FIo.Rewind();
    TReadFigureResult r = Read();
    ASSERT_NE(r.Figure, nullptr);
    EXPECT_EQ(static_cast<TTestGroup&>(*r.Figure).Members.size(), 1u);
    EXPECT_TRUE(FIo.Filer.FAbort);
    EXPECT_EQ(TFakeUiServices::Instance().Errors, QStringList{kInvalidElement});
}

TEST_F(FigureFactoryTest, GroupRecordRoundTripIsByteExact)
{
    WriteHeader(FIo.Filer, fcFigureGroup, 50, 60);
    FIo.Filer.WriteInteger(2);
    WriteHeader(FIo.Filer, fcRechteck, 0.1, 0.2);
    WriteNestedGroups(FIo.Filer, 2);
    const QByteArray original = FIo.Stream.Data();
    FIo.Rewind();
    TReadFigureResult r = Read();
    ASSERT_NE(r.Figure, nullptr);
    TFilerFixture out;
    r.Figure->WriteToFiler(out.Filer);
    EXPECT_EQ(out.Stream.Data(), original);
}

} // namespace
