// EAN 8, EAN 13, UPC-A and UPC-E: check digits, exact bar patterns, add-ons, the cases that
// draw the invalid box, and the retail layout (guard bars, add-on, AECOC heights).

#include <QString>
#include <algorithm>

#include "BarcodeTestSupport.h"
#include "barcodes/KtBarcode.h"
#include "barcodes/KtBarcodeEAN.h"
#include "figures/ScaleCanvas.h"

namespace {

QString Join(std::initializer_list<const char*> parts)
{
    QString s;
    for (const char* p : parts)
        s += QLatin1StringView(p);
    return s;
}

struct TTestBarcode : TKtBarcode {
    TTestBarcode(int kind, const QString& text, const QString& addOn = {})
    {
        SetKind(std::uint8_t(kind));
        SetText(text);
        SetAddOn(addOn);
    }
};

using RetailBarcode = BarcodeTest;

TEST_F(RetailBarcode, CheckDigits)
{
    struct TCase {
        int Kind;
        const char* Text;
        const char* Check;
    };
    const TCase cases[] = {
        {bkEAN8, "9638507", "4"},       {bkEAN8, "5512345", "7"},       {bkEAN8, "96385074", ""},
        {bkEAN13, "400638133393", "1"}, {bkEAN13, "590123412345", "7"}, {bkEAN13, "40063813339", ""},
        {bkUPCA, "03600029145", "2"},   {bkUPCA, "01234567890", "5"},   {bkUPCA, "0360002914", ""},
        {bkUPCE, "425261", "4"},        {bkUPCE, "0425261", "4"},       {bkUPCE, "0123453", "1"},
        {bkUPCE, "1425261", ""},        {bkUPCE, "42526", ""},
    };
    for (const TCase& c : cases) {
        const TTestBarcode barcode(c.Kind, QString::fromLatin1(c.Text));
        EXPECT_EQ(barcode.GetCheckDigit(), QString::fromLatin1(c.Check)) << c.Kind << " " << c.Text;
    }
}

TEST_F(RetailBarcode, UpcEExpandsByTheZeroSuppressionRule)
{
    EXPECT_EQ(TRwBarcodeImplCodeUPC_E::ExpandToUpcA("0425261"), "04210000526");
    EXPECT_EQ(TRwBarcodeImplCodeUPC_E::ExpandToUpcA("0123453"), "01230000045");
    EXPECT_EQ(TRwBarcodeImplCodeUPC_E::ExpandToUpcA("0123414"), "01234000001");
    EXPECT_EQ(TRwBarcodeImplCodeUPC_E::ExpandToUpcA("0123457"), "01234500007");
}

TEST_F(RetailBarcode, ExactPatterns)
{
    struct TCase {
        int Kind;
        const char* Text;
        const char* Display;
        QString Pattern;
    };
    const TCase cases[] = {
        // First digit 4 selects A B A A B B for the digits 2-7.
        {bkEAN13, "400638133393", "4006381333931",
         Join({"111", "3211", "1123", "1114", "1411", "3121", "1222", "11111", "1411", "1411", "1411", "3112",
               "1411", "2221", "111"})},
        {bkEAN8, "9638507", "96385074",
         Join({"111", "3112", "1114", "1411", "1213", "11111", "1231", "3211", "1312", "1132", "111"})},
        {bkUPCA, "03600029145", "036000291452",
         Join({"111", "3211", "1411", "1114", "3211", "3211", "3211", "11111", "2122", "3112", "2221", "1132",
               "1231", "2122", "111"})},
        // Check digit 4 selects B A B B A A.
        {bkUPCE, "425261", "04252614",
         Join({"111", "2311", "2122", "1321", "2212", "1114", "2221", "111111"})},
    };
    for (const TCase& c : cases) {
        const TTestBarcode barcode(c.Kind, QString::fromLatin1(c.Text));
        EXPECT_EQ(barcode.DisplayText(), QString::fromLatin1(c.Display)) << c.Text;
        EXPECT_EQ(barcode.BarPattern(), c.Pattern) << c.Text;
    }
    EXPECT_EQ(PatternUnits(TTestBarcode(bkEAN8, "9638507").BarPattern()), 67);
    EXPECT_EQ(PatternUnits(TTestBarcode(bkEAN13, "400638133393").BarPattern()), 95);
    EXPECT_EQ(PatternUnits(TTestBarcode(bkUPCA, "03600029145").BarPattern()), 95);
    EXPECT_EQ(PatternUnits(TTestBarcode(bkUPCE, "425261").BarPattern()), 51);
}

TEST_F(RetailBarcode, AddOns)
{
    // 12 mod 4 = 0: A A.
    EXPECT_EQ(AddOnPattern("12"), Join({"112", "2221", "11", "2122"}));
    // 3 (5 + 4 + 5) + 9 (2 + 9) = 141: checksum 1, B A B A A.
    EXPECT_EQ(AddOnPattern("52495"), Join({"112", "1321", "11", "2122", "11", "2311", "11", "3112", "11", "1231"}));
    // 3 mod 4: B B.
    EXPECT_EQ(AddOnPattern("07"), Join({"112", "1123", "11", "2131"}));
    EXPECT_EQ(PatternUnits(AddOnPattern("52495")), 47);
    for (const char* bad : {"", "1", "123", "1234", "123456", "1a"})
        EXPECT_EQ(AddOnPattern(QString::fromLatin1(bad)), "") << bad;

    const QString main = TTestBarcode(bkEAN13, "400638133393").BarPattern();
    EXPECT_EQ(TTestBarcode(bkEAN13, "400638133393", "12").BarPattern(), main + "505" + AddOnPattern("12"));
    // An invalid add-on is left out; the symbol itself stays valid.
    const TTestBarcode invalidAddOn(bkEAN13, "400638133393", "123");
    EXPECT_EQ(invalidAddOn.BarPattern(), main);
    EXPECT_TRUE(invalidAddOn.IsValid());
}

TEST_F(RetailBarcode, TextsThatDrawTheInvalidBox)
{
    struct TCase {
        int Kind;
        const char* Text;
        bool Valid;         // FValid after SetText
        const char* Reason; // problem key; empty when a symbol is drawn
    };
    const TCase cases[] = {
        {bkEAN8, "9638507", true, ""},
        {bkEAN8, "96385074", true, ""},
        {bkEAN8, "96385075", false, kBarcodeBadCheckDigit}, // typed check digit is wrong
        {bkEAN8, "963850", false, kBarcodeBadLength},
        {bkEAN8, "963850749", false, kBarcodeBadLength},
        {bkEAN8, "96385a7", false, kBarcodeBadChar},
        {bkEAN13, "4006381333931", true, ""},
        {bkEAN13, "4006381333932", false, kBarcodeBadCheckDigit},
        {bkEAN13, "40063813339", false, kBarcodeBadLength},
        {bkUPCA, "036000291452", false, kBarcodeBadLength},
        {bkUPCA, "0360002914 ", false, kBarcodeBadChar},
        {bkUPCE, "0123453", true, ""},
        {bkUPCE, "0120453", true, kBarcodeNoUpcE}, // d6 = 3 needs d3 of 3 or more
        {bkUPCE, "0123044", true, kBarcodeNoUpcE}, // d6 = 4 needs d4 other than 0
        {bkUPCE, "0123405", true, kBarcodeNoUpcE}, // d6 of 5-9 needs d5 other than 0
        {bkUPCE, "1425261", true, kBarcodeNoUpcE}, // number system 1
        {bkUPCE, "42526", false, kBarcodeBadLength},
        {bkUPCE, "04252614", false, kBarcodeBadLength},
    };
    for (const TCase& c : cases) {
        const TTestBarcode barcode(c.Kind, QString::fromLatin1(c.Text));
        EXPECT_EQ(barcode.IsValid(), c.Valid) << c.Text;
        EXPECT_EQ(barcode.Problem().Key, QString::fromLatin1(c.Reason)) << c.Text;
        EXPECT_EQ(barcode.DisplayText().isEmpty(), *c.Reason != '\0') << c.Text;
    }
    // A NUL character (a damaged file can hold one) is a character like any other that is
    // no digit, wherever it stands, also where a typed check digit is compared.
    for (const int kind : {bkEAN8, bkEAN13, bkUPCA, bkUPCE}) {
        for (const QString& text : {QString(QChar(0)) + QStringLiteral("400638133393"), QStringLiteral("9638507") + QChar(0),
                                    QStringLiteral("03600") + QChar(0) + QStringLiteral("29145")}) {
            const TTestBarcode barcode(kind, text);
            EXPECT_FALSE(barcode.IsValid()) << kind << " " << text.toStdString();
            EXPECT_EQ(barcode.Problem().Key, QString::fromLatin1(kBarcodeBadChar)) << kind;
            EXPECT_TRUE(barcode.DisplayText().isEmpty());
        }
    }
    // The reason names the right check digit for the dialog.
    EXPECT_EQ(TTestBarcode(bkEAN13, "4006381333932").InvalidReason(), "Die Prüfziffer ist falsch, richtig wäre 1.");
    // A 6-digit UPC-E text is completed with the number system 0.
    EXPECT_EQ(TTestBarcode(bkUPCE, "425261").Impl().Text(), "0425261");
}

TEST_F(RetailBarcode, FilterKeyTakesDigitsOnly)
{
    const TTestBarcode barcode(bkEAN13, "");
    auto filtered = [&barcode](QChar key, bool ctrl = false) {
        barcode.FilterKey(key, ctrl);
        return key;
    };
    EXPECT_EQ(filtered(u'7'), u'7');
    EXPECT_EQ(filtered(u'a'), QChar(0));
    EXPECT_EQ(filtered(u' '), QChar(0));
    EXPECT_EQ(filtered(QChar(8)), QChar(8)); // backspace
    EXPECT_EQ(filtered(u'v', true), u'v');   // Ctrl+V
}

// Layout on a 600-dpi printer canvas, in printer dots.
class RetailLayout : public BarcodeTest {
protected:
    RetailLayout() : FCanvas(TDeviceKind::Printer, 600, 600), FScale(FCanvas) { FScale.SetMode(TScaler::smPrinter); }

    TRect Draw(TKtBarcode& barcode)
    {
        FCanvas.Clear();
        barcode.Draw(FScale);
        return barcode.Impl().GetBounds(FScale);
    }

    TRecordingCanvas FCanvas;
    TScaleCanvas FScale;
};

TEST_F(RetailLayout, GuardsReachIntoTheTextAndAddOnBarsMakeRoomForItsDigits)
{
    TTestBarcode barcode(bkEAN13, "400638133393", "12");
    barcode.SetCenterX(50);
    barcode.SetCenterY(50);
    barcode.SetWidth(1); // smallest module: 7 dots at 600 dpi
    barcode.SetHeight(1);
    Draw(barcode);
    const std::vector<TRect> bars = FilledBoxes(FCanvas, clBlack);
    // 30 bars of the symbol (2 per guard and per digit); the add-on has 2 start bars, 2 per
    // digit and 1 in the separator (the bar of no width in the gap is not drawn).
    ASSERT_EQ(bars.size(), 30u + 7u);
    for (const TRect& bar : bars)
        EXPECT_EQ(bar.Width() % 7, 0);
    const int dataBottom = bars[2].Bottom;
    EXPECT_GT(bars[0].Bottom, dataBottom); // start guard
    EXPECT_GT(bars[14].Bottom, dataBottom); // centre guard
    EXPECT_GT(bars[29].Bottom, dataBottom); // end guard
    EXPECT_EQ(bars[13].Bottom, dataBottom);
    EXPECT_GT(bars[30].Top, bars[0].Top); // add-on lowered under its digits
    EXPECT_EQ(bars[30].Bottom, bars[0].Bottom); // and extended like the guards

    // Texts: the first digit left of the start guard, two groups, the add-on above its bars.
    const std::vector<TRecordedCall> texts = CallsNamed(FCanvas, "TextOut");
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].Text, "4");
    EXPECT_EQ(texts[1].Text, "006381");
    EXPECT_EQ(texts[2].Text, "333931");
    EXPECT_EQ(texts[3].Text, "12");
    EXPECT_LT(texts[0].Args[0], bars[0].Left);
    EXPECT_GT(texts[3].Args[0], bars[30].Left);
    EXPECT_LT(texts[3].Args[1], bars[30].Top);

    // Without the text line nothing is extended or lowered.
    barcode.SetShowText(false);
    Draw(barcode);
    const std::vector<TRect> plain = FilledBoxes(FCanvas, clBlack);
    ASSERT_EQ(plain.size(), bars.size());
    for (const TRect& bar : plain) {
        EXPECT_EQ(bar.Top, plain[0].Top);
        EXPECT_EQ(bar.Bottom, plain[0].Bottom);
    }
    EXPECT_TRUE(CallsNamed(FCanvas, "TextOut").empty());
}

TEST_F(RetailLayout, UpcAndUpcEAddOnBarsAreNotExtended)
{
    TTestBarcode barcode(bkUPCE, "425261", "12");
    barcode.SetWidth(1);
    Draw(barcode);
    const std::vector<TRect> bars = FilledBoxes(FCanvas, clBlack);
    ASSERT_EQ(bars.size(), 17u + 7u); // 2 start, 12 data and 3 end guard bars, then the add-on
    EXPECT_GT(bars[0].Bottom, bars[2].Bottom);
    EXPECT_GT(bars[16].Bottom, bars[2].Bottom);
    EXPECT_EQ(bars[17].Bottom, bars[2].Bottom);
    const std::vector<TRecordedCall> texts = CallsNamed(FCanvas, "TextOut");
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].Text, "0");
    EXPECT_EQ(texts[1].Text, "425261");
    EXPECT_EQ(texts[2].Text, "4");
    EXPECT_EQ(texts[3].Text, "12");
}

TEST_F(RetailLayout, AECOCHeightIgnoresTheFigure)
{
    TTestBarcode barcode(bkEAN13, "400638133393");
    barcode.SetShowText(false);
    barcode.SetWidth(1);
    barcode.SetAECOC(true);
    const double unit = 7 / 600.0 * 25.4;
    for (const float figureHeight : {1.0f, 100.0f}) {
        barcode.SetHeight(figureHeight);
        const TRect bounds = Draw(barcode);
        EXPECT_NEAR(bounds.Height(), (79.58 * unit + 2) * 600 / 25.4, 1.5) << figureHeight;
        EXPECT_NEAR(bounds.Width(), 115 * 7, 1);
    }
    // Without AECOC the symbol takes the figure's height when it is higher.
    barcode.SetAECOC(false);
    barcode.SetHeight(100);
    EXPECT_NEAR(Draw(barcode).Height(), 100 * 600 / 25.4, 1.5);
    barcode.SetHeight(1);
    EXPECT_NEAR(Draw(barcode).Height(), (30 * unit + 2) * 600 / 25.4, 1.5);
}

} // namespace
