/*
 * Implements two export canvases. The bitmap canvas works in screen mode and writes its bitmap as
 * BMP or PNG, chosen by the file's suffix. The metafile canvas owns a TEmfCanvas, draws into it
 * and saves it. Both throw ELocalizedError IDS_CANNOTSAVEFILE when writing fails.
 */
#include "figures/ExportCanvas.h"

#include <QFileInfo>
#include <QImageWriter>

#include "platform/EmfCanvas.h"
#include "platform/Errors.h"

TExportBMPCanvas::TExportBMPCanvas(int width, int height) : TBmpScaleCanvas(width, height)
{
    SetMode(smScreen);
}

void TExportBMPCanvas::SaveToFile(const QString& fileName)
{
    // The suffix is compared without regard to case, so "label.BMP" writes BMP. Any other name
    // writes PNG data, even "label.jpg" or a name with no suffix.
    const bool bmp = QFileInfo(fileName).suffix().compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0;
    // BMP readers differ on alpha, so BMP gets none.
    const QImage image = bmp ? Bitmap().convertToFormat(QImage::Format_RGB32) : Bitmap();
    // The format is passed explicitly, so the writer never infers it from the suffix.
    QImageWriter writer(fileName, bmp ? QByteArray("bmp") : QByteArray("png"));
    if (!writer.write(image))
        throw ELocalizedError(QStringLiteral("IDS_CANNOTSAVEFILE"), {fileName});
}

TExportWMFCanvas::TExportWMFCanvas(int width, int height, int pixelsPerInch)
    : FMetafile(std::make_unique<TEmfCanvas>(width, height, pixelsPerInch))
{
    // The scale canvas draws into the owned metafile, and extent and scale then come from that
    // metafile's own size and resolution.
    SetCanvas(*FMetafile);
    FExtent = TRect{0, 0, FMetafile->Width(), FMetafile->Height()};
    // At the default of 600 units per inch this is 600 / 25.4, about 23.62 units per millimetre.
    SetPixelsPerMMX(float(FMetafile->PixelsPerInchX() / 25.4));
    SetPixelsPerMMY(float(FMetafile->PixelsPerInchY() / 25.4));
}

TExportWMFCanvas::~TExportWMFCanvas() = default;

void TExportWMFCanvas::SaveToFile(const QString& fileName)
{
    if (!FMetafile->SaveToFile(fileName))
        throw ELocalizedError(QStringLiteral("IDS_CANNOTSAVEFILE"), {fileName});
}
