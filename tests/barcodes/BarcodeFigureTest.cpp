// The barcode figure: records and snapshots, decoding what the figure prints, the invalid
// box, and the hit region that follows the symbol.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "BarcodeTestSupport.h"
#include "barcodes/Barcode.h"
#include "figures/BmpScaleCanvas.h"
#include "figures/FigureTestSupport.h"

namespace {

std::unique_ptr<TBarcode> MakeBarcode(TFigureOwner* owner, int kind, const QString& text, double width = 40,
                                      double height = 20, double angle = 0)
{
    auto figure = MakeFigure<TBarcode>(owner);
    figure->SetCenterX(30);
    figure->SetCenterY(25);
    figure->SetWidth(width);
    figure->SetHeight(height);
    figure->SetAngle(angle);
    figure->Barcode().SetKind(std::uint8_t(kind));
    figure->Barcode().SetText(text);
    return figure;
}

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

class BarcodeFigure : public BarcodeTest {
protected:
    TFakeFigureDocument FDoc;
};

TEST_F(BarcodeFigure, RecordAndSnapshotRoundTripByteForByte)
{
    auto figure = MakeBarcode(&FDoc, bkCode39, QStringLiteral("AB-12"), 50, 18, 33);
    figure->Barcode().SetAddOn(QStringLiteral("xy"));
    figure->Barcode().SetCalcCheckDigit(false);
    figure->Barcode().SetShowText(false);
    figure->Barcode().SetAECOC(true);
    figure->Barcode().SetDataField(QStringLiteral("Artikel"));
    figure->SetFillColor(RGB(1, 2, 3));

    const QByteArray record = RecordOf(*figure);
    ASSERT_EQ(record.front(), char(19)); // the file code existing files carry
    TMemoryStream stream(record);
    TEtikettFiler filer;
    filer.FStream = &stream;
    TReadFigureResult r = ReadFigure(filer, &FDoc);
    EXPECT_EQ(stream.Remaining(), 0);
    auto* copy = dynamic_cast<TBarcode*>(r.Figure.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(RecordOf(*copy), record);
    EXPECT_EQ(copy->Barcode().Kind(), bkCode39);
    EXPECT_EQ(copy->Barcode().Text(), "AB-12");
    EXPECT_EQ(copy->Barcode().DataField(), "Artikel");
    EXPECT_TRUE(copy->Barcode().AECOC());
    EXPECT_FALSE(copy->Barcode().ShowText());

    const QByteArray snapshot = SnapshotOf(*figure);
    auto clone = figure->Clone();
    EXPECT_EQ(SnapshotOf(*clone), snapshot);
    EXPECT_EQ(RecordOf(*clone), record);
    auto* cloned = static_cast<TBarcode*>(clone.get());
    cloned->Barcode().SetKind(bkEAN13);
    cloned->Barcode().SetText(QStringLiteral("400638133393"));
    cloned->Barcode().SetDataField(QString());
    cloned->SetAngle(5);
    TMemoryStream s(snapshot);
    clone->ReadSnapshot(s);
    EXPECT_EQ(SnapshotOf(*clone), snapshot);
    EXPECT_EQ(cloned->Barcode().Kind(), bkCode39);
}

// Reading goes through the record the engine writes; a file of the older layout (no
// marker) loads with AECOC off and no data field.
TEST_F(BarcodeFigure, OlderRecordWithoutMarkerLoads)
{
    auto figure = MakeBarcode(&FDoc, bkEAN13, QStringLiteral("400638133393"));
    TFilerFixture io;
    io.Filer.WriteMarker(fcBarcode);
    figure->TRechteck::WriteData(io.Filer);
    io.Filer.WriteInteger(bkEAN13);
    io.Filer.WriteString(QStringLiteral("400638133393"));
    io.Filer.WriteString(QString());
    io.Filer.WriteBoolean(true);
    io.Filer.WriteBoolean(true);
    io.Rewind();
    TReadFigureResult r = ReadFigure(io.Filer, &FDoc);
    auto* copy = dynamic_cast<TBarcode*>(r.Figure.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Barcode().Kind(), bkEAN13);
    EXPECT_EQ(copy->Barcode().Text(), "400638133393");
    EXPECT_FALSE(copy->Barcode().AECOC());
    EXPECT_TRUE(copy->Barcode().DataField().isEmpty());
    EXPECT_TRUE(copy->Barcode().IsValid());
}

struct TFigureDecodeCase {
    int Kind;
    const char* Text;
    const char* Format;
    const char* Expected;
};

class BarcodeFigureDecode : public BarcodeFigure, public ::testing::WithParamInterface<TFigureDecodeCase> {};

TEST_P(BarcodeFigureDecode, PrintedFigureReadsBackAtEveryAngle)
{
    const TFigureDecodeCase& c = GetParam();
    for (const double angle : {0.0, 90.0, 17.0}) {
        SCOPED_TRACE(::testing::Message() << "angle " << angle);
        // Tall enough that a turned symbol still has a straight scan line through it.
        auto figure = MakeBarcode(&FDoc, c.Kind, QString::fromUtf8(c.Text), 30, angle == 17.0 ? 40 : 20, angle);
        ASSERT_TRUE(figure->Barcode().IsValid()) << figure->Barcode().InvalidReason().toStdString();
        const TDecoded decoded = DecodeWithZXing(RenderFigure(*figure));
        EXPECT_FLOAT_EQ(figure->Barcode().Angle(), float(angle));
        ASSERT_TRUE(decoded.Found);
        EXPECT_EQ(decoded.Format, c.Format);
        EXPECT_EQ(decoded.Text, c.Expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, BarcodeFigureDecode,
                         ::testing::Values(TFigureDecodeCase{bkEAN13, "400638133393", "EAN-13", "4006381333931"},
                                           TFigureDecodeCase{bkCode128, "ABC123456", "Code128", "ABC123456"}));

TEST_F(BarcodeFigure, InvalidTextDrawsTheBoxInsteadOfBars)
{
    auto figure = MakeBarcode(&FDoc, bkEAN13, QStringLiteral("4006381333932"));
    EXPECT_FALSE(figure->Barcode().IsValid());
    figure->PaintTo(FDoc.Canvas);
    const std::vector<TRecordedCall> texts = CallsNamed(FDoc.Device, "TextOut");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text, "Code ungültig");
    EXPECT_TRUE(FilledBoxes(FDoc.Device, RGB(0, 0, 0)).empty());
    // Still selectable: the centre hits.
    const TPoint centre{FDoc.Canvas.XToPixel(30), FDoc.Canvas.YToPixel(25)};
    EXPECT_TRUE(figure->HitTest(centre));
}

// A figure narrower than the symbol: the symbol overhangs it, and the hit test and the
// bounds follow the symbol.
TEST_F(BarcodeFigure, HitRegionAndBoundsFollowAnOverhangingSymbol)
{
    auto figure = MakeBarcode(&FDoc, bkCode128, QStringLiteral("ABCDEFGHIJ123456"), 4, 20);
    figure->UpdateEngineGeometry();
    const TRect symbol = figure->Barcode().GetBounds(FDoc.Canvas);
    const TRect box = FDoc.Canvas.RectToPixel(28, 15, 32, 35);
    ASSERT_LT(symbol.Left, box.Left - 10);
    const TPoint outside{(symbol.Left + box.Left) / 2, FDoc.Canvas.YToPixel(25)};
    EXPECT_TRUE(figure->HitTest(outside));
    EXPECT_FALSE(figure->HitTest(TPoint{symbol.Left - 20, FDoc.Canvas.YToPixel(25)}));
    const TRect bounds = figure->GetPixelBounds();
    EXPECT_LE(bounds.Left, symbol.Left);
    EXPECT_GE(bounds.Right, symbol.Right);
}

TEST_F(BarcodeFigure, EditTakesTheSizeOfTheSymbolOnOkOnly)
{
    auto figure = MakeBarcode(&FDoc, bkCode128, QStringLiteral("AB"), 40, 20);
    SetBarcodeDialogHandler([](TKtBarcode&) { return false; });
    EXPECT_FALSE(figure->Edit());
    EXPECT_DOUBLE_EQ(figure->Width(), 40);
    SetBarcodeDialogHandler([](TKtBarcode& b) {
        b.SetKind(bkCode39);
        b.SetText(QStringLiteral("HELLO"));
        return true;
    });
    EXPECT_TRUE(figure->Edit());
    SetBarcodeDialogHandler(nullptr);
    EXPECT_EQ(figure->Barcode().Text(), "HELLO");
    // The size the symbol had at the old geometry, plus a pixel.
    auto probe = MakeBarcode(&FDoc, bkCode39, QStringLiteral("HELLO"), 40, 20);
    probe->UpdateEngineGeometry();
    const TRect symbol = probe->Barcode().GetBounds(FDoc.Canvas);
    EXPECT_NEAR(figure->Width(), (symbol.Width() + 1) / 4.0, 1e-4);
    EXPECT_NEAR(figure->Height(), (symbol.Height() + 1) / 4.0, 1e-4);
}

} // namespace
