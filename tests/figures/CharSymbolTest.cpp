#include <gtest/gtest.h>

#include <QJsonObject>
#include <cmath>
#include <limits>

#include "FigureTestSupport.h"
#include "figures/BmpScaleCanvas.h"
#include "richtext/CharSymbol.h"
#include "richtext/SymbolFonts.h"
#include "support/RawRecord.h"
#include "support/ReferenceImage.h"

namespace {

// A contour list twice as wide as high: a filled box with a triangular hole.
TKonturList WideOutline()
{
    TKonturList list;
    TKontur& outer = list.Add();
    outer.MoveTo(0, 0);
    outer.LineTo(200, 0);
    outer.LineTo(200, 100);
    outer.LineTo(0, 100);
    outer.LineTo(0, 0);
    TKontur& hole = list.Add();
    hole.MoveTo(40, 20);
    hole.QuadTo(100, -20, 160, 20);
    hole.LineTo(100, 80);
    hole.LineTo(40, 20);
    return list;
}

std::unique_ptr<TCharSymbol> MakeSymbol(TFigureOwner* owner, double cx, double cy, double w, double h)
{
    auto symbol = MakeFigure<TCharSymbol>(owner);
    symbol->SetCenterX(cx);
    symbol->SetCenterY(cy);
    symbol->SetWidth(w);
    symbol->SetHeight(h);
    symbol->Recalc();
    return symbol;
}

QByteArray Written(TFigure& figure)
{
    TFilerFixture io;
    figure.WriteToFiler(io.Filer);
    return io.Stream.Data();
}

class CharSymbolTest : public ::testing::Test {
protected:
    void TearDown() override { SetCharSymbolDialogHandler(nullptr); }
    TFakeFigureDocument FDoc;
};

} // namespace

TEST_F(CharSymbolTest, BoxFitsTheRatioAndOddRatiosChangeNothing)
{
    struct TCase {
        double ratio, width, height;
    } cases[] = {
        {2.0, 40, 20},
        {0.5, 20, 40},
        {1.0, 40, 40},
        {0.0, 40, 40},
        {-1.0, 40, 40},
        {std::numeric_limits<double>::infinity(), 40, 40},
        {std::numeric_limits<double>::quiet_NaN(), 40, 40},
    };
    for (const TCase& c : cases) {
        auto symbol = MakeSymbol(&FDoc, 20, 20, 40, 40);
        symbol->FitToRatio(c.ratio);
        EXPECT_DOUBLE_EQ(symbol->Width(), c.width) << c.ratio;
        EXPECT_DOUBLE_EQ(symbol->Height(), c.height) << c.ratio;
    }
}

// The dialog's choice becomes the outlines, in the unit square, and the box its ratio; a
// character without outline (a space) gives the crossed square.
TEST_F(CharSymbolTest, EditTakesTheCharacterOrTheCrossedSquare)
{
    char32_t code = U'-';
    int asked = 0;
    SetCharSymbolDialogHandler([&](TCharSymbolChoice& choice) {
        ++asked;
        choice.FontName = QStringLiteral("DejaVu Sans");
        choice.Code = code;
        return code != 0;
    });
    auto symbol = MakeSymbol(&FDoc, 20, 20, 40, 40);
    ASSERT_TRUE(symbol->Edit());
    const TSingleRect unit = symbol->Contours().Bounds();
    EXPECT_EQ(unit, (TSingleRect{0, 0, 1, 1}));
    EXPECT_DOUBLE_EQ(symbol->Width(), 40);
    EXPECT_GT(symbol->Width() / symbol->Height(), 2.0); // a hyphen is wide and flat

    code = U' ';
    ASSERT_TRUE(symbol->Edit());
    EXPECT_EQ(symbol->Contours().Count(), 3); // square and both diagonals
    EXPECT_EQ(symbol->Contours().Bounds(), (TSingleRect{0, 0, 1, 1}));

    code = 0;
    const QByteArray before = Written(*symbol);
    EXPECT_FALSE(symbol->Edit());
    EXPECT_EQ(Written(*symbol), before);
    EXPECT_EQ(asked, 3);
}

TEST_F(CharSymbolTest, RecordAndSnapshotCarryTheOutlines)
{
    auto symbol = MakeSymbol(&FDoc, 30, 20, 40, 20);
    TKonturList outline = WideOutline();
    outline.Normalize();
    symbol->SetContours(outline);
    symbol->SetFillColor(RGB(0, 128, 0));

    const QByteArray bytes = Written(*symbol);
    EXPECT_EQ(std::uint8_t(bytes[0]), fcCharSymbol);
    TMemoryStream contours;
    outline.SaveToStream(contours);
    EXPECT_TRUE(bytes.endsWith(contours.Data())); // the outlines in their own encoding

    TMemoryStream in(bytes);
    TEtikettFiler filer;
    filer.FStream = &in;
    TReadFigureResult r = ReadFigure(filer, &FDoc);
    ASSERT_NE(r.Figure, nullptr);
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(r.Figure->Kind(), fkCharSymbol);
    EXPECT_EQ(Written(*r.Figure), bytes);
    EXPECT_EQ(Written(*symbol->Clone()), bytes);
    EXPECT_EQ(DescribeFigure(*r.Figure)["contours"].toInt(), 2);

    TMemoryStream snapshot;
    symbol->WriteSnapshot(snapshot);
    auto copy = MakeFigure<TCharSymbol>(&FDoc);
    snapshot.SetPosition(0);
    copy->ReadSnapshot(snapshot);
    EXPECT_EQ(Written(*copy), bytes);

    // A contour count beyond the bytes left is a damaged record, not a huge allocation.
    QByteArray damaged = bytes.left(bytes.size() - contours.Data().size());
    damaged += TRawRecord().Bytes(QByteArray("\xff\xff\xff\x7f", 4)).Data;
    TMemoryStream bad(damaged);
    TEtikettFiler badFiler;
    badFiler.FStream = &bad;
    EXPECT_THROW(ReadFigure(badFiler, &FDoc), EReadError);
}

TEST_F(CharSymbolTest, HitsInsideOnlyWithAFillAndNearTheOutlineAlways)
{
    // 4 pixels per mm: the box spans pixels 40 ... 200 x 40 ... 120; the hole's lower tip is
    // at (120, 104).
    auto symbol = MakeSymbol(&FDoc, 30, 20, 40, 20);
    TKonturList outline = WideOutline();
    outline.Normalize();
    symbol->SetContours(outline);
    symbol->SetFillColor(1);
    EXPECT_TRUE(symbol->HitTest({42, 80}));   // near the left edge
    EXPECT_FALSE(symbol->HitTest({60, 110})); // inside, but no fill
    symbol->SetFillColor(clBlack);
    EXPECT_TRUE(symbol->HitTest({60, 110}));
    EXPECT_FALSE(symbol->HitTest({120, 80})); // in the hole
    EXPECT_FALSE(symbol->HitTest({260, 80}));
}

TEST_F(CharSymbolTest, MissingFontsFallBackToAnInstalledSymbolFont)
{
    const QStringList symbols = ScalableFontFamilies(true);
    const QStringList all = ScalableFontFamilies(false);
    for (const QString& name : symbols)
        EXPECT_TRUE(all.contains(name)) << name.toStdString();
    EXPECT_FALSE(symbols.contains(QStringLiteral("DejaVu Sans")));
    EXPECT_EQ(SymbolFontOrFallback(QStringLiteral("dejavu sans")), QStringLiteral("DejaVu Sans"));
    const QString fallback = SymbolFontOrFallback(QStringLiteral("No Such Symbol Font 4711"));
    EXPECT_EQ(fallback, symbols.isEmpty() ? QStringLiteral("DejaVu Sans") : symbols.first());
}

TEST_F(CharSymbolTest, SymbolsMatchTheirReferenceImage)
{
    // A filled outline with a hole, the same turned with only a pen, and the crossed square.
    auto filled = MakeSymbol(&FDoc, 12, 8, 20, 10);
    TKonturList outline = WideOutline();
    outline.Normalize();
    filled->SetContours(outline);
    filled->SetFillColor(RGB(0, 128, 255));
    filled->SetPenColor(RGB(200, 0, 0));
    filled->SetPenWidth(0.5f);
    auto turned = MakeSymbol(&FDoc, 12, 24, 20, 10);
    turned->SetContours(outline);
    turned->SetAngle(30);
    turned->Recalc();
    turned->SetFillColor(1);
    turned->SetPenWidth(0.25f);
    auto crossed = MakeSymbol(&FDoc, 30, 16, 8, 20);
    crossed->SetFillColor(1);

    TBmpScaleCanvas canvas(160, 140);
    canvas.SetPixelsPerMMX(4);
    canvas.SetPixelsPerMMY(4);
    for (TCharSymbol* s : {filled.get(), turned.get(), crossed.get()})
        s->Print(canvas);
    EXPECT_TRUE(MatchesReference(canvas.Snapshot(), QStringLiteral("char_symbols")));
}
