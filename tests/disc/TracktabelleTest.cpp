// The track table figure: its record and snapshot, records written by hand, damaged
// records, column layout and drawing.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include "dirlist/MMFontHelper.h"
#include "disc/Tracktabelle.h"
#include "document/Etifiler.h"
#include "document/TEinzelEtikett.h"
#include "document/TLabelDocument.h"
#include "figures/BmpScaleCanvas.h"
#include "figures/FigureTestSupport.h"
#include "platform/Errors.h"
#include "support/RawRecord.h"
#include "support/ReferenceImage.h"

namespace {

// Builds a table with its centre, size and angle set and Recalc run, so it is ready to write or
// draw.
std::unique_ptr<TTracktabelle> MakeTable(TFigureOwner* owner, double cx, double cy, double w, double h,
                                         double angle = 0)
{
    auto f = MakeFigure<TTracktabelle>(owner);
    f->SetCenterX(cx);
    f->SetCenterY(cy);
    f->SetWidth(w);
    f->SetHeight(h);
    f->SetAngle(angle);
    f->Recalc();
    return f;
}

// Four tracks covering a non-ASCII title, a title too long for the box, an empty row and a
// duration under a minute.
TKtTrackTabelleData SampleTracks()
{
    TKtTrackTabelleData d;
    d.Add(QStringLiteral("Ouvertüre"), QStringLiteral("3:05"));
    d.Add(QStringLiteral("Das lange Lied mit einem sehr langen Titel, der nicht passt"), QStringLiteral("12:41"));
    d.Add(QString(), QString());
    d.Add(QStringLiteral("Finale"), QStringLiteral("0:59"));
    return d;
}

// Writes the figure through an in-memory filer and returns the bytes.
QByteArray Written(TFigure& figure)
{
    TFilerFixture io;
    figure.WriteToFiler(io.Filer);
    return io.Stream.Data();
}

// Reads one figure from the bytes. The optional left receives the unread byte count, so a test can
// check that the record was consumed exactly.
std::unique_ptr<TFigure> ReadBack(const QByteArray& bytes, TFigureOwner* owner, std::int64_t* left = nullptr)
{
    TMemoryStream in(bytes);
    TEtikettFiler filer;
    filer.FStream = &in;
    TReadFigureResult r = ReadFigure(filer, owner);
    if (left)
        *left = in.Remaining();
    return std::move(r.Figure);
}

// Assembles a record by hand: the kind byte, a rectangle header, the font name and fixed font
// fields, then the caller's track bytes unchanged, so a test controls the track part byte by byte.
QByteArray HandRecord(const QByteArray& tracks)
{
    TRawRecord r;
    r.Byte(fcTracktabelle).RectangleHeader(60, 40, 100, 60, 0);
    r.Str("Arial").Int(10).Long(0).Bool(false).Bool(false).Bool(false).Bool(false);
    r.Bytes(tracks);
    return r.Data;
}

class TracktabelleTest : public ::testing::Test {
protected:
    // Removes any edit dialog handler a test set, so it cannot reach the next test.
    void TearDown() override { SetTrackTableDialogHandler(nullptr); }
    TFakeFigureDocument FDoc;
};

} // namespace

TEST_F(TracktabelleTest, RecordSnapshotAndCloneRoundTripByteForByte)
{
    // Turned by 30 degrees with numbers off and a non-default font, so the round trip covers more
    // than defaults.
    auto f = MakeTable(&FDoc, 60, 40, 100, 60, 30);
    f->TrackData() = SampleTracks();
    f->TrackData().ShowNumbers = false;
    f->SetFontSize(8);
    f->SetFontStyle(fsItalic, 0);
    f->SetFontColor(RGB(0, 0, 128));

    const QByteArray bytes = Written(*f);
    EXPECT_EQ(std::uint8_t(bytes[0]), fcTracktabelle);
    std::int64_t left = -1;
    auto back = ReadBack(bytes, &FDoc, &left);
    ASSERT_NE(back, nullptr);
    // The reader stops exactly at the end of the record.
    EXPECT_EQ(left, 0);
    EXPECT_EQ(back->Kind(), fkTracktabelle);
    EXPECT_EQ(back->ClassName(), QStringLiteral("TTracktabelle"));
    // Rewriting the read figure, and writing a clone, both give the same bytes as the original.
    EXPECT_EQ(Written(*back), bytes);
    EXPECT_EQ(Written(*f->Clone()), bytes);
    const QJsonObject fields = DescribeFigure(*back);
    // The JSON description lists all four tracks, the empty one included.
    EXPECT_EQ(fields["tracks"].toArray().size(), 4);
    EXPECT_EQ(fields["tracks"].toArray()[0].toObject()["title"].toString(), QStringLiteral("Ouvertüre"));
    EXPECT_FALSE(fields["showNumbers"].toBool());
    EXPECT_EQ(fields["fontSize"].toInt(), 8);

    TMemoryStream snapshot;
    f->WriteSnapshot(snapshot);
    auto copy = MakeFigure<TTracktabelle>(&FDoc);
    // The snapshot is rewound before reading. Reading must use it up and give a figure that writes
    // the same record.
    snapshot.SetPosition(0);
    copy->ReadSnapshot(snapshot);
    EXPECT_EQ(snapshot.Remaining(), 0);
    EXPECT_EQ(Written(*copy), bytes);
}

TEST_F(TracktabelleTest, HandWrittenRecordLoadsDrawsAndWritesBackUnchanged)
{
    TPlain tracks;
    // The track part is two flag bytes, 1 then 0, read back as numbers shown and durations hidden.
    // Then come the count 2 and two title/duration pairs.
    tracks.Byte(1).Byte(0).Int(2).Str("Erster Titel").Str("4:01").Str("Zweiter").Str("2:33");
    std::int64_t left = -1;
    auto f = ReadBack(HandRecord(tracks.Data), &FDoc, &left);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(left, 0);
    auto* table = dynamic_cast<TTracktabelle*>(f.get());
    ASSERT_NE(table, nullptr);
    const TKtTrackTabelleData& d = table->TrackData();
    EXPECT_TRUE(d.ShowNumbers);
    EXPECT_FALSE(d.ShowDurations);
    ASSERT_EQ(d.Count(), 2);
    EXPECT_EQ(d.Title(1), QStringLiteral("Zweiter"));
    EXPECT_EQ(d.Duration(0), QStringLiteral("4:01"));
    EXPECT_EQ(table->Font().Name, QStringLiteral("Arial"));
    // The track part is written back as it was read.
    EXPECT_TRUE(Written(*f).endsWith(tracks.Data));

    FDoc.Device.Clear();
    f->Print(FDoc.Canvas);
    const QString log = FDoc.Device.Log().join(QLatin1Char('\n'));
    EXPECT_TRUE(log.contains(QStringLiteral("\"Erster Titel\""))) << log.toStdString();
    // The quoted "2" is the second row's number, drawn because numbers are on.
    EXPECT_TRUE(log.contains(QStringLiteral("\"2\"")));
    // The duration column is off.
    EXPECT_FALSE(log.contains(QStringLiteral("4:01")));
}

TEST_F(TracktabelleTest, DamagedRecordsAreRefused)
{
    struct Case {
        const char* name;
        TPlain tracks;
    };
    // A count of 100, one more than the 99 that load.
    TPlain over99;
    over99.Byte(1).Byte(1).Int(100);
    for (int i = 0; i < 100; ++i)
        over99.Str("").Str("");
    TPlain beyondBytes;
    // Claims three tracks but holds only one pair.
    beyondBytes.Byte(1).Byte(1).Int(3).Str("a").Str("b");
    TPlain negative;
    negative.Byte(1).Byte(1).Int(-1);
    TPlain huge;
    // The largest int as the count.
    huge.Byte(1).Byte(1).Int(0x7FFFFFFF);
    for (const auto& [name, tracks] : {Case{"over 99", over99}, Case{"beyond the bytes", beyondBytes},
                                       Case{"negative", negative}, Case{"huge", huge}}) {
        EXPECT_THROW(ReadBack(HandRecord(tracks.Data), &FDoc), EReadError) << name;
    }
    // 99 tracks is the most a disc holds, and loads.
    TPlain full;
    full.Byte(1).Byte(1).Int(99);
    for (int i = 0; i < 99; ++i)
        full.Str("t").Str("1:00");
    auto f = ReadBack(HandRecord(full.Data), &FDoc);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(dynamic_cast<TTracktabelle&>(*f).TrackData().Count(), 99);
    // Cut anywhere: never a figure from missing bytes.
    const QByteArray bytes = HandRecord(full.Data);
    // Each shortened copy of the valid 99-track record must throw rather than yield a figure.
    for (int cut : {1, 5, 100, 700})
        EXPECT_THROW(ReadBack(bytes.left(bytes.size() - cut), &FDoc), EReadError) << cut;
}

TEST_F(TracktabelleTest, ColumnsAreDroppedTogetherWhenTheBoxIsTooNarrow)
{
    TFont font;
    font.Name = QStringLiteral("Arial");
    font.PixelsPerInch = 72;
    font.SetSize(10);
    const TMMFontHelper metrics(font);
    // Widths are measured with the same font the columns get, at 72 pixels per inch.
    const double space = metrics.TextWidth(QStringLiteral(" "));
    TKtTrackTabelleData d = SampleTracks();
    // The number column is the widest number plus a space on each side; "4" for these four tracks.
    // The duration column is the widest duration, "12:41", plus the same padding.
    const double number = metrics.TextWidth(QStringLiteral("4")) + 2 * space;
    const double duration = metrics.TextWidth(QStringLiteral("12:41")) + 2 * space;

    auto wide = d.Columns(font, 100);
    EXPECT_NEAR(wide.Number, number, 1e-9);
    EXPECT_NEAR(wide.Duration, duration, 1e-9);
    // A box 0.01 narrower than both columns together: both columns go, not just one.
    auto narrow = d.Columns(font, number + duration - 0.01);
    EXPECT_EQ(narrow.Number, 0);
    EXPECT_EQ(narrow.Duration, 0);
    d.ShowNumbers = false;
    EXPECT_EQ(d.Columns(font, 100).Number, 0);
    d.ShowDurations = false;
    EXPECT_EQ(d.Columns(font, 100).Duration, 0);
    // No tracks: no number column.
    EXPECT_EQ(TKtTrackTabelleData().Columns(font, 100).Number, 0);
}

TEST_F(TracktabelleTest, EditTakesTheDialogsDataOnlyOnOk)
{
    auto f = MakeTable(&FDoc, 60, 40, 100, 60);
    // With no handler installed, Edit returns false and changes nothing.
    EXPECT_FALSE(f->Edit()); // no dialog installed
    bool accept = false;
    SetTrackTableDialogHandler([&](TKtTrackTabelleData& d) {
        d.Add(QStringLiteral("Neu"), QStringLiteral("1:00"));
        return accept;
    });
    // The handler added a track but returned false, so the figure keeps zero tracks.
    EXPECT_FALSE(f->Edit());
    EXPECT_EQ(f->TrackData().Count(), 0);
    accept = true;
    EXPECT_TRUE(f->Edit());
    // On true, the figure takes the handler's data.
    EXPECT_EQ(f->TrackData().Count(), 1);
}

TEST_F(TracktabelleTest, TablesMatchTheirReferenceImage)
{
    TFakeFigureDocument doc;
    auto upright = MakeTable(&doc, 55, 35, 100, 60);
    upright->TrackData() = SampleTracks();
    upright->SetPenColor(clBlack);
    auto turned = MakeTable(&doc, 140, 70, 60, 30, 20);
    turned->TrackData() = SampleTracks();
    turned->TrackData().ShowNumbers = false;
    turned->SetFontSize(7);
    turned->SetPenColor(RGB(0, 0, 160));
    // A table with no tracks, drawn beside the filled ones.
    auto empty = MakeTable(&doc, 40, 85, 60, 16);
    empty->SetPenColor(RGB(160, 0, 0));

    // 700 by 400 pixels at 4 pixels per millimetre covers 175 by 100 millimetres, enough for all
    // three tables.
    TBmpScaleCanvas canvas(700, 400);
    canvas.SetPixelsPerMMX(4);
    canvas.SetPixelsPerMMY(4);
    upright->Print(canvas);
    turned->Print(canvas);
    empty->Print(canvas);
    EXPECT_TRUE(MatchesReference(canvas.Snapshot(), QStringLiteral("disc_tracktable")));
}

TEST_F(TracktabelleTest, LabelFileSeedHoldsATrackTable)
{
    // The fuzz target of label files starts from this file; VORNIX_UPDATE_REFERENCES=1
    // writes it again.
    const QString seed = QStringLiteral(VORNIX_TEST_DATA "/../../fuzz/seeds/fuzz_label_file/ttracktabelle.lab");
    // With the variable set to 1, the seed is first rewritten from a 120 mm square label.
    // Otherwise the stored file is checked as it is.
    if (qEnvironmentVariableIntValue("VORNIX_UPDATE_REFERENCES") == 1) {
        TLabelDocument doc;
        doc.Sheet().SetLabelWidth(120);
        doc.Sheet().SetLabelHeight(120);
        TEinzelEtikett& design = doc.Design(0);
        design.SetUndoSuspended(true);
        auto table = MakeTable(&doc, 60, 60, 100, 50);
        table->TrackData() = SampleTracks();
        design.AddFigure(std::move(table), false);
        ASSERT_TRUE(TEtikettFiler(&doc).SaveToFile(seed));
    }
    TLabelDocument doc;
    ASSERT_TRUE(TEtikettFiler(&doc).LoadFromFile(seed));
    const TEinzelEtikett& design = doc.Design(0);
    ASSERT_EQ(design.FigureCount(), 1);
    EXPECT_EQ(design.Figures(0)->Kind(), fkTracktabelle);
    // The four sample tracks survive the save and load.
    EXPECT_EQ(dynamic_cast<const TTracktabelle&>(*design.Figures(0)).TrackData().Count(), 4);
}
