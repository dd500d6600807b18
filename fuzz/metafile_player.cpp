// A WMF or EMF from arbitrary bytes: loaded, then played into a small bitmap unturned, at
// 30° and at 90°. Playback must end (every record advances) and stay in bounds.

#include <QGuiApplication>
#include <QImage>
#include <cstddef>
#include <cstdint>

#include "pictures/KtMetaFile.h"
#include "platform/Canvas.h"

// Text draws through fontconfig, whose caches read as leaks that are none.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_metafile_player";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;

    TKtMetaFile meta;
    if (!meta.LoadFromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))))
        return 0;
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    auto canvas = CreatePainterCanvas(&image, TDeviceKind::Bitmap);
    for (double angle : {0.0, 30.0, 90.0})
        meta.Draw(*canvas, TPoint{32, 24}, 50, 30, angle);
    return 0;
}
