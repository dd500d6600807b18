// A fill record (solid, gradient or pattern) from arbitrary bytes: read, written again, and
// the result read back and painted into a small bitmap.

#include <QGuiApplication>
#include <QImage>
#include <cstddef>
#include <cstdint>

#include "document/uStreamHelp.h"
#include "figures/FillData.h"
#include "platform/Errors.h"
#include "platform/PainterCanvas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_fill_record";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;

    TMemoryStream stream(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    TFillData fill;
    try {
        fill.ReadRecord(stream);
    } catch (const EReadError&) {
        return 0;
    }
    TMemoryStream written;
    fill.WriteRecord(written);
    written.SetPosition(0);
    TFillData again;
    again.ReadRecord(written); // what we wrote must read back
    if (again.Kind() != fill.Kind())
        __builtin_trap();

    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    TPainterCanvas canvas(&image, TDeviceKind::Bitmap);
    const TPoint points[] = {{2, 3}, {37, 5}, {30, 27}, {4, 22}};
    fill.FillPolygon(canvas, points, 4);
    fill.FillRegion(canvas, TRegion::Ellipse(5, 5, 35, 25));
    return 0;
}
