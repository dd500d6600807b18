/*
 * Moves the current design's selected figures to the clipboard, to SVG files and to metafiles, and
 * turns clipboard content back into figures. Copying writes the selection as a figure block
 * through TEtikettFiler and adds a PNG snapshot when one can be made. Pasting tries the figure
 * block first, then a metafile, then a raster image, and each reaches the design through
 * AddFigure. The picture and metafile makers live in function-local statics that the setters
 * replace. With no picture maker, a raster paste reports IDS_CANNOTPASTE; with no metafile maker,
 * metafiles are skipped.
 */
#include "document/LabelClipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <QSvgGenerator>
#include <cmath>
#include <vector>

#include "document/Etifiler.h"
#include "document/TEinzelEtikett.h"
#include "document/TLabelDocument.h"
#include "figures/ExportCanvas.h"
#include "figures/FigureFactory.h"
#include "figures/Figures.h"
#include "locale/Localizer.h"
#include "platform/Errors.h"
#include "platform/UiServices.h"

namespace {
TPictureFigureMaker& PictureMaker()
{
    // Built on first use and shared by the getter and SetPictureFigureMaker; it stays an empty
    // std::function until a maker is installed.
    static TPictureFigureMaker maker;
    return maker;
}

TMetafileFigureMaker& MetafileMaker()
{
    static TMetafileFigureMaker maker;
    return maker;
}

void ShowCannotPaste()
{
    UiServices().ShowError(Localizer().GetText("IDS_CANNOTPASTE"));
}

// The selection's rectangle in screen pixels of a canvas in screen mode.
TRect SelectionScreenRect(TEinzelEtikett& design)
{
    // Screen-mode scaler: the selection bounds in millimetres become pixels at screen resolution.
    TScaler scaler(TCustomScaler::smScreen);
    const TMMBounds b = design.SelectionBoundsMM();
    return scaler.RectToPixel(b.Left, b.Top, b.Right, b.Bottom);
}

QImage SelectionPicture(TEinzelEtikett& design)
{
    const TRect r = SelectionScreenRect(design);
    // The bitmap is the selection rectangle plus two pixels each way, with its origin moved to the
    // rectangle's top-left so the selection is drawn from the bitmap's corner.
    TExportBMPCanvas canvas(r.Width() + 2, r.Height() + 2);
    canvas.SetOriginPixelX(r.Left);
    canvas.SetOriginPixelY(r.Top);
    design.ExportSelected(canvas);
    return canvas.Snapshot();
}

// Reads the whole block first, so damaged data inserts nothing.
bool PasteFigures(TLabelDocument& document, const QByteArray& bytes)
{
    TMemoryStream stream(bytes);
    TEtikettFiler filer(&document);
    filer.FStream = &stream;
    // Figures collect here and only reach the design after the whole block was read; an EReadError
    // or bad_alloc drops all of them.
    std::vector<std::unique_ptr<TFigure>> figures;
    try {
        for (;;) {
            // Each call yields a figure, possibly null, and whether more follow; the end byte
            // written by SelectionMimeData ends the loop.
            TReadFigureResult r = ReadFigure(filer, &document);
            if (r.Figure)
                figures.push_back(std::move(r.Figure));
            if (!r.More)
                break;
        }
    } catch (const EReadError&) {
        ShowCannotPaste();
        return false;
    } catch (const std::bad_alloc&) {
        ShowCannotPaste();
        return false;
    }
    // An unknown code has shown IDS_INVALIDELEMENT; the figures before it stay.
    filer.FAbort = false;
    filer.ReportDamagedValues();
    // An empty or figureless block inserts nothing and shows no message.
    if (figures.empty())
        return false;

    TEinzelEtikett& design = document.CurrentDesign();
    // One creation entry covers the paste; the adds run with undo suspended, and the earlier
    // suspension state is restored afterwards rather than cleared.
    design.RecordCreation(Localizer().GetText("IDS_UNDOPASTE"));
    const bool suspended = design.UndoSuspended();
    design.SetUndoSuspended(true);
    design.DeselectAll();
    for (auto& figure : figures) {
        // The raw pointer is taken before the move, because the unique_ptr is empty afterwards.
        TFigure* f = figure.get();
        design.AddFigure(std::move(figure), false);
        f->Invalidate();
        // The new figure is always the last one, so after DeselectAll the selection ends up being
        // exactly the pasted figures.
        design.SelectFigure(design.FigureCount() - 1);
    }
    design.SetUndoSuspended(suspended);
    design.ShowTrackers(1);
    design.SetModified(1);
    return true;
}

QImage ImageOf(const QMimeData& data)
{
    if (data.hasImage()) {
        const QImage image = qvariant_cast<QImage>(data.imageData());
        if (!image.isNull())
            return image;
    }
    for (const QString& format : data.formats()) {
        if (!format.startsWith(QLatin1String("image/")))
            continue;
        QByteArray bytes = data.data(format);
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        QImage image;
        if (reader.read(&image))
            return image;
    }
    return {};
}

// A raster picture in a format the image reader decodes (metafiles and the like are not).
bool HasImage(const QMimeData& data)
{
    if (data.hasImage())
        return true;
    // This only looks at format names and never decodes, so ImageOf can still return a null image,
    // which PastePicture turns into IDS_CANNOTPASTE.
    const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
    for (const QString& format : data.formats())
        if (readable.contains(format.toLatin1()))
            return true;
    return false;
}

// The first metafile format whose bytes make a picture figure.
std::unique_ptr<TFigure> MetafileFigure(TLabelDocument& document, const QMimeData& data)
{
    // Formats are tried in MetafileMimeTypes order; bytes the maker rejects fall through to the
    // next format, and all rejected falls through to the raster check.
    if (!MetafileMaker())
        return nullptr;
    for (const QString& format : MetafileMimeTypes())
        if (data.hasFormat(format))
            if (std::unique_ptr<TFigure> figure = MetafileMaker()(document, data.data(format)))
                return figure;
    return nullptr;
}

bool HasMetafile(const QMimeData& data)
{
    for (const QString& format : MetafileMimeTypes())
        if (data.hasFormat(format))
            return true;
    return false;
}

// A made picture figure centred on the design at 90 % of it, in the proportions of
// width × height.
bool PlacePicture(TLabelDocument& document, std::unique_ptr<TFigure> figure, int width, int height)
{
    try {
        const TEtikett& sheet = document.Sheet();
        // Pixels become millimetres at screen resolution; at 96 pixels per inch one pixel is 25.4
        // / 96 ≈ 0.265 mm.
        const auto geometry = PastedPictureGeometry(width, height, 25.4 / ScreenPixelsPerInchX(),
                                                    sheet.DesignWidth(), sheet.DesignHeight());
        // A missing figure and a sizeless picture both take the catch below, so both end in
        // IDS_CANNOTPASTE.
        if (!geometry || !figure)
            throw std::runtime_error("no picture");
        figure->SetCenterX(geometry->CenterX);
        figure->SetCenterY(geometry->CenterY);
        figure->SetWidth(geometry->Width);
        figure->SetHeight(geometry->Height);
        TFigure* f = figure.get();
        TEinzelEtikett& design = document.CurrentDesign();
        design.AddFigure(std::move(figure), true);
        f->Invalidate();
        design.ShowTrackers(1);
        return true;
    } catch (const std::exception&) {
        ShowCannotPaste();
        return false;
    }
}

bool PastePicture(TLabelDocument& document, const QImage& image)
{
    // Without a maker or with a null image the figure stays null, and PlacePicture reports the
    // failure.
    std::unique_ptr<TFigure> figure = PictureMaker() && !image.isNull() ? PictureMaker()(document, image) : nullptr;
    return PlacePicture(document, std::move(figure), image.width(), image.height());
}
} // namespace

std::optional<TPastedPictureGeometry> PastedPictureGeometry(int pixelWidth, int pixelHeight, double mmPerPixel,
                                                            double designWidth, double designHeight)
{
    const double width = pixelWidth * mmPerPixel;
    const double height = pixelHeight * mmPerPixel;
    // Zero, negative, NaN and infinite sizes all give no geometry.
    for (double v : {width, height, designWidth, designHeight})
        if (!std::isfinite(v) || v <= 0)
            return std::nullopt;
    // The larger ratio picks the limiting direction. For 200 × 100 px at 0.25 mm/px (50 × 25 mm)
    // on a 100 × 40 mm design: 50/90 ≈ 0.556 and 25/36 ≈ 0.694, so the factor is 0.694, giving 72
    // × 36 mm centred at (50, 20).
    const double factor = std::max(width / (0.9 * designWidth), height / (0.9 * designHeight));
    return TPastedPictureGeometry{designWidth / 2, designHeight / 2, width / factor, height / factor};
}

void SetPictureFigureMaker(TPictureFigureMaker maker)
{
    // An empty maker switches picture pasting off again, and CanPasteMimeData then stops offering
    // raster pictures.
    PictureMaker() = std::move(maker);
}

QStringList MetafileMimeTypes()
{
    // The order is the order of preference: MetafileFigure returns the first format whose bytes
    // make a figure.
    return {QStringLiteral("image/x-emf"),
            QStringLiteral("image/emf"),
            QStringLiteral("application/x-openoffice-emf;windows_formatname=\"Image EMF\""),
            QStringLiteral("application/x-qt-windows-mime;value=\"Enhanced Metafile\""),
            QStringLiteral("image/x-wmf"),
            QStringLiteral("image/wmf"),
            QStringLiteral("application/x-openoffice-wmf;windows_formatname=\"Image WMF\"")};
}

void SetMetafileFigureMaker(TMetafileFigureMaker maker)
{
    MetafileMaker() = std::move(maker);
}

std::unique_ptr<QMimeData> SelectionMimeData(TLabelDocument& document)
{
    TEinzelEtikett& design = document.CurrentDesign();
    if (design.SelectedCount() == 0) {
        UiServices().ShowWarning(Localizer().GetText("IDS_NOCOPYELEMENT"));
        return nullptr;
    }
    TMemoryStream stream;
    TEtikettFiler filer(&document);
    filer.FStream = &stream;
    filer.FCurrentDesign = &design;
    design.WriteSelected(filer);
    // The 0 byte closes the block; ReadFigure reports no more figures there when pasting.
    filer.WriteMarker(0);

    auto data = std::make_unique<QMimeData>();
    // The figure block is set before the picture is attempted, so a failing snapshot still leaves
    // usable data.
    data->setData(QString::fromLatin1(kFigureMimeType), stream.Data());
    // The picture is a courtesy to other programs; the figures must get there without it.
    try {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // A PNG that fails to encode is simply left out.
        if (SelectionPicture(design).save(&buffer, "PNG"))
            data->setData(QStringLiteral("image/png"), png);
    } catch (const std::exception&) {
    }
    return data;
}

bool PasteMimeData(TLabelDocument& document, const QMimeData& data)
{
    const QString figureType = QString::fromLatin1(kFigureMimeType);
    // A figure block wins outright: when it is damaged, no picture offered beside it is tried.
    if (data.hasFormat(figureType))
        return PasteFigures(document, data.data(figureType));
    if (std::unique_ptr<TFigure> figure = MetafileFigure(document, data)) {
        // Only the proportions matter, because PlacePicture rescales to 90 % of the design; a side
        // under 0.5 rounds to 0, gives no geometry and so reports IDS_CANNOTPASTE.
        const double w = figure->Width(), h = figure->Height();
        return PlacePicture(document, std::move(figure), int(std::lround(w)), int(std::lround(h)));
    }
    if (HasImage(data))
        return PastePicture(document, ImageOf(data));
    return false;
}

// Null clipboard data cannot be pasted.
bool CanPasteMimeData(const QMimeData* data)
{
    // Pictures only where a figure can be made of them (the program installs the makers).
    return data && (data->hasFormat(QString::fromLatin1(kFigureMimeType)) || (MetafileMaker() && HasMetafile(*data)) ||
                    (PictureMaker() && HasImage(*data)));
}

void CopySelection(TLabelDocument& document)
{
    if (std::unique_ptr<QMimeData> data = SelectionMimeData(document))
        QGuiApplication::clipboard()->setMimeData(data.release());
}

bool Paste(TLabelDocument& document)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // An empty clipboard returns false without a message.
    return data && PasteMimeData(document, *data);
}

bool CanPaste()
{
    return CanPasteMimeData(QGuiApplication::clipboard()->mimeData());
}

void ExportSelectionAsSvg(TLabelDocument& document, const QString& fileName)
{
    TEinzelEtikett& design = document.CurrentDesign();
    const bool any = design.SelectedCount() > 0;
    if (!any)
        UiServices().ShowWarning(Localizer().GetText("IDS_NOCOPYELEMENT"));
    // Without a selection the zero rectangle still yields a 1 × 1 drawing, so a file is written
    // anyway.
    const TRect r = any ? SelectionScreenRect(design) : TRect{0, 0, 0, 0};
    QSvgGenerator generator;
    generator.setFileName(fileName);
    generator.setSize(QSize(r.Width() + 1, r.Height() + 1));
    generator.setViewBox(QRect(0, 0, r.Width() + 1, r.Height() + 1));
    generator.setResolution(ScreenPixelsPerInchX());
    {
        std::unique_ptr<TCanvas> device = CreatePainterCanvas(&generator, TDeviceKind::Metafile);
        TScaleCanvas canvas(*device);
        canvas.SetMode(TCustomScaler::smScreen);
        canvas.SetOriginPixelX(r.Left);
        canvas.SetOriginPixelY(r.Top);
        if (any)
            design.ExportSelected(canvas);
    }
    // The only failure test is whether a file now exists at the name.
    if (!QFileInfo(fileName).isFile())
        throw ELocalizedError("IDS_CANNOTSAVEFILE", {fileName});
}

void ExportSelectionAsMetafile(TLabelDocument& document, const QString& fileName)
{
    TEinzelEtikett& design = document.CurrentDesign();
    const bool any = design.SelectedCount() > 0;
    if (!any)
        UiServices().ShowWarning(Localizer().GetText("IDS_NOCOPYELEMENT"));
    // Bounds are converted at the metafile canvas's own default resolution rather than the
    // screen's, so the canvas size matches its pixel grid.
    TScaler scaler(TCustomScaler::smAbstract);
    scaler.SetPixelsPerMMX(float(TExportWMFCanvas::kDefaultPixelsPerInch / 25.4));
    scaler.SetPixelsPerMMY(float(TExportWMFCanvas::kDefaultPixelsPerInch / 25.4));
    const TMMBounds b = design.SelectionBoundsMM();
    const TRect r = any ? scaler.RectToPixel(b.Left, b.Top, b.Right, b.Bottom) : TRect{0, 0, 0, 0};
    TExportWMFCanvas canvas(r.Width() + 1, r.Height() + 1);
    canvas.SetOriginPixelX(r.Left);
    canvas.SetOriginPixelY(r.Top);
    if (any)
        design.ExportSelected(canvas);
    canvas.SaveToFile(fileName);
}
