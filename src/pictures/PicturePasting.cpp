/*
 * Registers two makers with the clipboard, each of which builds a TBild32 figure in the given
 * document. The image maker returns null for a null image and otherwise stores the image in the
 * figure. The metafile maker returns null when LoadFromBytes rejects the bytes, and otherwise
 * sizes the figure to the metafile's width and height.
 */
#include "pictures/PicturePasting.h"

#include "document/LabelClipboard.h"
#include "document/TLabelDocument.h"
#include "pictures/Bild32.h"

void InstallPicturePasting()
{
    SetPictureFigureMaker([](TLabelDocument& document, const QImage& image) -> std::unique_ptr<TFigure> {
        if (image.isNull())
            return nullptr;
        auto picture = MakeFigure<TBild32>(&document);
        picture->Image().SetDIB(image);
        return picture;
    });
    SetMetafileFigureMaker([](TLabelDocument& document, const QByteArray& bytes) -> std::unique_ptr<TFigure> {
        auto picture = MakeFigure<TBild32>(&document);
        if (!picture->MetaFile().LoadFromBytes(bytes))
            return nullptr;
        picture->SetRaster(false);
        picture->SetWidth(picture->MetaFile().Width());
        picture->SetHeight(picture->MetaFile().Height());
        return picture;
    });
}
