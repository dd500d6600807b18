/*
 * Runs the stocks subcommand, which lists the built-in label stock catalogue and the user's own
 * stocks as JSON. The test first stores one own stock under number 107 in the Vorlagen settings
 * section, which the tool process reads as well. It then removes the section again so that other
 * tests see none.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "cli/CliTestSupport.h"
#include "document/TEtikett.h"
#include "settings/KtRegIniFile.h"

namespace {
// The tool reads the same private settings as this test (the XDG folders are inherited).
TCliRun RunStocksCli(const QStringList& args)
{
    return RunCli(QStringList{"stocks"} + args);
}
} // namespace

TEST(CliStocks, PrintsTheCatalogueAndOwnStocksWithTheirNumbers)
{
    Settings().DeleteSection("Vorlagen");
    TEtikett own;
    own.SetName("Eigene Etiketten");
    own.SetArticle("50,0 x 30,0 mm");
    own.SetLabelWidth(50);
    own.SetLabelHeight(30);
    own.SetColumns(4);
    own.SetRows(9);
    own.SaveToSettings("Vorlagen", "107");

    const TCliRun r = RunStocksCli({});
    // The section is removed before the assertions, so a failing ASSERT cannot leave it behind.
    Settings().DeleteSection("Vorlagen");
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    const QJsonArray list = QJsonDocument::fromJson(r.out).array();
    ASSERT_GE(list.size(), 81);
    // The last entry is left out because the catalogue numbers run 1, 2, 3 … without gaps, while
    // the own stock keeps its own number.
    for (int i = 0; i + 1 < list.size(); ++i)
        EXPECT_EQ(list[i].toObject()["number"].toInt(), i + 1);

    const QJsonObject first = list[0].toObject();
    for (const char* field : {"name", "article", "labelWidth", "labelHeight", "marginLeft", "marginTop", "gapX", "gapY",
                              "columns", "rows", "cornerRadius", "paperWidth", "paperHeight"})
        EXPECT_TRUE(first.contains(field)) << field;

    const QJsonObject last = list.last().toObject();
    EXPECT_EQ(last["number"].toInt(), 107);
    EXPECT_EQ(last["name"].toString(), "Eigene Etiketten");
    EXPECT_EQ(last["labelWidth"].toDouble(), 50);
    EXPECT_EQ(last["rows"].toInt(), 9);
    // Paper height was never set on the stock, so 297 is the value it carries without one.
    EXPECT_EQ(last["paperHeight"].toDouble(), 297);

    // 215.9 mm is the width of US Letter paper, so at least one catalogue entry must use it.
    bool letter = false;
    for (const QJsonValue& v : list)
        letter = letter || v.toObject()["paperWidth"].toDouble() == 215.9;
    EXPECT_TRUE(letter);
}

TEST(CliStocks, RefusesArguments)
{
    const TCliRun r = RunStocksCli({"extra"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.isEmpty());
}
