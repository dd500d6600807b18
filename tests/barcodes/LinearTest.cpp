// The non-retail symbologies: accepted input, check characters, display texts, exact
// patterns, the Code 128 code set choice, and the layouts of bars, boxes and bearers.

#include <QString>
#include <vector>

#include "BarcodeTestSupport.h"
#include "barcodes/KtBarcode.h"
#include "platform/Rounding.h"
#include "barcodes/KtBarcode128.h"
#include "figures/ScaleCanvas.h"

namespace {

// An engine set up in the order the dialog uses: kind, flags, text.
struct TTestBarcode : TKtBarcode {
    TTestBarcode(int kind, const QString& text, bool checkDigit = true)
    {
        SetKind(std::uint8_t(kind));
        SetCalcCheckDigit(checkDigit);
        SetText(text);
    }
};

using LinearBarcode = BarcodeTest;

TEST_F(LinearBarcode, CheckCharacters)
{
    struct TCase {
        int Kind;
        const char* Text;
        const char* Check;
    };
    const TCase cases[] = {
        {bkCode25Standard, "1234567", "0"}, // 7*3 + 6 + 5*3 + 4 + 3*3 + 2 + 1*3 = 60
        {bkCode25Standard, "90210", "6"},
        {bkCode25Interleaved, "12345", "7"}, // 1*3 + 2 + 3*3 + 4 + 5*3 = 33
        {bkCode25Interleaved, "1234", "8"},  // as 01234
        {bkITF14, "1234567890123", "1"},
        {bkITF14, "123456789012", ""},
        {bkCode39, "CODE 39-$/+%.", "4"},
        {bkCode39, "code 39-$/+%.", "4"},
        {bkCode39, "A*", ""},
        {bkCode93, "TEST93", "+6"},
        {bkCode93, "A", "AU"},
        {bkCodabar, "1234", "6"},     // A1234A: 16 + 10 + 16 = 42
        {bkCodabar, "B1234C", "3"},   // 17 + 10 + 18 = 45
        {bkCode128, "ABC", ""},
        {bkEAN128, "(01)12345678901231", ""},
    };
    for (const TCase& c : cases) {
        const TTestBarcode barcode(c.Kind, QString::fromLatin1(c.Text));
        EXPECT_EQ(barcode.GetCheckDigit(), QString::fromLatin1(c.Check)) << c.Kind << " " << c.Text;
    }
}

TEST_F(LinearBarcode, CodeNinetyThreeKWeightsStartOverAfterFifteen)
{
    // 16 characters: the first one's K weight is 2 (17 wraps to 2), its C weight 16.
    const TTestBarcode barcode(bkCode93, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(barcode.GetCheckDigit(), "J3");
}

TEST_F(LinearBarcode, DisplayTexts)
{
    struct TCase {
        int Kind;
        const char* Text;
        bool CheckDigit;
        const char* Display;
    };
    const TCase cases[] = {
        {bkCode25Standard, "1234567", true, "12345670"},
        {bkCode25Standard, "1234567", false, "1234567"},
        {bkCode25Interleaved, "12345", true, "123457"},
        {bkCode25Interleaved, "1234", true, "012348"},
        {bkCode25Interleaved, "12345", false, "012345"},
        {bkCode25Interleaved, "1234", false, "1234"},
        {bkITF14, "1234567890123", false, "12345678901231"}, // the check digit is mandatory
        {bkCode39, "abc", true, "ABCX"},
        {bkCode39, "abc", false, "ABC"},
        {bkCode93, "test93", true, "TEST93"},
        {bkCodabar, "1234", true, "1234"},
        {bkCodabar, "c1234d", true, "1234"},
        {bkCode128, "Abc 12", true, "Abc 12"},
        {bkEAN128, "(01)12345678901231", true, "(01)12345678901231"},
    };
    for (const TCase& c : cases) {
        const TTestBarcode barcode(c.Kind, QString::fromLatin1(c.Text), c.CheckDigit);
        EXPECT_EQ(barcode.DisplayText(), QString::fromLatin1(c.Display)) << c.Kind << " " << c.Text;
    }
    // Codabar keeps the completed text in the symbology, the user's text in the engine.
    const TTestBarcode codabar(bkCodabar, "1234");
    EXPECT_EQ(codabar.Text(), "1234");
    EXPECT_EQ(codabar.Impl().Text(), "A1234A");
}

TEST_F(LinearBarcode, ExactPatterns)
{
    struct TCase {
        int Kind;
        const char* Text;
        bool CheckDigit;
        const char* Pattern;
    };
    const TCase cases[] = {
        // Start (wide, wide, narrow bars), "1" with a narrow space after each bar, stop.
        {bkCode25Standard, "1", false, "525222" "5222222252" "52225"},
        // "1" in the bars, "2" in the spaces.
        {bkCode25Interleaved, "12", false, "2222" "5225222255" "522"},
        {bkCode39, "A", false, "252252522" "2" "522225225" "2" "252252522"},
        // "A", then C = A (10) and K = U (30).
        {bkCode93, "A", false, "111141" "211113" "211113" "221121" "1111411"},
        // A 1 + A with the check character "+" before the stop character.
        {bkCodabar, "1", true, "2255252" "2" "2222552" "2" "2252525" "2" "2255252"},
        // Start B, "A" (33), check (104 + 33) mod 103 = 34, stop, termination space.
        {bkCode128, "A", true, "211214" "111323" "131123" "2331112" "2"},
    };
    for (const TCase& c : cases) {
        const TTestBarcode barcode(c.Kind, QString::fromLatin1(c.Text), c.CheckDigit);
        EXPECT_EQ(barcode.BarPattern(), QString::fromLatin1(c.Pattern)) << c.Kind << " " << c.Text;
    }
    // Code 93 carries C and K whatever the check digit flag says.
    EXPECT_EQ(TTestBarcode(bkCode93, "A", true).BarPattern(), TTestBarcode(bkCode93, "A", false).BarPattern());
    // ITF-14 is interleaved 2/5 of the 13 digits and their check digit, flag or not.
    EXPECT_EQ(TTestBarcode(bkITF14, "1234567890123", false).BarPattern(),
              TTestBarcode(bkCode25Interleaved, "1234567890123", true).BarPattern());
}

TEST(Code128, CodeSetChoice)
{
    struct TCase {
        const char* Text;
        bool Fnc1;
        std::vector<int> Values; // start ... check
    };
    const std::vector<TCase> cases = {
        // Start B, A B C, code C, 12 34 56.
        {"ABC123456", false, {104, 33, 34, 35, 99, 12, 34, 56, 23}},
        // Start C, 12 34, code B, A B.
        {"1234AB", false, {105, 12, 34, 100, 33, 34, 66}},
        // Numeric and odd: pairs, then code B for the last digit.
        {"12345", false, {105, 12, 34, 100, 21, 54}},
        {"123456", false, {105, 12, 34, 56, 44}},
        // A 7-digit run in the middle: 6 digits in set C, the seventh back in B.
        {"A1234567B", false, {104, 33, 99, 12, 34, 56, 100, 23, 34, 69}},
        // A run of 4 goes to set C at the end, not in the middle.
        {"AB1234", false, {104, 33, 34, 99, 12, 34, 102}},
        {"AB1234CD", false, {104, 33, 34, 17, 18, 19, 20, 35, 36, 46}},
        // 5 digits at the end: "1" in B, then "2345" ends the text as a run of 4 in set C.
        {"A12345", false, {104, 33, 17, 99, 23, 45, 64}},
        {"12AB", false, {104, 17, 18, 33, 34, 83}},
        // EAN 128: FNC1 after the start character, weight 1.
        {"0112345678901231", true, {105, 102, 1, 12, 34, 56, 78, 90, 12, 31, 74}},
        {"10AB12CD", true, {104, 102, 17, 16, 33, 34, 17, 18, 35, 36, 83}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Code128Values(QString::fromLatin1(c.Text), c.Fnc1), c.Values) << c.Text;

    const TTestBarcode ean128(bkEAN128, "(01)12345678901231");
    const TTestBarcode plain(bkEAN128, "0112345678901231");
    EXPECT_EQ(ean128.BarPattern(), plain.BarPattern());
    EXPECT_FALSE(ean128.BarPattern().isEmpty());
}

TEST(Code128, SetBValues)
{
    EXPECT_EQ(Code128ValueB(u' '), 0);
    EXPECT_EQ(Code128ValueB(u'A'), 33);
    EXPECT_EQ(Code128ValueB(u'~'), 94);
    EXPECT_EQ(Code128ValueB(QChar(127)), 95);
    const std::pair<char16_t, int> german[] = {{u'§', 32}, {u'Ä', 59}, {u'Ö', 60}, {u'Ü', 61},
                                               {u'ä', 91}, {u'ö', 92}, {u'ü', 93}, {u'ß', 94}};
    for (const auto& [c, v] : german)
        EXPECT_EQ(Code128ValueB(QChar(c)), v);
    // Nothing may become a function or switch symbol (values 96 and above).
    for (const char16_t c : {u'\t', u'\0', char16_t(128), char16_t(133), u'€', u'é', u'Ā'})
        EXPECT_EQ(Code128ValueB(QChar(c)), -1) << int(c);
}

TEST_F(LinearBarcode, Validity)
{
    struct TCase {
        int Kind;
        QString Text;
        bool Valid;
        const char* Reason;
    };
    const TCase cases[] = {
        {bkCode25Standard, "0815", true, ""},
        {bkCode25Standard, "08 15", false, kBarcodeBadChar},
        {bkCode25Interleaved, "x", false, kBarcodeBadChar},
        {bkITF14, "1234567890123", true, ""},
        {bkITF14, "123456789012", true, kBarcodeBadLength}, // stored as valid, drawn as invalid
        {bkITF14, "12345678901231", true, kBarcodeBadLength},
        {bkCode39, "Hello World", true, ""},
        {bkCode39, "A*B", false, kBarcodeBadChar},
        {bkCode39, "Straße", false, kBarcodeBadChar},
        {bkCode93, "a-b c", true, ""},
        {bkCode93, "a_b", false, kBarcodeBadChar},
        {bkCode93, "[", false, kBarcodeBadChar},
        {bkCodabar, "1234", true, ""},
        {bkCodabar, "a1234b", true, ""},
        {bkCodabar, "A", false, kBarcodeNoData}, // start and stop only
        {bkCodabar, "AB", false, kBarcodeNoData},
        {bkCodabar, "1C2", false, kBarcodeBadChar},
        {bkCodabar, "12E", false, kBarcodeBadChar},
        {bkCode128, "Grüße, § 5 [x]", true, ""},
        {bkCode128, "5 €", false, kBarcodeBadChar},
        {bkCode128, QString("A") + QChar(u'\t'), false, kBarcodeBadChar},
        // A NUL character from a damaged file is not a digit or data character.
        {bkCode25Standard, QString("08") + QChar(0), false, kBarcodeBadChar},
        {bkCode25Interleaved, QString(QChar(0)) + "1", false, kBarcodeBadChar},
        {bkITF14, QString("123456789012") + QChar(0), false, kBarcodeBadChar},
        {bkCodabar, QString("A1") + QChar(0) + "2B", false, kBarcodeBadChar},
        {bkCode39, QString("A") + QChar(0), false, kBarcodeBadChar},
        {bkCode93, QString("A") + QChar(0), false, kBarcodeBadChar},
        {bkEAN128, "(01)123", true, ""},
        {bkEAN128, "()", true, kBarcodeNoData},
    };
    for (const TCase& c : cases) {
        const TTestBarcode barcode(c.Kind, c.Text);
        EXPECT_EQ(barcode.IsValid(), c.Valid) << c.Kind << " " << c.Text.toStdString();
        EXPECT_EQ(barcode.Problem().Key, QString::fromLatin1(c.Reason)) << c.Kind << " " << c.Text.toStdString();
    }
    EXPECT_EQ(TTestBarcode(bkCode39, "abc").Impl().Text(), "ABC");
    EXPECT_EQ(TTestBarcode(bkCode128, "5 €").InvalidReason(), "Das Zeichen \"€\" ist in diesem Code nicht erlaubt.");
}

TEST_F(LinearBarcode, FilterKey)
{
    struct TCase {
        int Kind;
        char16_t Key;
        char16_t Result;
    };
    const TCase cases[] = {
        {bkCode25Standard, u'5', u'5'}, {bkCode25Standard, u'A', 0},    {bkITF14, u'-', 0},
        {bkCode39, u'a', u'A'},         {bkCode39, u'%', u'%'},         {bkCode39, u'*', 0},
        {bkCode39, u'_', 0},            {bkCode93, u'z', u'Z'},         {bkCode93, u' ', u' '},
        {bkCodabar, u'd', u'D'},        {bkCodabar, u'e', 0},           {bkCodabar, u':', u':'},
        {bkCodabar, u'$', u'$'},        {bkCodabar, u'#', 0},           {bkCodabar, u'.', u'.'},
        {bkCode128, u'ß', u'ß'},        {bkCode128, u'€', 0},           {bkEAN128, u'(', u'('},
        {bkCode128, u'\b', u'\b'},
    };
    for (const TCase& c : cases) {
        const TTestBarcode barcode(c.Kind, "");
        QChar key(c.Key);
        barcode.FilterKey(key);
        EXPECT_EQ(key, QChar(c.Result)) << c.Kind << " " << int(c.Key);
        QChar withCtrl(c.Key);
        barcode.FilterKey(withCtrl, true);
        EXPECT_EQ(withCtrl, QChar(c.Key));
    }
}

// Layouts on a 600-dpi printer canvas, in printer dots.
class LinearLayout : public BarcodeTest {
protected:
    LinearLayout() : FCanvas(TDeviceKind::Printer, 600, 600), FScale(FCanvas) { FScale.SetMode(TScaler::smPrinter); }

    TRect Draw(TKtBarcode& barcode)
    {
        FCanvas.Clear();
        barcode.SetCenterX(60);
        barcode.SetCenterY(60);
        barcode.Draw(FScale);
        return barcode.Impl().GetBounds(FScale);
    }
    int Dots(double mm) const { return RoundToInt(mm * 600 / 25.4); }

    TRecordingCanvas FCanvas;
    TScaleCanvas FScale;
};

TEST_F(LinearLayout, LowFiguresKeepTheMinimumHeightOrFollowTheBox)
{
    // 2/5 and Code 93 draw at least their computed height and overhang the figure.
    TTestBarcode interleaved(bkCode25Interleaved, "123456");
    interleaved.SetShowText(false);
    interleaved.SetWidth(1);
    interleaved.SetHeight(4);
    TRect bounds = Draw(interleaved);
    EXPECT_NEAR(bounds.Height(), Dots(7), 1);
    std::vector<TRect> bars = FilledBoxes(FCanvas, clBlack);
    ASSERT_FALSE(bars.empty());
    EXPECT_NEAR(bars[0].Height(), Dots(5), 1);

    // Code 128 bars follow the figure's height less 2 mm; the region keeps 7 mm.
    TTestBarcode code128(bkCode128, "ABC");
    code128.SetShowText(false);
    code128.SetWidth(1);
    code128.SetHeight(5);
    bounds = Draw(code128);
    EXPECT_NEAR(bounds.Height(), Dots(7), 1);
    bars = FilledBoxes(FCanvas, clBlack);
    ASSERT_FALSE(bars.empty());
    EXPECT_NEAR(bars[0].Height(), Dots(3), 1);
    EXPECT_NEAR(bars[0].Top, Dots(60 - 2.5 + 1), 1);

    // A box lower than the margins leaves no room for bars, rather than drawing them upwards.
    code128.SetHeight(1.5f);
    Draw(code128);
    for (const TRect& bar : FilledBoxes(FCanvas, clBlack))
        EXPECT_EQ(bar.Height(), 0);

    // Code 93 is at least 22 mm high.
    TTestBarcode code93(bkCode93, "AB");
    code93.SetShowText(false);
    code93.SetWidth(1);
    code93.SetHeight(4);
    EXPECT_NEAR(Draw(code93).Height(), Dots(22), 1);
}

TEST_F(LinearLayout, ModulesAreWholePrinterDots)
{
    // 0.15 mm at 600 dpi is 3.5 dots: the smallest unit is 4 dots, and wider boxes give more.
    for (const float width : {1.0f, 60.0f, 500.0f}) {
        TTestBarcode code39(bkCode39, "DOTS");
        code39.SetWidth(width);
        Draw(code39);
        const std::vector<TRect> bars = FilledBoxes(FCanvas, clBlack);
        ASSERT_FALSE(bars.empty());
        const int narrow = std::min_element(bars.begin(), bars.end(), [](const TRect& a, const TRect& b) {
                               return a.Width() < b.Width();
                           })->Width();
        // Narrow is 2 units, wide 5: every bar a whole number of units of whole dots.
        EXPECT_EQ(narrow % 2, 0) << width;
        for (const TRect& bar : bars)
            EXPECT_EQ(bar.Width() % (narrow / 2), 0) << width;
        EXPECT_GE(narrow, 2 * 4);
        EXPECT_LE(narrow, 2 * 11); // 0.5 mm is 11.8 dots
    }
}

TEST_F(LinearLayout, ITF14HasBearerBarsAcrossTheQuietZones)
{
    TTestBarcode itf(bkITF14, "1234567890123");
    itf.SetWidth(1);
    const TRect bounds = Draw(itf);
    std::vector<TRect> bearers;
    for (const TRecordedCall& call : CallsNamed(FCanvas, "Polygon"))
        if (call.Pen.Style == TPenStyle::psSolid && call.Brush.Color == clBlack && call.Brush.Style == TBrushStyle::bsSolid)
            bearers.push_back({call.Args[0], call.Args[1], call.Args[4], call.Args[5]});
    ASSERT_EQ(bearers.size(), 2u);
    const int unit = 6; // 0.2475 mm at 600 dpi is 5.8 dots: 6 is the smallest
    for (const TRect& b : bearers) {
        EXPECT_NEAR(b.Width(), bounds.Width(), 1);
        EXPECT_NEAR(b.Height(), 2.1 * unit, 1);
    }
    const std::vector<TRect> bars = FilledBoxes(FCanvas, clBlack);
    ASSERT_FALSE(bars.empty());
    EXPECT_EQ(bars.front().Top, bearers[0].Bottom);
    EXPECT_EQ(bars.front().Bottom, bearers[1].Top);
    EXPECT_EQ(bars.front().Left - bounds.Left, 20 * unit);
    // 31.25 units of bars plus bearers, margins and the text line.
    EXPECT_GT(bounds.Height(), RoundToInt(31.25 * unit + 4.2 * unit + Dots(2)));

    // With AECOC the bars are twice as high, whatever the figure.
    itf.SetShowText(false);
    itf.SetHeight(200);
    itf.SetAECOC(true);
    EXPECT_NEAR(Draw(itf).Height(), 62.5 * unit + 4.2 * unit + Dots(2), 2);
}

TEST_F(LinearLayout, TheFontShrinksUntilTheTextFitsUnderTheBars)
{
    // Set C packs two digits in a symbol: the digits are wider than their bars at 10 points.
    TTestBarcode digits(bkCode128, "1111111111111111");
    digits.SetWidth(1);
    Draw(digits);
    std::vector<TRecordedCall> texts = CallsNamed(FCanvas, "TextOut");
    ASSERT_EQ(texts.size(), 1u);
    const int startHeight = RoundToInt(-13 * 600 / 96.0); // 10 points
    EXPECT_GT(texts[0].Font.Height, startHeight);
    const std::vector<TRect> bars = FilledBoxes(FCanvas, clBlack);
    ASSERT_FALSE(bars.empty());
    EXPECT_GE(texts[0].Args[0], bars.front().Left);
    EXPECT_EQ(texts[0].Font.Name, "Arial");

    TTestBarcode letters(bkCode128, "ABCDEFGHIJKLMNOP");
    letters.SetWidth(1);
    Draw(letters);
    texts = CallsNamed(FCanvas, "TextOut");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Font.Height, startHeight);
}

} // namespace
