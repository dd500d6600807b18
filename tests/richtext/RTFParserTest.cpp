#include <gtest/gtest.h>

#include <QStringList>

#include "platform/MemoryStream.h"
#include "richtext/RTFCodePages.h"
#include "richtext/RTFParser.h"
#include "RtfTestPrint.h"

namespace {
// Runs the parser and writes down its callbacks: "t:text", "c:name" or "c:name=value",
// "g:depth".
QStringList Events(const QByteArray& rtf, int codePage = 1252)
{
    QStringList events;
    TRTFParser parser;
    parser.SetCodePage(codePage);
    parser.OnText = [&](TRTFParser&, const QString& text) { events << "t:" + text; };
    parser.OnControlWord = [&](TRTFParser&, std::string_view name, bool hasParameter, int value) {
        QString e = "c:" + QString::fromLatin1(name.data(), qsizetype(name.size()));
        if (hasParameter)
            e += "=" + QString::number(value);
        events << e;
    };
    parser.OnGroup = [&](TRTFParser& p) { events << "g:" + QString::number(p.Depth()); };
    parser.Parse(rtf);
    return events;
}

QString Joined(const QByteArray& rtf, int codePage = 1252)
{
    return Events(rtf, codePage).join(' ');
}

struct TCase {
    const char* Name;
    QByteArray Rtf;
    QString Expected;
};

void PrintTo(const TCase& c, std::ostream* os) { *os << c.Name; }

class RtfParserCases : public testing::TestWithParam<TCase> {};

TEST_P(RtfParserCases, ReportsWhatItReads)
{
    EXPECT_EQ(Joined(GetParam().Rtf), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Syntax, RtfParserCases,
    testing::Values(
        TCase{"groups", "{a{b}c}", "g:1 t:a g:2 t:b g:1 t:c g:0"},
        TCase{"parameters", "{\\fs24\\li-360\\b0\\B1}", "g:1 c:fs=24 c:li=-360 c:b=0 c:b=1 g:0"},
        TCase{"space delimiter consumed once", "{\\b  x}", "g:1 c:b t: x g:0"},
        TCase{"other delimiters read again", "{\\b;x\\i\\par}", "g:1 c:b t:;x c:i c:par g:0"},
        TCase{"dash alone is a parameter 0", "{\\b-x}", "g:1 c:b=0 t:x g:0"},
        TCase{"number beyond 32 bits counts as 0", "{\\fs99999999999999999999 x}", "g:1 c:fs=0 t:x g:0"},
        TCase{"int minimum converts", "{\\fs-2147483648 x}", "g:1 c:fs=-2147483648 t:x g:0"},
        TCase{"long name matches nothing", "{\\parparparparparparparparparparparparparparpar x}",
              "g:1 c:" + QString("par").repeated(13) + "p t:x g:0"},
        TCase{"line ends dropped", "{a\r\nb\nc}", "g:1 t:abc g:0"},
        TCase{"backslash line end is a paragraph", "{a\\\nb}", "g:1 t:a c:par t:b g:0"},
        TCase{"escaped braces and backslash", "{\\{x\\}\\\\}", "g:1 t:{x}\\ g:0"},
        TCase{"quotes and dashes", "{\\lquote\\rquote\\LDBLQUOTE\\rdblquote\\bullet\\endash\\emdash}",
              QString("g:1 t:") + QChar(0x2018) + QChar(0x2019) + QChar(0x201C) + QChar(0x201D) + QChar(0x2022)
                  + QChar(0x2013) + QChar(0x2014) + " g:0"},
        TCase{"control symbols", "{a\\~b\\_c\\-d\\*}",
              QString("g:1 t:a") + QChar(0xA0) + "b" + QChar(0x2011) + "c c:- t:d c:* g:0"},
        TCase{"tab character is a space", "{a\tb}", "g:1 t:a b g:0"},
        TCase{"hex escape", "{\\'41\\'e4}", QString("g:1 t:A") + QChar(0xE4) + " g:0"},
        TCase{"hex escape split by a line end", "{\\'4\r\n1}", "g:1 t:A g:0"},
        TCase{"bad hex escape dropped, text stays", "{a\\'zzb\\'4gc}", "g:1 t:abc g:0"},
        TCase{"hex escape cut by a brace", "{a\\'4}b", "g:1 t:a g:0 t:b"},
        TCase{"skipped destinations with nested groups",
              "{a{\\info{\\title T}{\\author A}x}{\\pict{\\*\\blip 0102}ff}{\\stylesheet{\\s1 N;}}b}",
              "g:1 t:a g:2 g:3 g:2 g:3 g:2 g:1 g:2 g:3 g:2 g:1 g:2 g:3 g:2 g:1 t:b g:0"},
        TCase{"skip list is case-insensitive", "{{\\INFO x}y}", "g:1 g:2 g:1 t:y g:0"},
        TCase{"binary data skipped by count", "{{\\pict\\bin4 }{\\}x}y}", "g:1 g:2 g:1 t:y g:0"},
        TCase{"binary count past the end", "{{\\pict\\bin999 }}", "g:1 g:2"},
        TCase{"unicode with one fallback", "{\\u8364?x}", QString("g:1 t:") + QChar(0x20AC) + "x g:0"},
        TCase{"unicode negative value", "{\\u-4031\\'41}", QString("g:1 t:") + QChar(0xF041) + " g:0"},
        TCase{"unicode fallback of two", "{\\uc2\\u1046\\'c6\\'e6x}", QString("g:1 t:") + QChar(0x416) + "x g:0"},
        TCase{"uc0 keeps following text", "{\\uc0\\u1046 x}", QString("g:1 t:") + QChar(0x416) + "x g:0"},
        TCase{"uc is group scoped", "{\\uc2{\\uc0\\u65 b}\\u66 xyc}", "g:1 g:2 t:Ab g:1 t:Bc g:0"},
        TCase{"fallback control word counts once", "{\\u8220\\ldblquote x}",
              QString("g:1 t:") + QChar(0x201C) + "x g:0"},
        TCase{"fallback cut by a group end", "{{\\uc3\\u65 a}b}", "g:1 g:2 t:A g:1 t:b g:0"},
        TCase{"code point beyond the BMP", "{\\u128512?}",
              QString("g:1 t:") + QString::fromUcs4(U"\U0001F600") + " g:0"},
        TCase{"trailing incomplete hex escape", "{a}\\'4", "g:1 t:a g:0"},
        TCase{"trailing hex escape marker", "{a}\\'", "g:1 t:a g:0"},
        TCase{"trailing backslash", "{a}b\\", "g:1 t:a g:0 t:b"},
        TCase{"trailing control word with one letter dropped", "{a}\\b", "g:1 t:a g:0"},
        TCase{"trailing control word read to the end", "{a}\\par", "g:1 t:a g:0 c:par"},
        TCase{"trailing dash dropped", "{a}\\li-", "g:1 t:a g:0"},
        TCase{"unterminated groups accepted", "{{{a", "g:1 g:2 g:3 t:a"}));

TEST(RtfParser, ClosingBraceWithoutGroupRaisesStackUnderflow)
{
    try {
        Events("{a}}b");
        FAIL() << "no exception";
    } catch (const RTFParseException& e) {
        EXPECT_STREQ(e.what(), "StackUnderflow");
    }
}

TEST(RtfParser, HexEscapesFollowTheCodePage)
{
    struct TPage {
        int CodePage;
        QByteArray Rtf;
        QString Expected;
    };
    const TPage pages[] = {
        {1252, "{\\'80\\'e9}", QString(QChar(0x20AC)) + QChar(0xE9)},
        {1251, "{\\'c6\\'e8\\'b9}", QString(QChar(0x416)) + QChar(0x438) + QChar(0x2116)},
        {1250, "{\\'8a\\'f8}", QString(QChar(0x160)) + QChar(0x159)},
        {1253, "{\\'e1\\'d9}", QString(QChar(0x3B1)) + QChar(0x3A9)},
        {10000, "{\\'8a\\'a5}", QString(QChar(0xE4)) + QChar(0x2022)},
        {437, "{\\'81\\'db}", QString(QChar(0xFC)) + QChar(0x2588)},
        {kSymbolCodePage, "{\\'b7\\'61}", QString(QChar(0xB7)) + "a"},
        {936, "{\\'d3\\'a1\\'cb\\'a2}", QString::fromUtf8("\xe5\x8d\xb0\xe5\x88\xb7")},
        {932, "{\\'82\\'a0\\'83\\'4a}", QString::fromUtf8("\xe3\x81\x82\xe3\x82\xab")},
        {949, "{\\'b0\\'a1}", QString::fromUtf8("\xea\xb0\x80")},
        {950, "{\\'a4\\'a4}", QString::fromUtf8("\xe4\xb8\xad")},
    };
    for (const TPage& p : pages)
        EXPECT_EQ(Joined(p.Rtf, p.CodePage), "g:1 t:" + p.Expected + " g:0") << p.CodePage;
}

TEST(RtfParser, DoubleByteLeadCutOffIsDropped)
{
    // The lead byte of a character whose trail byte never comes.
    EXPECT_EQ(Joined("{a\\'d3}", 936), "g:1 t:a g:0");
}

TEST(RtfParser, CodePageChangeKeepsTextAlreadyRead)
{
    QStringList texts;
    TRTFParser parser;
    parser.OnText = [&](TRTFParser&, const QString& t) { texts << t; };
    parser.OnControlWord = [&](TRTFParser& p, std::string_view name, bool, int value) {
        if (name == "cp")
            p.SetCodePage(value);
    };
    parser.Parse(QByteArray("{\\'c6\\cp1251 \\'c6}"));
    EXPECT_EQ(texts, QStringList({QString(QChar(0xC6)), QString(QChar(0x416))}));
}

TEST(RtfParser, ReadsAStreamFromItsPosition)
{
    TMemoryStream stream(QByteArray("xx{\\b a}"));
    stream.SetPosition(2);
    QStringList texts;
    TRTFParser parser;
    parser.OnText = [&](TRTFParser&, const QString& t) { texts << t; };
    parser.Parse(stream);
    EXPECT_EQ(texts, QStringList{"a"});
    EXPECT_EQ(stream.Position(), stream.Size());
}

TEST(RtfParser, DeepNestingAndHugeInputsStayLinear)
{
    // A million open groups, then as many closed: no recursion, no error.
    const int n = 1000000;
    QByteArray rtf(n, '{');
    rtf += 'x';
    rtf += QByteArray(n, '}');
    int maxDepth = 0, texts = 0;
    TRTFParser parser;
    parser.OnText = [&](TRTFParser&, const QString&) { ++texts; };
    parser.OnGroup = [&](TRTFParser& p) { maxDepth = std::max(maxDepth, p.Depth()); };
    parser.Parse(rtf);
    EXPECT_EQ(maxDepth, n);
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(parser.Depth(), 0);
}
} // namespace
