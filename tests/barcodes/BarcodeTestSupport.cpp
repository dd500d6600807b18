#include "BarcodeTestSupport.h"

#include <QDir>
#include <QPrinter>
#include <QTemporaryDir>
#include <ZXing/ReadBarcode.h>
#include <algorithm>
#include <cmath>
#include <vector>

#include "barcodes/Barcode.h"
#include "barcodes/KtBarcode.h"
#include "figures/BmpScaleCanvas.h"
#include "platform/PrinterDevice.h"

void UsePdfPrinter(int dpi)
{
    auto printer = TPrinterDevice::ForPdf(QDir::temp().filePath(QStringLiteral("vornix-barcode-test.pdf")));
    printer->Printer().setResolution(dpi);
    SetCurrentPrinter(std::move(printer));
}

namespace {
TRect BoxOf(const std::vector<int>& args, size_t first, size_t points)
{
    TRect box{args[first], args[first + 1], args[first], args[first + 1]};
    for (size_t i = first; i < first + 2 * points; i += 2) {
        box.Left = std::min(box.Left, args[i]);
        box.Right = std::max(box.Right, args[i]);
        box.Top = std::min(box.Top, args[i + 1]);
        box.Bottom = std::max(box.Bottom, args[i + 1]);
    }
    return box;
}

// A poly-polygon's arguments are its n counts, then the points of all polygons.
size_t PolygonCount(const std::vector<int>& args)
{
    size_t points = 0;
    for (size_t n = 1; n <= args.size(); ++n) {
        points += size_t(std::max(0, args[n - 1]));
        if (n + 2 * points == args.size())
            return n;
    }
    return 0;
}
} // namespace

std::vector<TRect> FilledBoxes(const TRecordingCanvas& canvas, TColor color)
{
    std::vector<TRect> boxes;
    for (const TRecordedCall& call : canvas.Calls()) {
        if (call.Brush.Style != TBrushStyle::bsSolid || call.Brush.Color != color
            || call.Pen.Style != TPenStyle::psClear || call.Args.size() < 2)
            continue;
        if (call.Name == QStringLiteral("Polygon")) {
            boxes.push_back(BoxOf(call.Args, 0, call.Args.size() / 2));
        } else if (call.Name == QStringLiteral("PolyPolygon")) {
            const size_t n = PolygonCount(call.Args);
            size_t at = n;
            for (size_t i = 0; i < n; ++i) {
                const size_t points = size_t(call.Args[i]);
                if (points > 0)
                    boxes.push_back(BoxOf(call.Args, at, points));
                at += 2 * points;
            }
        }
    }
    return boxes;
}

std::vector<TRecordedCall> CallsNamed(const TRecordingCanvas& canvas, const QString& name)
{
    std::vector<TRecordedCall> calls;
    for (const TRecordedCall& call : canvas.Calls())
        if (call.Name == name)
            calls.push_back(call);
    return calls;
}

QImage RenderFigure(TBarcode& figure, int dpi)
{
    constexpr int kMargin = 40;
    TBmpScaleCanvas canvas(1, 1);
    canvas.SetMode(TScaler::smScreen);
    canvas.SetZoom(float(double(dpi) / ScreenPixelsPerInchX()));
    figure.SetCenterX(0);
    figure.SetCenterY(0);
    figure.UpdateEngineGeometry();
    TRect bounds = figure.Barcode().GetBounds(canvas);
    TPoint points[5];
    TRect box;
    figure.GetPolygon(canvas, points, box);
    bounds.Left = std::min(bounds.Left, box.Left);
    bounds.Top = std::min(bounds.Top, box.Top);
    bounds.Right = std::max(bounds.Right, box.Right);
    bounds.Bottom = std::max(bounds.Bottom, box.Bottom);
    canvas.SetSize(bounds.Width() + 2 * kMargin, bounds.Height() + 2 * kMargin);
    canvas.SetOriginPixelX(bounds.Left - kMargin);
    canvas.SetOriginPixelY(bounds.Top - kMargin);
    figure.Print(canvas);
    return canvas.Snapshot();
}

TDecoded DecodeWithZXing(const QImage& image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::LinearCodes);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Read);
    hints.setReturnCodabarStartEnd(true);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    TDecoded decoded;
    decoded.Found = result.isValid();
    if (decoded.Found) {
        decoded.Format = ZXing::ToString(result.format());
        decoded.Text = result.text();
        decoded.SymbologyId = result.symbologyIdentifier();
    }
    return decoded;
}

namespace {

// Run lengths (in samples) of dark and light along a line, starting with the first dark run.
std::vector<double> RunsAlong(const QImage& grey, double angle)
{
    const double rad = angle * M_PI / 180.0;
    const double dx = std::cos(rad), dy = std::sin(rad);
    const double cx = grey.width() / 2.0, cy = grey.height() / 2.0;
    const double reach = std::hypot(grey.width(), grey.height()) / 2;
    constexpr double kStep = 0.25;
    std::vector<double> runs;
    bool inRun = false, dark = false;
    for (double t = -reach; t <= reach; t += kStep) {
        const int x = int(std::floor(cx + t * dx)), y = int(std::floor(cy + t * dy));
        if (x < 0 || y < 0 || x >= grey.width() || y >= grey.height())
            continue;
        const bool d = qGray(grey.pixel(x, y)) < 128;
        if (!inRun) {
            if (!d)
                continue;
            inRun = true;
            dark = true;
            runs.push_back(0);
        } else if (d != dark) {
            dark = d;
            runs.push_back(0);
        }
        runs.back() += kStep;
    }
    if (!runs.empty() && !dark)
        runs.pop_back(); // the light tail after the last bar
    return runs;
}

} // namespace

QString DecodeCode25Standard(const QImage& image, double angle)
{
    const QImage grey = image.convertToFormat(QImage::Format_RGB32);
    const std::vector<double> runs = RunsAlong(grey, angle);
    std::vector<double> bars;
    for (size_t i = 0; i < runs.size(); i += 2)
        bars.push_back(runs[i]);
    if (bars.size() < 11 || (bars.size() - 6) % 5 != 0)
        return {};
    const auto [lo, hi] = std::minmax_element(bars.begin(), bars.end());
    const double threshold = (*lo + *hi) / 2;
    std::vector<bool> wide;
    for (const double b : bars)
        wide.push_back(b > threshold);
    const size_t n = wide.size();
    // Start: wide, wide, narrow; stop: wide, narrow, wide.
    if (!(wide[0] && wide[1] && !wide[2]) || !(wide[n - 3] && !wide[n - 2] && wide[n - 1]))
        return {};
    QString text;
    constexpr int kWeights[5] = {1, 2, 4, 7, 0};
    for (size_t i = 3; i + 3 < n; i += 5) {
        int count = 0, value = 0;
        for (int k = 0; k < 5; ++k) {
            if (wide[i + size_t(k)]) {
                ++count;
                value += kWeights[k];
            }
        }
        if (count != 2)
            return {};
        text += QChar(u'0' + (value == 11 ? 0 : value));
    }
    return text;
}
