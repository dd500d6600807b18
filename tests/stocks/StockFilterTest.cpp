#include <gtest/gtest.h>

#include "document/TEtikett.h"
#include "stocks/StockFilter.h"

namespace {
TEtikett Sheet(const QString& name, const QString& article, float w, float h)
{
    TEtikett s;
    s.SetName(name);
    s.SetArticle(article);
    s.SetLabelWidth(w);
    s.SetLabelHeight(h);
    return s;
}
} // namespace

TEST(StockFilter, MatchesByNameArticleTagsOrSize)
{
    const TEtikett address = Sheet("Universal-Etiketten 70 x 37, 24 pro Blatt", "DIN A4", 70, 37);
    const TEtikett rounded = Sheet("Adress-Etiketten 63,5 x 38,1", "DIN A4", 63.5f, 38.1f);
    const TEtikett cards = Sheet("Visitenkarten 85 x 55", "DIN A4", 85, 55);
    const QStringList cardTags{"business cards"};
    struct Case {
        const TEtikett* sheet;
        QStringList tags;
        const char* filter;
        bool match;
    } cases[] = {
        {&address, {}, "", true},
        {&address, {}, "   ", true},
        {&address, {}, "universal", true},
        {&address, {}, "UNIVERSAL blatt", true},
        {&address, {}, "universal karten", false},
        {&address, {}, "a4", true},
        {&cards, cardTags, "business", true},
        {&address, {}, "business", false},
        // Sizes, typed in the usual ways and in either orientation.
        {&address, {}, "70 x 37", true},
        {&address, {}, "70x37", true},
        {&address, {}, "70 X 37 mm", true},
        {&address, {}, "37 x 70", true},
        {&address, {}, "70 x 38", false},
        {&address, {}, "71 x 37", false},
        // While typing: the second side need only begin with what is there.
        {&address, {}, "70 x", true},
        {&address, {}, "70 x 3", true},
        {&address, {}, "70 x 4", false},
        {&rounded, {}, "63,5 x 38,1", true},
        {&rounded, {}, "63.5 x 38", true},
        {&rounded, {}, "63 x 38", false},
        {&rounded, {}, "38,1", true},
        {&rounded, {}, "63.5", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StockMatchesFilter(*c.sheet, c.tags, c.filter), c.match) << c.filter;
}
