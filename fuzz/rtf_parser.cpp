// The RTF reader and token builder on arbitrary bytes: parse, build and measure the tokens.

#include <QGuiApplication>
#include <cstddef>
#include <cstdint>

#include "richtext/RTFBasicDrawer.h"
#include "richtext/RTFParser.h"

namespace {
class TFuzzDrawer : public TRTFBasicDrawer {
public:
    void SetPerCharacter(bool on) { FPerCharacter = on; }
};

void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}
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
    TFuzzDrawer drawer;
    // The first byte also chooses the per-character mode of round text.
    drawer.SetPerCharacter(size > 0 && (data[0] & 1));
    try {
        drawer.SetRTF(rtf);
    } catch (const RTFParseException&) {
    }
    for (const TRTFToken& t : drawer.TokenList()) {
        if ((t.Kind == rtkWord || t.Kind == rtkField) && !t.CharRight.empty()
            && t.CharRight.size() != std::size_t(t.Text.size()))
            __builtin_trap();
    }
    // Lets Qt's font cache run its clean-up timer, as the event loop of the program does.
    QCoreApplication::processEvents();
    return 0;
}
