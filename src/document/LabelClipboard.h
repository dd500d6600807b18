#pragma once
// Copying figures between documents. The clipboard carries the selected figures as a figure
// block (file code and record of each, then byte 0) under a private MIME type, with a PNG
// picture of the selection alongside for other programs. Clipboard data may come from any
// program: the block is read through the same checked reader as files.

#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QMimeData;
class TFigure;
class TLabelDocument;

inline constexpr char kFigureMimeType[] = "application/x-vornixlabel-figures";

// The current design's selection as clipboard data; none (after the warning
// IDS_NOCOPYELEMENT) without a selection.
std::unique_ptr<QMimeData> SelectionMimeData(TLabelDocument& document);
// Inserts the data into the current design: figures keep their stored positions and end up
// selected; a picture becomes a picture figure centred in the design. False when nothing
// was inserted (after IDS_CANNOTPASTE when the data could not be used).
bool PasteMimeData(TLabelDocument& document, const QMimeData& data);
// The figure block, or a metafile or raster picture while a maker for it is installed.
// Text is not pasted.
bool CanPasteMimeData(const QMimeData* data);

// The same through the system clipboard.
void CopySelection(TLabelDocument& document);
bool Paste(TLabelDocument& document);
bool CanPaste();

// The selection as an SVG drawing (without a selection: the warning IDS_NOCOPYELEMENT and an
// empty drawing). IDS_CANNOTSAVEFILE when the file cannot be written.
void ExportSelectionAsSvg(TLabelDocument& document, const QString& fileName);
// The same as an enhanced metafile (EMF) through our own writer.
void ExportSelectionAsMetafile(TLabelDocument& document, const QString& fileName);

// Where a pasted picture goes: centred in the design area and scaled, keeping its
// proportions, to 90 % of the area in the limiting direction. None when the picture or the
// area has no size.
struct TPastedPictureGeometry {
    double CenterX = 0;
    double CenterY = 0;
    double Width = 0;
    double Height = 0;
};
std::optional<TPastedPictureGeometry> PastedPictureGeometry(int pixelWidth, int pixelHeight, double mmPerPixel,
                                                            double designWidth, double designHeight);

// Makes the picture figure of a pasted image; without one pasting a picture fails with
// IDS_CANNOTPASTE.
using TPictureFigureMaker = std::function<std::unique_ptr<TFigure>(TLabelDocument& document, const QImage& image)>;
void SetPictureFigureMaker(TPictureFigureMaker maker);

// The clipboard formats of metafiles on Linux desktops, enhanced ones first. A metafile on
// the clipboard is pasted in preference to a raster copy offered beside it.
QStringList MetafileMimeTypes();
// Makes the picture figure of metafile bytes, its width and height in the picture's own
// proportions; nullptr when the bytes are no metafile we play.
using TMetafileFigureMaker =
    std::function<std::unique_ptr<TFigure>(TLabelDocument& document, const QByteArray& bytes)>;
void SetMetafileFigureMaker(TMetafileFigureMaker maker);
