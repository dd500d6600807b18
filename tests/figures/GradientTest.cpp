#include <gtest/gtest.h>

#include "document/uStreamHelp.h"
#include "figures/Gradient.h"
#include "platform/Errors.h"

namespace {

std::vector<std::pair<int, TColor>> Stops(const TGradientpalette& p)
{
    std::vector<std::pair<int, TColor>> result;
    for (int i = 0; i < p.StopCount(); ++i)
        result.emplace_back(p.Stop(i)->Position(), p.Stop(i)->Color());
    return result;
}

TEST(GradientMulDiv, RoundsHalvesAwayFromZero)
{
    struct Case {
        int a, b, c, expected;
    } cases[] = {{255, 30, 100, 77}, {255, 50, 100, 128}, {-255, 30, 100, -77}, {254, 128, 255, 127},
                 {7, 1, 2, 4},       {7, 1, -2, -4},      {1, 1, 0, -1},       {INT32_MAX, 2, 1, INT32_MAX}};
    for (const Case& c : cases)
        EXPECT_EQ(GradientMulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(Gradientpalette, DefaultTableRunsFromBlackToWhiteAlongTheSmoothstep)
{
    TGradientpalette p;
    EXPECT_EQ(p.ColorCount(), 256);
    EXPECT_EQ(Stops(p), (std::vector<std::pair<int, TColor>>{{0, clBlack}, {100, clWhite}}));
    ASSERT_EQ(p.Colors().size(), 256u);
    EXPECT_EQ(p.ColorAt(0), clBlack);
    EXPECT_EQ(p.ColorAt(255), clWhite);
    // Entry 128 is temporary entry 127 of 254: t = 0.5, smoothstep 0.5, 127.5 rounds to 128.
    EXPECT_EQ(p.ColorAt(128), RGB(128, 128, 128));
    // Entry 64 -> temporary 64: t = 64/254, w = t^2 (3 - 2t).
    const double t = 64.0 / 254;
    const int v = int(std::nearbyint(255 * t * t * (3 - 2 * t)));
    EXPECT_EQ(p.ColorAt(64), RGB(v, v, v));
    // The index is kept within the table.
    EXPECT_EQ(p.ColorAt(-5), clBlack);
    EXPECT_EQ(p.ColorAt(1000), clWhite);
}

TEST(Gradientpalette, BorderFillsBothEndsWithTheEndColours)
{
    TGradientpalette p;
    p.Stop(0)->SetColor(RGB(255, 0, 0));
    p.Stop(1)->SetColor(RGB(0, 0, 255));
    p.SetColorCount(255); // entry j is temporary entry j
    p.SetBorder(0.25);
    for (int j = 0; j <= 64; ++j)
        EXPECT_EQ(p.ColorAt(j), RGB(255, 0, 0)) << j;
    EXPECT_NE(p.ColorAt(80), RGB(255, 0, 0));
    for (int j = 191; j < 255; ++j)
        EXPECT_EQ(p.ColorAt(j), RGB(0, 0, 255)) << j;
    EXPECT_NE(p.ColorAt(175), RGB(0, 0, 255));

    p.SetBorder(0.9);
    EXPECT_DOUBLE_EQ(p.Border(), 0.49);
    p.SetBorder(-1);
    EXPECT_DOUBLE_EQ(p.Border(), 0);
    p.SetBorder(std::nan(""));
    EXPECT_DOUBLE_EQ(p.Border(), 0);
}

TEST(Gradientpalette, StopsAtOnePositionGiveTheMidpointColour)
{
    TGradientpalette p;
    p.SetColorCount(255);
    p.SetBorder(0.25);
    p.AddStop(100, RGB(255, 0, 0));
    // White and red both end at entry 191 (b): that entry gets their midpoint, the border
    // after it the last colour.
    EXPECT_EQ(p.ColorAt(191), RGB(255, 127, 127));
    EXPECT_EQ(p.ColorAt(192), RGB(255, 0, 0));
    EXPECT_EQ(p.ColorAt(190), clWhite);
}

TEST(Gradientpalette, ColourCountsBelowTwoAndAbsurdOnesStillGiveATable)
{
    struct Case {
        int count;
        std::size_t table;
    } cases[] = {{0, 2}, {1, 2}, {-7, 2}, {2, 2}, {100000, std::size_t(TGradientpalette::kMaxColorCount)}};
    for (const Case& c : cases) {
        TGradientpalette p;
        p.SetColorCount(c.count);
        EXPECT_EQ(p.ColorCount(), c.count); // kept as given
        ASSERT_EQ(p.Colors().size(), c.table) << c.count;
        EXPECT_EQ(p.ColorAt(0), clBlack);
        EXPECT_EQ(p.ColorAt(int(c.table) - 1), clWhite);
    }
}

TEST(Gradientpalette, EntryChangesResortAndReportTheChange)
{
    TGradientpalette p;
    int changes = 0;
    p.OnChange = [&] { ++changes; };
    TGradientEntry* red = p.AddStop(50, RGB(255, 0, 0));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(p.Stop(1), red);
    red->SetPosition(120); // kept within 0...100, after the white stop
    EXPECT_EQ(red->Position(), 100);
    red->SetPosition(-3);
    EXPECT_EQ(red->Position(), 0);
    EXPECT_EQ(p.Stop(1), red); // after the black stop already at 0
    red->SetPosition(10);
    red->SetPosition(10); // no change, no report
    red->SetColor(RGB(0, 255, 0));
    EXPECT_EQ(changes, 5);
    p.RemoveStop(red);
    EXPECT_EQ(p.StopCount(), 2);
    EXPECT_EQ(changes, 6);

    // A copy reports once and copies count and border.
    TGradientpalette q;
    q.SetColorCount(12);
    q.SetBorder(0.1);
    q.AddStop(30, RGB(1, 2, 3));
    changes = 0;
    p.Assign(q);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Stops(p), Stops(q));
    EXPECT_EQ(p.ColorCount(), 12);
    EXPECT_DOUBLE_EQ(p.Border(), 0.1);
}

TEST(Gradientpalette, NormalizingCompletesSortsAndPinsTheEnds)
{
    using S = std::vector<std::pair<int, TColor>>;
    struct Case {
        S in;
        S out;
    } cases[] = {
        {{}, {{0, clBlack}, {100, clBlack}}},
        {{{40, RGB(255, 0, 0)}}, {{0, clBlack}, {100, RGB(255, 0, 0)}}},
        {{{80, 1}, {20, 2}, {50, 3}}, {{0, 2}, {50, 3}, {100, 1}}},
    };
    for (const Case& c : cases) {
        TGradientpalette p;
        p.ClearStops();
        for (auto [pos, color] : c.in)
            p.AddStop(pos, color);
        p.Normalize();
        EXPECT_EQ(Stops(p), c.out);
    }
}

TEST(Gradientpalette, RecordClampsPositionsAndRefusesAbsurdCounts)
{
    TMemoryStream s;
    StreamWriteInt(s, 3);
    for (auto [pos, color] : {std::pair{-20, 0x0000FF}, {250, 0xFF0000}, {40, 0x00FF00}}) {
        StreamWriteInt(s, pos);
        StreamWriteInt(s, color);
    }
    s.SetPosition(0);
    TGradientpalette p;
    p.ReadRecord(s);
    EXPECT_EQ(Stops(p), (std::vector<std::pair<int, TColor>>{{0, 0x0000FF}, {40, 0x00FF00}, {100, 0xFF0000}}));
    (void)p.Colors(); // positions index the table: nothing out of range

    for (int n : {-1, TGradientpalette::kMaxStops + 1, INT32_MAX, 2 /* more than the bytes */}) {
        TMemoryStream bad;
        StreamWriteInt(bad, n);
        StreamWriteInt(bad, 0);
        StreamWriteInt(bad, 0);
        bad.SetPosition(0);
        EXPECT_THROW(p.ReadRecord(bad), EReadError) << n;
    }
}

} // namespace
