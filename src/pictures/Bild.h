#pragma once
// The older picture figure: a bitmap (kind 1, stored as a BMP file) or a metafile (kind 0).
// It is only read: the factory turns it into a TBild32 right after reading.

#include <QByteArray>

#include "figures/Rechteck.h"

class TBild : public TRechteck {
public:
    explicit TBild(TFigureOwner* owner);

    void WriteData(TEtikettFiler& filer) override;
    void ReadData(TEtikettFiler& filer) override;
    std::unique_ptr<TFigure> Clone() const override;
    QString ClassName() const override;
    std::uint8_t FileCode() const override;

    int PictureKind() const { return FPictureKind; }
    const QByteArray& PictureBytes() const { return FBytes; }

    // The factory's conversion: a TBild32 with the same box and picture; a kind other than
    // bitmap or metafile gives an empty picture.
    static std::unique_ptr<TFigure> ConvertToBild32(std::unique_ptr<TFigure> figure);

private:
    std::int32_t FPictureKind = 1;
    QByteArray FBytes;
};
