// The directory outline figures: records (as written and as written by hand from the
// layout), snapshots, drawing and the reference picture.

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonObject>
#include <QLocale>

#include "DirListTestSupport.h"
#include "dirlist/DirOutline.h"
#include "dirlist/MMFontHelper.h"
#include "document/Etifiler.h"
#include "document/TEtikett.h"
#include "document/TEinzelEtikett.h"
#include "document/TLabelDocument.h"
#include "figures/BmpScaleCanvas.h"
#include "figures/FigureTestSupport.h"
#include "support/RawRecord.h"
#include "support/ReferenceImage.h"

QByteArray HandMadeImageList(std::uint16_t count = 2, std::uint16_t side = 2); // TreeDataTest.cpp

namespace {

template <class T>
std::unique_ptr<T> MakeOutline(TFigureOwner* owner, double cx, double cy, double w, double h, double angle = 0)
{
    // Recalc runs after all geometry setters, so hit tests and drawing see the final placement.
    auto f = MakeFigure<T>(owner);
    f->SetCenterX(cx);
    f->SetCenterY(cy);
    f->SetWidth(w);
    f->SetHeight(h);
    f->SetAngle(angle);
    f->Recalc();
    return f;
}

QByteArray Written(TFigure& figure)
{
    // Writes the figure through a fixture filer and returns the bytes written.
    TFilerFixture io;
    figure.WriteToFiler(io.Filer);
    return io.Stream.Data();
}

std::unique_ptr<TFigure> ReadBack(const QByteArray& bytes, TFigureOwner* owner, std::int64_t* left = nullptr)
{
    TMemoryStream in(bytes);
    TEtikettFiler filer;
    filer.FStream = &in;
    // When asked, left receives the bytes the reader did not take, so a test can show that a
    // record is read exactly to its end.
    TReadFigureResult r = ReadFigure(filer, owner);
    if (left)
        *left = in.Remaining();
    return std::move(r.Figure);
}

void OldEntry(TRawRecord& r, const char* path, int level, bool visible, bool children, bool expanded, bool last,
              int mark, bool lastShown)
{
    // One entry in the older layout: path, an empty string, level, four flags, mark, last-shown
    // flag and a closing false.
    r.Str(path).Str("").Int(level).Bool(visible).Bool(children).Bool(expanded).Bool(last).Int(mark);
    r.Bool(lastShown).Bool(false);
}

class DirOutlineTest : public ::testing::Test {
protected:
    // Fixed German locale for each test. TearDown restores the C locale and removes any dialog
    // handler a test installed, so later tests start without one.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        SetDirTreeDialogHandler(nullptr);
    }
    TFakeFigureDocument FDoc;
};

} // namespace

TEST_F(DirOutlineTest, CurrentRecordAndSnapshotRoundTripByteForByte)
{
    auto f = MakeOutline<TDirOutline2>(&FDoc, 60, 40, 100, 60, 15);
    f->TreeData() = SampleTreeData();
    f->TreeData().SetImages({DefaultFolderIcon(), DefaultFileIcon()});
    f->TreeData().SetColumns(2);
    f->SetFontSize(9);
    f->SetFontStyle(fsBold, 0);
    f->SetFontColor(RGB(10, 20, 30));

    const QByteArray bytes = Written(*f);
    // The leading byte is the class code the reader picks the figure by.
    EXPECT_EQ(std::uint8_t(bytes[0]), fcDirOutline2);
    std::int64_t left = -1;
    auto back = ReadBack(bytes, &FDoc, &left);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(back->Kind(), fkDirOutline2);
    // Reading and writing again, and cloning, must each give every byte back.
    EXPECT_EQ(Written(*back), bytes);
    EXPECT_EQ(Written(*f->Clone()), bytes);
    const QJsonObject fields = DescribeFigure(*back);
    // 12 is the sample's root plus eleven descendants.
    EXPECT_EQ(fields["entries"].toInt(), 12);
    EXPECT_EQ(fields["icons"].toInt(), 2);
    EXPECT_EQ(fields["columns"].toInt(), 2);
    EXPECT_EQ(fields["fontSize"].toInt(), 9);

    TMemoryStream snapshot;
    f->WriteSnapshot(snapshot);
    auto copy = MakeFigure<TDirOutline2>(&FDoc);
    // Rewound before reading. The snapshot must be used up exactly and give the same record bytes.
    snapshot.SetPosition(0);
    copy->ReadSnapshot(snapshot);
    EXPECT_EQ(snapshot.Remaining(), 0);
    EXPECT_EQ(Written(*copy), bytes);
}

TEST_F(DirOutlineTest, HandWrittenCurrentRecordLoadsDrawsAndWritesBackUnchanged)
{
    TPlain tree;
    // The tree part starts with the item count. Each item then has five strings (name, type, size,
    // date, time), level, line mask, icon index and four flag bytes. The image list and the
    // closing settings follow.
    tree.Int(3);
    auto item = [&](const char* name, const char* size, int level, std::uint32_t mask, int icon, bool children,
                    bool lastChecked) {
        tree.Str(name).Str(level == 2 ? "Textdatei" : "").Str(size).Str(level == 2 ? "01.02.2003" : "");
        tree.Str(level == 2 ? "04:05" : "").Int(level).Int(std::int32_t(mask)).Int(icon);
        tree.Byte(children).Byte(1).Byte(1).Byte(lastChecked);
    };
    item("D:", "", 0, 0, 0, true, false);
    item("Ordner", "", 1, 0x2, 0, true, true);
    item("lies.txt", "3 KB", 2, 0x6, 1, false, true);
    tree.Data.append(HandMadeImageList());
    tree.Int(1).Byte(1).Byte(1).Byte(1).Byte(1).Byte(0).Byte(1).Byte(0);

    TRawRecord font;
    // Font part: name, size, color and four style flags, of which only the second is set. It reads
    // back as italic.
    font.Str("Arial").Int(11).Long(RGB(0, 0, 128)).Bool(false).Bool(true).Bool(false).Bool(false);
    TRawRecord r;
    // The class code and the rectangle header come before the font and tree parts.
    r.Byte(fcDirOutline2).RectangleHeader(80, 30, 150, 40, 0);
    r.Bytes(font.Data).Bytes(tree.Data);

    std::int64_t left = -1;
    auto f = ReadBack(r.Data, &FDoc, &left);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(left, 0);
    auto* outline = dynamic_cast<TDirOutline2*>(f.get());
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->Font().Size(), 11);
    EXPECT_EQ(outline->Font().Style, unsigned(fsItalic));
    const TKtTreeData& data = outline->TreeData();
    ASSERT_EQ(data.Items.size(), 3u);
    EXPECT_EQ(data.Items[2].Name, QStringLiteral("lies.txt"));
    EXPECT_EQ(data.Items[2].LineMask, 0x6u);
    EXPECT_EQ(data.Columns(), 1);
    ASSERT_EQ(data.Images().size(), 2u);
    EXPECT_FALSE(data.ShowType);

    // Font and tree come back exactly as they were written (the rectangle's part is
    // written in the current fill layout).
    EXPECT_TRUE(Written(*f).endsWith(font.Data + tree.Data));

    // It draws its names on the printer canvas.
    FDoc.Device.Clear();
    // The device logs each text call, so the stored name, size text and date string can be found
    // in it.
    f->Print(FDoc.Canvas);
    const QString log = FDoc.Device.Log().join(QLatin1Char('\n'));
    EXPECT_TRUE(log.contains(QStringLiteral("\"D:\"")));
    EXPECT_TRUE(log.contains(QStringLiteral("\"lies.txt\"")));
    EXPECT_TRUE(log.contains(QStringLiteral("\"3 KB\"")));
    EXPECT_TRUE(log.contains(QStringLiteral("01.02.2003"))) << log.toStdString();
}

TEST_F(DirOutlineTest, DamagedCurrentRecordsAreRefused)
{
    auto f = MakeOutline<TDirOutline2>(&FDoc, 60, 40, 100, 60);
    f->TreeData() = SampleTreeData();
    const QByteArray bytes = Written(*f);
    // Cut anywhere inside the tree data: never a figure from missing bytes.
    for (int cut : {1, 9, 40, 200, 600}) {
        EXPECT_THROW(ReadBack(bytes.left(bytes.size() - cut), &FDoc), EReadError) << cut;
    }
}

TEST_F(DirOutlineTest, MutatedRecordsAreRefusedOrReadBackStably)
{
    // Single bytes of a whole record changed in turn (under the sanitizers: no read past
    // the record, no shift past the mask): each either fails as damaged or gives a figure
    // that writes back what it reads.
    auto f = MakeOutline<TDirOutline2>(&FDoc, 60, 40, 100, 60);
    // Icons shrunk to 4 x 4 keep the record short, which bounds the two mutations per byte.
    TKtTreeData data = SampleTreeData();
    data.SetImages({DefaultFolderIcon().scaled(4, 4), DefaultFileIcon().scaled(4, 4)});
    f->TreeData() = data;
    const QByteArray bytes = Written(*f);
    int refused = 0, read = 0;
    // Byte 0, the class code, is left alone. Every later byte is set to 0x00 and then to 0xFF,
    // skipping a value it already has.
    for (int i = 1; i < bytes.size(); ++i)
        for (char value : {char(0x00), char(0xff)}) {
            QByteArray mutated = bytes;
            if (mutated[i] == value)
                continue;
            mutated[i] = value;
            std::unique_ptr<TFigure> back;
            try {
                back = ReadBack(mutated, &FDoc);
            } catch (const EReadError&) {
                ++refused;
                continue;
            }
            // A read that neither throws nor gives a figure counts as neither outcome.
            if (!back)
                continue;
            ++read;
            const QByteArray once = Written(*back);
            // The first write of a mutated record may differ from it, but those rewritten bytes
            // must hold still across a second read and write.
            auto again = ReadBack(once, &FDoc);
            ASSERT_NE(again, nullptr) << i;
            EXPECT_EQ(Written(*again), once) << i;
            if (read % 16 == 0) { // drawing is slow; a sample of them
                FDoc.Device.Clear();
                back->Print(FDoc.Canvas);
            }
        }
    // Both outcomes must occur, so the mutations reach both the damage checks and records that are
    // accepted.
    EXPECT_GT(refused, 0);
    EXPECT_GT(read, 0);
}

TEST_F(DirOutlineTest, OlderRecordReadsInBothGenerationsWithCountsHeld)
{
    // The same bytes are read with the filer in each format setting, and both must give the same
    // results.
    for (bool old : {false, true}) {
        TRawRecord r(old);
        r.Byte(fcDirOutline);
        // Seven doubles of geometry come first, then fill and pen values, the font, the outline
        // switches and the entry list.
        for (double v : {40.0, 30.0, 60.0, 40.0, 0.0, 0.0, 0.0})
            r.Double(v);
        r.Bool(false).Double(0.2).Int(0).Long(0);
        r.Long(0xFFFFFF).Int(1);
        r.Str("Arial").Int(12).Long(0).Bool(false).Bool(false).Bool(false).Bool(false);
        r.Bool(true).Bool(false).Bool(true).Int(7); // plus, no folders, lines, 7 columns
        r.Int(3);
        OldEntry(r, "C:\\Programme", 0, true, true, true, false, 2, false);
        OldEntry(r, "C:\\Programme\\Tief", 300, true, false, false, true, 2, true);
        OldEntry(r, "C:\\Windows", 0, true, false, false, true, 2, true);
        TMemoryStream in(r.Data);
        TEtikettFiler filer;
        filer.FOldFormat = old;
        filer.FStream = &in;
        TReadFigureResult read = ReadFigure(filer, &FDoc);
        ASSERT_NE(read.Figure, nullptr) << old;
        EXPECT_EQ(in.Remaining(), 0) << old;
        auto* outline = dynamic_cast<TDirOutline*>(read.Figure.get());
        ASSERT_NE(outline, nullptr);
        // Seven columns come back as 3, and level 300 as kMaxOutlLevel: the reader holds both
        // within range.
        EXPECT_EQ(outline->Columns(), 3);
        EXPECT_FALSE(outline->FPrintFolders);
        ASSERT_EQ(outline->Dirs().Count(), 3);
        EXPECT_EQ(outline->Dirs().Items(1).Level, kMaxOutlLevel);
        // DisplayName is the path's last part. Entry 1 sits under entry 0, while entry 2 is
        // top-level and has no parent (-1).
        EXPECT_EQ(outline->Dirs().Items(1).DisplayName(), QStringLiteral("Tief"));
        EXPECT_EQ(outline->Dirs().ParentIndex(1), 0);
        EXPECT_EQ(outline->Dirs().ParentIndex(2), -1);
    }

    // A count beyond the bytes left is damage, not an allocation.
    TRawRecord bad;
    bad.Byte(fcDirOutline);
    for (double v : {40.0, 30.0, 60.0, 40.0, 0.0, 0.0, 0.0})
        bad.Double(v);
    bad.Bool(false).Double(0.2).Int(0).Long(0).Long(0xFFFFFF).Int(1);
    bad.Str("Arial").Int(12).Long(0).Bool(false).Bool(false).Bool(false).Bool(false);
    // Same header as above, then a count of 15000 with no entry bytes after it.
    bad.Bool(true).Bool(true).Bool(true).Int(1).Int(15000);
    EXPECT_THROW(ReadBack(bad.Data, &FDoc), EReadError);
}

TEST_F(DirOutlineTest, OlderRecordAndSnapshotRoundTrip)
{
    auto f = MakeOutline<TDirOutline>(&FDoc, 40, 30, 60, 40);
    TKtOutlData a;
    a.Path = QStringLiteral("C:\\Daten");
    a.HasChildren = true;
    // Caption and Reserved are set so the round trip covers them too.
    a.Caption = QStringLiteral("kept");
    f->Dirs().Add(a);
    TKtOutlData b;
    b.Path = QStringLiteral("C:\\Daten\\Briefe");
    b.Level = 1;
    b.IsLastChild = true;
    b.Reserved = true;
    f->Dirs().Add(b);
    // After this call both items count as last shown, as checked below.
    f->Dirs().ComputeLastShown();
    EXPECT_TRUE(f->Dirs().Items(0).IsLastShown);
    EXPECT_TRUE(f->Dirs().Items(1).IsLastShown);
    f->SetColumns(2);
    const QByteArray bytes = Written(*f);
    auto back = ReadBack(bytes, &FDoc);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Written(*back), bytes);
    TMemoryStream snapshot;
    f->WriteSnapshot(snapshot);
    auto copy = MakeFigure<TDirOutline>(&FDoc);
    snapshot.SetPosition(0);
    copy->ReadSnapshot(snapshot);
    EXPECT_EQ(Written(*copy), bytes);
}

TEST_F(DirOutlineTest, OlderFigureCutsNamesWithoutDots)
{
    auto f = MakeOutline<TDirOutline>(&FDoc, 30, 20, 40, 30);
    TKtOutlData d;
    d.Path = QStringLiteral("C:\\Ein Verzeichnis mit einem sehr langen Namen");
    f->Dirs().Add(d);
    FDoc.Device.Clear();
    f->Print(FDoc.Canvas);
    QString drawn;
    // Keeps the last TextOut, the one that drew the entry's name.
    for (const TRecordedCall& call : FDoc.Device.Calls())
        if (call.Name == QLatin1String("TextOut"))
            drawn = call.Text;
    ASSERT_FALSE(drawn.isEmpty());
    // The drawn text is a strict prefix of the name, with no "..." added.
    EXPECT_TRUE(d.DisplayName().startsWith(drawn));
    EXPECT_LT(drawn.size(), d.DisplayName().size());
    EXPECT_FALSE(drawn.endsWith(QStringLiteral("...")));
}

TEST_F(DirOutlineTest, EditTakesTheDialogsDataOnlyOnOk)
{
    auto f = MakeOutline<TDirOutline2>(&FDoc, 60, 40, 100, 60);
    // With no handler installed, Edit reports a cancel.
    EXPECT_FALSE(f->Edit()); // no dialog installed: cancelled
    bool ok = false;
    int opened = 0;
    SetDirTreeDialogHandler([&](TKtTreeData& data, const TFont& font) {
        ++opened;
        // 10 is the new figure's default font size.
        EXPECT_EQ(font.Size(), 10);
        data = SampleTreeData();
        // The handler fills the data it was given even when it returns false. The figure keeps its
        // empty data unless it returns true.
        return ok;
    });
    EXPECT_FALSE(f->Edit());
    EXPECT_TRUE(f->TreeData().Items.empty());
    ok = true;
    EXPECT_TRUE(f->Edit());
    EXPECT_EQ(f->TreeData().Items.size(), 12u);
    // The first Edit had no handler, so it opened no dialog.
    EXPECT_EQ(opened, 2);
}

TEST_F(DirOutlineTest, FormatCommandsSetTheFont)
{
    auto f = MakeOutline<TDirOutline2>(&FDoc, 60, 40, 100, 60);
    EXPECT_TRUE(f->SetFontName(QStringLiteral("DejaVu Sans")));
    EXPECT_TRUE(f->SetFontSize(14));
    // Setters return whether they were accepted. -1 and 0xFFFFFFFF are refused and leave the font
    // as it was.
    EXPECT_FALSE(f->SetFontSize(-1)); // unchanged
    EXPECT_TRUE(f->SetFontStyle(fsBold | fsUnderline, 0));
    EXPECT_TRUE(f->SetFontColor(RGB(1, 2, 3)));
    EXPECT_FALSE(f->SetFontColor(0xFFFFFFFFu));
    EXPECT_EQ(f->Font().Name, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(f->Font().Size(), 14);
    EXPECT_EQ(f->Font().Style, unsigned(fsBold | fsUnderline));
    EXPECT_EQ(f->Font().Color, RGB(1, 2, 3));
}

TEST_F(DirOutlineTest, HitsAnywhereInsideTheTurnedBox)
{
    // 4 pixels per mm: the box spans 40 ... 200 x 40 ... 120 before turning.
    auto f = MakeOutline<TDirOutline2>(&FDoc, 30, 20, 40, 20);
    // Centre 30,20 mm with 40 x 20 mm spans 10..50 x 10..30 mm, which is 40..200 x 40..120 px.
    // 45,45 lies just inside a corner, and x 30 lies left of the box.
    EXPECT_TRUE(f->HitTest({120, 80}));
    EXPECT_TRUE(f->HitTest({45, 45}));
    EXPECT_FALSE(f->HitTest({30, 80}));
    // Turned 90 degrees about its centre, the box spans 20..40 x 0..40 mm, or 80..160 x 0..160 px.
    // 120,150 now falls inside, and 45,45 lies left of it.
    f->SetAngle(90);
    f->Recalc();
    EXPECT_TRUE(f->HitTest({120, 150}));
    EXPECT_FALSE(f->HitTest({45, 45}));
}

TEST_F(DirOutlineTest, ListingsMatchTheirReferenceImage)
{
    TFakeFigureDocument doc;
    auto upright = MakeOutline<TDirOutline2>(&doc, 52, 22, 100, 40);
    upright->TreeData() = SampleTreeData();
    upright->SetPenColor(clBlack);
    auto turned = MakeOutline<TDirOutline2>(&doc, 60, 72, 110, 36, 12);
    turned->TreeData() = SampleTreeData();
    turned->TreeData().ShowType = true;
    turned->TreeData().SetShowTime(true);
    turned->SetFontSize(7);
    turned->TreeData().SetColumns(2);
    turned->SetPenColor(RGB(0, 0, 160));
    auto older = MakeOutline<TDirOutline>(&doc, 145, 50, 50, 80);
    for (auto [path, level, last] : {std::tuple{"C:\\Musik", 0, false}, {"C:\\Musik\\Rock", 1, false},
                                     {"C:\\Musik\\Jazz", 1, true}, {"C:\\Fotos", 0, true}}) {
        TKtOutlData d;
        d.Path = QString::fromLatin1(path);
        d.Level = level;
        d.IsLastChild = last;
        d.HasChildren = level == 0;
        d.Expanded = d.Path.contains(QLatin1String("Musik"));
        older->Dirs().Add(d);
    }
    older->Dirs().ComputeLastShown();
    older->SetFontSize(10);

    // 700 x 400 px at 4 px per mm. All three figures draw into one picture, which is compared with
    // the stored reference.
    TBmpScaleCanvas canvas(700, 400);
    canvas.SetPixelsPerMMX(4);
    canvas.SetPixelsPerMMY(4);
    upright->Print(canvas);
    turned->Print(canvas);
    older->Print(canvas);
    EXPECT_TRUE(MatchesReference(canvas.Snapshot(), QStringLiteral("dirlist_outlines")));
}

TEST_F(DirOutlineTest, LabelFileSeedHoldsBothFigures)
{
    // The fuzz target of label files starts from this file; VORNIX_UPDATE_REFERENCES=1
    // writes it again.
    const QString seed = QStringLiteral(VORNIX_TEST_DATA "/../../fuzz/seeds/fuzz_label_file/tdiroutline.lab");
    // Setting the variable to 1 rebuilds the seed from the figures made here; otherwise the stored
    // file is only loaded.
    if (qEnvironmentVariableIntValue("VORNIX_UPDATE_REFERENCES") == 1) {
        TLabelDocument doc;
        doc.Sheet().SetLabelWidth(120);
        doc.Sheet().SetLabelHeight(120);
        TEinzelEtikett& design = doc.Design(0);
        design.SetUndoSuspended(true);
        auto current = MakeOutline<TDirOutline2>(&doc, 60, 40, 100, 50);
        TKtTreeData data = SampleTreeData();
        // Small icons keep the seed small.
        data.SetImages({DefaultFolderIcon().scaled(4, 4), DefaultFileIcon().scaled(4, 4)});
        current->TreeData() = data;
        design.AddFigure(std::move(current), false);
        auto older = MakeOutline<TDirOutline>(&doc, 60, 95, 100, 40);
        TKtOutlData d;
        d.Path = QStringLiteral("C:\\Daten");
        older->Dirs().Add(d);
        design.AddFigure(std::move(older), false);
        ASSERT_TRUE(TEtikettFiler(&doc).SaveToFile(seed));
    }
    TLabelDocument doc;
    // Loading must give the current figure first and the older one second, the order they were
    // added in.
    ASSERT_TRUE(TEtikettFiler(&doc).LoadFromFile(seed));
    const TEinzelEtikett& design = doc.Design(0);
    ASSERT_EQ(design.FigureCount(), 2);
    EXPECT_EQ(design.Figures(0)->Kind(), fkDirOutline2);
    EXPECT_EQ(design.Figures(1)->Kind(), fkDirOutline);
}
