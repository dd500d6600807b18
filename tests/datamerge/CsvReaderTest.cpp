/*
 * Feeds byte strings to ReadCsv and compares the resulting table's column names, rows and source
 * line numbers. It also checks the EDataError raised for bad data and the parsers that turn
 * separator and encoding names given as text into options. Each case is a table entry run under
 * SCOPED_TRACE, so a failure names its case. Options left as {} let the reader detect the
 * separator and the encoding itself.
 */
#include <gtest/gtest.h>

#include "data/CsvReader.h"
#include "locale/Localizer.h"

namespace {

struct TCase {
    const char* name;
    QByteArray bytes;
    TCsvOptions options;
    QStringList columns;
    std::vector<QStringList> rows;
    std::vector<int> lines;
};

// Builds options for the cases that choose something; callers pass QChar() when only the encoding
// is chosen.
TCsvOptions With(QChar separator, TTextEncoding encoding = TTextEncoding::Auto, bool header = true)
{
    TCsvOptions o;
    o.Separator = separator;
    o.Encoding = encoding;
    o.Header = header;
    return o;
}

// Writes each UTF-16 code unit as two bytes in the chosen order, after an optional byte order
// mark. For example, 'A' (0x0041) becomes 41 00 in little-endian order.
QByteArray Utf16(const QString& text, bool bigEndian, bool bom)
{
    QByteArray out;
    if (bom)
        out += bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        out += bigEndian ? QByteArray{&hi, 1} + QByteArray{&lo, 1} : QByteArray{&lo, 1} + QByteArray{&hi, 1};
    }
    return out;
}

} // namespace

TEST(CsvReader, ReadsQuotedFieldsSeparatorsEncodingsAndHeaders)
{
    // The expectations show several rules. A line break inside quotes comes back as CR LF even
    // when the file used LF. A blank line is a row of empty fields, one per column. Without a
    // header, the columns are named "1", "2" and the first line is data. An empty header name
    // takes its column number. Empty fields past the last column are dropped, so "1,2,3,," still
    // gives three fields.
    const TCase cases[] = {
        {"quotes hold separators, doubled quotes and line breaks",
         "Name,Address,Code\n"
         "Anna,\"Main St 1, Flat 2\nBerlin\",A1\n"
         "\"Bob \"\"B\"\"\",,B2\n",
         {},
         {"Name", "Address", "Code"},
         {{"Anna", "Main St 1, Flat 2\r\nBerlin", "A1"}, {"Bob \"B\"", "", "B2"}},
         {2, 4}},
        {"semicolons detected, CR LF, blank line kept as an empty row",
         "a;b\r\n1;2\r\n\r\n3;4\r\n",
         {},
         {"a", "b"},
         {{"1", "2"}, {"", ""}, {"3", "4"}},
         {2, 3, 4}},
        {"tabs detected although the text has commas",
         "Name\tTown\nSmith, J.\tRome\n",
         {},
         {"Name", "Town"},
         {{"Smith, J.", "Rome"}},
         {2}},
        {"chosen separator, no header: columns by number",
         "x|y\n1|2", With(u'|', TTextEncoding::Auto, false),
         {"1", "2"},
         {{"x", "y"}, {"1", "2"}},
         {1, 2}},
        {"UTF-8 with BOM", "\xEF\xBB\xBFN\nZo\xC3\xAB\n", {}, {"N"}, {{QString::fromUtf8("Zo\xC3\xAB")}}, {2}},
        {"Windows-1252 when the bytes are no UTF-8", "N\nM\xFCller \x80\n", {}, {"N"},
         {{QString::fromUtf8("M\xC3\xBCller \xE2\x82\xAC")}}, {2}},
        {"UTF-16 LE with BOM", Utf16(QStringLiteral("A,B\n\u00e4,\u20ac\n"), false, true), {}, {"A", "B"},
         {{QStringLiteral("\u00e4"), QStringLiteral("\u20ac")}}, {2}},
        {"UTF-16 BE with BOM", Utf16(QStringLiteral("A\nx\n"), true, true), {}, {"A"}, {{"x"}}, {2}},
        {"chosen Windows-1252 over valid UTF-8", "N\n\xC3\xA4\n", With(QChar(), TTextEncoding::Cp1252), {"N"},
         {{QString::fromUtf8("\xC3\x83\xC2\xA4")}}, {2}},
        {"empty header names by their number; empty trailing fields dropped", "a,,c\n1,2,3,,\n", {},
         {"a", "2", "c"}, {{"1", "2", "3"}}, {2}},
        {"text after a closing quote is kept", "a\n\"x\"y\n", {}, {"a"}, {{"xy"}}, {2}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TDataTable t = ReadCsv(c.bytes, QStringLiteral("t.csv"), c.options);
        EXPECT_EQ(t.Columns, c.columns);
        // ASSERT so that the loop below never indexes past the rows read.
        ASSERT_EQ(t.Rows.size(), c.rows.size());
        for (std::size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(t.Rows[i], c.rows[i]) << "row " << i;
        EXPECT_EQ(t.Lines, c.lines);
    }
}

TEST(CsvReader, BadDataNamesFileLineAndColumn)
{
    // key is the message id, line and column are the 1-based position passed in the error's
    // arguments, and an empty message means the text is not compared.
    struct TBad {
        const char* name;
        QByteArray bytes;
        TCsvOptions options;
        const char* key;
        int line, column;
        QString message;
    };
    // Columns count decoded characters, not bytes. In the chosen UTF-8 case, the two-byte sequence
    // is one column, x and the comma follow, and the bad byte is column 4. Too few fields are
    // reported one past the row's end: "4,5" has three characters, so the column is 4.
    const TBad cases[] = {
        {"unterminated quote, reported where it opens", "a,b\n1,2\n3,\"open\n4,5\n", {}, "IDS_DATAQUOTE", 3, 3,
         "rows.csv, line 3, column 3: the quote is not closed."},
        {"too few fields, reported where the row ends", "a,b,c\n1,2,3\n4,5\n", {}, "IDS_DATAFEWFIELDS", 3, 4,
         "rows.csv, line 3, column 4: the row has 2 fields instead of 3."},
        {"too many fields", "a,b\n1,2,3\n", {}, "IDS_DATAMANYFIELDS", 2, 6, {}},
        {"undecodable byte in chosen UTF-8", "a,b\n\xC3\xA4x,\xFF\n", With(QChar(), TTextEncoding::Utf8),
         "IDS_DATABADBYTE", 2, 4, "rows.csv, line 2, column 4: the byte 0xff cannot be read in this encoding."},
        {"a BOM says UTF-8, a later byte is not", "\xEF\xBB\xBFN\nok\n\x80\n", {}, "IDS_DATABADBYTE", 3, 1, {}},
        {"odd UTF-16", QByteArray("\xFF\xFE" "a\0\n\0b", 7), {}, "IDS_DATABADBYTE", 2, 1, {}},
        {"lone surrogate", Utf16(QStringLiteral("a\nb"), false, true) + QByteArray("\x00\xD8", 2), {},
         "IDS_DATABADBYTE", 2, 2, {}},
    };
    // Language 1 gives the English messages compared below; language 0 is set again after the
    // loop.
    Localizer().SetLanguage(1);
    for (const TBad& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ReadCsv(c.bytes, QStringLiteral("rows.csv"), c.options);
            ADD_FAILURE() << "read without error";
        } catch (const EDataError& e) {
            EXPECT_EQ(e.Key(), QLatin1String(c.key));
            // File, line and column must all be present before they are read with at().
            ASSERT_GE(e.Args().size(), 3);
            EXPECT_EQ(e.Args().at(0).toString(), QStringLiteral("rows.csv"));
            EXPECT_EQ(e.Args().at(1).toInt(), c.line);
            EXPECT_EQ(e.Args().at(2).toInt(), c.column);
            if (!c.message.isEmpty())
                EXPECT_EQ(e.Message(), c.message);
        }
    }
    Localizer().SetLanguage(0);
}

TEST(CsvReader, SeparatorAndEncodingNames)
{
    QChar sep;
    EXPECT_TRUE(ParseSeparator(QStringLiteral("tab"), sep));
    EXPECT_EQ(sep, QChar(u'\t'));
    EXPECT_TRUE(ParseSeparator(QStringLiteral(";"), sep));
    EXPECT_EQ(sep, QChar(u';'));
    // A quote cannot separate fields, and a separator is a single character.
    EXPECT_FALSE(ParseSeparator(QStringLiteral("\""), sep));
    EXPECT_FALSE(ParseSeparator(QStringLiteral(";;"), sep));
    TTextEncoding enc = TTextEncoding::Auto;
    EXPECT_TRUE(ParseTextEncoding(QStringLiteral("cp1252"), enc));
    EXPECT_EQ(enc, TTextEncoding::Cp1252);
    EXPECT_TRUE(ParseTextEncoding(QStringLiteral("UTF-16LE"), enc));
    EXPECT_EQ(enc, TTextEncoding::Utf16LE);
    EXPECT_FALSE(ParseTextEncoding(QStringLiteral("latin9"), enc));
}
