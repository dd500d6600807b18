/*
 * Shows a raster image or a metafile inside a rotatable rectangle. FIsRaster picks which of FImage
 * and FMetaFile is live. SetPictureBytes empties both and loads one, and drawing, hit testing,
 * rotation, field description and writing all consult that same flag. Paint, PaintTo, PaintClipped
 * and Print all end in DrawOn and differ only in which clip they test and select. A record holds
 * the rectangle, a 0/1 kind, an int32 length and that many picture bytes.
 */
#include "pictures/Bild32.h"

#include <QFileInfo>
#include <QJsonObject>
#include <cmath>

#include "document/Etifiler.h"
#include "figures/FigureOwner.h"
#include "figures/PositionDialog.h"
#include "figures/ScaleCanvas.h"
#include "figures/Transf.h"
#include "locale/Localizer.h"
#include "platform/Errors.h"
#include "platform/MemoryStream.h"
#include "platform/UiServices.h"

TBild32::TBild32(TFigureOwner* owner) : TRechteck(owner)
{
    FKind = fkBild32;
    FFill.SetKind(fkNone);
}

bool TBild32::LoadFromFile(const QString& path)
{
    // Only the extension decides: "photo.Emf" is a metafile, and a name without an extension
    // counts as raster.
    const QString ext = QFileInfo(path).suffix().toUpper();
    FIsRaster = ext != QLatin1String("WMF") && ext != QLatin1String("EMF");
    try {
        if (FIsRaster)
            FImage.LoadFromFile(path);
        else
            FMetaFile.LoadFromFile(path);
    } catch (const ELocalizedError& e) {
        // A load failure reaches the user as a warning and the caller as false; other exceptions
        // pass on.
        UiServices().ShowWarning(e.Message());
        return false;
    }
    return true;
}

void TBild32::FitAspect()
{
    const double a = FIsRaster ? FImage.Width() : FMetaFile.Width();
    const double b = FIsRaster ? FImage.Height() : FMetaFile.Height();
    // Any zero side would divide by zero below, so the box is then left as it is.
    if (b == 0 || FWidth == 0 || FHeight == 0 || a == 0)
        return;
    // Keeps the side the picture overfills: a 200×100 picture in a 50×50 box gives 4 > 2, so the
    // height becomes 50·100/200 = 25.
    if (a / FWidth > b / FHeight)
        SetHeight(FWidth * b / a);
    else
        SetWidth(FHeight * a / b);
    Recalc();
}

void TBild32::DrawOn(TScaleCanvas& canvas)
{
    TCanvas& device = *canvas.Canvas();
    device.Brush.Style = TBrushStyle::bsClear;
    const TPoint centre{canvas.XToPixel(FCenterX), canvas.YToPixel(FCenterY)};
    const int width = canvas.WidthToPixel(FWidth), height = canvas.HeightToPixel(FHeight);
    // Raster images take the angle rounded to whole degrees; metafiles get it unrounded.
    if (FIsRaster)
        FImage.Draw(device, int(std::lround(FAngle)), centre, width, height);
    else
        FMetaFile.Draw(device, centre, width, height, FAngle);
}

void TBild32::Paint()
{
    TScaleCanvas* canvas = ScreenCanvas();
    if (!canvas)
        return;
    // Skips the draw when the figure's pixel box lies outside the area the window is repainting.
    if (!RectsMeet(GetPixelRect(*canvas), FWindow->UpdateRect()))
        return;
    SelectScreenLabelClip();
    DrawOn(*canvas);
}

void TBild32::PaintTo(TScaleCanvas& canvas)
{
    if (RectsMeet(GetPixelRect(canvas), canvas.ClipRect()))
        DrawOn(canvas);
}

void TBild32::PaintClipped(TScaleCanvas& canvas)
{
    if (!RectsMeet(GetPixelRect(canvas), canvas.ClipRect()))
        return;
    SelectCanvasLabelClip(canvas);
    DrawOn(canvas);
}

void TBild32::Print(TScaleCanvas& canvas)
{
    if (LabelClipAllows(canvas))
        DrawOn(canvas);
}

bool TBild32::HitTest(TPoint point)
{
    const TScaleCanvas* canvas = ScreenCanvas();
    if (!canvas)
        return false;
    TTransform pixels;
    pixels.SetCentre(canvas->XToPixel(FCenterX), canvas->YToPixel(FCenterY));
    pixels.Rotate(FAngle);
    // Undoes the rotation about the centre, so the box test below works in the picture's unturned
    // frame.
    const TPoint q = pixels.MapInverse(point);
    // Left and top are widened by one pixel, while right and bottom are exclusive.
    const int left = canvas->XToPixel(FCenterX - FWidth / 2) - 1;
    const int top = canvas->YToPixel(FCenterY - FHeight / 2) - 1;
    const int right = canvas->XToPixel(FCenterX + FWidth / 2);
    const int bottom = canvas->YToPixel(FCenterY + FHeight / 2);
    if (q.X < left || q.X >= right || q.Y < top || q.Y >= bottom)
        return false;
    // A metafile or an undecoded raster is hit anywhere inside its box.
    if (!FIsRaster || !FImage.IsDecoded())
        return true;
    // Scales box pixels to image pixels end to end: a box 101 pixels wide over a 201-pixel image
    // gives sx = 200/100 = 2, so a point 50 pixels in samples image column 100.
    const double sx = right - left > 1 ? double(FImage.Width() - 1) / (right - left - 1) : 0.0;
    const double sy = bottom - top > 1 ? double(FImage.Height() - 1) / (bottom - top - 1) : 0.0;
    return FImage.IsOpaqueAt(int(std::lround((q.X - left) * sx)), int(std::lround((q.Y - top) * sy)));
}

bool TBild32::EditPosition()
{
    return EditPositionWith(pmCentre | pmSize, 5000.0);
}

void TBild32::RotateBy(double delta)
{
    if (!FIsRaster) {
        TRechteck::RotateBy(delta);
        return;
    }
    // Normalises into 0…360 and rounds to a whole degree: −90.4 becomes 269.6, then 270.
    double amount = std::fmod(delta, 360.0);
    if (amount < 0)
        amount += 360.0;
    TRechteck::RotateBy(std::round(amount));
}

QByteArray TBild32::PictureBytes() const
{
    if (!FIsRaster)
        return FMetaFile.Bytes();
    TMemoryStream stream;
    FImage.SaveToStream(stream);
    return stream.Data();
}

void TBild32::SetPictureBytes(bool raster, const QByteArray& bytes)
{
    FIsRaster = raster;
    // Both holders are emptied first, so only the one matching raster can carry a picture; empty
    // bytes leave the figure with none.
    FImage.Clear();
    FMetaFile.Clear();
    if (bytes.isEmpty())
        return;
    if (raster) {
        TMemoryStream stream(bytes);
        FImage.LoadFromStream(stream);
    } else {
        FMetaFile.LoadFromBytes(bytes);
    }
}

void TBild32::WriteData(TEtikettFiler& filer)
{
    TRechteck::WriteData(filer);
    filer.WriteInteger(FIsRaster ? 1 : 0);
    TMemoryStream bytes(PictureBytes());
    filer.WriteLongint(std::int32_t(bytes.Size()));
    filer.WriteStream(bytes, bytes.Size());
}

void TBild32::ReadData(TEtikettFiler& filer)
{
    TRechteck::ReadData(filer);
    const std::int32_t kind = filer.ReadInteger();
    // Only 0 and 1 are accepted here, unlike the older record, which reads any kind.
    if (kind != 0 && kind != 1)
        throw EReadError("damaged picture kind");
    const std::int32_t size = filer.ReadLongint();
    TMemoryStream bytes;
    filer.ReadStream(bytes, size);
    SetPictureBytes(kind == 1, bytes.Data());
}

std::unique_ptr<TFigure> TBild32::Clone() const
{
    auto copy = MakeFigure<TBild32>(FChild);
    copy->Assign(*this);
    return copy;
}

void TBild32::Assign(const TFigure& source)
{
    TRechteck::Assign(source);
    if (const auto* picture = dynamic_cast<const TBild32*>(&source)) {
        FIsRaster = picture->FIsRaster;
        FImage.Assign(picture->FImage);
        // The metafile is re-parsed from its bytes. A source that is not a TBild32 contributes
        // only the rectangle's data.
        FMetaFile.LoadFromBytes(picture->FMetaFile.Bytes());
    }
}

QString TBild32::ClassName() const
{
    return QStringLiteral("TBild32");
}

std::uint8_t TBild32::FileCode() const
{
    return fcBild32;
}

void TBild32::DescribeFields(QJsonObject& fields) const
{
    TRechteck::DescribeFields(fields);
    fields["raster"] = FIsRaster;
    fields["pictureWidth"] = FIsRaster ? FImage.Width() : FMetaFile.Width();
    fields["pictureHeight"] = FIsRaster ? FImage.Height() : FMetaFile.Height();
    fields["decoded"] = FIsRaster ? FImage.IsDecoded() : FMetaFile.Format() != TKtMetaFile::TFormat::None;
}
