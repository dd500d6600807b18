#pragma once
// The picture figure: a rectangle that shows a raster image or a metafile, drawn at any
// angle on screen, printer and export canvases. Its record stores the picture's own bytes,
// so a picture is written back exactly as it was read.

#include "figures/Rechteck.h"
#include "pictures/KtMetaFile.h"
#include "pictures/Rotate90Dib.h"

class TBild32 : public TRechteck {
public:
    explicit TBild32(TFigureOwner* owner);

    // A file named *.wmf or *.emf (any case) is a metafile, anything else a raster file.
    // False, after the warning IDS_CANNOTREADPICT, when it cannot be read.
    bool LoadFromFile(const QString& path);
    // The largest box of the picture's proportions inside the current one, same centre.
    void FitAspect();

    void Paint() override;
    void PaintTo(TScaleCanvas& canvas) override;
    void Print(TScaleCanvas& canvas) override;
    void PaintClipped(TScaleCanvas& canvas) override;
    bool HitTest(TPoint point) override;
    bool EditPosition() override;
    // A raster picture turns by whole degrees.
    void RotateBy(double delta) override;

    void WriteData(TEtikettFiler& filer) override;
    void ReadData(TEtikettFiler& filer) override;

    std::unique_ptr<TFigure> Clone() const override;
    void Assign(const TFigure& source) override;
    QString ClassName() const override;
    std::uint8_t FileCode() const override;
    void DescribeFields(QJsonObject& fields) const override;

    bool IsRaster() const { return FIsRaster; }
    void SetRaster(bool raster) { FIsRaster = raster; }
    TZPTRotate90DIB& Image() { return FImage; }
    const TZPTRotate90DIB& Image() const { return FImage; }
    TKtMetaFile& MetaFile() { return FMetaFile; }
    const TKtMetaFile& MetaFile() const { return FMetaFile; }
    // The picture's stored bytes (raster: extension string and file bytes; vector: the
    // metafile), as written into the record.
    QByteArray PictureBytes() const;
    // Loads the stored bytes of the given kind; undecodable bytes are kept.
    void SetPictureBytes(bool raster, const QByteArray& bytes);

private:
    void DrawOn(TScaleCanvas& canvas);

    TKtMetaFile FMetaFile;
    TZPTRotate90DIB FImage;
    bool FIsRaster = true;
};
