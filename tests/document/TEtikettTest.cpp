/*
 * Checks the label-sheet record: the grid geometry, writing and reading it through TEtikettFiler
 * in both file generations, the corner radius and cut-mark pairs carried in the article text,
 * stock restrictions, validity messages, the comma-text settings form, and reading the sheet out
 * of a whole label file. Write and Read round-trip a record through a memory stream, and Read also
 * asserts that the whole stream was consumed. The fixture writes files into a temporary directory,
 * optionally with an opaque database block before the sheet. ReadSheetOfFile must then find the
 * sheet or throw ELocalizedError with a key that tells a bad header from a bad body.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <limits>

#include "document/Etifiler.h"
#include "document/LabelFile.h"
#include "document/OldGenerationRecords.h"
#include "document/TEtikett.h"
#include "platform/CommaText.h"
#include "platform/Errors.h"
#include "settings/KtRegIniFile.h"
#include "support/FakeUiServices.h"

namespace {
// The 37.125 mm height exercises rounding: it is displayed as 37.13 and is stored as 37.13 in the
// settings form.
TEtikett AddressSheet()
{
    TEtikett s;
    s.SetName("Adressetiketten");
    s.SetArticle("A4-70x37");
    s.SetLabelWidth(70);
    s.SetLabelHeight(37.125f);
    s.SetMarginLeft(0);
    s.SetMarginTop(0.5f);
    s.SetColumns(3);
    s.SetRows(8);
    s.SetCornerRadius(2.5f);
    s.SetCutMarks("TA_DINA5");
    return s;
}

QByteArray Write(const TEtikett& sheet)
{
    TMemoryStream stream;
    TEtikettFiler filer;
    filer.FStream = &stream;
    sheet.WriteData(filer);
    return stream.Data();
}

// With old set, the filer reads the older generation's encoding; any leftover bytes mean the
// record was read short, which the check at the end catches.
TEtikett Read(const QByteArray& bytes, bool old = false)
{
    TMemoryStream stream(bytes);
    TEtikettFiler filer;
    filer.FStream = &stream;
    filer.FOldFormat = old;
    TEtikett sheet;
    sheet.ReadData(filer);
    EXPECT_EQ(stream.Remaining(), 0);
    return sheet;
}

} // namespace

TEST(TEtikett, LabelRectsFollowTheGrid)
{
    TEtikett s;
    s.SetColumns(2);
    s.SetRows(4);
    s.SetMarginLeft(10);
    s.SetMarginTop(15);
    s.SetLabelWidth(90);
    s.SetLabelHeight(50);
    s.SetGapX(5);
    // With two columns, label 5 is row 2, column 1: x = 10 + 90 + 5 = 105 and y = 15 + 2 * 50 =
    // 115, since there is no vertical gap.
    EXPECT_EQ(s.LabelRect(5), (TMMRect{105, 115, 195, 165}));
    EXPECT_EQ(s.LabelRect(0), (TMMRect{10, 15, 100, 65}));

    TEtikett full;
    // A default sheet is a single label filling the whole A4 page.
    EXPECT_EQ(full.LabelRect(0), (TMMRect{0, 0, 210, 297}));
    EXPECT_EQ(full.LabelCount(), 1);
}

TEST(TEtikett, RecordRoundTripsByteExactly)
{
    const TEtikett sheet = AddressSheet();
    const QByteArray bytes = Write(sheet);
    const TEtikett back = Read(bytes);
    EXPECT_TRUE(back.SameGeometry(sheet));
    EXPECT_EQ(back.CornerRadius(), 2.5f);
    EXPECT_EQ(back.CutMarks(), "TA_DINA5");
    // Writing the read-back sheet gives identical bytes, so nothing is lost or reordered.
    EXPECT_EQ(Write(back), bytes);
}

TEST(TEtikett, ArticleCarriesTheSuffixPairs)
{
    TEtikett plain;
    plain.SetArticle("A4-105x148");
    TMemoryStream stream(Write(plain));
    TEtikettFiler filer;
    filer.FStream = &stream;
    // The record opens with a version tag and the name, then the article with the radius appended
    // after the @@@ marker, even when the radius is 0.
    EXPECT_EQ(filer.ReadString(), "<EtiVersion2>");
    EXPECT_EQ(filer.ReadString(), "Standard");
    EXPECT_EQ(filer.ReadString(), "A4-105x148@@@Eckradius=0");
}

TEST(TEtikett, CornerRadiusReadsUnderEitherDecimalSeparator)
{
    // Each case changes only the article text. Quoted 2,5 and plain 2.5 both read as 2.5, a second
    // pair sets the cut marks, and text that is not a number, is empty or is nan leaves the radius
    // at 0.
    const struct {
        const char* suffix;
        float radius;
        const char* cutMarks;
    } cases[] = {
        {"@@@\"Eckradius=2,5\"", 2.5f, ""},
        {"@@@Eckradius=2.5,Schnittmarke=TA_60x90", 2.5f, "TA_60x90"},
        {"@@@Eckradius=abc", 0.f, ""},
        {"@@@Eckradius=", 0.f, ""},
        {"@@@Eckradius=nan", 0.f, ""},
        {"", 0.f, ""},
    };
    for (const auto& c : cases) {
        TMemoryStream stream;
        TEtikettFiler filer;
        filer.FStream = &stream;
        TEtikett sheet;
        sheet.WriteData(filer);
        // Replace the article text (third value) with the case's text.
        TMemoryStream patched;
        TEtikettFiler out;
        out.FStream = &patched;
        stream.SetPosition(0);
        // Copies the version tag and name, drops the article, writes the case's article and then
        // appends the rest of the record unchanged.
        out.WriteString(filer.ReadString());
        out.WriteString(filer.ReadString());
        filer.ReadString();
        out.WriteString(QString("DIN A4 Seite") + c.suffix);
        patched.CopyFrom(stream, stream.Remaining());
        const TEtikett back = Read(patched.Data());
        // In every case the suffix is stripped from the article.
        EXPECT_EQ(back.Article(), "DIN A4 Seite") << c.suffix;
        EXPECT_EQ(back.CornerRadius(), c.radius) << c.suffix;
        EXPECT_EQ(back.CutMarks(), c.cutMarks) << c.suffix;
    }
}

TEST(TEtikett, OldRecordsMapTheirArticlesAndVariants)
{
    const struct {
        const char* stored;
        const char* article;
        bool ring, inlay;
    } cases[] = {
        {"RINGETI|S", "TX-7310", true, false},
        {"RINGETI", "TX-7310", false, false},
        {"CDEINLEG|S", "TX-551X", false, true},
        {"ABC-12|S", "ABC-12", false, false},
        {"ABC@@@Eckradius=3", "ABC", false, false}, // a suffix marker would not survive a save
    };
    for (const auto& c : cases) {
        // Old records carry no paper size, so it falls back to 210 x 297. The |S suffix sets the
        // variant that matches the mapped article, and without it the variant stays off; the part
        // after @@@ is cut from the article.
        const TEtikett s = Read(OldRecord(c.stored), true);
        EXPECT_EQ(s.Article(), c.article) << c.stored;
        EXPECT_EQ(s.RingVariant(), c.ring) << c.stored;
        EXPECT_EQ(s.InlayVariant(), c.inlay) << c.stored;
        EXPECT_EQ(s.PaperWidth(), 210.f);
        EXPECT_EQ(s.PaperHeight(), 297.f);
        EXPECT_EQ(s.Columns(), 2);
    }
}

TEST(TEtikett, RestrictionsFollowTheStock)
{
    TEtikett s;
    s.SetArticle("TX-7310");
    // This disc article restricts the sheet: orientation stays 0 and the inlay variant is refused,
    // while the ring variant is kept with three regions.
    EXPECT_EQ(s.Restrictions(), 3);
    s.SetOrientation(1);
    EXPECT_EQ(s.Orientation(), 0);
    s.SetInlayVariant(true);
    EXPECT_FALSE(s.InlayVariant());
    s.SetRingVariant(true);
    EXPECT_TRUE(s.RingVariant());
    EXPECT_EQ(s.Regions().Count(), 3);

    // A plain article lifts the restrictions and clears both the ring variant and the regions.
    s.SetArticle("DIN A4 Seite");
    EXPECT_EQ(s.Restrictions(), 0);
    EXPECT_FALSE(s.RingVariant());
    EXPECT_EQ(s.Regions().Count(), 0);
    s.SetOrientation(1);
    EXPECT_EQ(s.Orientation(), 1);
}

TEST(TEtikett, DamagedRecordsAreRefused)
{
    const struct {
        const char* name;
        void (*damage)(TEtikett&);
    } cases[] = {
        {"no columns", [](TEtikett& s) { s.SetColumns(0); }},
        {"negative rows", [](TEtikett& s) { s.SetRows(-3); }},
        {"too many labels", [](TEtikett& s) {
             s.SetColumns(33);
             s.SetRows(32);
         }},
        {"NaN width", [](TEtikett& s) { s.SetLabelWidth(std::numeric_limits<float>::quiet_NaN()); }},
        {"infinite gap", [](TEtikett& s) { s.SetGapY(std::numeric_limits<float>::infinity()); }},
        {"negative paper", [](TEtikett& s) { s.SetPaperWidth(-1); }},
        {"orientation 7", [](TEtikett& s) { s.SetOrientation(7); }},
    };
    for (const auto& c : cases) {
        TEtikett s;
        c.damage(s);
        // Write stores the bad values as they are, and Read must refuse each one with EReadError.
        EXPECT_THROW(Read(Write(s)), EReadError) << c.name;
    }
}

TEST(TEtikett, ValidityChecksOfAUserDefinedStock)
{
    // MSG1 is for zero columns, MSG2 for zero width, and MSG5 for 33 x 32 labels, while 32 x 32
    // passes. The width is margin plus labels plus gaps: 1 + 3 * 70 = 211 passes, but 211.5 and
    // 100 + 12 + 100 = 212 give MSG3; a 298.5 mm tall label adds MSG4.
    const struct {
        int columns, rows;
        float width, height, margin, gap;
        QStringList errors;
    } cases[] = {
        {32, 32, 6, 9, 0, 0, {}},
        {33, 32, 6, 9, 0, 0, {"IDS_DLGDEFETIKETTMSG5"}},
        {0, 1, 10, 10, 0, 0, {"IDS_DLGDEFETIKETTMSG1"}},
        {1, 1, 0, 10, 0, 0, {"IDS_DLGDEFETIKETTMSG2"}},
        {3, 1, 70, 297, 1, 0, {}},                            // 211 wide: allowed
        {3, 1, 70, 298.5f, 1.5f, 0, {"IDS_DLGDEFETIKETTMSG3", "IDS_DLGDEFETIKETTMSG4"}},
        {2, 2, 100, 100, 0, 12, {"IDS_DLGDEFETIKETTMSG3"}}, // 212 wide
    };
    for (const auto& c : cases) {
        TEtikett s;
        s.SetColumns(c.columns);
        s.SetRows(c.rows);
        s.SetLabelWidth(c.width);
        s.SetLabelHeight(c.height);
        s.SetMarginLeft(c.margin);
        s.SetGapX(c.gap);
        EXPECT_EQ(s.ValidityErrors(), c.errors) << c.columns << "x" << c.rows;
    }
}

TEST(TEtikett, DisplayNameAndDesignSizeTurnWithTheOrientation)
{
    TEtikett s = AddressSheet();
    // Sizes show with two decimals, so 37.125 reads as 37.13; turning swaps them, and the design
    // width becomes the label height.
    EXPECT_EQ(s.DisplayName(), "Adressetiketten (70.00 x 37.13mm)");
    s.SetOrientation(1);
    EXPECT_EQ(s.DisplayName(), "Adressetiketten (37.13 x 70.00mm)");
    EXPECT_EQ(s.DesignWidth(), 37.125f);
}

TEST(TEtikett, SettingsFormRoundTripsAndMalformedListsFallBack)
{
    TEtikett s = AddressSheet();
    s.SaveToSettings("Vorlagen", "101");
    // Fourteen comma-separated items, with sizes written to two decimals and the name and article
    // last, so 37.125 comes back as 37.13.
    EXPECT_EQ(Settings().ReadString("Vorlagen", "101", ""),
              "210,297,70,37.13,0,0.5,0,0,3,8,0,0,Adressetiketten,A4-70x37");
    TEtikett back;
    EXPECT_TRUE(back.LoadFromSettings("Vorlagen", "101"));
    EXPECT_EQ(back.Name(), "Adressetiketten");
    EXPECT_EQ(back.LabelHeight(), 37.13f);
    EXPECT_EQ(back.Rows(), 8);

    const char* bad[] = {
        "210,297,70,37,0,0,0,0,3,8,0,0,Name",                 // 13 items
        "210,297,70,37,0,0,0,0,x,8,0,0,Name,Art",             // not a number
        "210,297,70,37,0,0,0,0,0,8,0,0,Name,Art",             // no columns
        "\"210,5\",297,70,37,0,0,0,0,3,8,0,0,Name,Art,extra", // 15 items
    };
    // A list that is not exactly 14 items, holds a non-number or has zero columns is refused, and
    // the sheet ends up with the default name Standard, not its previous one.
    for (const char* text : bad) {
        Settings().WriteString("Vorlagen", "102", text);
        TEtikett t = AddressSheet();
        EXPECT_FALSE(t.LoadFromSettings("Vorlagen", "102")) << text;
        EXPECT_EQ(t.Name(), "Standard") << text;
    }
    // A quoted 210,5 is read with a comma as the decimal separator, giving 210.5.
    Settings().WriteString("Vorlagen", "103", "\"210,5\",297,70,37,0,0,0,0,3,8,0,0,Name,Art");
    TEtikett german;
    EXPECT_TRUE(german.LoadFromSettings("Vorlagen", "103"));
    EXPECT_EQ(german.PaperWidth(), 210.5f);
}

TEST(CommaText, QuotesWhatNeedsItAndParsesBack)
{
    const QStringList items{"plain", "with blank", "a,b", "say \"hi\"", ""};
    const QString text = ToCommaText(items);
    // Items with a blank, a comma, a quote or no text are quoted, and inner quotes are doubled;
    // unquoted blanks split items, and value lookup ignores the case of the key.
    EXPECT_EQ(text, "plain,\"with blank\",\"a,b\",\"say \"\"hi\"\"\",\"\"");
    EXPECT_EQ(FromCommaText(text), items);
    EXPECT_EQ(FromCommaText("a b,c"), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(CommaTextValue({"Eckradius=3", "x=1"}, "ECKRADIUS"), "3");
    // A NUL from a damaged file ends the list instead of stalling the parse.
    EXPECT_EQ(FromCommaText(QString("a,b") + QChar(0) + "c"), (QStringList{"a", "b"}));
    EXPECT_EQ(FromCommaText(QString("\"x") + QChar(0) + "y"), (QStringList{"x"}));
}

namespace {
struct LabelFileFixture : ::testing::Test {
    QTemporaryDir dir;
    QString Save(const QByteArray& bytes, const QString& name = "sheet.lab")
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    // Writes the header, an optional marker-24 block holding six opaque bytes, the sheet record,
    // and finally a Longint 1 that the sheet reader does not consume.
    static QByteArray SheetFile(const TEtikett& sheet, bool withDatabase)
    {
        TMemoryStream stream;
        TEtikettFiler filer;
        filer.FStream = &stream;
        filer.WriteHeader();
        if (withDatabase) {
            TMemoryStream block(QByteArray("opaque"));
            filer.WriteMarker(24);
            filer.WriteInteger(100);
            filer.WriteInteger(6);
            filer.WriteStream(block, 6);
        }
        sheet.WriteToFiler(filer);
        filer.WriteLongint(1);
        return stream.Data();
    }
};
} // namespace

TEST_F(LabelFileFixture, ReadsTheSheetOfBothGenerations)
{
    TEtikett sheet;
    // The database block is skipped to reach the sheet, and OldFormat is false for the current
    // generation.
    EXPECT_FALSE(ReadSheetOfFile(Save(SheetFile(AddressSheet(), true)), sheet).OldFormat);
    EXPECT_TRUE(sheet.SameGeometry(AddressSheet()));

    // An old header followed by an old record; the |S suffix turns on the ring variant.
    const QByteArray old = OldHeader() + '\x03' + OldRecord("RINGETI|S");
    EXPECT_TRUE(ReadSheetOfFile(Save(old, "old.lab"), sheet).OldFormat);
    EXPECT_EQ(sheet.Article(), "TX-7310");
    EXPECT_TRUE(sheet.RingVariant());
}

TEST_F(LabelFileFixture, EveryTruncationEndsInTheReadError)
{
    const QByteArray full = SheetFile(AddressSheet(), true);
    // The Longint after the sheet is not part of what is read here.
    const int sheetEnd = full.size() - 5;
    for (int cut = 0; cut < sheetEnd; ++cut) {
        TEtikett sheet;
        try {
            ReadSheetOfFile(Save(full.left(cut)), sheet);
            ADD_FAILURE() << "cut at " << cut << " was read";
        } catch (const ELocalizedError& e) {
            // A cut inside the first 9 bytes fails as an invalid file; any later cut, including
            // one inside the database block, fails as unreadable.
            EXPECT_EQ(e.Key(), cut < 9 ? "IDS_INVALIDFILE" : "IDS_CANNOTREADFILE") << "cut at " << cut;
        }
    }
}

TEST_F(LabelFileFixture, MissingSheetMarkerAndMissingFileFail)
{
    QByteArray bytes = SheetFile(AddressSheet(), false);
    // Without the database block, byte 18 holds the sheet marker; changing it makes the read fail,
    // and the message names the file.
    bytes[18] = 5;
    TEtikett sheet;
    try {
        ReadSheetOfFile(Save(bytes), sheet);
        FAIL();
    } catch (const ELocalizedError& e) {
        EXPECT_EQ(e.Key(), "IDS_CANNOTREADFILE");
        EXPECT_TRUE(e.Message().contains("sheet.lab"));
    }
    // A missing file also throws ELocalizedError.
    EXPECT_THROW(ReadSheetOfFile(dir.filePath("absent.lab"), sheet), ELocalizedError);
}
