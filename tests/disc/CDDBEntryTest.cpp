/*
 * Tests the parsing of CDDB text answers: status codes, line splitting, validation of categories,
 * disc ids, host names and CGI paths, query match lists and site lists, and full read answers
 * turned into a TCDDBEntry. Recorded answers and stored entries come from the test data folder.
 * Refused answers are checked by the ELocalizedError key they raise. The checks cover the
 * splitting of DTITLE into artist and title, continuation lines, escapes, the end of the track
 * list, the limit of 99 tracks and Latin-1 input.
 */
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "disc/CDDBEntry.h"
#include "platform/Errors.h"

namespace {

QByteArray ReadData(const QString& name)
{
    // A missing file becomes a test failure and an empty array.
    QFile f(QStringLiteral(VORNIX_TEST_DATA "/cddb/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

// Returns the error key raised by ReadCddbEntryAnswer, or an empty string when the answer is
// accepted.
QString RefusalKey(const QByteArray& bytes)
{
    TCDDBEntry entry;
    try {
        ReadCddbEntryAnswer(bytes, entry);
    } catch (const ELocalizedError& e) {
        return e.Key();
    }
    return {};
}

TCDDBEntry ParseText(const char* text)
{
    TCDDBEntry entry;
    // Parses bare entry lines with a fixed disc id, so no status line or terminator is needed.
    entry.Parse(SplitCddbLines(QString::fromUtf8(text)), "12345678");
    return entry;
}

} // namespace

TEST(CddbAnswer, ResponseCodeAndLines)
{
    EXPECT_EQ(CddbResponseCode("210 misc 940aac0d"), 210);
    EXPECT_EQ(CddbResponseCode("202"), 202);
    // A code needs three leading digits: two digits, a word first, or a letter inside give 0.
    EXPECT_EQ(CddbResponseCode("20"), 0);
    EXPECT_EQ(CddbResponseCode("abc 200"), 0);
    EXPECT_EQ(CddbResponseCode("2x0 ok"), 0);
    // Both CRLF and LF line ends split, and a final line end produces no empty trailing element.
    EXPECT_EQ(SplitCddbLines("a\r\nb\nc\r\n"), (QStringList{"a", "b", "c"}));
}

TEST(CddbAnswer, ValueChecks)
{
    struct TCase {
        bool (*Check)(const QString&);
        const char* Value;
        bool Ok;
    } cases[] = {
        {IsCddbCategory, "rock", true},       {IsCddbCategory, "Rock", false},
        {IsCddbCategory, "", false},          {IsCddbCategory, "a+b", false},
        {IsCddbCategory, "../x", false},      {IsCddbDiscId, "940aac0d", true},
        {IsCddbDiscId, "940AAC0D", true},     {IsCddbDiscId, "940aac0", false},
        {IsCddbDiscId, "940aac0g", false},    {IsCddbDiscId, "940aac0d1", false},
        {IsPlainHostName, "gnudb.gnudb.org", true}, {IsPlainHostName, "localhost", true},
        {IsPlainHostName, "a.b:80", false},   {IsPlainHostName, "user@host", false},
        {IsPlainHostName, "host/path", false}, {IsPlainHostName, "-host", false},
        {IsPlainHostName, "a..b", false},     {IsPlainHostName, "", false},
        {IsAbsoluteCgiPath, "/~cddb/cddb.cgi", true}, {IsAbsoluteCgiPath, "cddb.cgi", false},
        {IsAbsoluteCgiPath, "//evil/x", false}, {IsAbsoluteCgiPath, "/a/../b", false},
        {IsAbsoluteCgiPath, "/a?b=c", false}, {IsAbsoluteCgiPath, "/a b", false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(c.Check(QString::fromUtf8(c.Value)), c.Ok) << c.Value;
}

TEST(CddbAnswer, MatchLinesAndSites)
{
    const QStringList lines = SplitCddbLines(QString::fromUtf8(ReadData("cddb-query-proto-5.answer")));
    // Only the match lines are returned, without the status line and the terminating dot.
    const QStringList matches = CddbMatchLines(lines);
    ASSERT_EQ(matches.size(), 3);
    TCDDBMatch m;
    ASSERT_TRUE(ParseCddbMatch(matches[2], m));
    EXPECT_EQ(m.Category, "rock");
    EXPECT_EQ(m.DiscId, "940aac0d");
    EXPECT_EQ(m.Title, "Marina & the Diamonds / The Family Jewels");
    // A match whose category or id fails validation is refused outright, so no read can be built
    // from it.
    EXPECT_FALSE(ParseCddbMatch("../../etc 940aac0d x", m));
    EXPECT_FALSE(ParseCddbMatch("rock 940aac0d/.. x", m));
    // Without the dot line the list counts as incomplete and yields no matches.
    EXPECT_TRUE(CddbMatchLines(lines.mid(0, 3)).isEmpty()) << "no terminator";

    const QString sites = "210 Ok\n"
                          "gnudb.gnudb.org http 80 /~cddb/cddb.cgi N000.00 W000.00 Main server\n"
                          "gnudb.gnudb.org cddbp 8880 - N000.00 W000.00 Not over http\n"
                          "evil.org/x http 80 /cgi N0 W0 Bad host\n"
                          "ok.org http 80 relative N0 W0 Bad path\n"
                          "ok.org http 99999 /cgi N0 W0 Bad port\n"
                          "mirror.example.org http 8080 /cgi N1 W2 A mirror\n.\n";
    // Only http sites with a valid host, an absolute path and a port in range are kept. The cddbp
    // entry and the entries with a bad host, path or port are dropped.
    EXPECT_EQ(ParseCddbSites(sites),
              (QStringList{"gnudb.gnudb.org http 80 /~cddb/cddb.cgi N000.00 W000.00 Main server",
                           "mirror.example.org http 8080 /cgi N1 W2 A mirror"}));
    // A site list without its dot terminator, or one with a non-210 status, gives no sites at all.
    EXPECT_TRUE(ParseCddbSites(QString(sites).replace("\n.\n", "\n")).isEmpty()) << "cut off";
    EXPECT_TRUE(ParseCddbSites("401 no sites\n").isEmpty());
}

TEST(CddbEntry, ReadsARealAnswer)
{
    TCDDBEntry entry;
    const QStringList lines = ReadCddbEntryAnswer(ReadData("cddb-read-proto-5.answer"), entry);
    // The returned lines include the status line and the terminator.
    EXPECT_EQ(lines.front().left(3), "210");
    EXPECT_EQ(lines.back(), ".");
    EXPECT_EQ(entry.Category, "misc");
    EXPECT_EQ(entry.DiscId, "940aac0d");
    EXPECT_EQ(entry.Artist, "Marina & The Diamonds");
    EXPECT_EQ(entry.Title, "The Family Jewels");
    EXPECT_EQ(entry.Year, "2010");
    EXPECT_EQ(entry.Genre, "Pop");
    ASSERT_EQ(entry.TrackCount(), 13);
    // Track titles are indexed from 0, so 12 is the thirteenth track and 13 is past the end, which
    // gives an empty string.
    EXPECT_EQ(entry.TrackTitle(4), "Mowgli's Road");
    EXPECT_EQ(entry.TrackTitle(12), "Guilty");
    EXPECT_EQ(entry.TrackTitle(13), "");

    // Entries as stored, without a status line.
    for (const QString& name : QDir(QStringLiteral(VORNIX_TEST_DATA "/cddb/real")).entryList(QDir::Files)) {
        TCDDBEntry e;
        ReadCddbEntryAnswer(ReadData("real/" + name), e);
        EXPECT_GT(e.TrackCount(), 0) << name.toStdString();
        EXPECT_TRUE(IsCddbDiscId(e.DiscId)) << name.toStdString();
        EXPECT_FALSE(e.Artist.isEmpty()) << name.toStdString();
    }
}

TEST(CddbEntry, TitlesSplitAtTheDelimiter)
{
    struct TCase {
        const char* DTitle;
        const char* Artist;
        const char* Title;
    } cases[] = {
        {"Artist / Title", "Artist", "Title"},
        {"A / B / C", "A", "B / C"},          // two delimiters: the first splits
        {"AC/DC / Back in Black", "AC/DC", "Back in Black"}, // a slash in the artist
        {"Artist/Title", "Artist", "Title"},  // no spaced delimiter: the first slash
        {"Only one", "Only one", "Only one"},
        {"Disc /Title", "Disc", "Title"},
    };
    for (const TCase& c : cases) {
        const TCDDBEntry e = ParseText(QByteArray("DTITLE=") + c.DTitle);
        EXPECT_EQ(e.Artist, QString::fromUtf8(c.Artist)) << c.DTitle;
        EXPECT_EQ(e.Title, QString::fromUtf8(c.Title)) << c.DTitle;
    }
}

TEST(CddbEntry, MultiLineValuesEscapesAndTheEndOfTheTrackList)
{
    // Repeated keys continue the previous value. "\\" decodes to one backslash, "\n" and "\t" to
    // control characters. The empty TTITLE2 ends the track list, so TTITLE3 is ignored.
    const TCDDBEntry e = ParseText("DTITLE=Long Art\n"
                                   "DTITLE=ist / Ti\\\\tle\n"
                                   "TTITLE0=One\\nline\n"
                                   "TTITLE1=Tw\n"
                                   "TTITLE1=o\\t!\n"
                                   "TTITLE2=\n"
                                   "TTITLE3=Four\n");
    EXPECT_EQ(e.Artist, "Long Artist");
    EXPECT_EQ(e.Title, "Ti\\tle");
    EXPECT_EQ(e.TrackTitles, (QStringList{"One\nline", "Two\t!"}));
}

TEST(CddbEntry, TrackTitlesStopAt99)
{
    QByteArray text = "DTITLE=A / B\n";
    for (int i = 0; i < 120; ++i)
        text += "TTITLE" + QByteArray::number(i) + "=T\n";
    // Titles from index 99 on are dropped, which leaves 99 of the 120.
    EXPECT_EQ(ParseText(text.constData()).TrackCount(), 99);
}

TEST(CddbEntry, CharacterSets)
{
    TCDDBEntry utf8;
    ReadCddbEntryAnswer(ReadData("edge/entries/12340000"), utf8);
    EXPECT_EQ(utf8.Artist, QString::fromUtf8("A\u00efi"));
    // The same entry in ISO-8859-1.
    const QByteArray latin1 = QString::fromUtf8(ReadData("edge/entries/12340000")).toLatin1();
    TCDDBEntry old;
    ReadCddbEntryAnswer(latin1, old);
    EXPECT_EQ(old.Artist, QString::fromUtf8("A\u00efi"));
    EXPECT_EQ(old.TrackTitles, utf8.TrackTitles);
}

TEST(CddbEntry, EdgeEntriesGiveTheExpectedDiscTitles)
{
    const QDir entries(QStringLiteral(VORNIX_TEST_DATA "/cddb/edge/entries"));
    int checked = 0;
    for (const QString& name : entries.entryList(QDir::Files)) {
        QString expectedName = "edge/expected/" + name + ".txt";
        if (!QFile::exists(QStringLiteral(VORNIX_TEST_DATA "/cddb/") + expectedName))
            expectedName = "edge/expected/" + name + ".UTF8.txt";
        const QStringList expected = QString::fromUtf8(ReadData(expectedName)).split(u'\n');
        TCDDBEntry e;
        ReadCddbEntryAnswer(ReadData("edge/entries/" + name), e);
        for (const QString& line : expected) {
            if (line.startsWith("Artist:"))
                EXPECT_EQ(e.Artist, line.mid(7).trimmed()) << name.toStdString();
            if (line.startsWith("Title:"))
                EXPECT_EQ(e.Title, line.mid(6).trimmed()) << name.toStdString();
            if (line.startsWith("Year:"))
                EXPECT_EQ(e.Year, line.mid(5).trimmed()) << name.toStdString();
        }
        ++checked;
    }
    // A lower bound, so an empty or misplaced folder cannot pass silently.
    EXPECT_GE(checked, 16);
}

TEST(CddbEntry, RefusedAnswers)
{
    const QByteArray good = ReadData("cddb-read-proto-5.answer");
    struct TCase {
        const char* Why;
        QByteArray Bytes;
        const char* Key;
    } cases[] = {
        {"no match", ReadData("202_no_match_gnudb-test.answer"), "IDS_CDINFO3"},
        {"a query answer", ReadData("cddb-query-proto-1.answer"), "IDS_CDINFO4"},
        {"server error", "402 Server error.\r\n", "IDS_CDINFO4"},
        {"not an answer", "<html>gateway</html>\n", "IDS_CDINFO4"},
        {"category not [a-z]+", QByteArray(good).replace("210 misc", "210 ../m"), "IDS_CDDBBADANSWER"},
        {"identifier not 8 hex digits", QByteArray(good).replace("210 misc 940aac0d", "210 misc 940aac0"), "IDS_CDDBBADANSWER"},
        {"no terminator", good.left(good.lastIndexOf(".\r\n") >= 0 ? good.lastIndexOf(".\r\n") : good.lastIndexOf(".\n")), "IDS_CDDBTRUNCATED"},
        {"no DTITLE", "# xmcd\nDISCID=12345678\nTTITLE0=x\n", "IDS_CDDBBADANSWER"},
        {"empty", "", "IDS_CDDBBADANSWER"},
        {"over 1 MiB", good + QByteArray(kCddbMaxAnswerBytes, '#'), "IDS_CDDBTOOLARGE"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(RefusalKey(c.Bytes), QString::fromLatin1(c.Key)) << c.Why;
    // The unmodified answer must not be refused.
    EXPECT_EQ(RefusalKey(good), "");
}
