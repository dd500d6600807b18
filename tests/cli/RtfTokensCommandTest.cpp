/*
 * Runs the command-line tool's rtf-tokens subcommand on RTF files written to a temporary folder
 * and checks what it prints. RunRtfTokens only puts the subcommand in front of the arguments, and
 * the tests parse standard output as a JSON array of token objects. Exit code 0 means tokens were
 * printed, 1 means a file that could not be loaded or parsed, and 2 means a wrong argument count.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "cli/CliTestSupport.h"

namespace {
TCliRun RunRtfTokens(const QStringList& args)
{
    return RunCli(QStringList{"rtf-tokens"} + args);
}
} // namespace

TEST(CliRtfTokens, PrintsTheTokensAsJson)
{
    QTemporaryDir dir;
    const QString file = WriteFile(dir, "t.rtf",
                                  "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 Liberation Serif;}}"
                                  "{\\colortbl;\\red255\\green0\\blue0;}"
                                  "\\qc\\f0\\fs28\\b\\cf1 \\'cf\\'f0\\'e8-b\\b0  {\\field{\\*\\fldinst Name}{\\fldrslt P}}\\par x}");
    const TCliRun r = RunRtfTokens({file});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    const QJsonArray tokens = QJsonDocument::fromJson(r.out).array();
    // The hyphen ends the first word, so the break after it comes out as a space token with empty
    // text before the word that follows. Of the two blanks after \b0, the first ends the control
    // word and the second becomes a real space token.
    ASSERT_EQ(tokens.size(), 8);
    const QStringList kinds{"align", "word", "space", "word", "space", "field", "paragraph", "word"};
    for (int i = 0; i < tokens.size(); ++i)
        EXPECT_EQ(tokens[i].toObject()["kind"].toString(), kinds[i]) << i;

    EXPECT_EQ(tokens[0].toObject()["align"].toInt(), 1);
    const QJsonObject word = tokens[1].toObject();
    EXPECT_EQ(word["text"].toString(), QString::fromUtf8("При-"));
    EXPECT_EQ(word["font"].toString(), "Liberation Serif");
    // RTF sizes are in half points, so \fs28 gives 14.
    EXPECT_EQ(word["size"].toInt(), 14);
    EXPECT_EQ(word["style"].toInt(), 1);
    // Entry 1 of the colour table is pure red, because entry 0 is the empty one before the first
    // semicolon; the expected value holds red in the lowest byte.
    EXPECT_EQ(word["color"].toInteger(), 0x0000FF);
    EXPECT_EQ(word["charset"].toInt(), 204);
    EXPECT_EQ(tokens[2].toObject()["text"].toString(), "");
    EXPECT_EQ(tokens[4].toObject()["text"].toString(), " ");
    const QJsonObject field = tokens[5].toObject();
    EXPECT_EQ(field["text"].toString(), "<Name>");
    EXPECT_EQ(field["fieldName"].toString(), "Name");
    // \b0 switched bold off before the field, so the field token has style 0.
    EXPECT_EQ(field["style"].toInt(), 0);
}

TEST(CliRtfTokens, ExitCodesForBadFilesAndUsage)
{
    QTemporaryDir dir;
    // One closing brace too many.
    const TCliRun underflow = RunRtfTokens({WriteFile(dir, "u.rtf", "{\\rtf1 a}}")});
    EXPECT_EQ(underflow.exitCode, 1);
    EXPECT_TRUE(underflow.out.isEmpty());
    EXPECT_TRUE(underflow.err.contains("StackUnderflow")) << underflow.err.constData();

    const TCliRun missing = RunRtfTokens({dir.filePath("none.rtf")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(missing.err).contains("konnte nicht geladen werden"));

    // Hostile but readable input is not an error.
    const TCliRun open = RunRtfTokens({WriteFile(dir, "o.rtf", QByteArray(100000, '{') + "x\\'4")});
    // Still one token for 100000 unclosed groups and a hex escape with only one digit.
    EXPECT_EQ(open.exitCode, 0);
    EXPECT_EQ(QJsonDocument::fromJson(open.out).array().size(), 1);

    // No file and two files are both usage errors.
    EXPECT_EQ(RunRtfTokens({}).exitCode, 2);
    EXPECT_EQ(RunRtfTokens({"a.rtf", "b.rtf"}).exitCode, 2);
}
