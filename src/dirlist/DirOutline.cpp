/*
 * Implements the two directory outline figures on a shared base. The base paints the dotted frame
 * on screen, routes the paint and print paths to the subclass's DrawOutline, tests hits inside the
 * turned box, and keeps the font with its two stored forms (filer and snapshot). TDirOutline2
 * hands drawing and streaming of its tree to TKtTreeData. TDirOutline lays out its flat entry list
 * itself, in rows and up to three columns. Each Edit goes through a dialog handler kept in a
 * function-local static; until a Set call installs one, Edit returns false.
 */
#include "dirlist/DirOutline.h"

#include <QJsonObject>
#include <algorithm>
#include <array>
#include <cmath>

#include "dirlist/MMFontHelper.h"
#include "dirlist/TurnedPainter.h"
#include "document/Etifiler.h"
#include "document/uStreamHelp.h"
#include "figures/ScaleCanvas.h"
#include "figures/Transf.h"
#include "platform/Errors.h"

namespace {

// Every outline starts in Arial, black, with no style, at the point size its class passes in: 10
// for TDirOutline2, 12 for TDirOutline.
TFont DefaultOutlineFont(int points)
{
    TFont font;
    font.Name = QStringLiteral("Arial");
    font.PixelsPerInch = 72; // Height is then minus the size in points
    font.SetSize(points);
    font.Color = clBlack;
    font.Style = 0;
    return font;
}

// Packs the four stored booleans back into style flags; WriteFont and WriteFontPlain store them in
// the same order: bold, italic, underline, strike-out.
unsigned StyleOf(bool bold, bool italic, bool underline, bool strike)
{
    return (bold ? fsBold : 0u) | (italic ? fsItalic : 0u) | (underline ? fsUnderline : 0u)
        | (strike ? fsStrikeOut : 0u);
}

// The std::function stays empty until SetDirTreeDialogHandler stores one, and the Edit methods
// test it before calling.
TDirTreeDialogHandler& DialogHandler()
{
    static TDirTreeDialogHandler handler;
    return handler;
}

TDirOutlineDialogHandler& OutlineDialogHandler()
{
    static TDirOutlineDialogHandler handler;
    return handler;
}

} // namespace

// Replaces the one handler shared by every TDirOutline; SetDirTreeDialogHandler does the same for
// TDirOutline2.
void SetDirOutlineDialogHandler(TDirOutlineDialogHandler handler)
{
    OutlineDialogHandler() = std::move(handler);
}

void SetDirTreeDialogHandler(TDirTreeDialogHandler handler)
{
    DialogHandler() = std::move(handler);
}

// Shared

TDirOutlineBase::TDirOutlineBase(TFigureOwner* owner, int defaultPoints)
    : TRechteck(owner), FFont(DefaultOutlineFont(defaultPoints))
{
}

// Screen painting. It returns early when there is no screen canvas or the turned box misses the
// window's update rect. Otherwise it draws the frame without any clip and the tree inside the
// label clip.
void TDirOutlineBase::Paint()
{
    TScaleCanvas* canvas = ScreenCanvas();
    if (!canvas)
        return;
    TPoint points[5];
    TRect bounds;
    // Fills the box's corner points (five, passed as a closed polyline) and their pixel bounds.
    GetPolygon(*canvas, points, bounds);
    if (!RectsMeet(bounds, FWindow->UpdateRect()))
        return;
    // The frame is an editing aid: printing shows only the tree.
    canvas->Canvas()->SelectClipRegion(nullptr);
    TCanvas& device = *canvas->Canvas();
    // Dotted pen and hollow brush for the frame. Both go back to solid black afterwards, so
    // DrawOutline starts from the usual defaults.
    device.Pen = TPen{kFrameSilver, 1, TPenStyle::psDot};
    device.Brush.Style = TBrushStyle::bsClear;
    device.Polyline(points, 5);
    device.Pen = TPen{clBlack, 1, TPenStyle::psSolid};
    device.Brush.Style = TBrushStyle::bsSolid;
    // Restoring the label clip here cuts the tree at the label's edge, while the frame was drawn
    // uncut.
    SelectScreenLabelClip();
    DrawOutline(*canvas);
}

// PaintTo and PaintClipped skip the drawing when the pixel rect misses the canvas clip rect;
// PaintClipped also selects the label clip first.
void TDirOutlineBase::PaintTo(TScaleCanvas& canvas)
{
    if (!RectsMeet(GetPixelRect(canvas), canvas.ClipRect()))
        return;
    DrawOutline(canvas);
}

// Printing draws nothing when the label clip rules the figure out, and it never draws the frame.
void TDirOutlineBase::Print(TScaleCanvas& canvas)
{
    if (!LabelClipAllows(canvas))
        return;
    DrawOutline(canvas);
}

void TDirOutlineBase::PaintClipped(TScaleCanvas& canvas)
{
    if (!RectsMeet(GetPixelRect(canvas), canvas.ClipRect()))
        return;
    SelectCanvasLabelClip(canvas);
    DrawOutline(canvas);
}

// Hit test in pixels. With FAngle 0 this is a plain box test in which the left and top edges count
// but the right and bottom edges do not.
bool TDirOutlineBase::HitTest(TPoint point)
{
    const TScaleCanvas* canvas = ScreenCanvas();
    if (!canvas)
        return false;
    TTransform pixels;
    // Turning about the box centre and mapping the click backwards lets the turned box be tested
    // as an upright one.
    pixels.SetCentre(canvas->XToPixel(FCenterX), canvas->YToPixel(FCenterY));
    pixels.Rotate(FAngle);
    const TPoint q = pixels.MapInverse(point);
    return q.X >= canvas->XToPixel(FCenterX - FWidth / 2) && q.X < canvas->XToPixel(FCenterX + FWidth / 2)
        && q.Y >= canvas->YToPixel(FCenterY - FHeight / 2) && q.Y < canvas->YToPixel(FCenterY + FHeight / 2);
}

bool TDirOutlineBase::SetFontName(const QString& name)
{
    FFont.Name = name;
    Invalidate();
    return true;
}

// A size of -1 is refused. The font stays as it was, and false tells the caller nothing changed.
// SetFontColor does the same for 0xFFFFFFFF.
bool TDirOutlineBase::SetFontSize(int size)
{
    if (size == -1)
        return false;
    FFont.SetSize(size);
    Invalidate();
    return true;
}

// Keeps only the bold, italic, underline and strike-out bits of style; the second argument is not
// used.
bool TDirOutlineBase::SetFontStyle(unsigned style, std::uint8_t)
{
    FFont.Style = style & (fsBold | fsItalic | fsUnderline | fsStrikeOut);
    Invalidate();
    return true;
}

bool TDirOutlineBase::SetFontColor(TColor color)
{
    if (color == 0xFFFFFFFFu)
        return false;
    FFont.Color = color;
    Invalidate();
    return true;
}

// TRechteck copies the box. The font is copied only when the source is also an outline, so
// assigning from another kind of figure keeps this font.
void TDirOutlineBase::Assign(const TFigure& source)
{
    TRechteck::Assign(source);
    if (const auto* outline = dynamic_cast<const TDirOutlineBase*>(&source))
        FFont = outline->FFont;
}

void TDirOutlineBase::DescribeFields(QJsonObject& fields) const
{
    TRechteck::DescribeFields(fields);
    fields["fontName"] = FFont.Name;
    fields["fontSize"] = FFont.Size();
    fields["fontColor"] = qint64(FFont.Color);
    fields["fontStyle"] = int(FFont.Style);
}

// Filer form: name, size, colour as a 32-bit integer, then the four style flags as Booleans.
// ReadFont must read them in exactly this order.
void TDirOutlineBase::WriteFont(TEtikettFiler& filer) const
{
    filer.WriteString(FFont.Name);
    filer.WriteInteger(FFont.Size());
    filer.WriteLongint(std::int32_t(FFont.Color));
    filer.WriteBoolean(FFont.Style & fsBold);
    filer.WriteBoolean(FFont.Style & fsItalic);
    filer.WriteBoolean(FFont.Style & fsUnderline);
    filer.WriteBoolean(FFont.Style & fsStrikeOut);
}

// Reads into a copy and stores it only at the end, so a read that throws leaves the old font in
// place. Style bits other than the four flags are dropped.
void TDirOutlineBase::ReadFont(TEtikettFiler& filer)
{
    TFont font = FFont;
    font.Name = filer.ReadString();
    font.SetSize(filer.ReadInteger());
    font.Color = TColor(filer.ReadLongint());
    const bool bold = filer.ReadBoolean();
    const bool italic = filer.ReadBoolean();
    const bool underline = filer.ReadBoolean();
    const bool strike = filer.ReadBoolean();
    font.Style = StyleOf(bold, italic, underline, strike);
    FFont = font;
}

// Snapshot form of the same fields, with each flag as one byte, 0 or 1; ReadFontPlain mirrors it.
void TDirOutlineBase::WriteFontPlain(TMemoryStream& s) const
{
    StreamWriteString(s, FFont.Name);
    StreamWriteInt(s, FFont.Size());
    StreamWriteInt(s, std::int32_t(FFont.Color));
    StreamWriteByte(s, (FFont.Style & fsBold) ? 1 : 0);
    StreamWriteByte(s, (FFont.Style & fsItalic) ? 1 : 0);
    StreamWriteByte(s, (FFont.Style & fsUnderline) ? 1 : 0);
    StreamWriteByte(s, (FFont.Style & fsStrikeOut) ? 1 : 0);
}

void TDirOutlineBase::ReadFontPlain(TMemoryStream& s)
{
    TFont font = FFont;
    font.Name = StreamReadString(s);
    font.SetSize(StreamReadInt(s));
    font.Color = TColor(StreamReadInt(s));
    const bool bold = StreamReadByte(s) != 0;
    const bool italic = StreamReadByte(s) != 0;
    const bool underline = StreamReadByte(s) != 0;
    const bool strike = StreamReadByte(s) != 0;
    font.Style = StyleOf(bold, italic, underline, strike);
    FFont = font;
}

// The current figure

TDirOutline2::TDirOutline2(TFigureOwner* owner) : TDirOutlineBase(owner, 10)
{
    FKind = fkDirOutline2;
}

// The dialog edits a copy, so Cancel leaves the tree untouched. Invalidate runs before and after
// the change so that both the old drawing and the new one are repainted.
bool TDirOutline2::Edit()
{
    const TDirTreeDialogHandler& handler = DialogHandler();
    if (!handler)
        return false;
    TKtTreeData data;
    data.Assign(FTreeData);
    if (!handler(data, FFont))
        return false;
    Invalidate();
    FTreeData.Assign(data);
    Invalidate();
    return true;
}

void TDirOutline2::DrawOutline(TScaleCanvas& canvas)
{
    // TKtTreeData draws the whole tree into the turned box given by angle, size and centre. The
    // pen width is set back to 1 afterwards for later drawing.
    ApplyPen(canvas);
    FTreeData.Draw(canvas, FFont, FAngle, FHeight, FWidth, FCenterY, FCenterX);
    canvas.Pen().Width = 1;
}

// Box, font, then the tree in its own stream format, written straight to the filer's stream.
// ReadData reads in the same order and calls Recalc once everything is loaded.
void TDirOutline2::WriteData(TEtikettFiler& filer)
{
    TRechteck::WriteData(filer);
    WriteFont(filer);
    FTreeData.SaveToStream(*filer.FStream);
}

void TDirOutline2::ReadData(TEtikettFiler& filer)
{
    TRechteck::ReadData(filer);
    ReadFont(filer);
    FTreeData.LoadFromStream(*filer.FStream);
    Recalc();
}

// Same order as WriteData, with the font in its plain form.
void TDirOutline2::WriteSnapshot(TMemoryStream& stream)
{
    TRechteck::WriteSnapshot(stream);
    WriteFontPlain(stream);
    FTreeData.SaveToStream(stream);
}

void TDirOutline2::ReadSnapshot(TMemoryStream& stream)
{
    TRechteck::ReadSnapshot(stream);
    ReadFontPlain(stream);
    FTreeData.LoadFromStream(stream);
    Recalc();
}

// A new figure with the same FChild; Assign then copies box, font and tree.
std::unique_ptr<TFigure> TDirOutline2::Clone() const
{
    auto copy = MakeFigure<TDirOutline2>(FChild);
    copy->Assign(*this);
    return copy;
}

void TDirOutline2::Assign(const TFigure& source)
{
    TDirOutlineBase::Assign(source);
    if (const auto* outline = dynamic_cast<const TDirOutline2*>(&source))
        FTreeData.Assign(outline->FTreeData);
}

QString TDirOutline2::ClassName() const
{
    return QStringLiteral("TDirOutline2");
}

std::uint8_t TDirOutline2::FileCode() const
{
    return fcDirOutline2;
}

// Besides the base fields, reports how many items are checked. The root name is added only when
// the tree has items.
void TDirOutline2::DescribeFields(QJsonObject& fields) const
{
    TDirOutlineBase::DescribeFields(fields);
    int checked = 0;
    for (const TKtTreeItem& item : FTreeData.Items)
        checked += item.Checked ? 1 : 0;
    fields["entries"] = int(FTreeData.Items.size());
    fields["checkedEntries"] = checked;
    fields["icons"] = int(FTreeData.Images().size());
    fields["columns"] = FTreeData.Columns();
    if (!FTreeData.Items.empty())
        fields["root"] = FTreeData.Items.front().Name;
}

// The older figure

namespace {

// The smallest an entry takes in a record: two empty strings, two Integers, six Booleans
// (old generation: one-byte string lengths and two-byte Integers).
constexpr std::int64_t kMinOutlEntryBytes = 2 * 2 + 2 * 3 + 6 * 2;

} // namespace

TDirOutline::TDirOutline(TFigureOwner* owner) : TDirOutlineBase(owner, 12)
{
    FKind = fkDirOutline;
}

bool TDirOutline::Edit()
{
    const TDirOutlineDialogHandler& handler = OutlineDialogHandler();
    // The layout is filled from the current settings. Nothing changes when no handler is installed
    // or the dialog is cancelled.
    TDirOutlineLayout layout{FPrintPlus, FPrintFolders, FPrintLines, FColumns};
    if (!handler || !handler(layout))
        return false;
    Invalidate();
    FPrintPlus = layout.PrintPlus;
    FPrintFolders = layout.PrintFolders;
    FPrintLines = layout.PrintLines;
    SetColumns(layout.Columns);
    Invalidate();
    return true;
}

// Example: 0 becomes 1 and 7 becomes 3; DrawOutline divides the width by this value.
void TDirOutline::SetColumns(int columns)
{
    FColumns = std::clamp(columns, 1, 3);
}

// Box, font, three flags, columns, entry count, then ten fields per entry. ReadData reads back in
// exactly this order.
void TDirOutline::WriteData(TEtikettFiler& filer)
{
    TRechteck::WriteData(filer);
    WriteFont(filer);
    filer.WriteBoolean(FPrintPlus);
    filer.WriteBoolean(FPrintFolders);
    filer.WriteBoolean(FPrintLines);
    filer.WriteInteger(FColumns);
    filer.WriteInteger(FDirs.Count());
    for (int i = 0; i < FDirs.Count(); ++i) {
        const TKtOutlData& d = FDirs.Items(i);
        filer.WriteString(d.Path);
        filer.WriteString(d.Caption);
        filer.WriteInteger(d.Level);
        filer.WriteBoolean(d.Visible);
        filer.WriteBoolean(d.HasChildren);
        filer.WriteBoolean(d.Expanded);
        filer.WriteBoolean(d.IsLastChild);
        filer.WriteInteger(d.PrintMark);
        filer.WriteBoolean(d.IsLastShown);
        filer.WriteBoolean(d.Reserved);
    }
}

void TDirOutline::ReadData(TEtikettFiler& filer)
{
    TRechteck::ReadData(filer);
    ReadFont(filer);
    FPrintPlus = filer.ReadBoolean();
    FPrintFolders = filer.ReadBoolean();
    FPrintLines = filer.ReadBoolean();
    SetColumns(filer.ReadInteger());
    const std::int32_t count = filer.ReadInteger();
    // Throws before anything is allocated when the count is negative, above kMaxOutlEntries, or
    // larger than the remaining bytes could hold at kMinOutlEntryBytes (22) each. Example: with
    // 220 bytes left, at most 10 entries pass.
    if (count < 0 || count > kMaxOutlEntries || count > filer.FStream->Remaining() / kMinOutlEntryBytes)
        throw EReadError("directory count beyond the record");
    // Entries collect in a local list and replace FDirs only at the end, so a read that throws
    // partway leaves the old list in place.
    TKtOutlDataList dirs;
    for (int i = 0; i < count; ++i) {
        TKtOutlData d;
        d.Path = filer.ReadString();
        d.Caption = filer.ReadString();
        // Levels are held to 0...kMaxOutlLevel because DrawOutline indexes its ancestor array by
        // level. PrintMark keeps only the low byte of the stored Integer.
        d.Level = std::clamp(filer.ReadInteger(), 0, kMaxOutlLevel);
        d.Visible = filer.ReadBoolean();
        d.HasChildren = filer.ReadBoolean();
        d.Expanded = filer.ReadBoolean();
        d.IsLastChild = filer.ReadBoolean();
        d.PrintMark = std::uint8_t(filer.ReadInteger());
        d.IsLastShown = filer.ReadBoolean();
        d.Reserved = filer.ReadBoolean();
        dirs.Add(d);
    }
    FDirs = std::move(dirs);
    Recalc();
}

// Snapshot layout: flags as bytes, Integers through StreamWriteInt. Each entry stores four flag
// bytes, PrintMark as an Integer, then two more flag bytes; ReadSnapshot mirrors this.
void TDirOutline::WriteSnapshot(TMemoryStream& s)
{
    TRechteck::WriteSnapshot(s);
    WriteFontPlain(s);
    StreamWriteByte(s, FPrintPlus ? 1 : 0);
    StreamWriteByte(s, FPrintFolders ? 1 : 0);
    StreamWriteByte(s, FPrintLines ? 1 : 0);
    StreamWriteInt(s, FColumns);
    StreamWriteInt(s, FDirs.Count());
    for (int i = 0; i < FDirs.Count(); ++i) {
        const TKtOutlData& d = FDirs.Items(i);
        StreamWriteString(s, d.Path);
        StreamWriteString(s, d.Caption);
        StreamWriteInt(s, d.Level);
        for (bool b : {d.Visible, d.HasChildren, d.Expanded, d.IsLastChild})
            StreamWriteByte(s, b ? 1 : 0);
        StreamWriteInt(s, d.PrintMark);
        StreamWriteByte(s, d.IsLastShown ? 1 : 0);
        StreamWriteByte(s, d.Reserved ? 1 : 0);
    }
}

void TDirOutline::ReadSnapshot(TMemoryStream& s)
{
    TRechteck::ReadSnapshot(s);
    ReadFontPlain(s);
    FPrintPlus = StreamReadByte(s) != 0;
    FPrintFolders = StreamReadByte(s) != 0;
    FPrintLines = StreamReadByte(s) != 0;
    SetColumns(StreamReadInt(s));
    // A negative count or one above kMaxOutlEntries throws before any entry is read.
    const std::int32_t count = StreamReadInt(s);
    if (count < 0 || count > kMaxOutlEntries)
        throw EReadError("directory count beyond the snapshot");
    TKtOutlDataList dirs;
    for (int i = 0; i < count; ++i) {
        TKtOutlData d;
        d.Path = StreamReadString(s);
        d.Caption = StreamReadString(s);
        d.Level = std::clamp(StreamReadInt(s), 0, kMaxOutlLevel);
        d.Visible = StreamReadByte(s) != 0;
        d.HasChildren = StreamReadByte(s) != 0;
        d.Expanded = StreamReadByte(s) != 0;
        d.IsLastChild = StreamReadByte(s) != 0;
        d.PrintMark = std::uint8_t(StreamReadInt(s));
        d.IsLastShown = StreamReadByte(s) != 0;
        d.Reserved = StreamReadByte(s) != 0;
        dirs.Add(d);
    }
    FDirs = std::move(dirs);
    Recalc();
}

std::unique_ptr<TFigure> TDirOutline::Clone() const
{
    auto copy = MakeFigure<TDirOutline>(FChild);
    copy->Assign(*this);
    return copy;
}

// The entries and layout settings are copied only from another TDirOutline. Columns are taken as
// stored, since the source already held them to 1...3.
void TDirOutline::Assign(const TFigure& source)
{
    TDirOutlineBase::Assign(source);
    if (const auto* outline = dynamic_cast<const TDirOutline*>(&source)) {
        FDirs.Assign(outline->FDirs);
        FPrintPlus = outline->FPrintPlus;
        FPrintFolders = outline->FPrintFolders;
        FPrintLines = outline->FPrintLines;
        FColumns = outline->FColumns;
    }
}

QString TDirOutline::ClassName() const
{
    return QStringLiteral("TDirOutline");
}

std::uint8_t TDirOutline::FileCode() const
{
    return fcDirOutline;
}

// Only the entry count and columns are added to the base fields.
void TDirOutline::DescribeFields(QJsonObject& fields) const
{
    TDirOutlineBase::DescribeFields(fields);
    fields["entries"] = FDirs.Count();
    fields["columns"] = FColumns;
}

namespace {

// The drive: a flat box with a light.
void DrawRoot(TTurnedPainter& p, double x, double y, double w, double h)
{
    p.Polygon({{x, y + 0.3 * h}, {x + w, y + 0.3 * h}, {x + w, y + 0.75 * h}, {x, y + 0.75 * h}}, 0x00C0C0C0);
    p.Fill(x + 0.7 * w, y + 0.45 * h, x + 0.85 * w, y + 0.6 * h, 0x0000C000);
}

// A folder with its tab.
void DrawFolder(TTurnedPainter& p, double x, double y, double s)
{
    // The tab runs along the top left to 0.4 of the size and slopes down at 0.5. The body spans
    // 0.3 to 0.9 of the size in height.
    p.Polygon({{x, y + 0.15 * s},
               {x + 0.4 * s, y + 0.15 * s},
               {x + 0.5 * s, y + 0.3 * s},
               {x + s, y + 0.3 * s},
               {x + s, y + 0.9 * s},
               {x, y + 0.9 * s}},
              0x0000D0F0);
}

} // namespace

void TDirOutline::DrawOutline(TScaleCanvas& canvas)
{
    // Row height h is the text height plus 0.25. Column width W is the inner width (0.25 margin on
    // each side) split over the columns. Example: FWidth 60.5 with 3 columns gives W = 20. Nothing
    // is drawn when the box is lower than one row, or when W or h is not positive; the negated
    // tests also catch NaN.
    const TMMFontHelper fm(FFont);
    const double textH = fm.TextHeight(QStringLiteral("Xy"));
    const double h = textH + 0.25;
    const double W = (FWidth - 0.5) / FColumns;
    if (FHeight < h || !(W > 0) || !(h > 0))
        return;
    ApplyPen(canvas);
    TCanvas& device = *canvas.Canvas();
    // The caller's brush is saved here and restored at the end.
    const TBrush brush = device.Brush;
    device.Brush.Style = TBrushStyle::bsClear;
    canvas.SetFont(FFont);
    canvas.SetFontAngle(FAngle);
    // The painter's origin is the inner top-left corner, and it turns about the figure centre; all
    // x and y values below are relative to that origin.
    TTurnedPainter p(canvas, FAngle, FCenterX - FWidth / 2 + 0.25, FCenterY - FHeight / 2 + 0.25, FCenterX, FCenterY);
    const double bottom = FHeight - 0.25;

    // The drive sits in row 0 of the first column, 0.9h wide and centred in a cell of width h, so
    // x = 0.05h. It is drawn only when such a cell fits the column.
    if (h <= W)
        DrawRoot(p, (h - 0.9 * h) / 2, 0, 0.9 * h, h);

    // The entry seen last at each level: the ancestors of the current entry.
    std::array<int, kMaxOutlLevel + 1> ancestor;
    ancestor.fill(-1);
    // Entries start at row 1, under the drive; later columns start at row 0.
    int column = 0, row = 1;
    for (int i = 0; i < FDirs.Count() && column < FColumns; ++i) {
        const TKtOutlData& d = FDirs.Items(i);
        const int L = std::clamp(d.Level, 0, kMaxOutlLevel);
        // The ancestor is recorded before the visibility test, so hidden entries still decide the
        // connecting lines of their children.
        ancestor[std::size_t(L)] = i;
        if (!d.Visible || d.PrintMark == 0)
            continue;
        // Wrap example with h = 5 and bottom = 19.75: rows 1 and 2 end at 10 and 15, and row 3
        // would end at 20, so the entry moves to the next column at row 0. Entries past the last
        // column are not drawn.
        if ((row + 1) * h > bottom) {
            ++column;
            row = 0;
            if (column >= FColumns)
                break;
        }
        const double x0 = column * W;
        const double top = row * h;
        const double mid = top + h / 2;
        device.Brush.Style = TBrushStyle::bsClear;
        // Each ancestor level whose entry is not the last shown gets a vertical line through this
        // row at n*h + h/2. The entry's own line stops at mid when it is the last shown, then
        // turns right into the next cell. Each piece is left out when it would pass the column
        // width.
        if (FPrintLines) {
            for (int n = 0; n < L; ++n) {
                const int a = ancestor[std::size_t(n)];
                const double x = n * h + h / 2;
                if (a >= 0 && !FDirs.Items(a).IsLastShown && x < W)
                    p.Line(x0 + x, top, x0 + x, top + h);
            }
            const double x = L * h + h / 2;
            if (x < W)
                p.Line(x0 + x, top, x0 + x, d.IsLastShown ? mid : top + h);
            if ((L + 1) * h <= W)
                p.Line(x0 + x, mid, x0 + (L + 1) * h, mid);
        }
        // Collapsed entries with children get a sign centred on their own line, half a row in
        // size.
        if (FPrintPlus && d.HasChildren && !d.Expanded && (L + 1) * h <= W)
            DrawSign(p, x0 + L * h + h / 2, mid, h / 2, true);
        // The text is indented one cell per level plus one. A further cell is added whenever
        // folders are printed, even when the folder did not fit, so text lines up with the folder
        // setting.
        double textCell = L + 1;
        if (FPrintFolders) {
            if ((L + 2) * h <= W)
                DrawFolder(p, x0 + (L + 1) * h + 0.1 * h, top + 0.1 * h, 0.8 * h);
            textCell += 1;
        }
        // Cut without dots: the longest prefix that fits before the column's end.
        const double textX = textCell * h + 0.1 * h;
        QString text = d.DisplayName();
        const double room = W - textX;
        // Binary search where lo always fits and m rounds up, so every step narrows the range.
        // Example: 10 characters of which 6 fit gives m = 5 (fits), 8 (no), 6 (fits), 7 (no),
        // leaving 6. If not even one character fits, the text is empty.
        if (fm.TextWidth(text) > room) {
            qsizetype lo = 0, hi = text.size();
            while (lo < hi) {
                const qsizetype m = (lo + hi + 1) / 2;
                if (fm.TextWidth(text.left(m)) <= room)
                    lo = m;
                else
                    hi = m - 1;
            }
            text = text.left(lo);
        }
        device.Brush.Style = TBrushStyle::bsClear;
        // The text is centred vertically in its row.
        p.Text(text, x0 + textX, top + (h - textH) / 2);
        ++row;
    }
    // Angle, brush and pen width go back to their usual state, so the next figure drawn on this
    // canvas is not affected.
    canvas.SetFontAngle(0);
    device.Brush = brush;
    canvas.Pen().Width = 1;
}
