// Pictures: decoding a 12-megapixel JPEG and drawing it at 300 dpi; printing a sheet of 240
// labels with the same 1-megapixel photo to a PDF. Counters: the PDF's and the photo's size
// (KB); the PDF must hold the photo once.

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <memory>

#include "document/TEinzelEtikett.h"
#include "document/TLabelDocument.h"
#include "pictures/Bild32.h"
#include "pictures/Rotate90Dib.h"
#include "platform/Canvas.h"
#include "platform/PrinterDevice.h"
#include "printing/DocumentPrintSource.h"
#include "printing/TEtikettPrinter.h"

namespace {

// A photo-like JPEG written once with Qt: smooth colours with some detail.
QByteArray PhotoJpeg(int width, int height)
{
    QImage photo(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(x * 255 / width, y * 255 / height, ((x / 25 + y / 25) % 2) * 120 + (x * y) % 64);
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPG", 85);
    return jpeg;
}

// Decode + draw of a 4000 x 3000 JPEG into a 100 x 75 mm box of a 300 dpi page, upright and
// turned by 30 degrees.
void BM_DecodeAndDraw12MegapixelJpeg(benchmark::State& state)
{
    static const QByteArray jpeg = PhotoJpeg(4000, 3000);
    const int angle = int(state.range(0));
    QImage page(1181, 886, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    std::unique_ptr<TCanvas> canvas = CreatePainterCanvas(&page, TDeviceKind::Bitmap);
    for (auto _ : state) {
        TZPTRotate90DIB picture;
        picture.LoadFromBytes(jpeg, QStringLiteral(".jpg"));
        picture.Draw(*canvas, angle, TPoint{590, 443}, 1181, 886);
    }
    state.counters["jpeg_KB"] = jpeg.size() / 1024.0;
}
BENCHMARK(BM_DecodeAndDraw12MegapixelJpeg)->Arg(0)->Arg(30)->Unit(benchmark::kMillisecond);

// 12 x 20 labels of 17.5 x 14 mm on A4, each with the same 1000 x 1000 photo, one sheet.
void BM_Print240PhotoLabelsToPdf(benchmark::State& state)
{
    static const QByteArray jpeg = PhotoJpeg(1000, 1000);
    QTemporaryDir dir;
    const QString file = dir.filePath("photos.pdf");
    TLabelDocument doc;
    TEtikett& sheet = doc.Sheet();
    sheet.SetColumns(12);
    sheet.SetRows(20);
    sheet.SetLabelWidth(17.5);
    sheet.SetLabelHeight(14);
    sheet.SetMarginLeft(0);
    sheet.SetMarginTop(8);
    TEinzelEtikett& design = doc.Design(0);
    design.SetUndoSuspended(true);
    auto picture = MakeFigure<TBild32>(&doc);
    picture->Image().LoadFromBytes(jpeg, QStringLiteral(".jpg"));
    picture->SetCenterX(8.75);
    picture->SetCenterY(7);
    picture->SetWidth(12);
    picture->SetHeight(12);
    design.AddFigure(std::move(picture), false);
    TPrintJobOptions options;
    options.BySheets = true;
    options.SheetCount = 1;
    for (auto _ : state) {
        SetCurrentPrinter(TPrinterDevice::ForPdf(file));
        TDocumentPrintSource source(doc);
        TPresetPrintDialogs dialogs(options);
        TCurrentPrinterOutput output;
        TEtikettPrinter printer(source.Source(), output, dialogs);
        if (printer.Print() != TEtikettPrinter::TResult::Printed)
            state.SkipWithError("the job did not print");
    }
    SetCurrentPrinter(nullptr);
    state.counters["pdf_KB"] = QFileInfo(file).size() / 1024.0;
    state.counters["photo_KB"] = jpeg.size() / 1024.0;
}
BENCHMARK(BM_Print240PhotoLabelsToPdf)->Unit(benchmark::kMillisecond);

} // namespace
