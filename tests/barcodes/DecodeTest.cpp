// Every symbology drawn at 600 dpi, straight, turned by 90 degrees and by a free angle, and
// read back by a decoder that shares nothing with the program.

#include <QString>
#include <cmath>

#include "BarcodeTestSupport.h"
#include "barcodes/Barcode.h"
#include "barcodes/KtBarcode.h"

namespace {

struct TDecodeCase {
    int Kind;
    const char* Text;
    const char* AddOn;
    bool CheckDigit;
    const char* Format; // ZXing's name; empty for Code 2/5 Standard (own reader)
    const char* Expected;
    const char* SymbologyId = ""; // checked when not empty
};

void PrintTo(const TDecodeCase& c, std::ostream* os)
{
    *os << BarcodeKindName(c.Kind).toStdString() << " \"" << c.Text << "\"";
    if (*c.AddOn)
        *os << " + " << c.AddOn;
}

class BarcodeDecode : public BarcodeTest, public ::testing::WithParamInterface<TDecodeCase> {};

// Long enough bars that a horizontal scan line crosses the whole turned symbol.
void MakeTallEnough(TBarcode& figure, double angle)
{
    figure.SetAngle(0);
    QImage straight = RenderFigure(figure);
    const double widthMM = straight.width() * 25.4 / 600;
    figure.SetHeight(widthMM * std::tan(std::abs(angle) * M_PI / 180) + 15);
}

TEST_P(BarcodeDecode, ReadsBackAtEveryAngle)
{
    const TDecodeCase& c = GetParam();
    for (const double angle : {0.0, 90.0, 17.0}) {
        SCOPED_TRACE(::testing::Message() << "angle " << angle);
        // Printed through the figure, as a label carries it.
        auto figure = MakeFigure<TBarcode>(nullptr);
        figure->SetWidth(30);
        figure->SetHeight(20);
        TKtBarcode& barcode = figure->Barcode();
        barcode.SetKind(std::uint8_t(c.Kind));
        barcode.SetText(QString::fromUtf8(c.Text));
        barcode.SetAddOn(QString::fromUtf8(c.AddOn));
        barcode.SetCalcCheckDigit(c.CheckDigit);
        ASSERT_TRUE(barcode.Impl().Drawable()) << barcode.InvalidReason().toStdString();
        if (angle != 0 && angle != 90)
            MakeTallEnough(*figure, angle);
        figure->SetAngle(angle);
        const QImage image = RenderFigure(*figure);
        if (*c.Format == '\0') {
            EXPECT_EQ(DecodeCode25Standard(image, angle).toStdString(), c.Expected);
            continue;
        }
        const TDecoded decoded = DecodeWithZXing(image);
        ASSERT_TRUE(decoded.Found);
        EXPECT_EQ(decoded.Format, c.Format);
        EXPECT_EQ(decoded.Text, c.Expected);
        if (*c.SymbologyId) {
            EXPECT_EQ(decoded.SymbologyId, c.SymbologyId);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    AllKinds, BarcodeDecode,
    ::testing::Values(
        TDecodeCase{bkEAN8, "9638507", "", true, "EAN-8", "96385074"},
        TDecodeCase{bkEAN8, "55123457", "", true, "EAN-8", "55123457"},
        TDecodeCase{bkEAN8, "9638507", "12", true, "EAN-8", "96385074 12"},
        TDecodeCase{bkEAN13, "400638133393", "", true, "EAN-13", "4006381333931"},
        TDecodeCase{bkEAN13, "978020137962", "12", true, "EAN-13", "9780201379624 12"},
        TDecodeCase{bkEAN13, "5901234123457", "52495", true, "EAN-13", "5901234123457 52495"},
        TDecodeCase{bkUPCA, "03600029145", "", true, "UPC-A", "036000291452"},
        TDecodeCase{bkUPCA, "01234567890", "53412", true, "UPC-A", "012345678905 53412"},
        TDecodeCase{bkUPCE, "425261", "", true, "UPC-E", "04252614"},
        TDecodeCase{bkUPCE, "0123453", "07", true, "UPC-E", "01234531 07"},
        TDecodeCase{bkCode25Standard, "1234567", "", true, "", "12345670"},
        TDecodeCase{bkCode25Standard, "90210", "", false, "", "90210"},
        TDecodeCase{bkCode25Interleaved, "12345", "", true, "ITF", "123457"},
        TDecodeCase{bkCode25Interleaved, "12345", "", false, "ITF", "012345"},
        TDecodeCase{bkITF14, "1234567890123", "", true, "ITF", "12345678901231"},
        TDecodeCase{bkCode39, "code 39-$/+%.", "", true, "Code39", "CODE 39-$/+%.4"},
        TDecodeCase{bkCode39, "0123456789ABCDEFG", "", false, "Code39", "0123456789ABCDEFG"},
        TDecodeCase{bkCode39, "HIJKLMNOPQRSTUVWXYZ", "", false, "Code39", "HIJKLMNOPQRSTUVWXYZ"},
        TDecodeCase{bkCode93, "CODE 93-$/+%.", "", true, "Code93", "CODE 93-$/+%."},
        // Longer than 15 characters: the K weights start over.
        TDecodeCase{bkCode93, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", "", false, "Code93",
                    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        TDecodeCase{bkCodabar, "1234", "", true, "Codabar", "A12346A"},
        TDecodeCase{bkCodabar, "b40156-$:/.+9d", "", true, "Codabar", "B40156-$:/.+98D"},
        TDecodeCase{bkCode128, "ABC123456", "", true, "Code128", "ABC123456"},
        TDecodeCase{bkCode128, "1234AB", "", true, "Code128", "1234AB"},
        TDecodeCase{bkCode128, "12345", "", true, "Code128", "12345"},
        TDecodeCase{bkCode128, "Straße § 12: [x] {y} |~", "", true, "Code128", "Stra~e @ 12: [x] {y} |~"},
        TDecodeCase{bkEAN128, "(01)12345678901231", "", true, "Code128", "0112345678901231", "]C1"},
        TDecodeCase{bkEAN128, "(10)AB12CD", "", true, "Code128", "10AB12CD", "]C1"}));

} // namespace
