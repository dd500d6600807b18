/*
 * Reads and writes the older picture record: the rectangle's data, then the picture kind and a
 * length-prefixed block of picture bytes. ConvertToBild32 builds a TBild32 with the same rectangle
 * from it. Kind 1 bytes are wrapped as a raster picture, and kind 0 bytes are passed on as a
 * metafile.
 */
#include "pictures/Bild.h"

#include "document/Etifiler.h"
#include "document/uStreamHelp.h"
#include "pictures/Bild32.h"
#include "platform/MemoryStream.h"

TBild::TBild(TFigureOwner* owner) : TRechteck(owner)
{
    FKind = fkBild;
}

void TBild::WriteData(TEtikettFiler& filer)
{
    TRechteck::WriteData(filer);
    filer.WriteInteger(FPictureKind);
    TMemoryStream bytes(FBytes);
    // The byte count comes before the bytes, and ReadData reads them back in this same order.
    filer.WriteLongint(std::int32_t(bytes.Size()));
    filer.WriteStream(bytes, bytes.Size());
}

void TBild::ReadData(TEtikettFiler& filer)
{
    TRechteck::ReadData(filer);
    FPictureKind = filer.ReadInteger();
    TMemoryStream bytes;
    filer.ReadStream(bytes, filer.ReadLongint());
    FBytes = bytes.Data();
}

std::unique_ptr<TFigure> TBild::Clone() const
{
    auto copy = MakeFigure<TBild>(FChild);
    // TBild declares no Assign of its own, so the picture kind and bytes are copied by hand below.
    copy->Assign(*this);
    copy->FPictureKind = FPictureKind;
    copy->FBytes = FBytes;
    return copy;
}

QString TBild::ClassName() const
{
    return QStringLiteral("TBild");
}

std::uint8_t TBild::FileCode() const
{
    return fcBild;
}

std::unique_ptr<TFigure> TBild::ConvertToBild32(std::unique_ptr<TFigure> figure)
{
    auto* old = dynamic_cast<TBild*>(figure.get());
    if (!old)
        return figure;
    auto picture = MakeFigure<TBild32>(old->Child());
    picture->TRechteck::Assign(*old);
    if (old->FPictureKind == 1 && !old->FBytes.isEmpty()) {
        TMemoryStream stored;
        // The stored raster form begins with an extension string and is followed by the file
        // bytes, so BMP bytes get ".bmp" in front.
        StreamWriteString(stored, QStringLiteral(".bmp"));
        stored.WriteBuffer(old->FBytes.constData(), old->FBytes.size());
        picture->SetPictureBytes(true, stored.Data());
    } else if (old->FPictureKind == 0) {
        picture->SetPictureBytes(false, old->FBytes);
    }
    return picture;
}
