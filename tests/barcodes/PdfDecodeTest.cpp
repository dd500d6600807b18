// A symbol printed into a PDF file, rendered by an outside rasterizer at 300 dpi and read back
// by the independent decoder: what the PDF writer is handed for bars must still make a
// readable symbol, upright (bars as plain rectangles) and turned (bars as polygons).

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "BarcodeTestSupport.h"
#include "barcodes/KtBarcode.h"
#include "figures/ScaleCanvas.h"
#include "platform/PrinterDevice.h"

namespace {

using PdfBarcode = BarcodeTest;

QImage RenderPdf(const QString& pdf, int dpi)
{
    QProcess process;
    process.start(QStringLiteral("pdftoppm"),
                  {"-r", QString::number(dpi), "-gray", "-singlefile", "-png", pdf, pdf + "-page"});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QImage(pdf + "-page.png");
}

TEST_F(PdfBarcode, ReadsBackFromThePdfAt300Dpi)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    for (const double angle : {0.0, 90.0, 17.0}) {
        SCOPED_TRACE(::testing::Message() << "angle " << angle);
        QTemporaryDir dir;
        const QString file = dir.filePath("barcode.pdf");
        auto printer = TPrinterDevice::ForPdf(file);
        ASSERT_TRUE(printer->BeginDoc("barcode"));
        TScaleCanvas canvas(*printer->Canvas());
        canvas.SetMode(TScaler::smPrinter);
        TKtBarcode barcode;
        barcode.SetKind(bkEAN13);
        barcode.SetText("400638133393");
        barcode.SetCenterX(80);
        barcode.SetCenterY(80);
        barcode.SetWidth(30);
        barcode.SetHeight(angle == 17.0 ? 40 : 20);
        barcode.SetAngle(float(angle));
        barcode.Draw(canvas);
        ASSERT_TRUE(printer->EndDoc());
        const QImage page = RenderPdf(file, 300);
        ASSERT_FALSE(page.isNull());
        // The symbol's surroundings only: the page is mostly white.
        const int s = 300 * 60 / 25;
        const TDecoded decoded = DecodeWithZXing(page.copy(QRect(300 * 80 / 25 - s / 2, 300 * 80 / 25 - s / 2, s, s)));
        ASSERT_TRUE(decoded.Found);
        EXPECT_EQ(decoded.Format, "EAN-13");
        EXPECT_EQ(decoded.Text, "4006381333931");
    }
}

} // namespace
