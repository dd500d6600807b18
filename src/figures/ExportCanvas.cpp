#include "figures/ExportCanvas.h"

#include <QFileInfo>
#include <QImageWriter>

#include "platform/Errors.h"

TExportBMPCanvas::TExportBMPCanvas(int width, int height) : TBmpScaleCanvas(width, height)
{
    SetMode(smScreen);
}

void TExportBMPCanvas::SaveToFile(const QString& fileName)
{
    const bool bmp = QFileInfo(fileName).suffix().compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0;
    // BMP readers differ on alpha, so BMP gets none.
    const QImage image = bmp ? Bitmap().convertToFormat(QImage::Format_RGB32) : Bitmap();
    QImageWriter writer(fileName, bmp ? QByteArray("bmp") : QByteArray("png"));
    if (!writer.write(image))
        throw ELocalizedError(QStringLiteral("IDS_CANNOTSAVEFILE"), {fileName});
}
