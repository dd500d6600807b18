// A sheet of labels with the same photo prints to a PDF that holds the photo once.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>

#include "document/TEinzelEtikett.h"
#include "document/TLabelDocument.h"
#include "pictures/Bild32.h"
#include "support/PdfPage.h"
#include "printing/DocumentPrintSource.h"
#include "printing/PdfPrinterFixture.h"
#include "printing/PrintJob.h"
#include "printing/TEtikettPrinter.h"

namespace {

// A 1000 x 1000 photo-like JPEG: smooth colours with some detail.
QByteArray PhotoJpeg()
{
    QImage photo(1000, 1000, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x * 255 / 999, y * 255 / 999, ((x / 25 + y / 25) % 2) * 120 + (x * y) % 64));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPG", 85);
    return jpeg;
}

class PrintedPictures : public PdfPrinterTest {};

} // namespace

TEST_F(PrintedPictures, SheetOfOnePhotoHoldsTheImageOncePerAngle)
{
    const QByteArray jpeg = PhotoJpeg();
    TLabelDocument doc;
    // 12 x 20 = 240 labels of 17.5 x 14 mm on A4.
    doc.Sheet().SetColumns(12);
    doc.Sheet().SetRows(20);
    doc.Sheet().SetLabelWidth(17.5);
    doc.Sheet().SetLabelHeight(14);
    doc.Sheet().SetMarginLeft(0);
    doc.Sheet().SetMarginTop(8);
    TEinzelEtikett& design = doc.Design(0);
    design.SetUndoSuspended(true);
    for (const double angle : {0.0, 90.0}) {
        auto picture = MakeFigure<TBild32>(&doc);
        picture->Image().LoadFromBytes(jpeg, QStringLiteral(".jpg"));
        picture->SetCenterX(angle == 0 ? 5 : 13);
        picture->SetCenterY(7);
        picture->SetWidth(8);
        picture->SetHeight(8);
        picture->SetAngle(angle);
        design.AddFigure(std::move(picture), false);
    }
    TDocumentPrintSource source(doc);
    TPrintJobOptions options;
    options.BySheets = true;
    options.SheetCount = 1;
    TPresetPrintDialogs dialogs(options);
    TCurrentPrinterOutput output;
    TEtikettPrinter printer(source.Source(), output, dialogs);
    ASSERT_EQ(printer.Print(), TEtikettPrinter::TResult::Printed);
    QFile pdf(PdfFile());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_LT(bytes.size(), 3 * jpeg.size());
    EXPECT_EQ(bytes.count("/Subtype /Image"), 2);
    // Every label carries its pictures: the last one of the sheet too.
    if (!HavePdfRenderer())
        GTEST_SKIP() << "pdftoppm is not installed";
    const QImage page = RenderPdfPage(PdfFile());
    ASSERT_FALSE(page.isNull());
    for (const double x : {5.0, 13.0})
        EXPECT_LT(qGray(page.pixel(int((11 * 17.5 + x) * 10), int((8 + 19 * 14 + 7) * 10))), 250) << x;
}
