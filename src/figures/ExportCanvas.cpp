#include "figures/ExportCanvas.h"

#include <QFileInfo>
#include <QImageWriter>

#include "figures/BmpScaleCanvas.h"
#include "platform/Errors.h"

TExportBMPCanvas::TExportBMPCanvas(int width, int height)
{
    SetSize(width, height);
    SetMode(smScreen);
}

TExportBMPCanvas::~TExportBMPCanvas()
{
    FDevice.reset();
}

void TExportBMPCanvas::SetSize(int width, int height)
{
    TPen pen;
    TBrush brush;
    if (FDevice) {
        pen = FDevice->Pen;
        brush = FDevice->Brush;
    }
    FDevice.reset();
    FBitmap = CreateCanvasBitmap(width, height);
    FDevice = CreatePainterCanvas(&FBitmap, TDeviceKind::Bitmap);
    FDevice->Pen = pen;
    FDevice->Brush = brush;
    FExtent = TRect{0, 0, FBitmap.width(), FBitmap.height()};
    SetCanvas(*FDevice);
}

void TExportBMPCanvas::SaveToFile(const QString& fileName)
{
    const bool bmp = QFileInfo(fileName).suffix().compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0;
    // BMP readers differ on alpha, so BMP gets none.
    const QImage image = bmp ? FBitmap.convertToFormat(QImage::Format_RGB32) : FBitmap;
    QImageWriter writer(fileName, bmp ? QByteArray("bmp") : QByteArray("png"));
    if (!writer.write(image))
        throw ELocalizedError(QStringLiteral("IDS_CANNOTSAVEFILE"), {fileName});
}
