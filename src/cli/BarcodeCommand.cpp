// barcode: one symbol of any symbology, linear or 2D, drawn through its figure as a label
// prints it, for scripts that only need a barcode picture.

#include <QDir>
#include <QPrinter>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "barcodes/Barcode.h"
#include "barcodes/Barcode2D.h"
#include "barcodes/KtBarcode.h"
#include "cli/Commands.h"
#include "cli/RenderOutput.h"
#include "document/TLabelDocument.h"
#include "figures/BmpScaleCanvas.h"
#include "figures/RegionScaleCanvas.h"
#include "platform/Canvas.h"
#include "platform/Errors.h"
#include "platform/PrinterDevice.h"

namespace {
constexpr int kMaxDpi = 2400;
constexpr double kMaxSizeMM = 1000;
constexpr double kDefault2DSizeMM = 25;
constexpr double kDefaultLinearSizeMM = 40;
// White around a linear symbol's quiet zones, in mm.
constexpr double kLinearMarginMM = 1;

// Size 0 means no --size was given, so Run2D and RunLinear use their defaults; HasData is separate
// from Data so that an empty --data passes parsing and is then reported as having no data to
// encode.
struct TBarcodeOptions {
    QString Symbology;
    QString Data;
    bool HasData = false;
    QString Out;
    double Size = 0;
    int Dpi = 300;
};

// What a symbology name is matched by: lower case letters and digits only, so "EAN 13",
// "ean-13" and "EAN13" are one name.
QString Squeezed(const QString& name)
{
    QString s;
    for (const QChar c : name)
        if (c.isLetterOrNumber())
            s += c.toLower();
    return s;
}

struct TSymbologyChoice {
    bool TwoD = false;
    int Kind = 0;
    bool GS1 = false;
};

// Linear kinds come first, then each 2D symbology, followed directly by its GS1 variant when it
// supports GS1; this order is the usage text's and the one FindSymbology searches.
std::vector<std::pair<QString, TSymbologyChoice>> Symbologies()
{
    std::vector<std::pair<QString, TSymbologyChoice>> all;
    for (int kind = 0; kind < kBarcodeKindCount; ++kind)
        all.push_back({BarcodeKindName(kind), {false, kind, false}});
    for (int s = 0; s < kCode2DSymbologyCount; ++s) {
        all.push_back({Code2DSymbologyName(s), {true, s, false}});
        if (Code2DSupportsGS1(s))
            all.push_back({QStringLiteral("GS1 ") + Code2DSymbologyName(s), {true, s, true}});
    }
    return all;
}

std::optional<TSymbologyChoice> FindSymbology(const QString& name)
{
    const QString wanted = Squeezed(name);
    for (const auto& [n, choice] : Symbologies())
        if (Squeezed(n) == wanted)
            return choice;
    // The alias is checked only after the table, so a listed name that squeezes to "qr" would be
    // matched first.
    if (wanted == QLatin1String("qr"))
        return TSymbologyChoice{true, csQRCode, false};
    return std::nullopt;
}

QString Usage()
{
    QString names;
    for (const auto& [n, choice] : Symbologies())
        names += (names.isEmpty() ? QString() : QStringLiteral(", ")) + n;
    return QStringLiteral(
               "usage: vornixlabel-cli barcode --symbology NAME --data TEXT [--size MM] [--dpi D] -o OUT\n"
               "  Draws one symbol through the barcode figures as a label prints it, on white, to\n"
               "  PNG, PDF, SVG or EMF by OUT's extension.\n"
               "  --symbology: one of %1\n"
               "    (case, spaces and dashes do not matter; GS1 data is written as (01)09501101530003...)\n"
               "  --size: the side of a 2D symbol's box (default 25), the width a linear symbol is\n"
               "    fitted to (default 40), in mm; --dpi: 1 to 2400 (default 300)\n")
        .arg(names);
}

bool ParseOptions(const QStringList& args, TBarcodeOptions& o)
{
    // Every option takes the next argument as its value; an unknown argument, or an option with
    // nothing after it, fails the whole parse. A repeated option keeps its last value.
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        bool ok = true;
        if (a == "--symbology" && hasValue)
            o.Symbology = args[++i];
        else if (a == "--data" && hasValue)
            o.Data = args[++i], o.HasData = true;
        else if (a == "--size" && hasValue)
            o.Size = args[++i].toDouble(&ok), ok = ok && o.Size > 0 && o.Size <= kMaxSizeMM;
        else if (a == "--dpi" && hasValue)
            o.Dpi = args[++i].toInt(&ok), ok = ok && o.Dpi >= 1 && o.Dpi <= kMaxDpi;
        else if ((a == "-o" || a == "--output") && hasValue)
            o.Out = args[++i];
        else
            return false;
        if (!ok)
            return false;
    }
    // A symbology, --data and an output for which RenderKind gives a kind are all required; help
    // is handled before parsing is reached.
    return !o.Symbology.isEmpty() && o.HasData && !RenderKind(o.Out).isEmpty();
}

int Fail(const QString& text)
{
    std::fprintf(stderr, "vornixlabel-cli: %s\n", text.toUtf8().constData());
    // Exit code 1 stands for a failure after the arguments were accepted; bad arguments give 2.
    return 1;
}

QString Draw(const TBarcodeOptions& o, TFigure& figure, double pageWidth, double pageHeight)
{
    return WriteRendering(o.Out, pageWidth, pageHeight, o.Dpi, [&](TCanvas& device) {
        TRegionScaleCanvas canvas(device);
        // Figures are sized in mm, so the canvas scales by dots per mm: at 300 dpi that is 300 /
        // 25.4, about 11.8.
        canvas.SetPixelsPerMMX(float(o.Dpi / 25.4));
        canvas.SetPixelsPerMMY(float(o.Dpi / 25.4));
        figure.Print(canvas);
    });
}

int Run2D(const TBarcodeOptions& o, const TSymbologyChoice& choice, TLabelDocument& doc)
{
    auto figure = MakeFigure<TBarcode2D>(&doc);
    TCode2D& code = figure->Code();
    code.SetSymbology(choice.Kind);
    code.SetGS1(choice.GS1);
    code.SetData(o.Data);
    const QString error = code.Check();
    // Check's error is reported first; empty data without a Check error still fails.
    if (!error.isEmpty() || o.Data.isEmpty())
        return Fail(o.Data.isEmpty() ? QStringLiteral("no data to encode") : error);
    // The page follows the symbol's proportions, its longer side the size asked for.
    const double side = o.Size > 0 ? o.Size : kDefault2DSizeMM;
    const double across = code.ModulesAcross(), down = code.ModulesDown();
    // The longer side gets the size: 25 mm with 40 modules across and 20 down gives 25 by 12.5 mm,
    // and a square symbol gets 25 by 25.
    const double width = across >= down ? side : side * across / down;
    const double height = down >= across ? side : side * down / across;
    // Centring at half the size puts the figure's top-left at the page's origin, so it fills the
    // page exactly.
    figure->SetCenterX(width / 2);
    figure->SetCenterY(height / 2);
    figure->SetWidth(width);
    figure->SetHeight(height);
    const QString failure = Draw(o, *figure, width, height);
    return failure.isEmpty() ? 0 : Fail(failure);
}

int RunLinear(const TBarcodeOptions& o, const TSymbologyChoice& choice, TLabelDocument& doc)
{
    // Modules are whole dots of the printer: the output's resolution stands in for it.
    QTemporaryDir spare;
    // The PDF path lies inside a temporary directory; the device serves only as the current
    // printer whose resolution the modules are fitted to.
    auto printer = TPrinterDevice::ForPdf(QDir(spare.path()).filePath(QStringLiteral("unused.pdf")));
    printer->Printer().setResolution(o.Dpi);
    SetCurrentPrinter(std::move(printer));

    auto figure = MakeFigure<TBarcode>(&doc);
    TKtBarcode& barcode = figure->Barcode();
    barcode.SetKind(std::uint8_t(choice.Kind));
    barcode.SetText(o.Data);
    if (!barcode.Impl().Drawable()) {
        const QString reason = barcode.InvalidReason();
        return Fail(reason.isEmpty() ? QStringLiteral("no data to encode") : reason);
    }
    const double width = o.Size > 0 ? o.Size : kDefaultLinearSizeMM;
    figure->SetWidth(width);
    // The bar height is 40 percent of the width but at least 10 mm: 40 mm gives 16 mm, 20 mm gives
    // 10.
    figure->SetHeight(std::max(10.0, width * 0.4));
    // Centring at 0 first lets the bounds below be measured relative to the figure's centre; the
    // centre is then moved so those bounds start at the margin.
    figure->SetCenterX(0);
    figure->SetCenterY(0);
    figure->UpdateEngineGeometry();
    // The symbol's extent (it may overhang the box) on a canvas of the output's resolution.
    TBmpScaleCanvas probe(1, 1);
    probe.SetMode(TScaler::smScreen);
    // The zoom takes screen pixels to the output's dots, so the bounds come back in output pixels,
    // which mmPerPixel turns into mm.
    probe.SetZoom(float(double(o.Dpi) / ScreenPixelsPerInchX()));
    const TRect bounds = barcode.GetBounds(probe);
    const double mmPerPixel = 25.4 / o.Dpi;
    const double left = bounds.Left * mmPerPixel - kLinearMarginMM, top = bounds.Top * mmPerPixel - kLinearMarginMM;
    const double pageWidth = bounds.Width() * mmPerPixel + 2 * kLinearMarginMM;
    const double pageHeight = bounds.Height() * mmPerPixel + 2 * kLinearMarginMM;
    // At 300 dpi, bounds starting 200 pixels left of the centre are 16.9 mm out, so left is -17.9
    // and the centre moves to 17.9 mm, leaving exactly the 1 mm margin on that side.
    figure->SetCenterX(-left);
    figure->SetCenterY(-top);
    const QString failure = Draw(o, *figure, pageWidth, pageHeight);
    return failure.isEmpty() ? 0 : Fail(failure);
}
} // namespace

int RunBarcode(const QStringList& args)
{
    // Help is looked for anywhere in the arguments and wins over any other option, writing the
    // usage to stdout with exit code 0.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(Usage().toUtf8().constData(), stdout);
        return 0;
    }
    TBarcodeOptions o;
    if (!ParseOptions(args, o)) {
        std::fputs(Usage().toUtf8().constData(), stderr);
        return 2;
    }
    const std::optional<TSymbologyChoice> choice = FindSymbology(o.Symbology);
    if (!choice) {
        std::fprintf(stderr, "vornixlabel-cli: unknown symbology '%s'\n", qPrintable(o.Symbology));
        std::fputs(Usage().toUtf8().constData(), stderr);
        return 2;
    }
    // The document outlives the figure made in it for the whole drawing, and a localized error
    // thrown while building or writing is reported with exit code 1.
    try {
        TLabelDocument doc;
        return choice->TwoD ? Run2D(o, *choice, doc) : RunLinear(o, *choice, doc);
    } catch (const ELocalizedError& e) {
        return Fail(e.Message());
    }
}
