// vornixlabel-cli: the program's headless face.

#include <QGuiApplication>
#include <QStringList>
#include <cstdio>

#include "cli/Commands.h"

namespace {
const char* kUsage =
    "Usage: vornixlabel-cli [--help] [--version] COMMAND [ARGS]\n"
    "\n"
    "Commands:\n"
    "  info FILE          Print the format and the label sheet of a label file as JSON.\n"
    "  rtf-tokens FILE    Print the tokens the rich text reader builds from an RTF file as JSON.\n"
    "\n"
    "Options:\n"
    "  -h, --help         Show this help and exit.\n"
    "  --version          Show the version and exit.\n"
    "\n"
    "Exit status: 0 on success, 1 when a file cannot be read, 2 on bad usage.\n";
}

int main(int argc, char** argv)
{
    // Measuring text and rendering need fonts and paint devices, never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName("Pellmark");
    QGuiApplication::setApplicationName("VornixLabel");
    QStringList args = app.arguments().mid(1);

    if (args.isEmpty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const QString command = args.takeFirst();
    if (command == "-h" || command == "--help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command == "--version") {
        std::printf("vornixlabel-cli %s\n", VORNIX_VERSION);
        return 0;
    }
    if (command == "info")
        return RunInfo(args);
    if (command == "rtf-tokens")
        return RunRtfTokens(args);
    std::fprintf(stderr, "vornixlabel-cli: unknown command '%s'\n\n%s", qPrintable(command), kUsage);
    return 2;
}
