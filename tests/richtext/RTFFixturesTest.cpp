// RTF written by real word processors, from the shared test data beside the project.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "RtfTestPrint.h"
#include "richtext/RTFBasicDrawer.h"
#include "richtext/RTFParser.h"

namespace {
QString RtfFolder() { return QStringLiteral(VORNIX_SHARED_TESTDATA "/rtf"); }

#define SKIP_WITHOUT_SHARED_TESTDATA()                                                                         \
    if (!QDir(RtfFolder()).exists())                                                                           \
    GTEST_SKIP() << "shared RTF test data not found at " << RtfFolder().toStdString()                           \
                 << " (it lies beside the project as ../shared/testdata)"

QByteArray ReadFixture(const QString& name)
{
    QFile f(RtfFolder() + "/" + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

// The text as drawn: words and fields as they are, spaces, a line end per paragraph.
QString PlainText(const TRTFBasicDrawer& d)
{
    QString out;
    for (const TRTFToken& t : d.TokenList())
        out += t.Kind == rtkParagraph ? QStringLiteral("\n") : t.Text;
    return out;
}

const TRTFToken* FindWord(const TRTFBasicDrawer& d, const QString& text)
{
    for (const TRTFToken& t : d.TokenList())
        if (t.Kind == rtkWord && t.Text == text)
            return &t;
    return nullptr;
}

int CountKind(const TRTFBasicDrawer& d, std::uint8_t kind, int align = -1)
{
    int n = 0;
    for (const TRTFToken& t : d.TokenList())
        if (t.Kind == kind && (align < 0 || t.Align == align))
            ++n;
    return n;
}

struct TFixture {
    const char* File;
    QStringList Contains;
    QStringList Absent;
};

void PrintTo(const TFixture& f, std::ostream* os) { *os << f.File; }

class RtfFixtures : public testing::TestWithParam<TFixture> {};

TEST_P(RtfFixtures, ReadsTheTextAndMeasuresIt)
{
    SKIP_WITHOUT_SHARED_TESTDATA();
    const TFixture& f = GetParam();
    TRTFBasicDrawer d;
    d.SetRTF(ReadFixture(f.File));
    ASSERT_GT(d.Count(), 0);
    const QString text = PlainText(d);
    for (const QString& s : f.Contains)
        EXPECT_TRUE(text.contains(s)) << "missing: " << s.toStdString() << "\nin:\n" << text.toStdString();
    for (const QString& s : f.Absent)
        EXPECT_FALSE(text.contains(s)) << "unexpected: " << s.toStdString();
    for (const TRTFToken& t : d.TokenList()) {
        // Picture data and other skipped destinations never turn into words.
        EXPECT_LT(t.Text.size(), 60) << t.Text.left(60).toStdString();
        if (t.Kind == rtkWord || t.Kind == rtkField) {
            ASSERT_EQ(t.CharRight.size(), std::size_t(t.Text.size()));
            EXPECT_GT(t.Height, 0);
        }
        if (t.Kind == rtkWord && t.Text.trimmed().size() > 1) {
            EXPECT_GT(t.Width, 0) << t.Text.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Writers, RtfFixtures,
    testing::Values(
        TFixture{"wordpad_paragraph-properties.rtf", {"simple five paragraph document", "right aligned."}, {}},
        TFixture{"wordpad_colors.rtf", {"Normal Line 1\nNormal Line 2\nColored Line\n"}, {"Mirco", "Riched20"}},
        TFixture{"wordpad_simplepict-wmf.rtf", {"images.  These images", "Then a GIF:"}, {"010009"}},
        TFixture{"word11_sample.rtf",
                 {"Hi! I\u2019m a test file.", "bold text", "Item 1", "Cell 1", "yet another paragraph."},
                 {"footnote text", "Default Paragraph Font"}},
        TFixture{"word_nested_table.rtf", {"Gesamt DLP: 382.75 mGy.cm.", "geschätztes Coronar-Alter:"}, {}},
        TFixture{"libreoffice_table.rtf", {"Coronararterie", "Gesamt Calcium-Score"}, {"LibreOffice"}},
        TFixture{"textedit_hyperlink.rtf",
                 {"macOS text edit hyperlink\n\n\nFirst one is: <HYPERLINK \"striprtf.dev\"> (plain)"},
                 {"> striprtf.dev"}},
        TFixture{"textedit_ansicpg936.rtf", {"印刷情况反映：\n201-003-00155 (Multiple)", "市政府情况反映："}, {"Yi Lu"}},
        TFixture{"cp1251_bytes.rtf", {"УХВАЛА", "27 грудня 2018 року", "справа № 127\\7798/17", "м. Київ"}, {}},
        TFixture{"abiword_from_cp1251_table.rtf", {"Гулько", "М.Є.Червинська"}, {}},
        TFixture{"txtextcontrol.rtf", {"<=  \u2264 8804", ">=  \u2265 8805", "Beta  \u03B2 946"}, {"shapeType"}},
        TFixture{"aspose_hyperlinks.rtf", {"<HYPERLINK \"https://www.wikipedia.org\">", "Text"}, {}},
        TFixture{"pandoc_tables.rtf", {"Demonstration of simple table syntax."}, {}},
        TFixture{"handcoded_emfblip.rtf", {"before", "after.", "END OF DOCUMENT"}, {}},
        TFixture{"word-mac_symbol-font.rtf", {":A:GREEK CAPITAL LETTER ALPHA:0391"}, {"Cynthia", "Smaller case"}}));

TEST(RtfFixtureDetails, ColoursSizesAndAlignment)
{
    SKIP_WITHOUT_SHARED_TESTDATA();
    TRTFBasicDrawer colors;
    colors.SetRTF(ReadFixture("wordpad_colors.rtf"));
    EXPECT_EQ(colors.ColorTable().size(), 9u);
    ASSERT_TRUE(FindWord(colors, "Colored"));
    EXPECT_EQ(FindWord(colors, "Colored")->FontColor, TColor(0x00FF00)); // \cf7: green
    EXPECT_EQ(FindWord(colors, "Colored")->FontSize, 8);                 // \fs17
    EXPECT_EQ(FindWord(colors, "Normal")->FontName, "Courier New"); // kept: drawn by its metric twin

    TRTFBasicDrawer paragraphs;
    paragraphs.SetRTF(ReadFixture("wordpad_paragraph-properties.rtf"));
    EXPECT_EQ(CountKind(paragraphs, rtkAlign, 1), 1);
    EXPECT_EQ(CountKind(paragraphs, rtkAlign, 2), 1);
    ASSERT_TRUE(FindWord(paragraphs, "simple"));
    EXPECT_EQ(FindWord(paragraphs, "simple")->FontStyle, unsigned(fsBold));

    TRTFBasicDrawer pandoc;
    pandoc.SetRTF(ReadFixture("pandoc_tables.rtf"));
    EXPECT_GT(CountKind(pandoc, rtkAlign, 1), 3);
    EXPECT_GT(CountKind(pandoc, rtkAlign, 2), 3);
}

TEST(RtfFixtureDetails, CharsetsOfTheFonts)
{
    SKIP_WITHOUT_SHARED_TESTDATA();
    TRTFBasicDrawer cyrillic;
    cyrillic.SetRTF(ReadFixture("cp1251_bytes.rtf"));
    const TRTFToken* title = FindWord(cyrillic, "УХВАЛА");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->Charset, 204);
    EXPECT_EQ(title->FontStyle, unsigned(fsBold));

    TRTFBasicDrawer chinese;
    chinese.SetRTF(ReadFixture("textedit_ansicpg936.rtf"));
    ASSERT_TRUE(FindWord(chinese, "印刷情况反映："));
    EXPECT_EQ(FindWord(chinese, "印刷情况反映：")->Charset, 134);

    // A symbol font's characters come as \u in the private-use range with the byte as fallback.
    TRTFBasicDrawer symbol;
    symbol.SetRTF(ReadFixture("word-mac_symbol-font.rtf"));
    const TRTFToken* alpha = FindWord(symbol, QString(QChar(0xF041)));
    ASSERT_TRUE(alpha);
    EXPECT_EQ(alpha->Charset, 2);
}

TEST(RtfFixtureDetails, HyperlinkFieldsKeepTheirInstruction)
{
    SKIP_WITHOUT_SHARED_TESTDATA();
    TRTFBasicDrawer d;
    d.SetRTF(ReadFixture("textedit_hyperlink.rtf"));
    QStringList names;
    for (const TRTFToken& t : d.TokenList())
        if (t.Kind == rtkField)
            names << t.FieldName;
    EXPECT_EQ(names, QStringList({"HYPERLINK \"striprtf.dev\"", "HYPERLINK \"http://github.com/joshy/striprtf\""}));
}

TEST(RtfFixtureDetails, MalformedFilesEndCleanly)
{
    SKIP_WITHOUT_SHARED_TESTDATA();
    TRTFBasicDrawer d;
    EXPECT_THROW(d.SetRTF(ReadFixture("malformed/RtfParserTest_fail_2_extra-close-brace.rtf")), RTFParseException);

    d.SetRTF(ReadFixture("malformed/RtfInterpreterTest_fail_0_empty-group.rtf"));
    EXPECT_EQ(d.Count(), 0);
    d.SetRTF(ReadFixture("malformed/RtfInterpreterTest_fail_4_rtf2.rtf"));
    EXPECT_EQ(d.Count(), 0);
    d.SetRTF(ReadFixture("malformed/RtfParserTest_fail_0_junk-before-brace.rtf"));
    EXPECT_TRUE(PlainText(d).contains("Hello world"));
    d.SetRTF(ReadFixture("malformed/charscalexfail.rtf"));
    EXPECT_EQ(PlainText(d).trimmed(), "illegal.");
}
} // namespace
