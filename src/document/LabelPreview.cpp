#include "document/LabelPreview.h"

#include <QFile>
#include <cmath>

#include "document/Etifiler.h"
#include "document/LabelFile.h"
#include "document/TEtikett.h"
#include "figures/BmpScaleCanvas.h"
#include "figures/FigureFactory.h"
#include "platform/Errors.h"
#include "platform/Rounding.h"

namespace {
constexpr std::uint8_t kDesignMarker = 1;
constexpr std::uint8_t kFieldListMarker = 13;
// A bitmap never grows beyond this, whatever box is asked for.
constexpr int kMaxPreviewSide = 4096;

// Old files carry the field list before the figures: n triples of strings.
void SkipFieldList(TEtikettFiler& filer)
{
    const std::int32_t n = filer.ReadInteger();
    // Every string takes at least its tag and length.
    if (n < 0 || n > filer.FStream->Remaining() / 3)
        throw EReadError("damaged field list");
    for (std::int32_t i = 0; i < 3 * n; ++i)
        filer.ReadString();
}

// A stock with label regions: each figure is clipped to the region holding its centre and
// left out when none does, as it prints.
void DrawFigure(TFigure& figure, TScaleCanvas& canvas, const TDeviceRegionList& regions, const TRegion& label)
{
    if (regions.empty()) {
        PrintFigure(figure, canvas);
        return;
    }
    const int x = canvas.XToPixel(figure.CenterX()), y = canvas.YToPixel(figure.CenterY());
    for (const TLabelRegion& region : regions) {
        if (!region.Area.Contains(x, y))
            continue;
        const TRegion clip = region.Clip.Intersected(label);
        canvas.Canvas()->SelectClipRegion(&clip);
        PrintFigure(figure, canvas);
        canvas.Canvas()->SelectClipRegion(&label);
        return;
    }
}

void DrawFigures(TEtikettFiler& filer, TScaleCanvas& canvas, const TDeviceRegionList& regions, const TRegion& label)
{
    const TFigureFactory& factory = TFigureFactory::Instance();
    for (int i = 0; i < kMaxPreviewFigures; ++i) {
        // The filer is quiet: an unknown code, here or in a group, only ends the drawing.
        TReadFigureResult r = ReadFigure(filer, nullptr, factory);
        if (r.Figure)
            DrawFigure(*r.Figure, canvas, regions, label);
        if (!r.More || filer.FAbort)
            return;
    }
}
} // namespace

bool DrawLabelPreview(const QByteArray& bytes, QSize box, QImage& image)
{
    TMemoryStream stream(bytes);
    TEtikettFiler filer;
    filer.FStream = &stream;
    filer.FQuiet = true;
    TEtikett sheet;
    try {
        filer.ReadHeader();
        TMemoryStream database;
        if (!ReadSheetSection(filer, sheet, database))
            return false;
    } catch (const ELocalizedError&) {
        return false;
    } catch (const EReadError&) {
        return false;
    }

    const double width = sheet.DesignWidth();
    const double height = sheet.DesignHeight();
    const int boxW = std::clamp(box.width(), 1, kMaxPreviewSide);
    const int boxH = std::clamp(box.height(), 1, kMaxPreviewSide);
    double scale = 1;
    int w = boxW, h = boxH;
    if (std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0) {
        scale = std::min(boxW / width, boxH / height);
        w = std::clamp(RoundToInt(width * scale), 1, boxW);
        h = std::clamp(RoundToInt(height * scale), 1, boxH);
    }
    TBmpScaleCanvas canvas(w, h);
    canvas.SetPixelsPerMMX(float(scale));
    canvas.SetPixelsPerMMY(float(scale));
    sheet.PaintLabelBackground(canvas, false);

    try {
        filer.ReadLongint(); // design count; only the first design is drawn
        if (filer.ReadMarker() == kDesignMarker) {
            filer.ReadString();
            const std::int64_t at = stream.Position();
            if (filer.ReadMarker() == kFieldListMarker)
                SkipFieldList(filer);
            else
                stream.SetPosition(at);
            // Figures stay on the label.
            TDeviceRegionList regions;
            sheet.BuildClipRegions(canvas, regions);
            const TRegion label = TRegion::Rect(0, 0, w, h);
            canvas.Canvas()->SelectClipRegion(&label);
            DrawFigures(filer, canvas, regions, label);
        }
    } catch (const EReadError&) {
        // A damaged design shows what was drawn before the damage.
    } catch (const std::bad_alloc&) {
    }
    image = canvas.Snapshot();
    return true;
}

bool DrawLabelPreviewOfFile(const QString& fileName, QSize box, QImage& image)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return DrawLabelPreview(file.readAll(), box, image);
}
