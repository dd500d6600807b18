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
    "  info FILE          Print the format, the label sheet and the designs with their figures\n"
    "                     of a label file as JSON (texts with their plain text and font).\n"
    "  convert FILE -o OUT\n"
    "                     Load a label file and save it as OUT in the current form: old files and\n"
    "                     old figure kinds (plain and circular texts) come out as the program\n"
    "                     saves them today.\n"
    "  new --stock NUMBER [--orientation 0|1] -o FILE\n"
    "                     Write a new document with one empty design on the stock of that number\n"
    "                     (see 'stocks'), upright (0) or turned (1).\n"
    "  render FILE [--design N] [--dpi D] [--sheet] -o OUT\n"
    "                     Draw design N (from 1, default 1) as it prints, on white, at D dots per\n"
    "                     inch (default 300) to PNG, PDF, SVG or EMF by OUT's extension; --sheet draws\n"
    "                     the whole sheet with the design on every label. Field texts show only\n"
    "                     when printed ('print').\n"
    "  print FILE (-o OUT.pdf | --printer NAME) [--designs 1,2] [--labels N | --sheets N]\n"
    "        [--no-keep-together] [--missing 1,2,5] [--copies N] [--range all|selection|FROM-TO]\n"
    "        [--style inkjet|laser] [--no-clip] [-q]\n"
    "                     Print the label file as the program prints it, to a PDF file or a\n"
    "                     printer; the options are the choices of the print dialogs.\n"
    "  picture FILE [--angle A] [--dpi D] [--size WxH] -o OUT\n"
    "                     Draw one picture file (raster, WMF or EMF) through the picture figure as\n"
    "                     a label shows it, turned by A degrees clockwise, into a box of W x H mm\n"
    "                     (default: the picture's own size), on white, to PNG, SVG or EMF.\n"
    "  barcode --symbology NAME --data TEXT [--size MM] [--dpi D] -o OUT\n"
    "                     Draw one symbol of any symbology, linear or 2D (QR Code, Micro QR, Data\n"
    "                     Matrix, PDF417, Aztec, GS1 forms), through the barcode figures, on white,\n"
    "                     to PNG, PDF, SVG or EMF; 'barcode --help' lists the names.\n"
    "  rtf-tokens FILE    Print the tokens the rich text reader builds from an RTF file as JSON.\n"
    "  stocks             Print the label stocks to choose from (the built-in catalogue, then\n"
    "                     the user's own stocks) as a JSON array, each with its number.\n"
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
    if (command == "convert")
        return RunConvert(args);
    if (command == "new")
        return RunNew(args);
    if (command == "render")
        return RunRender(args);
    if (command == "picture")
        return RunPicture(args);
    if (command == "barcode")
        return RunBarcode(args);
    if (command == "print")
        return RunPrint(args);
    if (command == "rtf-tokens")
        return RunRtfTokens(args);
    if (command == "stocks")
        return RunStocks(args);
    std::fprintf(stderr, "vornixlabel-cli: unknown command '%s'\n\n%s", qPrintable(command), kUsage);
    return 2;
}
