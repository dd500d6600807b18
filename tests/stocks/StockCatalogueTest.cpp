/*
 * Tests for the stock catalogue: built-in entries loaded from the bundled data, catalogue JSON
 * parsing, own stocks kept in the "Vorlagen" settings section, and the numbering and article text
 * of own stocks. Built-in stocks are numbered by position from 1 and must stay below
 * kFirstOwnStockNumber, so they never clash with own stocks. LoadAllStocks puts the built-ins
 * first and own stocks after them, sorted by number, with keys that are not numbers placed last as
 * -1.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <limits>

#include "StocksTestSupport.h"
#include "stocks/StockCatalogue.h"

namespace {
const TStockEntry* FindByArticle(const std::vector<TStockEntry>& entries, const QString& article)
{
    for (const TStockEntry& e : entries)
        if (e.Sheet->Article() == article)
            return &e;
    return nullptr;
}

bool HasLabel(const std::vector<TStockEntry>& entries, float w, float h, float paperWidth)
{
    for (const TStockEntry& e : entries)
        if (e.Sheet->LabelWidth() == w && e.Sheet->LabelHeight() == h && e.Sheet->PaperWidth() == paperWidth)
            return true;
    return false;
}
} // namespace

TEST(StockCatalogue, BuiltinStocksAreNumberedAndFitTheirPaper)
{
    const std::vector<TStockEntry> entries = LoadBuiltinStocks();
    ASSERT_GE(entries.size(), 80u);
    // Keeping the catalogue below the first own number prevents a built-in stock from sharing a
    // number with an own stock.
    ASSERT_LT(entries.size(), size_t(kFirstOwnStockNumber));
    QSet<QString> names;
    for (size_t i = 0; i < entries.size(); ++i) {
        const TStockEntry& e = entries[i];
        const TEtikett& s = *e.Sheet;
        SCOPED_TRACE(s.Name().toStdString());
        // The number is the position plus one, and the key is that number as text.
        EXPECT_EQ(e.Number, int(i) + 1);
        EXPECT_EQ(e.Key, QString::number(e.Number));
        EXPECT_FALSE(names.contains(s.Name()));
        names.insert(s.Name());
        EXPECT_GT(s.LabelWidth(), 0);
        EXPECT_GT(s.LabelHeight(), 0);
        // Right edge = left margin + columns × width + gaps between columns; for example, 3 × 70
        // mm with no margin or gap gives exactly 210. The 0.01 tolerance absorbs float rounding.
        const double right = double(s.MarginLeft()) + s.Columns() * double(s.LabelWidth()) + (s.Columns() - 1) * double(s.GapX());
        const double bottom = double(s.MarginTop()) + s.Rows() * double(s.LabelHeight()) + (s.Rows() - 1) * double(s.GapY());
        EXPECT_LE(right, s.PaperWidth() + 0.01);
        EXPECT_LE(bottom, s.PaperHeight() + 0.01);
        // The corner radius may be at most half of the shorter side.
        EXPECT_LE(s.CornerRadius() * 2, std::min(s.LabelWidth(), s.LabelHeight()) + 0.01);
    }
    // Both paper families and the stocks people ask for most.
    EXPECT_TRUE(HasLabel(entries, 70, 37, 210));
    EXPECT_TRUE(HasLabel(entries, 85, 55, 210));
    EXPECT_TRUE(HasLabel(entries, 85, 54, 210));
    // The check uses the float values exactly as the catalogue stores them on 215.9-wide paper.
    EXPECT_TRUE(HasLabel(entries, 66.675f, 25.4f, 215.9f));
}

TEST(StockCatalogue, DiscStocksUseTheSpecialStockRegions)
{
    const std::vector<TStockEntry> entries = LoadBuiltinStocks();
    struct Case {
        const char* article;
        int clipRegions;
    } cases[] = {{"TX-7310", 3}, {"CD-2x117", 2}, {"CD-2x118-S", 2}, {"CD-MINI-3", 3}, {"TX-551X", 2}, {"ROUND-4x60", 1}};
    for (const Case& c : cases) {
        const TStockEntry* e = FindByArticle(entries, c.article);
        ASSERT_NE(e, nullptr) << c.article;
        // Disc stocks carry their article as the motif code.
        EXPECT_EQ(e->Sheet->MotifCode(), c.article);
        int clips = 0;
        // Counts the regions that clip, which must match the expected number for each article.
        for (int i = 0; i < e->Sheet->Regions().Count(); ++i)
            clips += e->Sheet->Regions().Items(i)->Clips() ? 1 : 0;
        EXPECT_EQ(clips, c.clipRegions) << c.article;
    }
    // The three-disc sheet may not be turned.
    EXPECT_TRUE(FindByArticle(entries, "TX-7310")->Sheet->Restrictions() & TEtikett::rsNoTurn);
}

TEST(StockCatalogue, DamagedEntriesAreLeftOutWithoutRenumberingTheRest)
{
    // Only the first and last entries are valid; the rest lack a name, have a zero width or column
    // count, have a negative margin, give the width as text, or hold 33 × 32 = 1056 labels.
    const QByteArray json = R"({"stocks": [
        {"name": "gut", "labelWidth": 70, "labelHeight": 37, "columns": 3, "rows": 8,
         "marginLeft": 0, "marginTop": 0.5, "gapX": 0, "gapY": 0, "tags": ["address"]},
        {"labelWidth": 70, "labelHeight": 37, "columns": 3, "rows": 8, "marginLeft": 0, "marginTop": 0, "gapX": 0, "gapY": 0},
        {"name": "ohne Breite", "labelWidth": 0, "labelHeight": 37, "columns": 3, "rows": 8, "marginLeft": 0, "marginTop": 0, "gapX": 0, "gapY": 0},
        {"name": "keine Spalte", "labelWidth": 70, "labelHeight": 37, "columns": 0, "rows": 8, "marginLeft": 0, "marginTop": 0, "gapX": 0, "gapY": 0},
        {"name": "negativ", "labelWidth": 70, "labelHeight": 37, "columns": 3, "rows": 8, "marginLeft": -1, "marginTop": 0, "gapX": 0, "gapY": 0},
        {"name": "Text", "labelWidth": "70", "labelHeight": 37, "columns": 3, "rows": 8, "marginLeft": 0, "marginTop": 0, "gapX": 0, "gapY": 0},
        {"name": "zu viele", "labelWidth": 1, "labelHeight": 1, "columns": 33, "rows": 32, "marginLeft": 0, "marginTop": 0, "gapX": 0, "gapY": 0},
        {"name": "Brief", "article": "US Letter", "labelWidth": 101.6, "labelHeight": 50.8, "columns": 2, "rows": 5,
         "marginLeft": 3.96875, "marginTop": 12.7, "gapX": 4.7625, "gapY": 0, "cornerRadius": 1.5,
         "paperWidth": 215.9, "paperHeight": 279.4, "cutMarks": "TA_DINA6"}
    ]})";
    const std::vector<TStockEntry> entries = ParseStockCatalogue(json);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Number, 1);
    EXPECT_EQ(entries[0].Sheet->Name(), "gut");
    // A missing paper width defaults to 210.
    EXPECT_EQ(entries[0].Sheet->PaperWidth(), 210);
    EXPECT_EQ(entries[0].Tags, QStringList{"address"});
    // The surviving Letter entry keeps number 8, its position in the list, so dropping bad entries
    // does not shift the numbers of the rest.
    EXPECT_EQ(entries[1].Number, 8);
    const TEtikett& letter = *entries[1].Sheet;
    EXPECT_EQ(letter.PaperWidth(), 215.9f);
    EXPECT_EQ(letter.PaperHeight(), 279.4f);
    EXPECT_EQ(letter.CornerRadius(), 1.5f);
    EXPECT_EQ(letter.CutMarks(), "TA_DINA6");
    EXPECT_EQ(letter.Article(), "US Letter");

    // Input that is not JSON yields an empty list instead of an error.
    EXPECT_TRUE(ParseStockCatalogue("{ not json").empty());
}

class OwnStocks : public StocksSettingsTest {};

TEST_F(OwnStocks, LoadInNumberOrderAndSkipMalformedValues)
{
    TEtikett sheet;
    // Keys are saved out of order, including one that is not a number.
    for (const char* key : {"1000", "105", "101", "Alt"}) {
        sheet.SetName(QStringLiteral("Eigen %1").arg(key));
        SaveOwnStock(sheet, key);
    }
    // A raw string under key 102 is not a readable sheet and must be skipped.
    Settings().WriteString("Vorlagen", "102", "210,297,70,37");
    const std::vector<TStockEntry> own = LoadOwnStocks();
    // The four saved stocks come back sorted 101, 105, 1000, with the non-numeric key last as -1.
    ASSERT_EQ(own.size(), 4u);
    EXPECT_EQ(own[0].Number, 101);
    EXPECT_EQ(own[1].Number, 105);
    EXPECT_EQ(own[2].Number, 1000);
    EXPECT_EQ(own[3].Number, -1);
    EXPECT_EQ(own[3].Key, "Alt");
    EXPECT_EQ(own[1].Sheet->Name(), "Eigen 105");
    // -1 is not treated as an own stock number.
    EXPECT_FALSE(IsOwnStockNumber(own[3].Number));

    const std::vector<TStockEntry> all = LoadAllStocks();
    EXPECT_EQ(all.size(), LoadBuiltinStocks().size() + 4);
    // Own stocks follow the catalogue, so the non-numeric key is the last entry of all.
    EXPECT_EQ(all.back().Key, "Alt");
}

TEST(OwnStockNumbers, NextNumberIsOneAboveTheHighestOwnNumber)
{
    auto entries = [](std::initializer_list<int> numbers) {
        std::vector<TStockEntry> list;
        for (int n : numbers)
            list.push_back(TStockEntry{n, QString::number(n), nullptr, {}});
        return list;
    };
    // With no own stocks, numbering starts at 101; catalogue numbers below that are ignored.
    EXPECT_EQ(NextOwnStockNumber(entries({})), 101);
    EXPECT_EQ(NextOwnStockNumber(entries({1, 2, 96})), 101);
    EXPECT_EQ(NextOwnStockNumber(entries({1, 101, 105})), 106);
    // The last entry is not the highest: its successor would collide with 105.
    EXPECT_EQ(NextOwnStockNumber(entries({1, 105, 101})), 106);
    // A -1 entry does not count towards the highest number.
    EXPECT_EQ(NextOwnStockNumber(entries({1, -1})), 101);
    EXPECT_EQ(NextOwnStockNumber(entries({101, std::numeric_limits<int>::max()})), 102);
}

TEST(OwnStockArticle, LabelSizeWithOneDecimalInTheLocalesFormat)
{
    EXPECT_EQ(OwnStockArticle(63.5f, 38.1f, QLocale(QLocale::German, QLocale::Germany)), "63,5 x 38,1 mm");
    EXPECT_EQ(OwnStockArticle(63.5f, 38.1f, QLocale::c()), "63.5 x 38.1 mm");
    // Values are rounded to one decimal, so 0.04 shows as "0,0", and 1200 is written without a
    // thousands separator.
    EXPECT_EQ(OwnStockArticle(1200, 0.04f, QLocale(QLocale::German, QLocale::Germany)), "1200,0 x 0,0 mm");
}
