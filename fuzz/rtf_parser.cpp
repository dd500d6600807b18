// The RTF reader, token builder and drawers on arbitrary bytes: parse, build and measure the
// tokens, lay them out at a few widths and draw them into a box, a table cell and along a
// circle on a small bitmap.

#include <QGuiApplication>
#include <cstddef>
#include <cstdint>

#include "figures/BmpScaleCanvas.h"
#include "richtext/RTFDrawer.h"
#include "richtext/RTFEllipseDrawer.h"
#include "richtext/RTFParser.h"

namespace {
void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

void CheckTokens(const TRTFBasicDrawer& drawer)
{
    for (const TRTFToken& t : drawer.TokenList()) {
        if ((t.Kind == rtkWord || t.Kind == rtkField) && !t.CharRight.empty()
            && t.CharRight.size() != std::size_t(t.Text.size()))
            __builtin_trap();
    }
}

// A parameter byte after the first one; 0 when the input is shorter.
std::uint8_t Param(const std::uint8_t* data, std::size_t size, std::size_t i)
{
    return i < size ? data[i] : 0;
}
} // namespace

// Fontconfig keeps its cache pointers in an encoded form the leak checker cannot follow, and
// Qt's font caches grow with every new face and size: both read as leaks that are none.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Measuring resolves fonts, which needs a GUI application (offscreen).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(Quiet);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray rtf(reinterpret_cast<const char*>(data), qsizetype(size));
    TBmpScaleCanvas canvas(48, 48);
    canvas.SetPixelsPerMMX(2);
    canvas.SetPixelsPerMMY(2);
    const double angle = Param(data, size, 1) * 1.5;
    // The length chooses between box text and round text (one token per character): seeds
    // all begin with the same brace.
    const std::uint8_t flags = Param(data, size, 4);
    if (size & 1) {
        TRTFEllipseDrawer drawer;
        try {
            drawer.SetRTF(rtf);
        } catch (const RTFParseException&) {
        }
        CheckTokens(drawer);
        TRTFRing ring;
        TRTFEllipseDrawer::SetRendering((flags & 2) ? TRoundTextRendering::Outline : TRoundTextRendering::Exact);
        drawer.DrawOnCircle(canvas, (flags & 4) != 0, Param(data, size, 2) % 4, 0.1 + Param(data, size, 3) / 50.0,
                            angle, 10, 12, 12, ring);
    } else {
        TRTFDrawer drawer;
        try {
            drawer.SetRTF(rtf);
        } catch (const RTFParseException&) {
        }
        CheckTokens(drawer);
        for (double width : {0.0, 7.5, 40.0, 1000.0}) {
            drawer.Layout(width);
            for (int i = 0; i < drawer.LineCount(); ++i) {
                const TRTFLine& line = drawer.Lines(i);
                if (line.FirstToken < 0 || line.LastToken >= drawer.Count() || line.FirstToken > line.LastToken)
                    __builtin_trap();
            }
        }
        TRect r;
        drawer.DrawInBox(canvas, Param(data, size, 2) % 4, Param(data, size, 3) % 3, angle, 20, 15, 12, 12, r);
        drawer.DrawInCell(canvas, 0, 10, 6, 12, 12, r);
    }
    // Lets Qt's font cache run its clean-up timer, as the event loop of the program does.
    QCoreApplication::processEvents();
    return 0;
}
