// The wordart figure: record and snapshot, drawing through the effects, the pixel object's
// caching, hit tests, templates, and a record written by hand loading, drawing and printing.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <limits>

#include "FigureTestSupport.h"
#include "figures/BmpScaleCanvas.h"
#include "figures/Linie.h"
#include "figures/Wordart.h"
#include "platform/Errors.h"
#include "platform/PrinterDevice.h"
#include "settings/KtRegIniFile.h"
#include "shapes/PixelWordart.h"
#include "shapes/WATransformFactory.h"
#include "support/FakeUiServices.h"
#include "support/PdfPage.h"
#include "support/RawRecord.h"
#include "support/ReferenceImage.h"
#include "trackers/TRectTracker.h"

namespace {

constexpr TColor kInk = RGB(0, 0, 160);

QByteArray RecordOf(TFigure& figure)
{
    TFilerFixture io;
    figure.WriteToFiler(io.Filer);
    return io.Stream.Data();
}

QByteArray SnapshotOf(TFigure& figure)
{
    TMemoryStream s;
    figure.WriteSnapshot(s);
    return s.Data();
}

// Reads every figure of the bytes; the stream must end exactly after the last.
std::vector<std::unique_ptr<TFigure>> ReadAll(const QByteArray& bytes, TFigureOwner* owner, int count)
{
    TMemoryStream stream(bytes);
    TEtikettFiler filer;
    filer.FStream = &stream;
    std::vector<std::unique_ptr<TFigure>> figures;
    for (int i = 0; i < count; ++i)
        figures.push_back(ReadFigure(filer, owner).Figure);
    EXPECT_EQ(stream.Remaining(), 0);
    return figures;
}

int CountColor(const QImage& image, TColor color, int tolerance = 60)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - int(color & 0xFF)) < tolerance && std::abs(qGreen(p) - int((color >> 8) & 0xFF)) < tolerance &&
                std::abs(qBlue(p) - int((color >> 16) & 0xFF)) < tolerance)
                ++n;
        }
    return n;
}

// The columns holding anything but white.
std::pair<int, int> InkColumns(const QImage& image)
{
    int first = image.width(), last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

class WordartTest : public ::testing::Test {
protected:
    void SetUp() override { TFakeUiServices::Instance().Clear(); }

    std::unique_ptr<TWordart> MakeWordart(double cx = 40, double cy = 30, double w = 60, double h = 20)
    {
        auto f = MakeFigure<TWordart>(&FDoc);
        f->SetCenterX(cx);
        f->SetCenterY(cy);
        f->SetWidth(w);
        f->SetHeight(h);
        f->SetFillColor(kInk);
        f->SetPenColor(clNoColor);
        return f;
    }

    static QImage Drawn(TWordart& f, int width, int height, float ppmmX = 4, float ppmmY = 4)
    {
        TBmpScaleCanvas canvas(width, height);
        canvas.SetPixelsPerMMX(ppmmX);
        canvas.SetPixelsPerMMY(ppmmY);
        f.Print(canvas);
        return canvas.Snapshot();
    }

    TFakeFigureDocument FDoc;
};

TEST_F(WordartTest, NewWordartIsBoldTextThatFillsItsBox)
{
    auto f = MakeWordart();
    const TPixelWordart& w = f->Wordart();
    EXPECT_EQ(f->Kind(), fkWordart);
    EXPECT_EQ(f->FileCode(), fcWordart);
    EXPECT_EQ(w.Lines(), QStringList{"Text"});
    EXPECT_EQ(w.Font().Name, "Arial");
    EXPECT_EQ(w.Font().Style, unsigned(fsBold));
    EXPECT_EQ(w.TransformName(), "TWAScherung");
    ASSERT_EQ(w.HotTrack().Count, 1);
    EXPECT_EQ(w.HotTrack().Items[0].XValue, 0.0f);
    // The tracker shows the effect's handle.
    auto* tracker = dynamic_cast<TRectTracker*>(f->Tracker());
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(tracker->HotTrack(), w.HotTrack());
    // Unsheared, the letters span the box: 60 x 20 mm at 4 pixels per mm about (160, 120).
    const TRect b = f->Wordart().GetBounds();
    // Across, the box is the line's advance: the ink keeps the side bearings.
    EXPECT_NEAR(b.Left, 40 + 5, 6);
    EXPECT_NEAR(b.Right, 280 - 5, 6);
    EXPECT_NEAR(b.Top, 80, 2);
    EXPECT_NEAR(b.Bottom, 160, 2);
}

TEST_F(WordartTest, RecordRoundTripIsByteExactAndMatchesAnIndependentWriter)
{
    auto f = MakeWordart();
    f->Wordart().SetLines({QStringLiteral("Grüße"), QStringLiteral("zwei")});
    f->Wordart().SetAlign(2);
    f->Wordart().SetLineSpacing(1.5f);
    f->Wordart().SetVertical(true);
    TFont font = f->Wordart().Font();
    font.SetSize(14);
    font.Color = RGB(1, 2, 3);
    font.Style = fsItalic | fsUnderline;
    f->Wordart().SetFont(font);
    f->Wordart().SetTransformName("TWAKreisRingOben");
    THotTrackItem item = f->Wordart().HotTrack().Items[0];
    item.XValue = 0.4f;
    f->CommitHandle(0, item);
    const QByteArray record = RecordOf(*f);

    auto back = ReadAll(record, &FDoc, 1);
    auto* copy = dynamic_cast<TWordart*>(back[0].get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Wordart().Lines(), f->Wordart().Lines());
    EXPECT_EQ(copy->Wordart().HotTrack(), f->Wordart().HotTrack());
    EXPECT_EQ(copy->Wordart().Font().Style, unsigned(fsItalic | fsUnderline));
    EXPECT_EQ(RecordOf(*copy), record);

    // The tail after the rectangle's values, written by the layout alone.
    TRawRecord tail;
    tail.Int(100).Int(2).Str("Gr\xfc\xdf" "e").Str("zwei").Int(2).Single(1.5f).Str("Arial").Int(14);
    tail.Long(0x030201).Bool(false).Bool(true).Bool(true).Bool(false).Str("TWAKreisRingOben").Bool(true);
    tail.Bytes(f->Wordart().HotTrack().ToBytes());
    EXPECT_TRUE(record.endsWith(tail.Data));
}

TEST_F(WordartTest, SnapshotRestoresTextLayoutAndParameters)
{
    auto f = MakeWordart();
    f->Wordart().SetLines({QStringLiteral("eins"), QStringLiteral("zwei")});
    f->Wordart().SetTransformName("TWASinusOben");
    THotTrackItem item = f->Wordart().HotTrack().Items[0];
    item.YValue = item.YMax;
    f->CommitHandle(0, item);
    const QByteArray before = SnapshotOf(*f);

    f->Wordart().SetLines({QStringLiteral("anders")});
    f->Wordart().SetTransformName("TWAAchteck");
    f->SetFontStyle(fsItalic, 0);
    TMemoryStream s(before);
    f->ReadSnapshot(s);
    EXPECT_EQ(s.Remaining(), 0);
    EXPECT_EQ(f->Wordart().Lines(), (QStringList{"eins", "zwei"}));
    EXPECT_EQ(f->Wordart().TransformName(), "TWASinusOben");
    EXPECT_EQ(f->Wordart().HotTrack().Items[0].YValue, item.YMax);
    EXPECT_EQ(SnapshotOf(*f), before);
    // Restoring the same state, as every drag frame does, keeps the converted text.
    f->Wordart().Rebuild();
    TMemoryStream again(before);
    f->ReadSnapshot(again);
    EXPECT_FALSE(f->Wordart().ContoursDirty());
    // A clone is the same figure.
    auto clone = f->Clone();
    EXPECT_EQ(SnapshotOf(*clone), before);
}

TEST_F(WordartTest, HandWrittenFileLoadsDrawsAndPrints)
{
    // A wordart written by the record layout, with an effect this build does not know, then
    // one bent as an arch, then a line: all three load and the stream ends after the line.
    auto wordart = [](const QByteArray& effect, const QByteArray& block) {
        TRawRecord r;
        r.Byte(fcWordart);
        for (double v : {50.0, 20.0, 80.0, 24.0, 0.0, 0.0, 0.0})
            r.Double(v);
        r.Bool(false).Double(0.2).Int(0).Long(0); // pen
        r.Long(RGB(200, 0, 0)).Int(0);             // the older fill layout: solid red
        r.Int(100).Int(1).Str("Wordart").Int(0).Single(1.0f).Str("Arial").Int(36).Long(0);
        r.Bool(true).Bool(false).Bool(false).Bool(false).Str(effect).Bool(false).Bytes(block);
        return r.Data;
    };
    QByteArray arch(kHotTrackBlockSize, '\0');
    arch[0] = 1;                             // one item
    const float radius = 0.3f, angle = 180.0f, lo = 0.0f, hiR = 0.5f, hiA = 360.0f;
    arch[4] = 1;                             // polar
    std::memcpy(arch.data() + 8, &radius, 4);
    std::memcpy(arch.data() + 12, &lo, 4);
    std::memcpy(arch.data() + 16, &hiR, 4);
    std::memcpy(arch.data() + 20, &angle, 4);
    std::memcpy(arch.data() + 24, &lo, 4);
    std::memcpy(arch.data() + 28, &hiA, 4);
    TRawRecord line;
    line.Byte(fcLinie);
    for (double v : {10.0, 10.0, 20.0, 0.0, 0.0, 0.0, 0.0})
        line.Double(v);
    line.Bool(false).Double(0.3).Int(0).Long(0);

    const QByteArray bytes = wordart("TWAGibtEsNicht", QByteArray(kHotTrackBlockSize, '\x7f')) +
                             wordart("TWAKreisRingOben", arch) + line.Data;
    auto figures = ReadAll(bytes, &FDoc, 3);
    auto* plain = dynamic_cast<TWordart*>(figures[0].get());
    auto* bent = dynamic_cast<TWordart*>(figures[1].get());
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(bent, nullptr);
    EXPECT_NE(dynamic_cast<TLinie*>(figures[2].get()), nullptr);
    EXPECT_TRUE(TFakeUiServices::Instance().Messages.isEmpty());
    EXPECT_EQ(plain->Wordart().TransformClassName(), "TWordartTransform");
    EXPECT_EQ(plain->Wordart().TransformName(), "TWAGibtEsNicht"); // kept as stored
    EXPECT_EQ(bent->Wordart().HotTrack().Items[0].YValue, 180.0f);

    // Undistorted, the text fills the 80 x 24 mm box; the arch leaves most of it white.
    const int plainInk = CountColor(Drawn(*plain, 400, 200), RGB(200, 0, 0));
    const int bentInk = CountColor(Drawn(*bent, 400, 200), RGB(200, 0, 0));
    EXPECT_GT(plainInk, 80 * 24 * 16 / 4);
    EXPECT_GT(bentInk, 300);
    EXPECT_LT(bentInk, plainInk);

    if (!HavePdfRenderer())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath("wordart.pdf");
    auto printer = TPrinterDevice::ForPdf(pdf);
    ASSERT_TRUE(printer->BeginDoc("wordart"));
    {
        TScaleCanvas canvas(*printer->Canvas());
        canvas.SetPixelsPerMMX(float(printer->ResolutionX() / 25.4));
        canvas.SetPixelsPerMMY(float(printer->ResolutionY() / 25.4));
        plain->Print(canvas);
    }
    ASSERT_TRUE(printer->EndDoc());
    printer.reset();
    const QImage page = RenderPdfPage(pdf); // 10 pixels per mm
    ASSERT_FALSE(page.isNull());
    // The page comes back in grey: the letters are dark within their box, nothing beside it.
    int inside = 0, outside = 0;
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 1100; ++x)
            if (qGray(page.pixel(x, y)) < 128)
                ++(x >= 95 && x < 905 && y >= 75 && y < 325 ? inside : outside);
    EXPECT_GT(inside, 800 * 240 / 5);
    EXPECT_EQ(outside, 0);
    // Printing leaves the text object in window pixels.
    EXPECT_EQ(plain->Wordart().Width(), FDoc.Canvas.WidthToPixel(80));
}

TEST_F(WordartTest, DamagedLineCountsAndSpacingsAreCaught)
{
    auto f = MakeWordart();
    const QByteArray good = RecordOf(*f);
    // The line count is the second Integer after the rectangle's values: find "100" then n.
    const QByteArray marker = QByteArray("\x02\x64\x00\x00\x00\x02\x01\x00\x00\x00", 10);
    const qsizetype at = good.lastIndexOf(marker);
    ASSERT_GT(at, 0);
    for (std::int32_t n : {-1, 1000, 0x7fffffff}) {
        QByteArray bad = good;
        const std::int32_t le = qToLittleEndian(n);
        bad.replace(at + 6, 4, reinterpret_cast<const char*>(&le), 4);
        TMemoryStream stream(bad);
        TEtikettFiler filer;
        filer.FStream = &stream;
        EXPECT_THROW(ReadFigure(filer, &FDoc), EReadError) << n;
    }

    // Spacings that are not numbers or absurd are kept within the dialog's reach.
    TPixelWordart w;
    const struct {
        float in, out;
    } spacings[] = {{std::numeric_limits<float>::quiet_NaN(), 1.0f},
                    {std::numeric_limits<float>::infinity(), TPixelWordart::kMaxLineSpacing},
                    {-3.0f, 0.0f},
                    {1e30f, TPixelWordart::kMaxLineSpacing},
                    {1.25f, 1.25f}};
    for (const auto& c : spacings) {
        w.SetLineSpacing(c.in);
        EXPECT_EQ(w.LineSpacing(), c.out) << c.in;
    }
    // Two lines with a huge spacing still render within the box.
    w.SetLines({QStringLiteral("a"), QStringLiteral("b")});
    w.SetLineSpacing(1e30f);
    w.SetCenterX(100);
    w.SetCenterY(50);
    w.SetWidth(100);
    w.SetHeight(60);
    const TRect b = w.GetBounds();
    EXPECT_GE(b.Top, 19);
    EXPECT_LE(b.Bottom, 81);
}

TEST_F(WordartTest, WidthFollowsTheHorizontalResolution)
{
    // A device with twice as many pixels across as down: the text stays in its 60 x 20 mm box.
    auto f = MakeWordart(40, 30, 60, 20);
    const QImage image = Drawn(*f, 700, 200, 8, 4);
    const auto [first, last] = InkColumns(image);
    EXPECT_GE(first, (40 - 30) * 8 - 2);
    EXPECT_LE(last, (40 + 30) * 8 + 2);
    EXPECT_GT(last - first, 0.9 * 60 * 8);

    // Twice the width doubles the letters' width and keeps their height.
    TRect narrow = f->Wordart().GetBounds();
    f->SetWidth(120);
    const TRect wide = f->Wordart().GetBounds();
    EXPECT_NEAR(wide.Right - wide.Left, 2 * (narrow.Right - narrow.Left), 3);
    EXPECT_EQ(wide.Bottom - wide.Top, narrow.Bottom - narrow.Top);
}

TEST_F(WordartTest, OnlyTextAndLayoutChangesConvertTheTextAgain)
{
    TPixelWordart w;
    w.SetLines({QStringLiteral("eins")});
    w.Rebuild();
    // Geometry, angle, effect and alignment of one horizontal line: the contours stay.
    w.SetWidth(50);
    w.SetAngle(30);
    w.SetTransformName("TWASinusOben");
    w.SetAlign(2);
    EXPECT_TRUE(w.Dirty());
    EXPECT_FALSE(w.ContoursDirty());
    w.SetLineSpacing(2);
    EXPECT_FALSE(w.ContoursDirty());
    // With two lines the alignment moves the lines against each other.
    w.SetLines({QStringLiteral("eins"), QStringLiteral("zweizwei")});
    w.Rebuild();
    w.SetAlign(1);
    EXPECT_TRUE(w.ContoursDirty());
    w.Rebuild();
    w.SetVertical(true);
    EXPECT_TRUE(w.ContoursDirty());
    // The same name again keeps the parameters; another name brings its defaults.
    THotTrackItem item = w.HotTrack().Items[0];
    item.YValue = item.YMin;
    w.SetHotTrackItem(0, item);
    w.SetTransformName("TWASinusOben");
    EXPECT_EQ(w.HotTrack().Items[0].YValue, item.YMin);
    w.SetTransformName("TWASinusUnten");
    EXPECT_EQ(w.HotTrack(), CreateWATransform("TWASinusUnten")->HotTrack());
}

TEST_F(WordartTest, FormatCommandsChangeFaceStyleFillAndAlignment)
{
    auto f = MakeWordart();
    EXPECT_TRUE(f->SetFontName("DejaVu Serif"));
    EXPECT_EQ(f->Wordart().Font().Name, "DejaVu Serif");
    EXPECT_TRUE(f->SetFontStyle(fsItalic | fsUnderline, 0));
    EXPECT_EQ(f->Wordart().Font().Style, unsigned(fsItalic | fsUnderline));
    EXPECT_FALSE(f->SetFontSize(30)); // the text always fills the box
    const struct {
        std::uint8_t horizontal, align;
    } aligns[] = {{0, 0}, {1, 2}, {2, 1}, {7, 1}};
    for (const auto& c : aligns) {
        EXPECT_TRUE(f->SetTextAlignment(c.horizontal, 1));
        EXPECT_EQ(f->Wordart().Align(), c.align) << int(c.horizontal);
    }
    EXPECT_TRUE(f->SetFontColor(RGB(0, 128, 0)));
    EXPECT_EQ(f->Fill().Kind(), fkSolid);
    EXPECT_EQ(f->Fill().Color(), RGB(0, 128, 0));

    // Without a fill the outline stays drawn with the pen.
    EXPECT_TRUE(f->SetFontColor(TColor(-1)));
    EXPECT_EQ(f->Fill().Kind(), fkNone);
    f->SetPenColor(RGB(0, 0, 0));
    f->SetPenWidth(0.5f);
    const QImage image = Drawn(*f, 320, 240);
    EXPECT_EQ(CountColor(image, RGB(0, 128, 0)), 0);
    EXPECT_GT(CountColor(image, clBlack, 80), 200);
}

TEST_F(WordartTest, HitsTheLettersButNotTheirHoles)
{
    auto f = MakeWordart(40, 30, 60, 20);
    f->Wordart().SetLines({QStringLiteral("O")});
    f->Wordart().SetTransformName("TWordartTransform");
    // 4 pixels per mm: the O fills 40 ... 280 x 80 ... 160, its hole is around the centre.
    EXPECT_TRUE(f->HitTest(TPoint{64, 120}));
    EXPECT_FALSE(f->HitTest(TPoint{160, 120}));
    EXPECT_FALSE(f->HitTest(TPoint{160, 20}));
    // Without a fill only the outlines hit.
    f->SetFillColor(clNoColor);
    EXPECT_FALSE(f->HitTest(TPoint{64, 120}));
    // Blank text has no polygons: nothing draws and nothing hits.
    f->Wordart().SetLines({QStringLiteral("   ")});
    f->SetFillColor(kInk);
    EXPECT_FALSE(f->HitTest(TPoint{160, 120}));
    EXPECT_EQ(CountColor(Drawn(*f, 320, 240), kInk), 0);
}

TEST_F(WordartTest, TemplateHoldsLinesEffectAndRoundedParameters)
{
    QTemporaryDir dir;
    TKtRegIniFile ini(dir.filePath("template.ini"));
    auto f = MakeWordart();
    f->Wordart().SetLines({QStringLiteral("oben"), QStringLiteral("unten")});
    f->Wordart().SetTransformName("TWAKreisRingOben");
    f->SaveTemplateProperties(ini, "Fig0");
    EXPECT_EQ(ini.ReadString("Fig0", "ClassName", ""), "TWordart");
    EXPECT_EQ(ini.ReadInteger("Fig0", "TextCount", 0), 2);
    EXPECT_EQ(ini.ReadString("Fig0", "Text0", ""), "oben");
    EXPECT_EQ(ini.ReadString("Fig0", "Text1", ""), "unten");
    EXPECT_EQ(ini.ReadString("Fig0", "Effekt", ""), "TWAKreisRingOben");
    EXPECT_EQ(ini.ReadString("Fig0", "Fontname", ""), "Arial");
    EXPECT_TRUE(ini.ReadBool("Fig0", "FontBold", false));
    EXPECT_EQ(ini.ReadString("Fig0", "FontItalic", "absent"), "absent");
    EXPECT_EQ(ini.ReadInteger("Fig0", "HotTrackDataAnzahl", 0), 1);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Fig0", "HotTrackData0XValue", 0), 0.3);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Fig0", "HotTrackData0YValue", 0), 180);
}

TEST_F(WordartTest, HandleDragsPreviewWithoutKeepingAndCommitOnRelease)
{
    auto f = MakeWordart();
    f->Wordart().SetTransformName("TWASinusOben");
    const THotTrackBlock before = f->Wordart().HotTrack();
    THotTrackItem item = before.Items[0];
    item.YValue = item.YMax;
    FDoc.Device.Clear();
    f->PreviewHandle(0, item);
    EXPECT_FALSE(FDoc.Device.Calls().empty()); // the envelope was drawn
    EXPECT_EQ(f->Wordart().HotTrack(), before);
    f->CommitHandle(0, item);
    EXPECT_EQ(f->Wordart().HotTrack().Items[0].YValue, item.YMax);
    EXPECT_EQ(dynamic_cast<TRectTracker*>(f->Tracker())->HotTrack(), f->Wordart().HotTrack());
}

// One line through every effect, upright and turned, frozen as a picture.
TEST_F(WordartTest, EveryEffectAtTwoAnglesMatchesItsReference)
{
    const QStringList effects = TWATransformFactory::Instance().ClassNames().mid(1);
    ASSERT_EQ(effects.size(), 32);
    constexpr int kColumns = 8;
    constexpr double kCellW = 30, kCellH = 22; // mm, at 2 pixels per mm
    TBmpScaleCanvas canvas(int(kColumns * kCellW * 2), int(8 * kCellH * 2));
    canvas.SetPixelsPerMMX(2);
    canvas.SetPixelsPerMMY(2);
    for (int i = 0; i < 64; ++i) {
        const int cell = i % 32;
        const int row = (cell / kColumns) + (i >= 32 ? 4 : 0);
        auto f = MakeWordart((cell % kColumns + 0.5) * kCellW, (row + 0.5) * kCellH, kCellW - 6, kCellH - 8);
        f->Wordart().SetLines({QStringLiteral("Wordart")});
        f->Wordart().SetTransformName(effects[cell]);
        f->SetAngle(i >= 32 ? 20 : 0);
        f->PaintTo(canvas);
    }
    EXPECT_TRUE(MatchesReference(canvas.Snapshot(), "wordart_figures"));
}

} // namespace
