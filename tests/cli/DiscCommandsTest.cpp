/*
 * Runs the command-line tool through RunCli on the disc-id and cddb-entry commands and reads its
 * JSON output on stdout. disc-id turns a cue sheet and its image into track offsets, lead-out,
 * length and a CDDB disc id. cddb-entry parses a saved CDDB answer into artist, title, year,
 * genre, category, id and tracks. The tests expect exit code 0 on success, 1 when the input is
 * missing or refused, and 2 when an argument is missing.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "cli/CliTestSupport.h"

namespace {
// Joins the cddb folder under the VORNIX_TEST_DATA literal with a file name, giving the path of a
// stored server answer.
QString CddbData(const QString& name)
{
    return QStringLiteral(VORNIX_TEST_DATA "/cddb/") + name;
}
} // namespace

TEST(DiscIdCommand, PrintsTheIdentifierAndOffsetsOfAnImage)
{
    QTemporaryDir dir;
    QFile bin(dir.filePath("disc.bin"));
    ASSERT_TRUE(bin.open(QIODevice::WriteOnly));
    // At 75 frames per second a minute is 4500 frames of 2352 bytes each, so the image is 27000
    // frames long and its size sets the lead-out.
    bin.resize(qint64(6 * 4500) * 2352); // six minutes, sparse
    bin.close();
    // Track 2 starts at 03:00:00, frame 3 * 4500 = 13500 of the image.
    const QString cue = WriteFile(dir, "disc.cue",
                                  "FILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                                  "  TRACK 02 AUDIO\n    INDEX 01 03:00:00\n");
    const TCliRun run = RunCli({"disc-id", cue});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const QJsonObject o = QJsonDocument::fromJson(run.out).object();
    EXPECT_EQ(o["trackCount"].toInt(), 2);
    // Each offset is the image frame plus 150: track 1 goes from 0 to 150 and track 2 from 13500
    // to 13650.
    EXPECT_EQ(o["offsets"].toArray(), (QJsonArray{150, 3 * 4500 + 150}));
    EXPECT_EQ(o["leadOut"].toInt(), 6 * 4500 + 150);
    // 27150 frames is 362 s, and the first offset is 2 s, so 362 - 2 gives 360. The id below packs
    // the digit sum 13 as 0d, 360 as 0168 and the track count as 02.
    EXPECT_EQ(o["lengthSeconds"].toInt(), 360);
    // Digit sums 2 + 1 + 8 + 2 (2 s and 182 s), 360 s, 2 tracks.
    EXPECT_EQ(o["discId"].toString(), "0d016802");
}

TEST(DiscIdCommand, RefusesWhatIsNoAudioDisc)
{
    QTemporaryDir dir;
    // A cue sheet that does not exist is a failed run (exit 1), not a usage error.
    EXPECT_EQ(RunCli({"disc-id", dir.filePath("missing.cue")}).exitCode, 1);
    const QString junk = WriteFile(dir, "junk.cue", "this is no cue sheet\n");
    // Text that parses as no cue sheet also exits with 1, and it must explain why on stderr.
    const TCliRun run = RunCli({"disc-id", junk});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(run.err.isEmpty());
    // Leaving out the image argument is a usage error, exit 2.
    EXPECT_EQ(RunCli({"disc-id"}).exitCode, 2);
}

TEST(CddbEntryCommand, PrintsAnEntryAsTheClientReadsIt)
{
    const TCliRun run = RunCli({"cddb-entry", CddbData("cddb-read-proto-5.answer")});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const QJsonObject o = QJsonDocument::fromJson(run.out).object();
    EXPECT_EQ(o["artist"].toString(), "Marina & The Diamonds");
    EXPECT_EQ(o["title"].toString(), "The Family Jewels");
    EXPECT_EQ(o["year"].toString(), "2010");
    EXPECT_EQ(o["genre"].toString(), "Pop");
    EXPECT_EQ(o["category"].toString(), "misc");
    EXPECT_EQ(o["discId"].toString(), "940aac0d");
    // The proto-5 answer lists 13 track titles.
    EXPECT_EQ(o["tracks"].toArray().size(), 13);

    // A level-3 answer has no genre of its own: the category stands in.
    const QJsonObject older =
        QJsonDocument::fromJson(RunCli({"cddb-entry", CddbData("cddb-read-proto-3.answer")}).out).object();
    // With no genre line, the category "misc" fills the genre and the year stays empty.
    EXPECT_EQ(older["genre"].toString(), "misc");
    EXPECT_EQ(older["year"].toString(), "");
}

TEST(CddbEntryCommand, RefusesWhatTheClientRefuses)
{
    const TCliRun noMatch = RunCli({"cddb-entry", CddbData("202_no_match_gnudb-test.answer")});
    EXPECT_EQ(noMatch.exitCode, 1);
    // A 202 answer is refused with exit 1, and its German message is checked in the error text.
    EXPECT_TRUE(noMatch.err.contains("nicht in der Datenbank")) << noMatch.err.constData();
    QTemporaryDir dir;
    // One valid title line followed by 1 << 21 filler bytes (2 MiB) makes an oversized entry, and
    // the command must refuse it with exit 1.
    const QString big = WriteFile(dir, "big.txt", "DTITLE=a / b\n" + QByteArray(1 << 21, '#'));
    EXPECT_EQ(RunCli({"cddb-entry", big}).exitCode, 1);
    // An absent file fails with 1 like the other refused inputs.
    EXPECT_EQ(RunCli({"cddb-entry", dir.filePath("none")}).exitCode, 1);
}

TEST(CliHelp, NamesTheDiscCommands)
{
    const TCliRun run = RunCli({"--help"});
    // The help text must show each command with its argument placeholder.
    EXPECT_TRUE(run.out.contains("disc-id IMAGE.cue"));
    EXPECT_TRUE(run.out.contains("cddb-entry FILE"));
}
