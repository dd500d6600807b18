/*
 * Tests the new command, which writes an empty label document on a stock chosen by its number from
 * the list the stocks command prints. The written file is read back with info, and its sheet must
 * match that stock entry field by field. Usage errors exit with 2, and a path that cannot be
 * written exits with 1.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "cli/CliTestSupport.h"

namespace {

// Runs stocks and scans its JSON array for the entry whose number field equals the argument. It
// returns an empty object when none matches, which the caller asserts against.
QJsonObject StockNumbered(int number)
{
    const TCliRun stocks = RunCli({"stocks"});
    for (const QJsonValue& v : QJsonDocument::fromJson(stocks.out).array())
        if (v.toObject().value("number").toInt() == number)
            return v.toObject();
    return {};
}

TEST(CliNew, WritesAnEmptyDocumentOnTheChosenStock)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("neu.lab");
    const QJsonObject stock = StockNumbered(3);
    ASSERT_FALSE(stock.isEmpty());

    const TCliRun made = RunCli({"new", "--stock", "3", "-o", file});
    ASSERT_EQ(made.exitCode, 0) << made.err.constData();
    const TCliRun info = RunCli({"info", file});
    ASSERT_EQ(info.exitCode, 0) << info.err.constData();
    const QJsonObject doc = QJsonDocument::fromJson(info.out).object();
    const QJsonObject sheet = doc.value("sheet").toObject();
    // Each listed sheet key must equal the same key of the stock entry, and the failing key is
    // named in the message.
    for (const char* field : {"name", "article", "labelWidth", "labelHeight", "marginLeft", "marginTop", "gapX", "gapY",
                              "columns", "rows", "paperWidth", "paperHeight"})
        EXPECT_EQ(sheet.value(field), stock.value(field)) << field;
    const QJsonArray designs = doc.value("designs").toArray();
    ASSERT_EQ(designs.size(), 1);
    EXPECT_TRUE(designs[0].toObject().value("figures").toArray().isEmpty());

    // Writing the same file again with --orientation 1 replaces the document, and info then
    // reports orientation 1.
    ASSERT_EQ(RunCli({"new", "--stock", "3", "--orientation", "1", "-o", file}).exitCode, 0);
    EXPECT_EQ(QJsonDocument::fromJson(RunCli({"info", file}).out).object().value("sheet").toObject().value("orientation"),
              1);
}

TEST(CliNew, RefusesBadUsage)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("x.lab");
    // Each of these exits with 2: no arguments, no output, no stock, a stock that is not a number,
    // an unknown stock number, and orientation 2.
    for (const QStringList& args : {QStringList{"new"}, {"new", "--stock", "3"}, {"new", "-o", file},
                                    {"new", "--stock", "zwei", "-o", file}, {"new", "--stock", "99999", "-o", file},
                                    {"new", "--stock", "3", "--orientation", "2", "-o", file}})
        EXPECT_EQ(RunCli(args).exitCode, 2) << args.join(' ').toStdString();
    // A directory that does not exist is a write failure (exit 1), not bad usage.
    EXPECT_EQ(RunCli({"new", "--stock", "3", "-o", dir.filePath("missing/x.lab")}).exitCode, 1);
}

} // namespace
