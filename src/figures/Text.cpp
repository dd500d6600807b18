/*
 * Implements the text figure. Setters change the font, alignment or text and call Invalidate.
 * Paint draws a dotted frame on the screen canvas and fills placeholders from the design's table
 * into FDisplayText. It then passes that text to DrawText, which sets the canvas font and calls
 * DrawWrappedText. That call fills FTextBounds and FTextFits, which HitTest and the accessors read
 * as screen-pixel caches, so PaintTo and Print restore them after drawing on other canvases. Each
 * write and read pair must keep one field order.
 */
#include "figures/Text.h"

#include <QJsonObject>

#include "document/Etifiler.h"
#include "document/TEinzelEtikett.h"
#include "document/TLabelDocument.h"
#include "document/uStreamHelp.h"
#include "fields/TSuchTabelle.h"
#include "figures/ScaleCanvas.h"
#include "figures/TextDrawing.h"
#include "figures/Transf.h"
#include "platform/Errors.h"
#include "platform/MemoryStream.h"
#include "platform/Win1252.h"
#include "printing/TEtikettPrinter.h"

namespace {

TFont DefaultTextFont()
{
    TFont font;
    font.Name = QStringLiteral("Arial");
    font.PixelsPerInch = 72; // Height is then minus the size in points
    font.SetSize(12);
    font.Color = clBlack;
    // ReadData and ReadSnapshot start from this font, so whatever is not stored, such as
    // PixelsPerInch, keeps these values.
    font.Style = fsBold | fsItalic;
    return font;
}

unsigned StyleOf(bool bold, bool italic, bool underline, bool strike)
{
    return (bold ? fsBold : 0u) | (italic ? fsItalic : 0u) | (underline ? fsUnderline : 0u)
        | (strike ? fsStrikeOut : 0u);
}

std::uint8_t AlignByte(std::int32_t v)
{
    // Keeps only the low 8 bits, so a stored 258 becomes 2.
    return std::uint8_t(v);
}

} // namespace

TText::TText(TFigureOwner* owner) : TRechteck(owner), FFont(DefaultTextFont())
{
    FKind = fkText;
}

TText::~TText() = default;

void TText::SetText(const QString& text)
{
    FText = text;
    Invalidate();
}

TRect TText::PixelBox(const TCustomScaler& scaler) const
{
    return TRect{scaler.XToPixel(FCenterX - FWidth / 2), scaler.YToPixel(FCenterY - FHeight / 2),
                 scaler.XToPixel(FCenterX + FWidth / 2), scaler.YToPixel(FCenterY + FHeight / 2)};
}

namespace {
TEinzelEtikett* DocumentDesign(const TFigure& figure)
{
    const auto* document = dynamic_cast<const TLabelDocument*>(figure.Child());
    // The figure's Child is taken as the document. A figure outside a TLabelDocument, or a
    // document without designs, gives null.
    return document != nullptr && document->DesignCount() > 0 ? &document->CurrentDesign() : nullptr;
}
} // namespace

TSuchTabelle* PlaceholderTableOf(const TFigure& figure, const TScaleCanvas* canvas)
{
    // A canvas driven by a print engine that has a design comes first, so printing fills
    // placeholders from the design being printed and not from the document's current one.
    if (canvas != nullptr && canvas->Printer() != nullptr && canvas->Printer()->Design() != nullptr)
        return &canvas->Printer()->Design()->SearchTable();
    TEinzelEtikett* design = DocumentDesign(figure);
    return design != nullptr ? &design->SearchTable() : nullptr;
}

TEinzelEtikett* TText::OwnerDesign() const
{
    return DocumentDesign(*this);
}

TSuchTabelle* TText::PlaceholderTable(const TScaleCanvas* canvas) const
{
    return PlaceholderTableOf(*this, canvas);
}

void TText::DrawFrame(TScaleCanvas& canvas, TColor color)
{
    TPoint points[5];
    TRect bounds;
    GetPolygon(canvas, points, bounds);
    TCanvas& device = *canvas.Canvas();
    device.Pen = TPen{color, 1, TPenStyle::psDot};
    device.Brush.Style = TBrushStyle::bsClear;
    device.Polyline(points, 5);
    // Afterwards the device holds a solid 1-pixel black pen and a solid brush, whatever it held
    // before.
    device.Pen = TPen{clBlack, 1, TPenStyle::psSolid};
    device.Brush.Style = TBrushStyle::bsSolid;
}

void TText::DrawText(TScaleCanvas& canvas, const QString& text)
{
    canvas.SetFont(FFont);
    // A font that is too small draws nothing and leaves FTextBounds and FTextFits as they were.
    if (canvas.FontTooSmall())
        return;
    DrawWrappedText(*canvas.Canvas(), text, PixelBox(canvas), FTextBounds, FTextFits, WrapFlags(FHAlign, FVAlign),
                    FAngle);
}

void TText::Paint()
{
    TScaleCanvas* canvas = ScreenCanvas();
    if (!canvas)
        return;
    TPoint points[5];
    TRect bounds;
    GetPolygon(*canvas, points, bounds);
    if (!RectsMeet(bounds, FWindow->UpdateRect()))
        return;
    // The clip is cleared so the frame is drawn in full, then the label clip is selected for the
    // text alone.
    canvas->Canvas()->SelectClipRegion(nullptr);
    DrawFrame(*canvas, kFrameSilver);
    SelectScreenLabelClip();
    const TSuchTabelle* table = PlaceholderTable(canvas);
    // The substituted text is kept in FDisplayText, which HitTest uses to tell an empty text from
    // a drawn one.
    FDisplayText = table ? TSuchTabelle::Substitute(FText, *table) : FText;
    DrawText(*canvas, FDisplayText);
}

void TText::PaintTo(TScaleCanvas& canvas)
{
    if (!RectsMeet(GetPixelRect(canvas), canvas.ClipRect()))
        return;
    canvas.Brush().Style = TBrushStyle::bsClear;
    // DrawText overwrites the bounds and the fit flag in this canvas's pixels. Restoring them
    // keeps HitTest comparing screen pixels with bounds measured on the screen. PaintTo draws
    // FText as stored, without substituting placeholders.
    TRect bounds = FTextBounds;
    const bool fits = FTextFits;
    DrawText(canvas, FText);
    // Screen caches belong to the screen.
    FTextBounds = bounds;
    FTextFits = fits;
}

void TText::Print(TScaleCanvas& canvas)
{
    // When LabelClipAllows returns false nothing is printed and FDisplayText keeps its earlier
    // value.
    if (!LabelClipAllows(canvas))
        return;
    const TSuchTabelle* table = PlaceholderTable(&canvas);
    // Printing overwrites FDisplayText with the text for the print design, so a later HitTest on
    // the screen sees that text until the next Paint.
    FDisplayText = table ? TSuchTabelle::Substitute(FText, *table) : FText;
    const TRect bounds = FTextBounds;
    const bool fits = FTextFits;
    DrawText(canvas, FDisplayText);
    FTextBounds = bounds;
    FTextFits = fits;
}

void TText::PaintClipped(TScaleCanvas& canvas)
{
    if (!RectsMeet(GetPixelRect(canvas), canvas.ClipRect()))
        return;
    SelectCanvasLabelClip(canvas);
    PaintTo(canvas);
}

bool TText::HitTest(TPoint point)
{
    const TScaleCanvas* canvas = ScreenCanvas();
    if (!canvas)
        return false;
    // With no displayed text there are no text bounds to test, so the rectangle's own test
    // applies.
    if (FDisplayText.isEmpty())
        return TRechteck::HitTest(point);
    TTransform pixels;
    // DrawTextLines records FTextBounds before each line is turned. The point therefore goes
    // through MapInverse of a transform centred on the box centre and turned by FAngle, then is
    // compared half-open on the right and bottom.
    pixels.SetCentre(canvas->XToPixel(FCenterX), canvas->YToPixel(FCenterY));
    pixels.Rotate(FAngle);
    const TPoint q = pixels.MapInverse(point);
    return q.X >= FTextBounds.Left && q.X < FTextBounds.Right && q.Y >= FTextBounds.Top && q.Y < FTextBounds.Bottom;
}

bool TText::SetFontName(const QString& name)
{
    FFont.Name = name;
    Invalidate();
    return true;
}

bool TText::SetFontSize(int size)
{
    FFont.SetSize(size);
    Invalidate();
    return true;
}

bool TText::SetFontStyle(unsigned style, std::uint8_t)
{
    // Bits outside the four style flags are dropped, and the second argument is ignored.
    FFont.Style = style & (fsBold | fsItalic | fsUnderline | fsStrikeOut);
    Invalidate();
    return true;
}

bool TText::SetFontColor(TColor color)
{
    // A colour with all bits set leaves the colour unchanged, but the figure is still invalidated.
    if (color != 0xFFFFFFFFu)
        FFont.Color = color;
    Invalidate();
    return true;
}

bool TText::SetTextAlignment(std::uint8_t horizontal, std::uint8_t vertical)
{
    FHAlign = horizontal;
    FVAlign = vertical;
    Invalidate();
    return true;
}

bool TText::SetPenColor(TColor)
{
    // The text figure reports pen changes as not taken; the pen width and style setters below do
    // the same.
    return false;
}

bool TText::SetPenWidth(float)
{
    return false;
}

bool TText::SetPenStyle(std::uint8_t)
{
    return false;
}

void TText::WriteData(TEtikettFiler& filer)
{
    // The order written here (base, font name, size, colour, four style flags, both alignments,
    // text) is the order ReadData reads.
    TRechteck::WriteData(filer);
    filer.WriteString(FFont.Name);
    filer.WriteInteger(FFont.Size());
    filer.WriteLongint(std::int32_t(FFont.Color));
    filer.WriteBoolean(FFont.Style & fsBold);
    filer.WriteBoolean(FFont.Style & fsItalic);
    filer.WriteBoolean(FFont.Style & fsUnderline);
    filer.WriteBoolean(FFont.Style & fsStrikeOut);
    filer.WriteInteger(FHAlign);
    filer.WriteInteger(FVAlign);
    filer.WriteString(FText);
}

void TText::ReadData(TEtikettFiler& filer)
{
    TRechteck::ReadData(filer);
    // Everything is read into locals and assigned at the end, so a throw while reading the text
    // leaves this class's fields unchanged.
    TFont font = DefaultTextFont();
    font.Name = filer.ReadString();
    font.SetSize(filer.ReadInteger());
    font.Color = TColor(filer.ReadLongint());
    const bool bold = filer.ReadBoolean();
    const bool italic = filer.ReadBoolean();
    const bool underline = filer.ReadBoolean();
    const bool strike = filer.ReadBoolean();
    font.Style = StyleOf(bold, italic, underline, strike);
    const std::uint8_t hAlign = AlignByte(filer.ReadInteger());
    const std::uint8_t vAlign = AlignByte(filer.ReadInteger());
    QString text;
    // Example old record: n = 5, one skipped byte, then "Hi", a zero and two more bytes, which
    // gives "Hi".
    if (filer.FOldFormat) {
        // A length, one byte that means nothing, then the raw bytes up to a zero.
        const std::int32_t n = filer.ReadLongint();
        TMemoryStream& s = *filer.FStream;
        // n plus the skipped byte must lie within the stream. n is widened first, so n = INT_MAX
        // cannot overflow the sum.
        if (n < 0 || std::int64_t(n) + 1 > s.Remaining())
            throw EReadError("text length beyond the record");
        s.SetPosition(s.Position() + 1);
        QByteArray raw(n, Qt::Uninitialized);
        s.ReadBuffer(raw.data(), n);
        const qsizetype zero = raw.indexOf('\0');
        text = FromWin1252(zero < 0 ? raw : raw.left(zero));
    } else {
        text = filer.ReadString();
    }
    FFont = font;
    FHAlign = hAlign;
    FVAlign = vAlign;
    FText = text;
    Recalc();
}

void TText::WriteSnapshot(TMemoryStream& stream)
{
    TRechteck::WriteSnapshot(stream);
    StreamWriteString(stream, FFont.Name);
    StreamWriteInt(stream, FFont.Size());
    StreamWriteInt(stream, std::int32_t(FFont.Color));
    StreamWriteByte(stream, (FFont.Style & fsBold) ? 1 : 0);
    StreamWriteByte(stream, (FFont.Style & fsItalic) ? 1 : 0);
    StreamWriteByte(stream, (FFont.Style & fsUnderline) ? 1 : 0);
    StreamWriteByte(stream, (FFont.Style & fsStrikeOut) ? 1 : 0);
    StreamWriteInt(stream, FHAlign);
    StreamWriteInt(stream, FVAlign);
    StreamWriteString(stream, FText);
}

void TText::ReadSnapshot(TMemoryStream& stream)
{
    TRechteck::ReadSnapshot(stream);
    TFont font = DefaultTextFont();
    font.Name = StreamReadString(stream);
    font.SetSize(StreamReadInt(stream));
    font.Color = TColor(StreamReadInt(stream));
    const bool bold = StreamReadByte(stream) != 0;
    const bool italic = StreamReadByte(stream) != 0;
    const bool underline = StreamReadByte(stream) != 0;
    const bool strike = StreamReadByte(stream) != 0;
    font.Style = StyleOf(bold, italic, underline, strike);
    FHAlign = AlignByte(StreamReadInt(stream));
    FVAlign = AlignByte(StreamReadInt(stream));
    FText = StreamReadString(stream);
    FFont = font;
    Recalc();
}

std::unique_ptr<TFigure> TText::Clone() const
{
    // The copy gets the same owner and is then filled by Assign, so Clone and Assign always copy
    // the same fields.
    auto copy = MakeFigure<TText>(FChild);
    copy->Assign(*this);
    return copy;
}

void TText::Assign(const TFigure& source)
{
    TRechteck::Assign(source);
    if (const auto* text = dynamic_cast<const TText*>(&source)) {
        FFont.Name = text->FFont.Name;
        // The font is copied field by field: Name, Height, PixelsPerInch, Color and Style. The
        // display text and text bounds are not copied; drawing the copy fills them. A source of
        // another figure kind passes only its base fields.
        FFont.Height = text->FFont.Height;
        FFont.PixelsPerInch = text->FFont.PixelsPerInch;
        FFont.Color = text->FFont.Color;
        FFont.Style = text->FFont.Style;
        FHAlign = text->FHAlign;
        FVAlign = text->FVAlign;
        FText = text->FText;
    }
    Recalc();
}

QString TText::ClassName() const
{
    return QStringLiteral("TText");
}

std::uint8_t TText::FileCode() const
{
    return fcText;
}

void TText::DescribeFields(QJsonObject& fields) const
{
    TRechteck::DescribeFields(fields);
    fields["text"] = FText;
    fields["fontName"] = FFont.Name;
    fields["fontSize"] = FFont.Size();
    fields["fontColor"] = qint64(FFont.Color);
    fields["fontStyle"] = int(FFont.Style);
    fields["hAlign"] = FHAlign;
    fields["vAlign"] = FVAlign;
}
