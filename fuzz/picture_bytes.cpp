// The stored bytes of a picture figure: the first byte picks raster or vector, the rest is
// what the record holds. Whatever decodes or not, the bytes must be written back unchanged,
// and drawing must not fail.

#include <QGuiApplication>
#include <QImage>
#include <cstddef>
#include <cstdint>

#include "figures/FigureOwner.h"
#include "figures/ScaleCanvas.h"
#include "pictures/Bild32.h"
#include "platform/Canvas.h"
#include "platform/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_picture_bytes";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    if (size < 1)
        return 0;

    const bool raster = data[0] & 1;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    TBild32 picture(nullptr);
    try {
        picture.SetPictureBytes(raster, bytes);
    } catch (const EReadError&) {
        return 0; // a damaged extension string
    }
    if (picture.PictureBytes() != bytes && !(raster && picture.Image().IsEmpty()) &&
        !(!raster && picture.MetaFile().Format() == TKtMetaFile::TFormat::Emf))
        __builtin_trap();
    picture.SetCenterX(10);
    picture.SetCenterY(8);
    picture.SetWidth(16);
    picture.SetHeight(12);
    picture.SetAngle(30);
    QImage image(80, 64, QImage::Format_RGB32);
    image.fill(Qt::white);
    auto device = CreatePainterCanvas(&image, TDeviceKind::Bitmap);
    TScaleCanvas canvas(*device);
    canvas.SetPixelsPerMMX(4);
    canvas.SetPixelsPerMMY(4);
    picture.PaintTo(canvas);
    return 0;
}
