#include "richtext/RTFTabelle.h"

#include <QCursor>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "document/Etifiler.h"
#include "document/uStreamHelp.h"
#include "figures/ScaleCanvas.h"
#include "figures/Transf.h"
#include "platform/Errors.h"
#include "platform/MemoryStream.h"
#include "platform/Win1252.h"
#include "richtext/CharFormatCommands.h"
#include "richtext/RTFDocumentImporter.h"
#include "richtext/RTFDocumentWriter.h"
#include "richtext/RTFParser.h"

namespace {

constexpr std::int32_t kTableFormatVersion = 1;
// Each cell's content stays this far inside the cell's edges (mm, both sides together).
constexpr double kCellPadding = 1.0;
constexpr TColor kGuideSilver = 0x00C0C0C0;

TRTFTableDialogHandler& DialogHandler()
{
    static TRTFTableDialogHandler handler;
    return handler;
}

float SaneSize(float mm)
{
    return std::isfinite(mm) && mm > 0 ? mm : 0.0f;
}

void CheckIndex(int i, int count, const char* message)
{
    if (i < 0 || i >= count)
        throw std::out_of_range(message);
}

// The plain text of a cell: words, spaces and fields, paragraphs as line breaks.
QString CellPlainText(const TRTFBasicDrawer& drawer)
{
    QString text;
    for (const TRTFToken& t : drawer.TokenList()) {
        if (t.Kind == rtkWord || t.Kind == rtkSpace || t.Kind == rtkField)
            text += t.Text;
        else if (t.Kind == rtkParagraph)
            text += QLatin1Char('\n');
    }
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

// Sizes summing to 0 stay; sizes that already fill the length to within the rounding of
// their sum stay too, so a table read back writes the same bytes.
void ScaleSizes(std::vector<float>& sizes, float total, double length)
{
    if (!(total > 0))
        return;
    const float target = float(length);
    if (std::fabs(target - total) <= 8 * std::numeric_limits<float>::epsilon() * std::max(target, total))
        return;
    const float factor = target / total;
    if (!std::isfinite(factor))
        return;
    for (float& s : sizes)
        s *= factor;
}

template <class T>
void ResizeKeeping(std::vector<T>& v, int n, T fill)
{
    v.resize(std::size_t(std::max(n, 0)), fill);
}

} // namespace

void SetRTFTableDialogHandler(TRTFTableDialogHandler handler)
{
    DialogHandler() = std::move(handler);
}

// T2dStringArray

const QByteArray& T2dStringArray::GetCell(int col, int row) const
{
    return FRows.at(std::size_t(row)).at(std::size_t(col));
}

void T2dStringArray::SetCell(int col, int row, const QByteArray& text)
{
    FRows.at(std::size_t(row)).at(std::size_t(col)) = text;
}

void T2dStringArray::SetColCount(int n)
{
    FColCount = std::max(n, 0);
    for (auto& row : FRows)
        row.resize(std::size_t(FColCount));
}

void T2dStringArray::SetRowCount(int n)
{
    FRows.resize(std::size_t(std::max(n, 0)), std::vector<QByteArray>(std::size_t(FColCount)));
}

void T2dStringArray::InsertCol(int i)
{
    i = std::clamp(i, 0, FColCount);
    for (auto& row : FRows)
        row.insert(row.begin() + i, QByteArray());
    ++FColCount;
}

void T2dStringArray::InsertRow(int i)
{
    i = std::clamp(i, 0, RowCount());
    FRows.insert(FRows.begin() + i, std::vector<QByteArray>(std::size_t(FColCount)));
}

void T2dStringArray::DeleteCol(int i)
{
    CheckIndex(i, FColCount, "DeleteCol: index außerhalb des zulässigen Bereichs");
    for (auto& row : FRows)
        row.erase(row.begin() + i);
    --FColCount;
}

void T2dStringArray::DeleteRow(int i)
{
    CheckIndex(i, RowCount(), "DeleteRow: index außerhalb des zulässigen Bereichs");
    FRows.erase(FRows.begin() + i);
}

// TRTFTabelleData

TRTFTabelleData::TRTFTabelleData()
{
    SetColCount(3);
    SetRowCount(3);
    FGridColWidths[0] = -1;
    FGridRowHeights[0] = -1;
    RebuildDrawers();
}

TRTFTabelleData::~TRTFTabelleData() = default;

void TRTFTabelleData::SetColWidth(int i, float mm)
{
    float& w = FColWidths.at(std::size_t(i));
    w = SaneSize(mm);
    if (ColCount() == 1)
        w = std::max(w, kMinSingleColumnWidth);
}

void TRTFTabelleData::SetRowHeight(int i, float mm)
{
    FRowHeights.at(std::size_t(i)) = SaneSize(mm);
}

float TRTFTabelleData::ColOffset(int n) const
{
    float sum = 0;
    for (int i = 0; i < std::min(n, ColCount()); ++i)
        sum += FColWidths[std::size_t(i)];
    return sum;
}

float TRTFTabelleData::RowOffset(int n) const
{
    float sum = 0;
    for (int i = 0; i < std::min(n, RowCount()); ++i)
        sum += FRowHeights[std::size_t(i)];
    return sum;
}

void TRTFTabelleData::SetColCount(int n)
{
    n = std::clamp(n, 0, kMaxTableColumns);
    FCells.SetColCount(n);
    ResizeKeeping(FColWidths, n, SaneSize(FDefaultColWidth));
    ResizeKeeping(FGridColWidths, n, 0);
}

void TRTFTabelleData::SetRowCount(int n)
{
    n = std::clamp(n, 0, kMaxTableRows);
    FCells.SetRowCount(n);
    ResizeKeeping(FRowHeights, n, SaneSize(FDefaultRowHeight));
    ResizeKeeping(FGridRowHeights, n, 0);
}

void TRTFTabelleData::InsertCol(int i)
{
    if (ColCount() >= kMaxTableColumns)
        return;
    i = std::clamp(i, 0, ColCount());
    FCells.InsertCol(i);
    const float width = FColWidths.empty() ? SaneSize(FDefaultColWidth) : FColWidths[std::size_t(std::min(i, ColCount() - 2))];
    FColWidths.insert(FColWidths.begin() + i, width);
    FGridColWidths.push_back(0);
}

void TRTFTabelleData::InsertRow(int i)
{
    if (RowCount() >= kMaxTableRows)
        return;
    i = std::clamp(i, 0, RowCount());
    FCells.InsertRow(i);
    const float height =
        FRowHeights.empty() ? SaneSize(FDefaultRowHeight) : FRowHeights[std::size_t(std::min(i, RowCount() - 2))];
    FRowHeights.insert(FRowHeights.begin() + i, height);
    FGridRowHeights.push_back(0);
}

void TRTFTabelleData::DeleteCol(int i)
{
    FCells.DeleteCol(i);
    FColWidths.erase(FColWidths.begin() + i);
    FGridColWidths.pop_back();
}

void TRTFTabelleData::DeleteRow(int i)
{
    FCells.DeleteRow(i);
    FRowHeights.erase(FRowHeights.begin() + i);
    FGridRowHeights.pop_back();
}

void TRTFTabelleData::EqualizeColWidths()
{
    if (ColCount() == 0)
        return;
    const float w = TotalWidth() / float(ColCount());
    std::fill(FColWidths.begin(), FColWidths.end(), w);
}

void TRTFTabelleData::EqualizeRowHeights()
{
    if (RowCount() == 0)
        return;
    const float h = TotalHeight() / float(RowCount());
    std::fill(FRowHeights.begin(), FRowHeights.end(), h);
}

void TRTFTabelleData::ScaleTo(double width, double height)
{
    ScaleSizes(FColWidths, TotalWidth(), width);
    // A single column squeezed to nothing could never be scaled back up.
    if (ColCount() == 1)
        FColWidths[0] = std::max(FColWidths[0], kMinSingleColumnWidth);
    ScaleSizes(FRowHeights, TotalHeight(), height);
}

void TRTFTabelleData::RebuildDrawers()
{
    const std::size_t n = std::size_t(ColCount()) * std::size_t(RowCount());
    if (FDrawers.size() > n)
        FDrawers.resize(n);
    while (FDrawers.size() < n)
        FDrawers.push_back(std::make_unique<TRTFDrawer>());
    for (int r = 0; r < RowCount(); ++r) {
        for (int c = 0; c < ColCount(); ++c) {
            TRTFDrawer& drawer = *FDrawers[std::size_t(c) + std::size_t(r) * std::size_t(ColCount())];
            try {
                drawer.SetRTF(GetCell(c, r));
            } catch (const RTFParseException&) {
                // The tokens read until the error stay.
            }
        }
    }
}

void TRTFTabelleData::Assign(const TRTFTabelleData& source)
{
    if (&source == this)
        return;
    TMemoryStream block;
    source.WriteToStream(block);
    block.SetPosition(0);
    ReadFromStream(block);
}

void TRTFTabelleData::WriteToStream(TMemoryStream& stream) const
{
    StreamWriteInt(stream, kTableFormatVersion);
    StreamWriteInt(stream, ColCount());
    StreamWriteInt(stream, RowCount());
    for (float w : FColWidths)
        StreamWriteSingle(stream, w);
    for (float h : FRowHeights)
        StreamWriteSingle(stream, h);
    for (int px : FGridColWidths)
        StreamWriteInt(stream, px);
    for (int px : FGridRowHeights)
        StreamWriteInt(stream, px);
    StreamWriteSingle(stream, FDefaultColWidth);
    StreamWriteSingle(stream, FDefaultRowHeight);
    for (int r = 0; r < RowCount(); ++r)
        for (int c = 0; c < ColCount(); ++c)
            StreamWriteString(stream, FromWin1252(GetCell(c, r)));
}

void TRTFTabelleData::ReadFromStream(TMemoryStream& stream)
{
    StreamReadInt(stream); // format version
    const std::int32_t cols = StreamReadInt(stream);
    const std::int32_t rows = StreamReadInt(stream);
    if (cols < 1 || rows < 1 || cols > kMaxTableColumns || rows > kMaxTableRows)
        throw EReadError("damaged table size");
    // Widths, heights, both grid arrays, the two defaults and a length for every cell.
    const std::int64_t least = 8 * std::int64_t(cols) + 8 * std::int64_t(rows) + 8 + 4 * std::int64_t(cols) * rows;
    if (least > stream.Remaining())
        throw EReadError("table larger than the data left");

    std::vector<float> widths(static_cast<std::size_t>(cols)), heights(static_cast<std::size_t>(rows));
    std::vector<int> gridCols(static_cast<std::size_t>(cols)), gridRows(static_cast<std::size_t>(rows));
    for (float& w : widths)
        w = SaneSize(StreamReadSingle(stream));
    for (float& h : heights)
        h = SaneSize(StreamReadSingle(stream));
    for (int& px : gridCols)
        px = StreamReadInt(stream);
    for (int& px : gridRows)
        px = StreamReadInt(stream);
    const float defaultWidth = StreamReadSingle(stream);
    const float defaultHeight = StreamReadSingle(stream);
    T2dStringArray cells;
    cells.SetColCount(cols);
    cells.SetRowCount(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            cells.SetCell(c, r, ToWin1252(StreamReadString(stream)));

    FColWidths = std::move(widths);
    FRowHeights = std::move(heights);
    FGridColWidths = std::move(gridCols);
    FGridRowHeights = std::move(gridRows);
    // The defaults travel unchanged; only sane ones are ever used for new columns.
    FDefaultColWidth = defaultWidth;
    FDefaultRowHeight = defaultHeight;
    FCells = std::move(cells);
    if (ColCount() == 1)
        FColWidths[0] = std::max(FColWidths[0], kMinSingleColumnWidth);
    RebuildDrawers();
}

void TRTFTabelleData::Draw(TScaleCanvas& canvas, double angle, double height, double width, double centreY,
                           double centreX)
{
    const double left = centreX - width / 2;
    const double top = centreY - height / 2;
    TTransform turn;
    turn.SetCentre(centreX, centreY);
    turn.Rotate(angle);
    const TPen pen = canvas.Pen();
    const bool drawers = FDrawers.size() == std::size_t(ColCount()) * std::size_t(RowCount());

    double y = top;
    for (int r = 0; r < RowCount(); ++r) {
        const double h = RowHeight(r);
        double x = left;
        for (int c = 0; c < ColCount(); ++c) {
            const double w = ColWidth(c);
            // Cells with no room for their content stay empty.
            if (drawers && w - kCellPadding > 0 && h - kCellPadding > 0) {
                TRTFDrawer& drawer = *FDrawers[std::size_t(c) + std::size_t(r) * std::size_t(ColCount())];
                if (drawer.Count() > 0) {
                    const TFloatPoint centre = turn.Map(x + w / 2, y + h / 2);
                    TRect textRect;
                    drawer.DrawInCell(canvas, angle, w - kCellPadding, h - kCellPadding, centre.X, centre.Y,
                                      textRect);
                }
            }
            x += w;
        }
        y += h;
    }

    canvas.Pen() = pen;
    if (pen.Style == TPenStyle::psClear)
        return;
    const double gridW = std::min<double>(width, TotalWidth());
    const double gridH = std::min<double>(height, TotalHeight());
    auto line = [&](double x1, double y1, double x2, double y2) {
        const TFloatPoint p = turn.Map(x1, y1);
        const TFloatPoint q = turn.Map(x2, y2);
        canvas.MoveTo(p.X, p.Y);
        canvas.LineTo(q.X, q.Y);
    };
    line(left, top, left, top + gridH);
    double x = left;
    for (int c = 0; c < ColCount(); ++c) {
        x += ColWidth(c);
        line(x, top, x, top + gridH);
    }
    line(left, top, left + gridW, top);
    y = top;
    for (int r = 0; r < RowCount(); ++r) {
        y += RowHeight(r);
        line(left, y, left + gridW, y);
    }
}

QByteArray TRTFTabelleData::FormatCell(const QByteArray& rtf, const QTextCharFormat& format)
{
    if (rtf.isEmpty())
        return rtf;
    TRTFBasicDrawer reader;
    try {
        reader.SetRTF(rtf);
    } catch (const RTFParseException&) {
        // What was read is formatted.
    }
    QTextDocument engine;
    TRTFDocumentImporter::Import(reader, engine);
    QTextCursor cursor(&engine);
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(format);
    return TRTFDocumentWriter::Write(engine);
}

void TRTFTabelleData::FormatCells(const QTextCharFormat& format)
{
    for (int r = 0; r < RowCount(); ++r)
        for (int c = 0; c < ColCount(); ++c)
            SetCell(c, r, FormatCell(GetCell(c, r), format));
    RebuildDrawers();
}

bool TRTFTabelleData::Edit()
{
    const TRTFTableDialogHandler& handler = DialogHandler();
    if (!handler)
        return false;
    TRTFTabelleData copy;
    copy.Assign(*this);
    if (!handler(copy))
        return false;
    const bool wait = QGuiApplication::instance() != nullptr;
    if (wait)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    Assign(copy);
    RebuildDrawers();
    if (wait)
        QGuiApplication::restoreOverrideCursor();
    return true;
}

// TRTFTabelle

TRTFTabelle::TRTFTabelle(TFigureOwner* owner) : TRechteck(owner)
{
    FKind = fkRTFTabelle;
    // The box starts at the new table's size, so setting the geometry piece by piece never
    // squeezes its columns to nothing.
    FWidth = FTableData.TotalWidth();
    FHeight = FTableData.TotalHeight();
}

void TRTFTabelle::Recalc()
{
    TRechteck::Recalc();
    FTableData.ScaleTo(FWidth, FHeight);
}

void TRTFTabelle::FitBoxToTable()
{
    const double w = FTableData.TotalWidth();
    const double h = FTableData.TotalHeight();
    TTransform turn;
    turn.SetCentre(FCenterX, FCenterY);
    turn.Rotate(FAngle);
    const TFloatPoint centre = turn.Map(FCenterX - FWidth / 2 + w / 2, FCenterY - FHeight / 2 + h / 2);
    FCenterX = centre.X;
    FCenterY = centre.Y;
    FWidth = w;
    FHeight = h;
    TRechteck::Recalc();
}

bool TRTFTabelle::Edit()
{
    if (!FTableData.Edit())
        return false;
    Invalidate();
    FitBoxToTable();
    UpdateTracker();
    Invalidate();
    return true;
}

void TRTFTabelle::DrawTable(TScaleCanvas& canvas, bool screen)
{
    TPoint points[5];
    TRect bounds;
    GetPolygon(canvas, points, bounds);
    TCanvas& device = *canvas.Canvas();
    FFill.FillPolygon(device, points, 5);
    ApplyPen(canvas);
    // Without an outline the grid shows as a guide in the document window only.
    const bool guide = screen && FPenStyle == 5;
    if (guide) {
        device.Pen = TPen{kGuideSilver, 1, TPenStyle::psDot};
        device.Brush.Style = TBrushStyle::bsClear;
    }
    FTableData.Draw(canvas, FAngle, FHeight, FWidth, FCenterY, FCenterX);
    canvas.Pen().Width = 1;
    if (guide)
        canvas.Pen().Style = TPenStyle::psSolid;
}

void TRTFTabelle::Paint()
{
    TScaleCanvas* canvas = ScreenCanvas();
    if (!canvas)
        return;
    TPoint points[5];
    TRect bounds;
    GetPolygon(*canvas, points, bounds);
    if (!RectsMeet(bounds, FWindow->UpdateRect()))
        return;
    SelectScreenLabelClip();
    DrawTable(*canvas, true);
}

void TRTFTabelle::PaintTo(TScaleCanvas& canvas)
{
    if (!RectsMeet(GetPixelRect(canvas), canvas.ClipRect()))
        return;
    DrawTable(canvas, false);
}

void TRTFTabelle::Print(TScaleCanvas& canvas)
{
    if (!LabelClipAllows(canvas))
        return;
    DrawTable(canvas, false);
}

void TRTFTabelle::PaintClipped(TScaleCanvas& canvas)
{
    if (!RectsMeet(GetPixelRect(canvas), canvas.ClipRect()))
        return;
    SelectCanvasLabelClip(canvas);
    DrawTable(canvas, false);
}

bool TRTFTabelle::HitTest(TPoint point)
{
    const TScaleCanvas* canvas = ScreenCanvas();
    if (!canvas)
        return false;
    TTransform pixels;
    pixels.SetCentre(canvas->XToPixel(FCenterX), canvas->YToPixel(FCenterY));
    pixels.Rotate(FAngle);
    const TPoint q = pixels.MapInverse(point);
    const int left = canvas->XToPixel(FCenterX - FWidth / 2);
    const int top = canvas->YToPixel(FCenterY - FHeight / 2);
    const int right = canvas->XToPixel(FCenterX + FWidth / 2);
    const int bottom = canvas->YToPixel(FCenterY + FHeight / 2);
    return q.X >= left && q.X <= right && q.Y >= top && q.Y <= bottom;
}

void TRTFTabelle::FormatCells(const QTextCharFormat& format)
{
    FTableData.FormatCells(format);
    Recalc();
    Invalidate();
}

bool TRTFTabelle::SetFontName(const QString& name)
{
    FormatCells(FontNameFormat(name));
    return true;
}

bool TRTFTabelle::SetFontSize(int size)
{
    FormatCells(FontSizeFormat(size));
    return true;
}

bool TRTFTabelle::SetFontStyle(unsigned style, std::uint8_t which)
{
    const std::optional<QTextCharFormat> f = FontStyleFormat(style, which);
    if (!f)
        return false;
    FormatCells(*f);
    return true;
}

bool TRTFTabelle::SetFontColor(TColor color)
{
    const std::optional<QTextCharFormat> f = FontColorFormat(color);
    if (!f)
        return false;
    FormatCells(*f);
    return true;
}

void TRTFTabelle::WriteData(TEtikettFiler& filer)
{
    TRechteck::WriteData(filer);
    FTableData.WriteToStream(*filer.FStream);
}

void TRTFTabelle::ReadData(TEtikettFiler& filer)
{
    TRechteck::ReadData(filer);
    FTableData.ReadFromStream(*filer.FStream);
    Recalc();
}

void TRTFTabelle::WriteSnapshot(TMemoryStream& stream)
{
    TRechteck::WriteSnapshot(stream);
    FTableData.WriteToStream(stream);
}

void TRTFTabelle::ReadSnapshot(TMemoryStream& stream)
{
    TRechteck::ReadSnapshot(stream);
    FTableData.ReadFromStream(stream);
    Recalc();
}

std::unique_ptr<TFigure> TRTFTabelle::Clone() const
{
    auto copy = MakeFigure<TRTFTabelle>(FChild);
    copy->Assign(*this);
    return copy;
}

void TRTFTabelle::Assign(const TFigure& source)
{
    TRechteck::Assign(source);
    if (const auto* table = dynamic_cast<const TRTFTabelle*>(&source))
        FTableData.Assign(table->FTableData);
    Recalc();
}

QString TRTFTabelle::ClassName() const
{
    return QStringLiteral("TRTFTabelle");
}

std::uint8_t TRTFTabelle::FileCode() const
{
    return fcRTFTabelle;
}

void TRTFTabelle::DescribeFields(QJsonObject& fields) const
{
    TRechteck::DescribeFields(fields);
    const TRTFTabelleData& t = FTableData;
    fields["columns"] = t.ColCount();
    fields["rows"] = t.RowCount();
    QJsonArray widths, heights, cells;
    for (int c = 0; c < t.ColCount(); ++c)
        widths.append(std::round(double(t.ColWidth(c)) * 1000) / 1000);
    for (int r = 0; r < t.RowCount(); ++r)
        heights.append(std::round(double(t.RowHeight(r)) * 1000) / 1000);
    TRTFBasicDrawer reader;
    for (int r = 0; r < t.RowCount(); ++r) {
        QJsonArray row;
        for (int c = 0; c < t.ColCount(); ++c) {
            try {
                reader.SetRTF(t.GetCell(c, r));
            } catch (const RTFParseException&) {
            }
            row.append(CellPlainText(reader));
        }
        cells.append(row);
    }
    fields["colWidths"] = widths;
    fields["rowHeights"] = heights;
    fields["cells"] = cells;
}
