#include <gtest/gtest.h>

#include <QImage>
#include <QStringList>

#include "platform/Canvas.h"
#include "richtext/InstalledFonts.h"
#include "richtext/RTFBasicDrawer.h"
#include "richtext/RTFParser.h"
#include "RtfTestPrint.h"

namespace {
// One line per token: "w:text", "s:text", "p", "a:align", "f:text".
QStringList Describe(const TRTFBasicDrawer& d)
{
    QStringList out;
    for (const TRTFToken& t : d.TokenList()) {
        switch (t.Kind) {
        case rtkWord: out << "w:" + t.Text; break;
        case rtkSpace: out << "s:" + t.Text; break;
        case rtkParagraph: out << "p"; break;
        case rtkAlign: out << "a:" + QString::number(t.Align); break;
        case rtkField: out << "f:" + t.Text; break;
        default: out << "?"; break;
        }
    }
    return out;
}

QStringList Tokens(const QByteArray& rtf)
{
    TRTFBasicDrawer d;
    d.SetRTF(rtf);
    return Describe(d);
}

const QByteArray kTables = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Liberation Sans;}"
                           "{\\f1\\froman\\fcharset204 Liberation Serif;}{\\f2\\fnil No Such Face Anywhere;}}"
                           "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";

struct TCase {
    const char* Name;
    QByteArray Rtf;
    QStringList Expected;
};

void PrintTo(const TCase& c, std::ostream* os) { *os << c.Name; }

class RtfTokenCases : public testing::TestWithParam<TCase> {};

TEST_P(RtfTokenCases, BuildsTheTokens)
{
    EXPECT_EQ(Tokens(GetParam().Rtf), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Text, RtfTokenCases,
    testing::Values(
        TCase{"unknown ignorable destination before a word", "{\\rtf1 {\\*\\unknown {x}y}Hello}", {"w:Hello"}},
        TCase{"hyphen gives a break opportunity", "{\\rtf1 a-b c}", {"w:a-", "s:", "w:b", "s: ", "w:c"}},
        TCase{"several hyphens and a trailing one", "{a-b--c-}", {"w:a-", "s:", "w:b-", "s:", "w:-", "s:", "w:c-", "s:"}},
        TCase{"spaces each make a token", "{ a  b }", {"s: ", "w:a", "s: ", "s: ", "w:b", "s: "}},
        TCase{"tab is a space", "{a\\tab b}", {"w:a", "s: ", "w:b"}},
        TCase{"trailing paragraphs removed", "{a\\par b\\par\\par}", {"w:a", "p", "w:b"}},
        TCase{"empty paragraph kept inside", "{a\\par\\par b}", {"w:a", "p", "p", "w:b"}},
        TCase{"alignment tokens", "{\\pard\\qc a\\par\\qr b\\ql\\qj}", {"a:0", "a:1", "w:a", "p", "a:2", "w:b", "a:0", "a:3"}},
        TCase{"info, pict and stylesheet make no tokens",
              "{{\\info{\\title x}{\\author y}}{\\pict{\\*\\picprop{\\sp z}}0102}{\\stylesheet{\\s0 Normal;}}w}", {"w:w"}},
        TCase{"field instruction only", "{x {\\field{\\*\\fldinst Name}{\\fldrslt Peter}} y}",
              {"w:x", "s: ", "f:<Name>", "s: ", "w:y"}},
        TCase{"field instruction in a nested group",
              "{{\\field{\\*\\fldinst {\\rtlch  MERGEFIELD Ort }}{\\fldrslt {Berlin}}}}", {"f:< MERGEFIELD Ort >"}},
        TCase{"starred group inside a field is skipped",
              "{{\\field{\\*\\fldinst{\\*\\bkmkstart b} NAME}{\\fldrslt x}}}", {"f:< NAME>"}},
        TCase{"field without instruction", "{{\\field{\\fldrslt Peter}}z}", {"w:z"}},
        TCase{"text after a field is body text again", "{{\\field{\\*\\fldinst A}}{\\b z}}", {"f:<A>", "w:z"}},
        TCase{"quotes join the word", "{\\ldblquote Hi\\rdblquote}", {QString("w:") + QChar(0x201C) + "Hi" + QChar(0x201D)}},
        TCase{"unicode escapes in words", "{\\uc1 Gr\\u252\\'fc\\u223?e}", {QString("w:Gr") + QChar(0xFC) + QChar(0xDF) + "e"}},
        TCase{"generator and expanded colour table skipped",
              "{\\rtf1{\\*\\generator Writer 1;}{\\*\\expandedcolortbl;;}x}", {"w:x"}},
        TCase{"unterminated groups keep the tokens read", "{\\rtf1{\\b bold {\\i more", {"w:bold", "s: ", "w:more"}},
        TCase{"other control words ignored", "{\\li720\\sa120\\super\\highlight3\\trowd x\\cell\\row}", {"w:x"}}));

TEST(RtfBasicDrawer, StylesSwitchOnAndOffByParameter)
{
    struct TStyle {
        const char* Word;
        unsigned Bit;
    };
    for (const TStyle s : {TStyle{"b", fsBold}, {"i", fsItalic}, {"ul", fsUnderline}, {"strike", fsStrikeOut}}) {
        const QByteArray w = s.Word;
        TRTFBasicDrawer d;
        d.SetRTF("{\\" + w + " a \\" + w + "0 b \\" + w + "1 c}");
        ASSERT_EQ(d.Count(), 5) << s.Word;
        EXPECT_EQ(d.Tokens(0).FontStyle, s.Bit) << s.Word;
        EXPECT_EQ(d.Tokens(2).FontStyle, 0u) << s.Word;
        EXPECT_EQ(d.Tokens(4).FontStyle, s.Bit) << s.Word;
    }
    TRTFBasicDrawer d;
    d.SetRTF("{\\ul\\b a \\ulnone b}");
    EXPECT_EQ(d.Tokens(0).FontStyle, unsigned(fsBold | fsUnderline));
    EXPECT_EQ(d.Tokens(2).FontStyle, unsigned(fsBold));
}

TEST(RtfBasicDrawer, GroupsRestoreTheFormat)
{
    TRTFBasicDrawer d;
    d.SetRTF(kTables + "\\f1\\fs30 a {\\b\\f0\\fs20\\cf1 b} c}");
    ASSERT_EQ(d.Count(), 5);
    EXPECT_EQ(d.Tokens(2).FontStyle, unsigned(fsBold));
    EXPECT_EQ(d.Tokens(2).FontSize, 10);
    EXPECT_EQ(d.Tokens(2).FontName, "Liberation Sans");
    EXPECT_EQ(d.Tokens(2).FontColor, TColor(0x0000FF));
    const TRTFToken& c = d.Tokens(4);
    EXPECT_EQ(c.FontStyle, 0u);
    EXPECT_EQ(c.FontSize, 15);
    EXPECT_EQ(c.FontName, "Liberation Serif");
    EXPECT_EQ(c.Charset, 204);
    EXPECT_EQ(c.FontColor, clBlack);
}

TEST(RtfBasicDrawer, FontSizesAreHalfPointsAndClamped)
{
    struct TSizeCase {
        QByteArray Word;
        int Size;
    };
    for (const TSizeCase& c : {TSizeCase{"\\fs25", 12}, {"\\fs24", 12}, {"\\fs1", 1}, {"\\fs0", 1}, {"\\fs-40", 1},
                               {"\\fs3276", 1638}, {"\\fs2147483647", 1638}, {"\\fs99999999999", 1}}) {
        TRTFBasicDrawer d;
        d.SetRTF("{" + c.Word + " x}");
        ASSERT_EQ(d.Count(), 1);
        EXPECT_EQ(d.Tokens(0).FontSize, c.Size) << c.Word.constData();
    }
    // A token built by hand with a wild size still gives a drawable font.
    TRTFToken t;
    t.FontName = "Liberation Sans";
    t.FontSize = 1 << 30;
    TFont font;
    ApplyTokenFont(t, font);
    EXPECT_EQ(font.Size(), kRTFMaxFontSize);
}

TEST(RtfBasicDrawer, ColourTableAndIndices)
{
    TRTFBasicDrawer d;
    d.SetRTF(kTables + "\\cf1 a \\cf2 b \\cf7 c \\cf-1 d \\cf0 e \\cf-2147483648 f}");
    EXPECT_EQ(d.ColorTable(), (std::vector<TColor>{clBlack, 0x0000FF, 0xFF0000}));
    const std::vector<TColor> expected{0x0000FF, 0xFF0000, clBlack, clBlack, clBlack, clBlack};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(d.Tokens(2 * i).FontColor, expected[std::size_t(i)]) << i;

    // Two entries, black and red, as the leading ";" yields black.
    TRTFBasicDrawer two;
    two.SetRTF("{{\\colortbl;\\red255\\green0\\blue0;}\\cf1 r\\cf7 k}");
    EXPECT_EQ(two.ColorTable().size(), 2u);
    EXPECT_EQ(two.Tokens(0).FontColor, TColor(0x0000FF));
    EXPECT_EQ(two.Tokens(1).FontColor, clBlack);

    // Components are taken as bytes; empty entries in a row each count.
    TRTFBasicDrawer bytes;
    bytes.SetRTF("{{\\colortbl\\red511\\green-1\\blue256;;\\red1;}\\cf2 x}");
    EXPECT_EQ(bytes.ColorTable(), (std::vector<TColor>{0x00FFFF, clBlack, 0x000001}));
    EXPECT_EQ(bytes.Tokens(0).FontColor, TColor(0x000001));
}

TEST(RtfBasicDrawer, FontTableEntries)
{
    TRTFBasicDrawer d;
    d.SetRTF("{\\rtf1\\deff3{\\fonttbl"
             "{\\f0\\froman\\fcharset238\\fprq2{\\*\\panose 02020603050405020304}Liberation Serif{\\*\\falt Times};}"
             "{\\f3\\fswiss Liberation Sans;}"
             "{\\f4\\fnil\\fcharset2 Unknown Symbol Face XYZ;}"
             "{\\f5 DejaVu Sans}"
             "\\f6\\fcharset204 Liberation Mono;\\f7 Arial;}"
             "\\f4 a\\plain b\\f99 c}");
    const auto& table = d.FontTable();
    ASSERT_EQ(table.size(), 6u);
    EXPECT_EQ(table[0].Name, "Liberation Serif"); // no panose or alternative face in the name
    EXPECT_EQ(table[0].Charset, 238);
    EXPECT_EQ(table[1].Name, "Liberation Sans");
    EXPECT_EQ(table[1].Charset, 1); // an entry without \fcharset does not inherit the last one
    EXPECT_EQ(table[2].Name, "Arial"); // not installed
    EXPECT_EQ(table[3].Name, "DejaVu Sans"); // without its ";"
    EXPECT_EQ(table[4].Number, 6);
    EXPECT_EQ(table[4].Charset, 204);
    EXPECT_EQ(table[5].Name, "Arial");

    EXPECT_EQ(d.Tokens(0).FontName, "Arial");
    EXPECT_EQ(d.Tokens(0).Charset, 2);
    EXPECT_EQ(d.Tokens(1).FontName, "Liberation Sans"); // \plain: the \deff font
    EXPECT_EQ(d.Tokens(1).FontSize, 10);
    EXPECT_EQ(d.Tokens(2).FontName, "Liberation Serif"); // unknown number: the first entry
}

TEST(RtfBasicDrawer, FontWithoutTableIsArial)
{
    TRTFBasicDrawer d;
    d.SetRTF("{\\f3 x}");
    EXPECT_EQ(d.Tokens(0).FontName, "Arial");
    EXPECT_EQ(d.Tokens(0).Charset, 1);
}

TEST(RtfBasicDrawer, HexEscapesFollowTheFontCharset)
{
    TRTFBasicDrawer d;
    d.SetRTF("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset0 Liberation Sans;}{\\f1\\fcharset204 Liberation Sans;}"
             "{\\f2\\fcharset238 Liberation Sans;}{\\f3 Liberation Sans;}{\\f4\\fcharset161 Liberation Sans;}}"
             "\\f0\\'c6 \\f1\\'c6 \\f2\\'c6 \\f3\\'c6 \\f4\\'c6 {\\f1\\'e0}\\'e0}");
    const QStringList expected{QString(QChar(0xC6)), QString(QChar(0x416)), QString(QChar(0x106)),
                               QString(QChar(0x416)), QString(QChar(0x396)), QString(QChar(0x430)), QString(QChar(0x3B0))};
    QStringList words;
    for (const TRTFToken& t : d.TokenList())
        if (t.Kind == rtkWord)
            words << t.Text;
    EXPECT_EQ(words, expected);
}

TEST(RtfBasicDrawer, FontNamesInTheEntryCodePage)
{
    // A face name written in the code page of its own character set.
    TRTFBasicDrawer d;
    d.SetRTF("{{\\fonttbl{\\f0\\fcharset204 \\'cf\\'f0\\'e8\\'ec\\'e5\\'f0;}}x}");
    ASSERT_EQ(d.FontTable().size(), 1u);
    EXPECT_EQ(d.FontTable()[0].Name, "Arial");
    EXPECT_EQ(d.FontTable()[0].Charset, 204);
}

TEST(RtfBasicDrawer, StarredDestinationsSkippedInEveryTable)
{
    TRTFBasicDrawer d;
    d.SetRTF("{{\\fonttbl{\\f0{\\*\\panose 020b0604020202020204}Liberation Sans;}{\\*\\fontemb x;}}"
             "{\\colortbl;{\\*\\themecolor ;;}\\red1;}\\cf1 a}");
    ASSERT_EQ(d.FontTable().size(), 1u);
    EXPECT_EQ(d.FontTable()[0].Name, "Liberation Sans");
    EXPECT_EQ(d.ColorTable(), (std::vector<TColor>{clBlack, 0x000001}));
    ASSERT_EQ(d.Count(), 1);
    EXPECT_EQ(d.Tokens(0).FontColor, TColor(0x000001));
}

TEST(RtfBasicDrawer, PardResetsLikePlain)
{
    TRTFBasicDrawer d;
    d.SetRTF(kTables + "\\f1\\b\\fs40\\cf1 a\\pard b}");
    ASSERT_EQ(d.Count(), 3);
    EXPECT_EQ(d.Tokens(1).Kind, rtkAlign);
    EXPECT_EQ(d.Tokens(1).FontName, "");
    const TRTFToken& b = d.Tokens(2);
    EXPECT_EQ(b.FontName, "Liberation Sans");
    EXPECT_EQ(b.FontSize, 10);
    EXPECT_EQ(b.FontStyle, 0u);
    EXPECT_EQ(b.FontColor, clBlack);
}

TEST(RtfBasicDrawer, ParagraphTokenCarriesTheFormat)
{
    TRTFBasicDrawer d;
    d.SetRTF("{\\fs40 a\\par\\fs20 b}");
    ASSERT_EQ(d.Count(), 3);
    EXPECT_EQ(d.Tokens(1).FontSize, 20);
    EXPECT_EQ(d.Tokens(1).Width, 0);
    EXPECT_GT(d.Tokens(1).Height, 1.9f * d.Tokens(2).Height);
}

TEST(RtfBasicDrawer, FieldTokenHoldsTheInstruction)
{
    TRTFBasicDrawer d;
    d.SetRTF("{\\b{\\field{\\*\\fldinst Name}{\\fldrslt Peter}}}");
    ASSERT_EQ(d.Count(), 1);
    EXPECT_EQ(d.Tokens(0).Kind, rtkField);
    EXPECT_EQ(d.Tokens(0).FieldName, "Name");
    EXPECT_EQ(d.Tokens(0).Text, "<Name>");
    EXPECT_EQ(d.Tokens(0).FontStyle, unsigned(fsBold));
    EXPECT_EQ(d.Tokens(0).CharRight.size(), 6u);
}

TEST(RtfBasicDrawer, LongHyphenatedRunsSplitToTheirEnd)
{
    // Beyond 5000 characters nothing is cut off.
    QByteArray word;
    for (int i = 0; i < 4000; ++i)
        word += "ab-";
    word += "end";
    TRTFBasicDrawer d;
    d.SetRTF("{" + word + "}");
    ASSERT_EQ(d.Count(), 8001);
    EXPECT_EQ(d.Tokens(7998).Text, "ab-");
    EXPECT_EQ(d.Tokens(8000).Text, "end");
    QString joined;
    for (const TRTFToken& t : d.TokenList())
        joined += t.Text;
    EXPECT_EQ(joined, QString::fromLatin1(word));

    // A word of 100000 characters without hyphens stays whole.
    TRTFBasicDrawer whole;
    whole.SetRTF("{" + QByteArray(100000, 'x') + "}");
    ASSERT_EQ(whole.Count(), 1);
    EXPECT_EQ(whole.Tokens(0).Text.size(), 100000);
}

class TPerCharacterDrawer : public TRTFBasicDrawer {
public:
    TPerCharacterDrawer() { FPerCharacter = true; }
};

TEST(RtfBasicDrawer, PerCharacterMode)
{
    TPerCharacterDrawer d;
    d.SetRTF("{ab c-d\\u128512?}");
    EXPECT_EQ(Describe(d), QStringList({"w:a", "w:b", "s: ", "w:c", "w:-", "s:", "w:d",
                                        "w:" + QString::fromUcs4(U"\U0001F600")}));
}

TEST(RtfBasicDrawer, StackUnderflowPassesAndTheNextParseStartsClean)
{
    TRTFBasicDrawer d;
    EXPECT_THROW(d.SetRTF("{a}}"), RTFParseException);
    // An unbalanced text does not leave its format behind.
    d.SetRTF("{\\b\\fs60 {\\i bold");
    EXPECT_EQ(d.Tokens(0).FontStyle, unsigned(fsBold | fsItalic));
    d.SetRTF("{plain}");
    ASSERT_EQ(d.Count(), 1);
    EXPECT_EQ(d.Tokens(0).FontStyle, 0u);
    EXPECT_EQ(d.Tokens(0).FontSize, 10);
    EXPECT_EQ(d.Tokens(0).FontName, "Liberation Sans");
}

TEST(RtfBasicDrawer, MeasuresAt720DotsPerInch)
{
    TRTFBasicDrawer d;
    d.SetRTF("{{\\fonttbl{\\f0 Liberation Sans;}}\\f0\\fs24 Wall \\qc x\\par}");
    ASSERT_EQ(d.Count(), 4); // the trailing paragraph is removed
    const TRTFToken& word = d.Tokens(0);
    const TRTFToken& space = d.Tokens(1);
    const TRTFToken& align = d.Tokens(2);

    // The same text measured directly in pixels of 720 dpi.
    QImage image(1, 1, QImage::Format_RGB32);
    auto canvas = CreatePainterCanvas(&image, TDeviceKind::Screen);
    canvas->Font.Name = "Liberation Sans";
    canvas->Font.PixelsPerInch = 720;
    canvas->Font.SetSize(12);
    const TTextMetric tm = canvas->GetTextMetrics();
    EXPECT_FLOAT_EQ(word.Width, float(canvas->TextWidth("Wall") * 25.4 / 720));
    EXPECT_FLOAT_EQ(word.Height, float((tm.Height + tm.ExternalLeading) * 25.4 / 720));
    EXPECT_FLOAT_EQ(word.Ascent, float(tm.Ascent * 25.4 / 720));
    EXPECT_NEAR(word.Height, 12 * 25.4 / 72 * 1.15, 0.2); // a 12 point line is about 4.9 mm

    ASSERT_EQ(word.CharRight.size(), 4u);
    int right = 0;
    for (int k = 0; k < 4; ++k) {
        const TABC abc = canvas->GetCharABCWidths(QString("Wall")[k]);
        right += abc.A + int(abc.B) + abc.C;
        EXPECT_FLOAT_EQ(word.CharRight[std::size_t(k)], float(right * 25.4 / 720)) << k;
    }
    EXPECT_GT(space.Width, 0);
    EXPECT_TRUE(space.CharRight.empty());
    EXPECT_EQ(align.Width, 0);
    EXPECT_EQ(align.Height, 0);
}

// Formats and words measured once per pass must give every token the canvas's own figures:
// formats that differ only in style, size, face or colour, repeated words, a ligature pair
// and a character beyond the BMP.
TEST(RtfBasicDrawer, RepeatedFormatsAndWordsKeepTheCanvasMeasures)
{
    TRTFBasicDrawer d;
    d.SetRTF("{\\rtf1{\\fonttbl{\\f0 Liberation Sans;}{\\f1 Liberation Serif;}}{\\colortbl;\\red255\\green0\\blue0;}"
             "\\f0\\fs24 Wall office {\\b Wall office} {\\i Wall} {\\cf1 Wall} {\\fs30 Wall} {\\f1 Wall office} "
             "Wall \\u-10179?\\u-8704?x {\\b\\i Wall-Wall}\\par Wall}");
    ASSERT_GT(d.Count(), 20);
    QImage image(1, 1, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(720 / 0.0254));
    image.setDotsPerMeterY(qRound(720 / 0.0254));
    const double mm = 25.4 / 720;
    int surrogates = 0;
    for (int i = 0; i < d.Count(); ++i) {
        const TRTFToken& t = d.Tokens(i);
        if (t.Kind == rtkAlign)
            continue;
        // A fresh canvas for each token: nothing carried over from other tokens.
        auto canvas = CreatePainterCanvas(&image, TDeviceKind::Screen);
        canvas->Font.Name = t.FontName;
        canvas->Font.PixelsPerInch = 720;
        canvas->Font.SetSize(t.FontSize);
        canvas->Font.Style = t.FontStyle;
        const TTextMetric tm = canvas->GetTextMetrics();
        EXPECT_EQ(t.Height, float((tm.Height + tm.ExternalLeading) * mm)) << i;
        EXPECT_EQ(t.Ascent, float(tm.Ascent * mm)) << i;
        if (t.Kind == rtkParagraph)
            continue;
        EXPECT_EQ(t.Width, float(canvas->TextWidth(t.Text) * mm)) << i << " " << t.Text.toStdString();
        if (t.Kind != rtkWord)
            continue;
        ASSERT_EQ(t.CharRight.size(), std::size_t(t.Text.size())) << i;
        int right = 0;
        for (qsizetype k = 0; k < t.Text.size(); ++k) {
            if (t.Text[k].isHighSurrogate()) {
                right += canvas->TextWidth(t.Text.mid(k, 2));
                EXPECT_EQ(t.CharRight[std::size_t(k)], float(right * mm)) << i;
                ++k;
                ++surrogates;
            } else {
                const TABC abc = canvas->GetCharABCWidths(t.Text[k]);
                right += abc.A + int(abc.B) + abc.C;
            }
            EXPECT_EQ(t.CharRight[std::size_t(k)], float(right * mm)) << i << " " << k;
        }
    }
    EXPECT_EQ(surrogates, 1);
}

TEST(RtfBasicDrawer, EmptySpaceTokenHasNoWidth)
{
    TRTFBasicDrawer d;
    d.SetRTF("{a-b}");
    ASSERT_EQ(d.Count(), 3);
    EXPECT_EQ(d.Tokens(1).Width, 0);
    EXPECT_GT(d.Tokens(0).Width, d.Tokens(2).Width);
}

TEST(RtfBasicDrawer, ApplyTokenFont)
{
    TRTFToken t;
    t.FontName = "Default";
    t.FontSize = 14;
    t.FontStyle = fsItalic;
    t.FontColor = 0x00FF00;
    t.Charset = 204;
    TFont font;
    font.Escapement = 450;
    ApplyTokenFont(t, font);
    EXPECT_EQ(t.FontName, "Arial");
    EXPECT_EQ(font.Name, "Arial");
    EXPECT_EQ(font.Size(), 14);
    EXPECT_EQ(font.Style, unsigned(fsItalic));
    EXPECT_EQ(font.Color, TColor(0x00FF00));
    EXPECT_EQ(font.Charset, 204);
    EXPECT_EQ(font.Escapement, 450);

    // Nothing changes when the five already match (a height that rounds to the same size).
    font.Height = -18; // 13.5 points at 96 dpi, rounded to 14
    const TFont before = font;
    ApplyTokenFont(t, font);
    EXPECT_EQ(font, before);
}
} // namespace

TEST(InstalledFonts, FamiliesAndMetricTwins)
{
    EXPECT_TRUE(IsFontInstalled("Liberation Sans"));
    EXPECT_TRUE(IsFontInstalled("liberation  sans"));
    // Drawn by their metric twins of the Liberation family.
    EXPECT_TRUE(IsFontInstalled("Arial"));
    EXPECT_TRUE(IsFontInstalled("Times New Roman"));
    // Only a generic fallback would draw these.
    EXPECT_FALSE(IsFontInstalled("No Such Face 4711"));
    EXPECT_FALSE(IsFontInstalled(""));

    // Installed families need no look-up; a new name uses up one of the budget.
    int budget = 0;
    EXPECT_TRUE(IsFontInstalled("DejaVu Sans", &budget));
    EXPECT_FALSE(IsFontInstalled("Budget Face 1", &budget));
    budget = 1;
    EXPECT_FALSE(IsFontInstalled("Budget Face 2", &budget));
    EXPECT_EQ(budget, 0);
    budget = 1;
    EXPECT_FALSE(IsFontInstalled("budget face 2", &budget)); // remembered
    EXPECT_EQ(budget, 1);
}

TEST(RtfBasicDrawer, HugeFontTablesStayQuick)
{
    // Thousands of unknown faces: only the first few go through the twin look-up.
    QByteArray rtf = "{{\\fonttbl";
    for (int i = 0; i < 5000; ++i)
        rtf += "{\\f" + QByteArray::number(i) + " Unknown Face " + QByteArray::number(i) + ";}";
    rtf += "{\\f5000 Liberation Serif;}}\\f5000 x}";
    TRTFBasicDrawer d;
    d.SetRTF(rtf);
    ASSERT_EQ(d.FontTable().size(), 5001u);
    EXPECT_EQ(d.FontTable()[4999].Name, "Arial");
    EXPECT_EQ(d.Tokens(0).FontName, "Liberation Serif");
}
