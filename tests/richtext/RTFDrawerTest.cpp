#include <gtest/gtest.h>

#include <QStringList>
#include <cmath>

#include "figures/ScaleCanvas.h"
#include "platform/RecordingCanvas.h"
#include "richtext/RTFDrawer.h"
#include "RtfTestPrint.h"

namespace {

// Words 10 mm wide, spaces 2 mm, every token 5 mm high, characters 2 mm each: line breaks
// that do not depend on the fonts installed.
void SetSyntheticSizes(TRTFDrawer& d, float wordWidth = 10, float spaceWidth = 2)
{
    for (int i = 0; i < d.Count(); ++i) {
        TRTFToken& t = d.Tokens(i);
        t.Height = 5;
        t.Ascent = 4;
        if (t.Kind == rtkWord || t.Kind == rtkField) {
            t.Width = wordWidth;
            t.CharRight.clear();
            for (qsizetype k = 0; k < t.Text.size(); ++k)
                t.CharRight.push_back(wordWidth * float(k + 1) / float(t.Text.size()));
        } else if (t.Kind == rtkSpace) {
            t.Width = t.Text.isEmpty() ? 0 : spaceWidth;
        } else {
            t.Width = 0;
        }
        if (t.Kind == rtkAlign)
            t.Height = 0;
    }
}

// One entry per line: the texts of its tokens ("¶" for a paragraph end), then "/" and the
// alignment, and "." when the line ends a paragraph.
QStringList Lines(const TRTFDrawer& d)
{
    QStringList out;
    for (int l = 0; l < d.LineCount(); ++l) {
        const TRTFLine& line = d.Lines(l);
        QString s;
        for (int i = line.FirstToken; i <= line.LastToken; ++i) {
            const TRTFToken& t = d.Tokens(i);
            s += t.Kind == rtkParagraph ? QStringLiteral("¶") : t.Text;
        }
        s += "/" + QString::number(line.Align);
        if (line.EndsParagraph)
            s += ".";
        out << s;
    }
    return out;
}

QByteArray Rtf(const char* body)
{
    return QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Sans;}}\\f0\\fs24 ") + body + "}";
}

} // namespace

TEST(RTFDrawerLayout, BreaksLinesAsTheWidthsAllow)
{
    const struct {
        const char* name;
        const char* body;
        double width;
        QStringList lines;
    } cases[] = {
        {"all on one line", "aa bb cc", 100, {"aa bb cc/0."}},
        {"exactly full, the space after is dropped", "aa bb cc", 22, {"aa bb/0", "cc/0."}},
        {"a word that does not fit goes to the next line", "aa bb cc", 15, {"aa/0", "bb/0", "cc/0."}},
        {"words wider than the box stand alone", "aa bb cc", 5, {"aa/0", "bb/0", "cc/0."}},
        {"paragraph ends close lines", "aa\\par bb", 100, {"aa¶/0.", "bb/0."}},
        {"an empty paragraph is a line of its own", "aa\\par\\par bb", 100, {"aa¶/0.", "¶/0.", "bb/0."}},
        {"alignment of the paragraph", "\\qc aa\\par\\qr bb cc", 22, {"aa¶/1.", "bb cc/2."}},
        {"a hyphen is a break opportunity", "aa-bb", 15, {"aa-/0", "bb/0."}},
        {"zero width: every word alone", "aa bb", 0, {"aa/0", "bb/0."}},
    };
    for (const auto& c : cases) {
        TRTFDrawer d;
        d.SetRTF(Rtf(c.body));
        SetSyntheticSizes(d);
        d.Layout(c.width);
        EXPECT_EQ(Lines(d), c.lines) << c.name;
        EXPECT_EQ(d.LayoutWidth(), c.width);
    }
}

TEST(RTFDrawerLayout, LineSizesAndNothingForANegativeWidth)
{
    TRTFDrawer d;
    d.SetRTF(Rtf("aa bb\\par\\par cc"));
    SetSyntheticSizes(d);
    d.Tokens(3).Height = 7; // the first paragraph end: its format's height
    d.Layout(100);
    ASSERT_EQ(d.LineCount(), 3);
    EXPECT_FLOAT_EQ(d.Lines(0).Width, 22);
    EXPECT_EQ(d.Lines(0).SpaceCount, 1);
    EXPECT_FLOAT_EQ(d.Lines(0).Height, 7);
    EXPECT_FLOAT_EQ(d.Lines(1).Height, 5); // the empty paragraph keeps its font's height
    EXPECT_FLOAT_EQ(d.TextHeight(), 17);

    d.Layout(-1);
    EXPECT_EQ(d.LineCount(), 0);
    EXPECT_FLOAT_EQ(d.TextHeight(), 0);
}

TEST(RTFDrawerLayout, RealMeasuresBreakTheSameAtEveryZoom)
{
    TRTFDrawer d;
    d.SetRTF(Rtf("The quick brown fox jumps over the lazy dog again and again."));
    ASSERT_GT(d.Tokens(0).Width, 0);
    d.Layout(30);
    const QStringList at30 = Lines(d);
    EXPECT_GT(at30.size(), 1);
    // Drawing at another zoom uses the same layout.
    TRecordingCanvas device;
    TScaleCanvas canvas(device);
    for (float zoom : {0.5f, 1.0f, 3.0f}) {
        canvas.SetPixelsPerMMX(4);
        canvas.SetPixelsPerMMY(4);
        canvas.SetZoom(zoom);
        TRect r;
        d.DrawInBox(canvas, 0, 0, 0, 30, 100, 50, 50, r);
        EXPECT_EQ(Lines(d), at30) << zoom;
    }
}

namespace {

struct TDrawn {
    int X, Y;
    QString Text;
    int Right; // X + sum of the advances
};

std::vector<TDrawn> Drawn(const TRecordingCanvas& device)
{
    std::vector<TDrawn> out;
    for (const TRecordedCall& c : device.Calls()) {
        if (c.Name != "TextOutAdvances" && c.Name != "TextOut")
            continue;
        TDrawn d{c.Args.at(0), c.Args.at(1), c.Text, c.Args.at(0)};
        for (std::size_t k = 2; k < c.Args.size(); ++k)
            d.Right += c.Args[k];
        out.push_back(d);
    }
    return out;
}

// 10 pixels per mm, box 50 x 30 mm centred at (50, 50): from x 25 to 75, y 35 to 65 mm.
struct TBoxFixture {
    TBoxFixture() : Canvas(Device)
    {
        Canvas.SetPixelsPerMMX(10);
        Canvas.SetPixelsPerMMY(10);
    }
    TRecordingCanvas Device;
    TScaleCanvas Canvas;
    TRTFDrawer Drawer;
};

} // namespace

TEST(RTFDrawerBox, JustifiedLinesEndAtTheRightEdgeButTheLastIsNotStretched)
{
    TBoxFixture f;
    f.Drawer.SetRTF(Rtf("aa bb cc dd ee"));
    SetSyntheticSizes(f.Drawer);
    TRect r;
    f.Drawer.DrawInBox(f.Canvas, 3, 0, 0, 50, 30, 50, 50, r);
    // 50 mm: "aa bb cc dd" (46 mm), then "ee".
    const std::vector<TDrawn> words = [&] {
        std::vector<TDrawn> w;
        for (const TDrawn& d : Drawn(f.Device))
            if (d.Text != " ")
                w.push_back(d);
        return w;
    }();
    ASSERT_EQ(words.size(), 5u);
    EXPECT_EQ(words[0].X, 250);
    EXPECT_NEAR(words[3].Right, 750, 1); // the first line ends at the box's right edge
    EXPECT_EQ(words[4].X, 250);
    EXPECT_EQ(words[4].Right, 350); // the last line keeps its natural width
    EXPECT_EQ(r, f.Canvas.RectToPixel(25, 35, 75, 45));
}

TEST(RTFDrawerBox, AlignmentsPlaceTheLine)
{
    const struct {
        int hAlign, vAlign;
        int x, y; // device position of the first word
    } cases[] = {
        {0, 0, 250, 350}, {1, 0, 450, 350}, {2, 0, 650, 350},
        {0, 1, 250, 475}, {0, 2, 250, 600},
    };
    for (const auto& c : cases) {
        TBoxFixture f;
        f.Drawer.SetRTF(Rtf("aa"));
        SetSyntheticSizes(f.Drawer);
        TRect r;
        f.Drawer.DrawInBox(f.Canvas, c.hAlign, c.vAlign, 0, 50, 30, 50, 50, r);
        const std::vector<TDrawn> d = Drawn(f.Device);
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0].X, c.x) << c.hAlign << "/" << c.vAlign;
        // The line's top; the token's own ascent equals the line's.
        EXPECT_EQ(d[0].Y, c.y) << c.hAlign << "/" << c.vAlign;
    }
}

TEST(RTFDrawerBox, OverflowStartsAtTheTopAndDropsLinesBelowTheBox)
{
    for (int vAlign : {0, 1, 2}) {
        TBoxFixture f;
        // Eight lines of 5 mm in a 30 mm box: six fit.
        f.Drawer.SetRTF(Rtf("a1\\par a2\\par a3\\par a4\\par a5\\par a6\\par a7\\par a8"));
        SetSyntheticSizes(f.Drawer);
        TRect r;
        f.Drawer.DrawInBox(f.Canvas, 0, vAlign, 0, 50, 30, 50, 50, r);
        const std::vector<TDrawn> d = Drawn(f.Device);
        ASSERT_EQ(d.size(), 6u) << vAlign;
        EXPECT_EQ(d.front().Y, 350) << vAlign;
        EXPECT_EQ(d.back().Text, "a6");
        EXPECT_EQ(r.Bottom, f.Canvas.YToPixel(65));
    }
    // A box lower than one line still shows the first line.
    TBoxFixture f;
    f.Drawer.SetRTF(Rtf("a1\\par a2"));
    SetSyntheticSizes(f.Drawer);
    TRect r;
    f.Drawer.DrawInBox(f.Canvas, 0, 2, 0, 50, 2, 50, 50, r);
    ASSERT_EQ(Drawn(f.Device).size(), 1u);
}

TEST(RTFDrawerBox, ALoneWordWiderThanTheBoxIsShortenedToTheBox)
{
    TBoxFixture f;
    f.Drawer.SetRTF(Rtf("Abcdefghijklmnopqrstuvwxyz"));
    const TRTFToken& word = f.Drawer.Tokens(0);
    ASSERT_GT(word.Width, 20);
    TRect r;
    f.Drawer.DrawInBox(f.Canvas, 0, 0, 0, 20, 30, 50, 50, r);
    const std::vector<TDrawn> d = Drawn(f.Device);
    ASSERT_EQ(d.size(), 1u);
    const QString shown = d[0].Text;
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(word.Text.startsWith(shown));
    EXPECT_LE(WordWidth(word, shown, 720), 20);
    EXPECT_GT(WordWidth(word, word.Text.left(shown.size() + 1), 720), 20);
}

TEST(RTFDrawerBox, TurnedBoxTurnsPositionsAndFont)
{
    TBoxFixture f;
    f.Drawer.SetRTF(Rtf("aa"));
    SetSyntheticSizes(f.Drawer);
    TRect r;
    f.Drawer.DrawInBox(f.Canvas, 0, 0, 90, 50, 30, 50, 50, r);
    ASSERT_EQ(f.Device.Calls().size(), 1u);
    const TRecordedCall& c = f.Device.Calls()[0];
    // (250, 350) turned clockwise by 90 degrees about (500, 500).
    EXPECT_EQ(c.Args.at(0), 650);
    EXPECT_EQ(c.Args.at(1), 250);
    EXPECT_EQ(c.Font.Escapement, -900);

    TRect bounds;
    f.Drawer.RotatedBounds(f.Canvas, 90, 50, 30, 50, 50, bounds);
    // The text area (50 x 5 mm at the top) turned: a column at the right.
    EXPECT_EQ(bounds, (TRect{600, 250, 651, 751}));
}

TEST(RTFDrawerCell, TooSmallOrEmptyCellsDrawNothing)
{
    for (const auto& size : {std::pair{50.0, 0.0}, std::pair{0.0, 30.0}, std::pair{50.0, 4.0}}) {
        TBoxFixture f;
        f.Drawer.SetRTF(Rtf("aa"));
        SetSyntheticSizes(f.Drawer);
        TRect r{1, 2, 3, 4};
        f.Drawer.DrawInCell(f.Canvas, 0, size.first, size.second, 50, 50, r);
        EXPECT_TRUE(Drawn(f.Device).empty()) << size.first << "x" << size.second;
        if (size.first == 0 || size.second == 0) {
            EXPECT_EQ(r, TRect{});
        }
    }
}

TEST(RTFDrawerCell, LinesUseTheirOwnAlignmentAndLongWordsAreCut)
{
    TBoxFixture f;
    f.Drawer.SetRTF(Rtf("\\qr aa\\par\\qc bb\\par\\ql abcdefghij"));
    SetSyntheticSizes(f.Drawer);
    f.Drawer.Tokens(f.Drawer.Count() - 1).Width = 60; // wider than the cell
    auto& last = f.Drawer.Tokens(f.Drawer.Count() - 1).CharRight;
    for (std::size_t k = 0; k < last.size(); ++k)
        last[k] = 6.0f * float(k + 1);
    TRect r;
    f.Drawer.DrawInCell(f.Canvas, 0, 50, 30, 50, 50, r);
    const std::vector<TDrawn> d = Drawn(f.Device);
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].X, 650); // right
    EXPECT_EQ(d[1].X, 450); // centre
    EXPECT_EQ(d[2].X, 250);
    EXPECT_EQ(d[2].Text, "abcdefgh"); // 8 x 6 mm ends at the cell's right edge
    EXPECT_LE(d[2].Right, 750);
}
