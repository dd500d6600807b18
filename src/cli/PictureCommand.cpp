// picture: one picture file (raster, WMF or EMF) drawn through the picture figure as a label
// shows it, to PNG, SVG or EMF.

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>
#include <cmath>
#include <cstdio>
#include <tuple>

#include "cli/Commands.h"
#include "cli/RenderOutput.h"
#include "document/TLabelDocument.h"
#include "figures/RegionScaleCanvas.h"
#include "pictures/Bild32.h"
#include "platform/Canvas.h"
#include "platform/Errors.h"

namespace {
constexpr const char* kPictureUsage =
    "usage: vornixlabel-cli picture FILE [--angle A] [--dpi D] [--size WxH] -o OUT\n"
    "  FILE is a raster picture, a placeable WMF or an EMF; OUT ends in .png, .svg or .emf\n"
    "  --angle: degrees, clockwise (default 0); --dpi: 1 to 2400 (default 300)\n"
    "  --size: the picture's box in mm, e.g. 40x30 (default: its own size; raster pictures\n"
    "  at 96 pixels per inch); the page is the turned box's bounding box\n";
constexpr int kMaxDpi = 2400;
constexpr double kMaxSizeMM = 5000;
constexpr double kScreenPixelsPerInch = 96;

// Holds the parsed command line. A width or height of 0 means no --size was given, and the
// picture's own size is used instead.
struct TPictureOptions {
    QString File;
    QString Out;
    double Angle = 0;
    int Dpi = 300;
    double Width = 0;
    double Height = 0;
};

// Accepts only WxH with plain decimal numbers, such as 40x30 or 12.5X8. Both numbers must be above
// 0 and at most kMaxSizeMM, so 0x10 and 6000x10 are refused.
bool ParseSize(const QString& text, TPictureOptions& o)
{
    static const QRegularExpression pattern(QStringLiteral("^([0-9]+(?:\\.[0-9]+)?)[xX]([0-9]+(?:\\.[0-9]+)?)$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return false;
    o.Width = m.captured(1).toDouble();
    o.Height = m.captured(2).toDouble();
    return o.Width > 0 && o.Height > 0 && o.Width <= kMaxSizeMM && o.Height <= kMaxSizeMM;
}

// Parsing returns false on any unknown option, a second file name or an option lacking its value.
// The output kind is checked after the loop, so -o may come anywhere.
bool ParseOptions(const QStringList& args, TPictureOptions& o)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        bool ok = true;
        // Angles beyond 100 full turns, infinities and NaN are refused.
        if (a == "--angle" && hasValue)
            o.Angle = args[++i].toDouble(&ok), ok = ok && std::isfinite(o.Angle) && std::abs(o.Angle) <= 36000;
        else if (a == "--dpi" && hasValue)
            o.Dpi = args[++i].toInt(&ok);
        else if (a == "--size" && hasValue)
            ok = ParseSize(args[++i], o);
        else if ((a == "-o" || a == "--output") && hasValue)
            o.Out = args[++i];
        else if (!a.startsWith('-') && o.File.isEmpty())
            o.File = a;
        else
            return false;
        if (!ok)
            return false;
    }
    const QString kind = RenderKind(o.Out);
    return !o.File.isEmpty() && (kind == "png" || kind == "svg" || kind == "emf") && o.Dpi >= 1 && o.Dpi <= kMaxDpi;
}

// The picture's own size in mm: an enhanced metafile's frame, a placeable metafile's box in
// its units per inch, a raster picture's pixels at the screen's usual resolution.
std::pair<double, double> NaturalSizeMM(const TBild32& picture)
{
    // For example, a 960 pixel wide image is 960 * 25.4 / 96 = 254 mm wide.
    if (picture.IsRaster())
        return {picture.Image().Width() * 25.4 / kScreenPixelsPerInch,
                picture.Image().Height() * 25.4 / kScreenPixelsPerInch};
    const TKtMetaFile& meta = picture.MetaFile();
    const char* p = meta.Bytes().constData();
    // The EMF header's frame rectangle at bytes 24 to 39 is in hundredths of a millimetre. Right
    // minus left and bottom minus top, divided by 100, give mm, and abs keeps a reversed frame
    // positive.
    if (meta.Format() == TKtMetaFile::TFormat::Emf)
        return {std::abs(qFromLittleEndian<std::int32_t>(p + 32) - qFromLittleEndian<std::int32_t>(p + 24)) / 100.0,
                std::abs(qFromLittleEndian<std::int32_t>(p + 36) - qFromLittleEndian<std::int32_t>(p + 28)) / 100.0};
    // The placeable header's units-per-inch field sits at byte 14. A zero there falls back to
    // 1440, so a width of 2880 units becomes 2880 * 25.4 / 1440 = 50.8 mm.
    const int unitsPerInch = qFromLittleEndian<std::uint16_t>(p + 14);
    const double perInch = unitsPerInch > 0 ? unitsPerInch : 1440;
    return {meta.Width() * 25.4 / perInch, meta.Height() * 25.4 / perInch};
}

int Fail(const QString& text)
{
    std::fprintf(stderr, "vornixlabel-cli: %s\n", text.toUtf8().constData());
    return 1;
}
} // namespace

int RunPicture(const QStringList& args)
{
    TPictureOptions o;
    if (!ParseOptions(args, o)) {
        std::fputs(kPictureUsage, stderr);
        return 2;
    }
    try {
        TLabelDocument doc;
        auto picture = MakeFigure<TBild32>(&doc);
        // Decided by the name, as inserting a picture does.
        const QString ext = QFileInfo(o.File).suffix().toUpper();
        // Any suffix other than WMF or EMF, including no suffix at all, is treated as raster.
        picture->SetRaster(ext != QLatin1String("WMF") && ext != QLatin1String("EMF"));
        try {
            if (picture->IsRaster())
                picture->Image().LoadFromFile(o.File);
            else
                picture->MetaFile().LoadFromFile(o.File);
        } catch (const ELocalizedError& e) {
            // A load error is prefixed with the file name, unlike the other failures.
            return Fail(o.File + QStringLiteral(": ") + e.Message());
        }
        double width = o.Width, height = o.Height;
        if (width <= 0 || height <= 0)
            std::tie(width, height) = NaturalSizeMM(*picture);
        // This also catches a natural size that is zero or too large, such as an EMF with an empty
        // frame.
        if (!(width > 0 && height > 0 && width <= kMaxSizeMM && height <= kMaxSizeMM))
            return Fail(o.File + QStringLiteral(": the picture has no usable size; give --size"));
        // The page is the bounding box of the turned picture box. For example, 40x30 mm at 30
        // degrees gives 40*0.866+30*0.5 = 49.6 by 40*0.5+30*0.866 = 46.0 mm, and at 90 degrees
        // simply 30x40.
        const double a = o.Angle * M_PI / 180;
        const double pageWidth = std::abs(width * std::cos(a)) + std::abs(height * std::sin(a));
        const double pageHeight = std::abs(width * std::sin(a)) + std::abs(height * std::cos(a));
        // Centring the figure on that page keeps every corner of the turned box inside it.
        picture->SetCenterX(pageWidth / 2);
        picture->SetCenterY(pageHeight / 2);
        picture->SetWidth(width);
        picture->SetHeight(height);
        picture->SetAngle(o.Angle);
        const QString failure = WriteRendering(o.Out, pageWidth, pageHeight, o.Dpi, [&](TCanvas& device) {
            TRegionScaleCanvas canvas(device);
            // Pixels per mm come from dots per inch; for example, 300 dpi gives 11.81.
            canvas.SetPixelsPerMMX(float(o.Dpi / 25.4));
            canvas.SetPixelsPerMMY(float(o.Dpi / 25.4));
            picture->Print(canvas);
        });
        if (!failure.isEmpty())
            return Fail(failure);
        return 0;
    } catch (const ELocalizedError& e) {
        return Fail(e.Message());
    }
}
