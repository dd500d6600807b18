// Whole label files: layout, round trips, damaged files and the save that never loses data.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <limits>

#include "document/Etifiler.h"
#include "document/OldGenerationRecords.h"
#include "document/SampleDocument.h"
#include "document/TEinzelEtikett.h"
#include "document/TLabelDocument.h"
#include "figures/Figures.h"
#include "locale/Localizer.h"
#include "platform/Errors.h"
#include "support/FakeUiServices.h"

namespace {
QString ErrorKey(const std::function<void()>& action)
{
    try {
        action();
    } catch (const ELocalizedError& e) {
        return e.Key();
    }
    return {};
}

QByteArray ReadAll(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void WriteAll(const QString& name, const QByteArray& bytes)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray SampleBytes()
{
    TLabelDocument doc;
    BuildSampleDocument(doc);
    TEtikettFiler filer(&doc);
    return filer.DocumentBytes();
}

// Loads the bytes into a fresh document; the error key, or empty on success.
QString LoadKey(const QTemporaryDir& dir, const QByteArray& bytes, TLabelDocument& doc)
{
    const QString name = dir.filePath("load.lab");
    WriteAll(name, bytes);
    TEtikettFiler filer(&doc);
    return ErrorKey([&] { filer.LoadFromFile(name); });
}

QString LoadKey(const QTemporaryDir& dir, const QByteArray& bytes)
{
    TLabelDocument doc;
    return LoadKey(dir, bytes, doc);
}

QStringList EntriesBesides(const QDir& dir, const QStringList& expected)
{
    QStringList extra = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& e : expected)
        extra.removeAll(e);
    return extra;
}

// Header, sheet and the declared number of designs, as a file begins.
QByteArray FileStart(std::int32_t designs)
{
    TMemoryStream stream;
    TEtikettFiler filer;
    filer.FStream = &stream;
    filer.WriteHeader();
    TEtikett sheet;
    sheet.WriteToFiler(filer);
    filer.WriteLongint(designs);
    return stream.Data();
}

QByteArray Tagged(const std::function<void(TEtikettFiler&)>& write)
{
    TMemoryStream stream;
    TEtikettFiler filer;
    filer.FStream = &stream;
    write(filer);
    return stream.Data();
}

struct LabelFile : ::testing::Test {
    QTemporaryDir dir;
    void SetUp() override { TFakeUiServices::Instance().Clear(); }
};
} // namespace

TEST_F(LabelFile, EveryFigureKindSavesLoadsAndSavesAgainByteForByte)
{
    TLabelDocument doc;
    BuildSampleDocument(doc);
    const QString first = dir.filePath("muster.lab");
    TEtikettFiler(&doc).SaveToFile(first);

    TLabelDocument loaded;
    TEtikettFiler reader(&loaded);
    ASSERT_TRUE(reader.LoadFromFile(first));
    ASSERT_EQ(loaded.DesignCount(), 2);
    EXPECT_EQ(loaded.DesignName(0), "Vorderseite");
    EXPECT_EQ(loaded.DesignName(1), QString::fromUtf8("Rückseite"));
    EXPECT_EQ(loaded.Sheet().LabelWidth(), 80.0f);
    EXPECT_EQ(loaded.CurrentIndex(), 0);
    EXPECT_FALSE(loaded.Modified());
    const TEinzelEtikett& front = loaded.Design(0);
    ASSERT_EQ(front.FigureCount(), 5);
    const QStringList classes{"TLinie", "TRechteck", "TEllipse", "TFigureGroup", "TBarcode"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(front.Figures(i)->ClassName(), classes[i]);
    EXPECT_EQ(front.Figures(1)->CenterX(), 20);
    EXPECT_EQ(dynamic_cast<TFigureGroup&>(*front.Figures(3)).MemberCount(), 2);
    // A loaded design has nothing selected and no history.
    EXPECT_EQ(front.SelectedCount(), 0);
    EXPECT_EQ(loaded.Design(0).UndoList().LastUndoCaption(), QString());

    const QString second = dir.filePath("again.lab");
    TEtikettFiler(&loaded).SaveToFile(second);
    EXPECT_EQ(ReadAll(second), ReadAll(first));
    EXPECT_TRUE(TFakeUiServices::Instance().Errors.isEmpty());
}

TEST_F(LabelFile, CommandsUndoneOnALoadedFileSaveItsBytesAgain)
{
    const QByteArray input = SampleBytes();
    const struct {
        const char* name;
        std::initializer_list<int> selected;
        std::function<void(TEinzelEtikett&)> command;
    } cases[] = {
        {"pen colour", {0, 1, 2, 3}, [](TEinzelEtikett& d) { d.ApplyPenColor(RGB(1, 2, 3)); }},
        {"fill colour", {1, 2, 3}, [](TEinzelEtikett& d) { d.ApplyFillColor(RGB(9, 9, 9)); }},
        {"move", {0, 3, 4}, [](TEinzelEtikett& d) { d.MoveSelectionBy(1.5, -2.25); }},
        {"rotate", {1, 2, 3, 4}, [](TEinzelEtikett& d) { d.RotateSelectionBy(33); }},
        {"resize", {0, 1, 4}, [](TEinzelEtikett& d) { d.ResizeSelectionBy(1, 2); }},
        {"align", {0, 1, 2}, [](TEinzelEtikett& d) { d.Align(alLeft | alBottom | alRefDesign); }},
        {"to front", {0, 2}, [](TEinzelEtikett& d) { d.ToFront(); }},
        {"to back", {4}, [](TEinzelEtikett& d) { d.ToBack(); }},
        {"delete", {3, 0}, [](TEinzelEtikett& d) { d.Delete(); }},
        {"duplicate", {1, 3}, [](TEinzelEtikett& d) { d.Duplicate(); }},
        {"group", {0, 2, 4}, [](TEinzelEtikett& d) { d.Group(); }},
        {"ungroup", {3}, [](TEinzelEtikett& d) { d.Ungroup(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TLabelDocument doc;
        ASSERT_EQ(LoadKey(dir, input, doc), QString());
        TEinzelEtikett& design = doc.Design(0);
        for (int index : c.selected)
            design.SelectFigure(index);
        c.command(design);
        ASSERT_NE(TEtikettFiler(&doc).DocumentBytes(), input) << "the command changed nothing";
        design.Undo();
        EXPECT_EQ(TEtikettFiler(&doc).DocumentBytes(), input);
    }
}

TEST_F(LabelFile, EmptyDocumentHasTheDocumentedLayout)
{
    TLabelDocument doc;
    const QString name = dir.filePath("leer.lab");
    TEtikettFiler(&doc).SaveToFile(name);
    const QByteArray expected = FileStart(1) + Tagged([&](TEtikettFiler& f) {
                                    f.WriteMarker(1);
                                    f.WriteString(doc.DesignName(0));
                                    f.WriteMarker(0);
                                });
    EXPECT_EQ(ReadAll(name), expected);
    // Zero designs: the document keeps its one empty design.
    TLabelDocument zero;
    EXPECT_EQ(LoadKey(dir, FileStart(0), zero), QString());
    EXPECT_EQ(zero.DesignCount(), 1);
    EXPECT_EQ(zero.Design(0).FigureCount(), 0);
}

TEST_F(LabelFile, SavingOverAFileLeavesNoBackupAndKeepsTheUsersOwn)
{
    const QString name = dir.filePath("karte.lab");
    const QString bak = dir.filePath("karte.BAK");
    WriteAll(name, "old content");
    WriteAll(bak, "the user's own backup");
    QFile::setPermissions(name, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);

    TLabelDocument doc;
    BuildSampleDocument(doc);
    EXPECT_TRUE(TEtikettFiler(&doc).SaveToFile(name));
    EXPECT_EQ(ReadAll(name), SampleBytes());
    EXPECT_EQ(ReadAll(bak), "the user's own backup");
    EXPECT_EQ(QFile::permissions(name) & 0x7077,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    EXPECT_EQ(EntriesBesides(QDir(dir.path()), {"karte.lab", "karte.BAK"}), QStringList());
}

TEST_F(LabelFile, ReadOnlyFileIsRefusedAndLeftAlone)
{
    const QString name = dir.filePath("fest.lab");
    WriteAll(name, "old content");
    QFile::setPermissions(name, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    TLabelDocument doc;
    EXPECT_EQ(ErrorKey([&] { TEtikettFiler(&doc).SaveToFile(name); }), "IDS_CANNOTSAVEFILE2");
    EXPECT_EQ(ReadAll(name), "old content");
    EXPECT_EQ(EntriesBesides(QDir(dir.path()), {"fest.lab"}), QStringList());
}

TEST_F(LabelFile, AFailureAtAnyWriteOfASaveKeepsTheOldFile)
{
    const QString name = dir.filePath("sicher.lab");
    const QString bak = dir.filePath("sicher.BAK");
    TLabelDocument doc;
    BuildSampleDocument(doc);

    // Count the writes of a save that succeeds.
    int writes = 0;
    TEtikettFiler counter(&doc);
    counter.FWriteHook = [&](int n) {
        writes = n;
        return true;
    };
    counter.SaveToFile(dir.filePath("probe.lab"));
    QFile::remove(dir.filePath("probe.lab"));
    ASSERT_GE(writes, 4); // create, data, flush, rename at least

    for (const bool existed : {true, false}) {
        for (int failAt = 1; failAt <= writes; ++failAt) {
            SCOPED_TRACE(QString("existing %1, failing write %2").arg(existed).arg(failAt).toStdString());
            QFile::remove(name);
            if (existed)
                WriteAll(name, "old content");
            WriteAll(bak, "unrelated backup");
            TEtikettFiler filer(&doc);
            filer.FWriteHook = [&](int n) { return n != failAt; };
            EXPECT_EQ(ErrorKey([&] { filer.SaveToFile(name); }), "IDS_CANNOTSAVEFILE");
            EXPECT_EQ(ReadAll(name), existed ? QByteArray("old content") : QByteArray("<missing>"));
            EXPECT_EQ(ReadAll(bak), "unrelated backup");
            const QStringList left = existed ? QStringList{"sicher.lab", "sicher.BAK"} : QStringList{"sicher.BAK"};
            EXPECT_EQ(EntriesBesides(QDir(dir.path()), left), QStringList());
        }
    }
    // The message names the file.
    EXPECT_TRUE(ELocalizedError("IDS_CANNOTSAVEFILE", {name}).Message().contains(name));
}

TEST_F(LabelFile, SavingThroughALinkKeepsTheLink)
{
    const QString target = dir.filePath("real.lab");
    const QString link = dir.filePath("link.lab");
    WriteAll(target, "old");
    ASSERT_TRUE(QFile::link(target, link));
    TLabelDocument doc;
    TEtikettFiler(&doc).SaveToFile(link);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadAll(target), ReadAll(link));
    EXPECT_NE(ReadAll(target), "old");
}

TEST_F(LabelFile, EveryTruncationFailsWithTheLoadError)
{
    const QByteArray bytes = SampleBytes();
    for (int n = 0; n < bytes.size(); ++n) {
        const QString key = LoadKey(dir, bytes.left(n));
        // Shorter than the magic: not a label file at all.
        const char* expected = n < 9 ? "IDS_INVALIDFILE" : "IDS_CANNOTREADFILE";
        ASSERT_EQ(key, expected) << "cut at " << n;
    }
    EXPECT_EQ(LoadKey(dir, bytes), QString());
}

TEST_F(LabelFile, DamagedStructuresAreRefused)
{
    const QByteArray design = Tagged([](TEtikettFiler& f) {
        f.WriteMarker(1);
        f.WriteString("A");
    });
    const QByteArray end("\0", 1);
    QByteArray wrongSheetMarker = FileStart(1);
    wrongSheetMarker[int(sizeof "KELM_0101" - 1) + 9] = 5; // the byte after the header
    QByteArray wrongMagic = SampleBytes();
    wrongMagic[0] = 'X';
    const QByteArray unknownCode = FileStart(1) + design + QByteArray("\x03", 1) + end;
    const QByteArray hugeGroup = FileStart(1) + design + QByteArray(1, char(fcFigureGroup)) + Tagged([](TEtikettFiler& f) {
                                     for (int i = 0; i < 7; ++i)
                                         f.WriteDouble(1);
                                 });
    const struct {
        const char* name;
        QByteArray bytes;
        const char* key;
    } cases[] = {
        {"byte after the header is 5", wrongSheetMarker, "IDS_CANNOTREADFILE"},
        {"wrong magic", wrongMagic, "IDS_INVALIDFILE"},
        {"2 designs, only one there", FileStart(2) + design + end, "IDS_CANNOTREADFILE"},
        {"design marker missing", FileStart(1) + QByteArray("\x02", 1) + design.mid(1) + end, "IDS_CANNOTREADFILE"},
        {"unknown figure code", unknownCode, "IDS_CANNOTREADFILE"},
        {"absurd design count", FileStart(0x7fffffff) + design + end, "IDS_CANNOTREADFILE"},
        {"negative design count", FileStart(-1) + design + end, "IDS_CANNOTREADFILE"},
        {"group record cut short", hugeGroup, "IDS_CANNOTREADFILE"},
    };
    for (const auto& c : cases) {
        TFakeUiServices::Instance().Clear();
        EXPECT_EQ(LoadKey(dir, c.bytes), c.key) << c.name;
    }
    // The unknown code was shown as an invalid element.
    TFakeUiServices::Instance().Clear();
    LoadKey(dir, unknownCode);
    EXPECT_EQ(TFakeUiServices::Instance().Errors, QStringList{Localizer().GetText("IDS_INVALIDELEMENT")});
}

// Damaged numbers in two figures' geometry: the file opens with every figure, those two
// with the defaults in place of the damaged values, and the user is told once.
TEST_F(LabelFile, DamagedFigureNumbersKeepTheFileAndTheOtherFigures)
{
    TLabelDocument original;
    BuildSampleDocument(original);
    TEinzelEtikett& front = original.Design(0);
    // Values found nowhere else in the file, replaced by damaged ones below.
    front.Figures(1)->SetWidth(12.3456789);
    front.Figures(2)->SetCenterY(23.456789);
    const auto tagged = [](double v) { return Tagged([v](TEtikettFiler& f) { f.WriteDouble(v); }); };
    QByteArray bytes = TEtikettFiler(&original).DocumentBytes();
    ASSERT_EQ(bytes.count(tagged(12.3456789)), 1);
    bytes.replace(tagged(12.3456789), tagged(std::numeric_limits<double>::quiet_NaN()));
    bytes.replace(tagged(23.456789), tagged(-std::numeric_limits<double>::infinity()));

    TLabelDocument doc;
    ASSERT_EQ(LoadKey(dir, bytes, doc), QString());
    ASSERT_EQ(doc.DesignCount(), 2);
    ASSERT_EQ(doc.Design(0).FigureCount(), front.FigureCount());
    EXPECT_EQ(doc.Design(0).Figures(1)->Width(), 0);
    EXPECT_EQ(doc.Design(0).Figures(1)->Height(), front.Figures(1)->Height());
    EXPECT_EQ(doc.Design(0).Figures(2)->CenterY(), 0);
    EXPECT_EQ(doc.Design(0).Figures(2)->CenterX(), front.Figures(2)->CenterX());
    for (int i : {0, 3, 4})
        EXPECT_EQ(doc.Design(0).Figures(i)->CenterX(), front.Figures(i)->CenterX()) << i;
    EXPECT_EQ(doc.Design(1).FigureCount(), original.Design(1).FigureCount());
    EXPECT_EQ(TFakeUiServices::Instance().Warnings, QStringList{Localizer().GetText("IDS_DAMAGEDVALUES")});
    EXPECT_TRUE(TFakeUiServices::Instance().Errors.isEmpty());

    // A sound file says nothing.
    TFakeUiServices::Instance().Clear();
    ASSERT_EQ(LoadKey(dir, SampleBytes()), QString());
    EXPECT_TRUE(TFakeUiServices::Instance().Warnings.isEmpty());
}

TEST_F(LabelFile, OldGenerationFileWithShortDesignsLoads)
{
    // Three designs of 4 bytes each: marker, string tag, length byte 0, end byte.
    QByteArray bytes = OldHeader() + '\x03' + OldRecord("ABC-12", 1, 1);
    bytes += Tagged([](TEtikettFiler& f) { f.WriteLongint(3); });
    for (int i = 0; i < 3; ++i)
        bytes += QByteArray("\x01\x06\x00\x00", 4);
    TLabelDocument doc;
    ASSERT_EQ(LoadKey(dir, bytes, doc), QString());
    EXPECT_EQ(doc.DesignCount(), 3);
    EXPECT_EQ(doc.DesignName(2), QString());
    // The same count is still too many for the bytes that follow.
    EXPECT_EQ(LoadKey(dir, bytes.left(bytes.size() - 1)), "IDS_CANNOTREADFILE");
}

TEST_F(LabelFile, DatabaseBlockIsKeptWhenReadAndNeverWritten)
{
    QByteArray bytes = SampleBytes();
    const int afterHeader = 9 + 9;
    const QByteArray block = Tagged([](TEtikettFiler& f) {
        TMemoryStream payload(QByteArray("DSN=x;"));
        f.WriteMarker(24);
        f.WriteInteger(100);
        f.WriteInteger(6);
        f.WriteStream(payload, 6);
    });
    bytes.insert(afterHeader, block);
    TLabelDocument doc;
    ASSERT_EQ(LoadKey(dir, bytes, doc), QString());
    EXPECT_EQ(doc.DatabaseBlock().Data(), "DSN=x;");
    EXPECT_EQ(doc.Design(0).FigureCount(), 5);
    EXPECT_EQ(TEtikettFiler(&doc).DocumentBytes(), SampleBytes());
}

// The fuzz target's seeds and any corpus files kept beside them: the seeds (*.lab, valid files
// of every figure kind) load and save back unchanged; anything else loads or is refused with
// the loader's message. Set VORNIX_WRITE_LABEL_SEEDS to a folder to write the seeds anew.
TEST_F(LabelFile, FuzzCorpusReplays)
{
    const QString out = qEnvironmentVariable("VORNIX_WRITE_LABEL_SEEDS");
    if (!out.isEmpty()) {
        TLabelDocument full;
        BuildSampleDocument(full);
        WriteAll(out + "/sample.lab", TEtikettFiler(&full).DocumentBytes());
        TLabelDocument empty;
        WriteAll(out + "/empty.lab", TEtikettFiler(&empty).DocumentBytes());
        // One file per figure kind, each the only figure of its design.
        for (int i = 0; i < full.Design(0).FigureCount(); ++i) {
            TLabelDocument one;
            one.Design(0).AddFigure(full.Design(0).Figures(i)->Clone(), false);
            WriteAll(out + "/" + full.Design(0).Figures(i)->ClassName().toLower() + ".lab",
                     TEtikettFiler(&one).DocumentBytes());
        }
    }
    const QDir seeds(QStringLiteral(VORNIX_TEST_DATA "/../../fuzz/seeds/fuzz_label_file"));
    const QStringList files = seeds.entryList(QDir::Files);
    ASSERT_GE(seeds.entryList({"*.lab"}, QDir::Files).size(), 6) << "seeds missing in " << seeds.path().toStdString();
    for (const QString& f : files) {
        SCOPED_TRACE(f.toStdString());
        const QByteArray bytes = ReadAll(seeds.filePath(f));
        TLabelDocument doc;
        const QString key = LoadKey(dir, bytes, doc);
        if (f.endsWith(".lab")) {
            ASSERT_EQ(key, QString());
            EXPECT_EQ(TEtikettFiler(&doc).DocumentBytes(), bytes);
        } else {
            EXPECT_TRUE(key.isEmpty() || key == "IDS_INVALIDFILE" || key == "IDS_CANNOTREADFILE") << key.toStdString();
        }
    }
}
