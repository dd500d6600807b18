// The barcode engine: settings and kinds, the module rule, the invalid and "not
// implemented" boxes, regions and bounds, canvas state, and the stored values.

#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <cmath>
#include <limits>
#include <typeinfo>

#include "BarcodeTestSupport.h"
#include "barcodes/KtBarcode.h"
#include "barcodes/KtBarcode25.h"
#include "barcodes/KtBarcode39.h"
#include "barcodes/KtBarcodeEAN.h"
#include "document/Etifiler.h"
#include "figures/ScaleCanvas.h"
#include "platform/MemoryStream.h"
#include "platform/PrinterDevice.h"
#include "platform/Rounding.h"

namespace {

TEST(BarcodeModuleSize, Rule)
{
    struct TCase {
        int Dpi;
        double BoxWidth;
        int Units;
        double MinMM, MaxMM;
        int Dots;
    };
    const TCase cases[] = {
        {600, 1, 115, 0.27, 0.66, 7},    // trunc(6.38) + 1
        {300, 1000, 115, 0.27, 0.35, 4}, // trunc(4.13)
        {600, 50, 115, 0.27, 0.66, 10},  // trunc(50 / (115 / 600 x 25.4)) = trunc(10.27)
        {600, 500, 115, 0.27, 0.66, 15}, // trunc(15.59)
        {508, 1, 100, 0.15, 0.5, 4},     // 508 x 0.15 / 25.4 is exactly 3: lo = 4
        {600, 10, 0, 0.15, 0.5, 4},      // nothing to fit: lo
        {72, 1000, 115, 0.27, 0.35, 1},  // hi = trunc(0.99) = 0: still one dot
        {0, 1, 115, 0.27, 0.66, 7},      // unknown resolution: 600 dpi
        {-5, 1, 115, 0.27, 0.66, 7},
        {600, std::numeric_limits<double>::quiet_NaN(), 115, 0.27, 0.66, 7},
        {600, std::numeric_limits<double>::infinity(), 115, 0.27, 0.66, 15},
        {600, -20, 115, 0.27, 0.66, 7},
    };
    for (const TCase& c : cases) {
        const TModuleSize m = ChooseModuleSize(c.Dpi, c.BoxWidth, c.Units, c.MinMM, c.MaxMM);
        EXPECT_EQ(m.Dots, c.Dots) << c.Dpi << " dpi, " << c.BoxWidth << " mm";
        EXPECT_EQ(m.Dpi, c.Dpi > 0 ? c.Dpi : 600);
        EXPECT_DOUBLE_EQ(m.Unit, c.Dots * 25.4 / m.Dpi);
        EXPECT_DOUBLE_EQ(m.Width, c.Dots * c.Units * 25.4 / m.Dpi);
    }
}

TEST(BarcodeModuleSize, ComesFromTheCurrentPrinter)
{
    UsePdfPrinter(300);
    EXPECT_EQ(BarcodePrinterDpi(), 300);
    UsePdfPrinter(1200);
    EXPECT_EQ(BarcodePrinterDpi(), 1200);
    UsePdfPrinter(600);
    EXPECT_EQ(BarcodePrinterDpi(), 600);
}

using BarcodeEngine = BarcodeTest;

TEST_F(BarcodeEngine, Defaults)
{
    const TKtBarcode barcode;
    EXPECT_EQ(barcode.Kind(), bkCode25Interleaved);
    EXPECT_TRUE(barcode.CalcCheckDigit());
    EXPECT_TRUE(barcode.ShowText());
    EXPECT_FALSE(barcode.AECOC());
    EXPECT_EQ(barcode.Width(), 10.0f);
    EXPECT_EQ(barcode.Height(), 10.0f);
    EXPECT_EQ(typeid(barcode.Impl()), typeid(TKtBarcodeImplCode25Interleaved));
    EXPECT_TRUE(barcode.Text().isEmpty());
    EXPECT_FALSE(barcode.IsValid());
}

TEST_F(BarcodeEngine, KindNames)
{
    EXPECT_EQ(BarcodeKindName(0), "EAN 8");
    EXPECT_EQ(BarcodeKindName(4), "Code 2/5 Interleaved");
    EXPECT_EQ(BarcodeKindName(11), "UPC-E");
    EXPECT_EQ(BarcodeKindName(12), "");
    EXPECT_EQ(BarcodeKindName(-1), "");
}

TEST_F(BarcodeEngine, SetKindHandsEverySettingToTheNewSymbology)
{
    TKtBarcode barcode;
    barcode.SetCenterX(12);
    barcode.SetCenterY(34);
    barcode.SetWidth(56);
    barcode.SetHeight(78);
    barcode.SetAngle(30);
    barcode.SetText("ABC");
    barcode.SetAddOn("12");
    barcode.SetCalcCheckDigit(false);
    barcode.SetShowText(false);
    barcode.SetAECOC(true);
    barcode.SetDataField("Artikel");
    EXPECT_FALSE(barcode.IsValid()); // letters in 2/5

    barcode.SetKind(bkCode39);
    const TCustomKtBarcodeImpl& impl = barcode.Impl();
    EXPECT_EQ(impl.CenterX(), 12.0f);
    EXPECT_EQ(impl.CenterY(), 34.0f);
    EXPECT_EQ(impl.Width(), 56.0f);
    EXPECT_EQ(impl.Height(), 78.0f);
    EXPECT_EQ(impl.Angle(), 30.0f);
    EXPECT_EQ(impl.Text(), "ABC");
    EXPECT_EQ(impl.AddOn(), "12");
    EXPECT_FALSE(impl.CalcCheckDigit());
    EXPECT_FALSE(impl.ShowText());
    EXPECT_TRUE(impl.AECOC());
    EXPECT_TRUE(impl.DataField().isEmpty()); // stays with the engine
    EXPECT_EQ(barcode.DataField(), "Artikel");
    EXPECT_TRUE(barcode.IsValid()); // validated again by Code 39

    barcode.SetKind(bkEAN13);
    EXPECT_FALSE(barcode.IsValid());
    EXPECT_EQ(barcode.Text(), "ABC");
}

TEST_F(BarcodeEngine, SettersForwardAndMarkRealChanges)
{
    TKtBarcode barcode;
    barcode.SetChanged(false);
    barcode.SetWidth(10); // unchanged
    EXPECT_FALSE(barcode.Changed());
    barcode.SetWidth(20);
    EXPECT_TRUE(barcode.Changed());
    EXPECT_EQ(barcode.Impl().Width(), 20.0f);
    barcode.SetShowText(false);
    EXPECT_FALSE(barcode.Impl().ShowText());
    barcode.SetAngle(-45);
    EXPECT_EQ(barcode.Impl().Angle(), -45.0f);
    barcode.SetDataField("Nr");
    EXPECT_EQ(barcode.Impl().DataField(), "Nr");
    barcode.SetText("0815");
    EXPECT_EQ(barcode.GetCheckDigit(), "0"); // as 00815: 8*3 + 1 + 5*3 = 40
}

TEST_F(BarcodeEngine, KindsWithoutSymbologyDrawNotImplemented)
{
    TKtBarcode barcode;
    barcode.SetKind(128); // top bit ignored: EAN 8
    EXPECT_EQ(barcode.Kind(), 128);
    EXPECT_EQ(typeid(barcode.Impl()), typeid(TKtBarcodeImplCodeEAN8));

    for (const int kind : {12, 127, 255}) {
        barcode.SetKind(std::uint8_t(kind));
        barcode.SetText("123");
        EXPECT_EQ(typeid(barcode.Impl()), typeid(TCustomKtBarcodeImpl)) << kind;
        TRecordingCanvas device;
        TScaleCanvas canvas(device);
        barcode.Draw(canvas);
        const std::vector<TRecordedCall> texts = CallsNamed(device, "TextOut");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].Text, "Noch nicht implementiert");
        EXPECT_EQ(barcode.GetBounds(canvas), TRect{});
    }
}

// Screen canvas at 96 dpi for box, region and state checks.
class BarcodeBoxes : public BarcodeTest {
protected:
    BarcodeBoxes() : FScale(FDevice)
    {
        FScale.SetPixelsPerMMX(4);
        FScale.SetPixelsPerMMY(4);
        FBarcode.SetCenterX(30);
        FBarcode.SetCenterY(20);
        FBarcode.SetWidth(40);
        FBarcode.SetHeight(20);
    }

    TRecordingCanvas FDevice;
    TScaleCanvas FScale;
    TKtBarcode FBarcode;
};

TEST_F(BarcodeBoxes, EmptyTextDrawsNothingAndKeepsTheBox)
{
    FBarcode.Draw(FScale);
    EXPECT_TRUE(FDevice.Log().isEmpty());
    EXPECT_EQ(FBarcode.GetBounds(FScale), (TRect{40, 40, 200, 120}));
    EXPECT_TRUE(FBarcode.GetRegion(FScale).Contains(120, 80));
}

TEST_F(BarcodeBoxes, InvalidTextDrawsTheCrossedBox)
{
    FBarcode.SetKind(bkEAN13);
    FBarcode.SetText("4006381333932"); // wrong check digit
    FBarcode.Draw(FScale);
    const std::vector<TRecordedCall> polygons = CallsNamed(FDevice, "Polygon");
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0].Args, (std::vector<int>{40, 40, 200, 40, 200, 120, 40, 120}));
    EXPECT_EQ(polygons[0].Pen.Color, RGB(255, 0, 0));
    EXPECT_EQ(polygons[0].Pen.Style, TPenStyle::psSolid);
    EXPECT_EQ(polygons[0].Brush.Color, clWhite);
    const std::vector<TRecordedCall> lines = CallsNamed(FDevice, "LineTo");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Args, (std::vector<int>{200, 120}));
    EXPECT_EQ(lines[1].Args, (std::vector<int>{40, 120}));
    const std::vector<TRecordedCall> texts = CallsNamed(FDevice, "TextOut");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text, "Code ungültig");
    EXPECT_EQ(texts[0].Font.Color, clBlack);
    EXPECT_EQ(texts[0].Font.Name, "Arial");
    // The box is still the hit region, and the reason is there for the dialog.
    EXPECT_EQ(FBarcode.GetBounds(FScale), (TRect{40, 40, 200, 120}));
    EXPECT_FALSE(FBarcode.InvalidReason().isEmpty());

    // Turned by 90 degrees, the box stands upright about the same centre.
    FDevice.Clear();
    FBarcode.SetAngle(90);
    FBarcode.Draw(FScale);
    const std::vector<TRecordedCall> turned = CallsNamed(FDevice, "Polygon");
    ASSERT_EQ(turned.size(), 1u);
    EXPECT_EQ(turned[0].Args, (std::vector<int>{160, 0, 160, 160, 80, 160, 80, 0}));
    EXPECT_EQ(CallsNamed(FDevice, "TextOut")[0].Font.Escapement, -900);
    EXPECT_EQ(FBarcode.GetBounds(FScale), (TRect{80, 0, 160, 160}));
}

TEST_F(BarcodeBoxes, RegionFollowsTheSymbolNotTheFigure)
{
    FBarcode.SetKind(bkCode128);
    FBarcode.SetText("ABCDEFGHIJ");
    FBarcode.SetWidth(2); // far narrower than the quiet zones: the smallest module
    const TRect bounds = FBarcode.GetBounds(FScale);
    EXPECT_GT(bounds.Width(), 2 * 4 * 10);
    const TRegion& region = FBarcode.GetRegion(FScale);
    EXPECT_TRUE(region.Contains(bounds.Left + 1, 80));
    EXPECT_TRUE(region.Contains(bounds.Right - 1, 80));
    EXPECT_FALSE(region.Contains(bounds.Right + 2, 80));

    // At 30 degrees the region is the turned rectangle: its corners' box is larger, and
    // the corners of that box lie outside.
    FBarcode.SetAngle(30);
    const TRect turned = FBarcode.GetBounds(FScale);
    EXPECT_GT(turned.Height(), bounds.Height());
    EXPECT_FALSE(FBarcode.GetRegion(FScale).Contains(turned.Left + 1, turned.Top + 1));
    EXPECT_TRUE(FBarcode.GetRegion(FScale).Contains(120, 80));
}

TEST_F(BarcodeBoxes, DrawingLeavesTheCanvasAsItWas)
{
    FBarcode.SetKind(bkCode39);
    FBarcode.SetText("STATE");
    FBarcode.SetAngle(15);
    TFont font;
    font.Name = "Liberation Serif";
    font.Color = RGB(0, 0, 255);
    font.SetSize(20);
    FScale.SetFont(font);
    FScale.Pen() = TPen{RGB(1, 2, 3), 3, TPenStyle::psDash};
    FScale.Brush() = TBrush{RGB(4, 5, 6), TBrushStyle::bsCross};
    FBarcode.Draw(FScale);
    const std::vector<TRecordedCall> texts = CallsNamed(FDevice, "TextOut");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Font.Color, clBlack);
    EXPECT_EQ(FScale.GetFont(), font);
    EXPECT_EQ(FScale.Pen().Style, TPenStyle::psDash);
    EXPECT_EQ(FScale.Pen().Width, 3);
    EXPECT_EQ(FScale.Brush().Style, TBrushStyle::bsCross);
    EXPECT_EQ(FScale.Brush().Color, RGB(4, 5, 6));
}

TEST_F(BarcodeEngine, StoredValuesRoundTrip)
{
    TKtBarcode original;
    original.SetKind(bkEAN13);
    original.SetText("4006381333931"); // 13 digits from a file are accepted
    original.SetAddOn("52495");
    original.SetCalcCheckDigit(false);
    original.SetShowText(false);
    original.SetAECOC(true);
    original.SetDataField("EAN");

    TMemoryStream stream;
    TEtikettFiler writer;
    writer.FStream = &stream;
    original.WriteValues(writer);
    stream.SetPosition(0);
    TEtikettFiler reader;
    reader.FStream = &stream;
    TKtBarcode copy;
    copy.ReadValues(reader);
    EXPECT_EQ(stream.Remaining(), 0);
    EXPECT_EQ(copy.Kind(), bkEAN13);
    EXPECT_EQ(copy.Text(), "4006381333931");
    EXPECT_TRUE(copy.IsValid());
    EXPECT_EQ(copy.AddOn(), "52495");
    EXPECT_FALSE(copy.CalcCheckDigit());
    EXPECT_FALSE(copy.ShowText());
    EXPECT_TRUE(copy.AECOC());
    EXPECT_EQ(copy.DataField(), "EAN");

    TMemoryStream snapshot;
    original.WriteSnapshot(snapshot);
    snapshot.SetPosition(0);
    TKtBarcode restored;
    restored.ReadSnapshot(snapshot);
    EXPECT_EQ(snapshot.Remaining(), 0);
    EXPECT_EQ(restored.Kind(), bkEAN13);
    EXPECT_EQ(restored.Text(), "4006381333931");
    EXPECT_EQ(restored.AddOn(), "52495");
    EXPECT_TRUE(restored.AECOC());
    EXPECT_EQ(restored.DataField(), "EAN");
}

TEST_F(BarcodeEngine, OlderRecordsWithoutMarkerLoadWithDefaults)
{
    TMemoryStream stream;
    TEtikettFiler writer;
    writer.FStream = &stream;
    writer.WriteInteger(bkCode39);
    writer.WriteString("old");
    writer.WriteString("");
    writer.WriteBoolean(true);
    writer.WriteBoolean(false);
    writer.WriteInteger(777); // whatever follows the record
    stream.SetPosition(0);
    TEtikettFiler reader;
    reader.FStream = &stream;
    TKtBarcode barcode;
    barcode.SetAECOC(true);
    barcode.SetDataField("x");
    barcode.ReadValues(reader);
    EXPECT_EQ(barcode.Kind(), bkCode39);
    EXPECT_EQ(barcode.Impl().Text(), "OLD");
    EXPECT_TRUE(barcode.CalcCheckDigit());
    EXPECT_FALSE(barcode.ShowText());
    EXPECT_FALSE(barcode.AECOC());
    EXPECT_TRUE(barcode.DataField().isEmpty());
    EXPECT_EQ(reader.ReadInteger(), 777);
}

TEST_F(BarcodeEngine, TruncatedRecordRaisesAReadError)
{
    TMemoryStream stream;
    TEtikettFiler writer;
    writer.FStream = &stream;
    writer.WriteInteger(-1);
    writer.WriteInteger(bkCode128);
    writer.WriteString("cut");
    stream.SetPosition(0);
    TEtikettFiler reader;
    reader.FStream = &stream;
    TKtBarcode barcode;
    EXPECT_THROW(barcode.ReadValues(reader), EReadError);
}

TEST_F(BarcodeEngine, AssignSettingsCopiesEverythingButTheBox)
{
    TKtBarcode source;
    source.SetKind(bkUPCA);
    source.SetText("03600029145");
    source.SetAddOn("12");
    source.SetShowText(false);
    source.SetAECOC(true);
    source.SetDataField("UPC");
    source.SetWidth(99);
    TKtBarcode copy;
    copy.AssignSettings(source);
    EXPECT_EQ(copy.Kind(), bkUPCA);
    EXPECT_EQ(copy.DisplayText(), "036000291452");
    EXPECT_EQ(copy.BarPattern(), source.BarPattern());
    EXPECT_FALSE(copy.ShowText());
    EXPECT_TRUE(copy.AECOC());
    EXPECT_EQ(copy.DataField(), "UPC");
    EXPECT_EQ(copy.Width(), 10.0f);
}

TEST_F(BarcodeEngine, PrintsTurnedOntoAPdfPage)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("barcode.pdf");
    auto printer = TPrinterDevice::ForPdf(file);
    ASSERT_TRUE(printer->BeginDoc("barcode"));
    TScaleCanvas canvas(*printer->Canvas());
    canvas.SetMode(TScaler::smPrinter);
    TKtBarcode barcode;
    barcode.SetKind(bkEAN13);
    barcode.SetText("400638133393");
    barcode.SetCenterX(50);
    barcode.SetCenterY(60);
    barcode.SetWidth(30);
    barcode.SetHeight(25);
    barcode.SetAngle(45);
    barcode.Draw(canvas);
    const TRect bounds = barcode.GetBounds(canvas);
    ASSERT_TRUE(printer->EndDoc());
    EXPECT_GT(QFileInfo(file).size(), 1000);
    // Centred where the figure is, in the PDF's 1200 dpi.
    EXPECT_NEAR((bounds.Left + bounds.Right) / 2.0, 50 * 1200 / 25.4, 2);
    EXPECT_NEAR((bounds.Top + bounds.Bottom) / 2.0, 60 * 1200 / 25.4, 2);
    EXPECT_NEAR(bounds.Width(), bounds.Height(), 2); // any rectangle turned by 45 degrees
}

TEST_F(BarcodeEngine, RegionIsInDevicePixelsOnPrintersWithUnequalAxes)
{
    // One logical unit is 1/600 inch on both axes; the device has 300 dpi vertically.
    TRecordingCanvas device(TDeviceKind::Printer, 600, 300);
    TScaleCanvas canvas(device);
    canvas.SetMode(TScaler::smPrinter);
    TKtBarcode barcode;
    barcode.SetKind(bkCode128);
    barcode.SetText("ABC");
    barcode.SetCenterX(50);
    barcode.SetCenterY(50);
    barcode.SetWidth(1);
    barcode.SetHeight(20);
    const TRect bounds = barcode.GetBounds(canvas);
    EXPECT_NEAR((bounds.Left + bounds.Right) / 2.0, 50 * 600 / 25.4, 1);
    EXPECT_NEAR((bounds.Top + bounds.Bottom) / 2.0, 50 * 300 / 25.4, 1);
    EXPECT_NEAR(bounds.Height(), 20 * 300 / 25.4, 1);
    const int centre = RoundToInt(50 * 600 / 25.4);
    EXPECT_TRUE(canvas.PointInRegion(barcode.GetRegion(canvas), centre, centre));
    EXPECT_FALSE(canvas.PointInRegion(barcode.GetRegion(canvas), centre, centre + RoundToInt(11 * 600 / 25.4)));
}

TEST(BarcodeMatrix, TurnsClockwiseAboutTheCentre)
{
    TRwBarcodeImplCode39 impl;
    impl.SetCenterX(10);
    impl.SetCenterY(10);
    impl.SetAngle(90);
    TAffineMatrix m;
    impl.BuildRotation(m);
    const TFloatPoint p = TurnPoint(m, 20, 10);
    EXPECT_NEAR(p.X, 10, 1e-5);
    EXPECT_NEAR(p.Y, 20, 1e-5);
    impl.SetAngle(0);
    impl.BuildRotation(m);
    EXPECT_EQ(TurnPoint(m, 3.25, -7.5), (TFloatPoint{3.25, -7.5}));
}

} // namespace
