/*
 * Holds a directory tree flattened into rows for a figure: BuildFrom turns a scanned TDirNode tree
 * into items in display order with branch-line masks and last-child marks, SaveToStream and
 * LoadFromStream keep them in a fixed field order with an image list inside, LayOut places the
 * checked items into columns of rows and Draw paints that layout, turned by an angle, through
 * TTurnedPainter. Icons are kept both as images and as runs of equal colour, and
 * RebuildIconPictures must follow every change of the images.
 */
#include "dirlist/KtTreeData.h"

#include <algorithm>
#include <cmath>

#include "dirlist/DirScanner.h"
#include "dirlist/ImageListStream.h"
#include "dirlist/MMFontHelper.h"
#include "document/uStreamHelp.h"
#include "figures/ScaleCanvas.h"
#include "dirlist/TurnedPainter.h"

namespace {

// The smallest an item takes in the plain encoding: five empty strings, three Ints, four
// Bytes.
constexpr std::int64_t kMinItemBytes = 5 * 4 + 3 * 4 + 4;
// Pixels with alpha at or below this, about 77 percent of full, are left out of icon runs.
constexpr int kOpaqueAlpha = 196;

} // namespace

// Levels outside the mask count as set, which Draw treats as no branch line at that level.
bool LineMaskHas(std::uint32_t mask, int level)
{
    if (level < 0 || level >= kLineMaskBits)
        return true;
    return (mask >> level) & 1u;
}

QString FileSizeText(qint64 bytes, const QLocale& locale)
{
    // Never below 1 KB and rounded to whole KB: 0 bytes gives "1 KB", 1536 bytes gives 1.5 and
    // then "2 KB".
    const double kb = double(std::max<qint64>(bytes, 1024)) / 1024.0;
    return locale.toString(qlonglong(std::llround(kb))) + QStringLiteral(" KB");
}

// Each row is split into horizontal runs of pixels that are opaque enough and share one RGB value.
// Alpha is dropped, and a row of 16 pixels with 3 red then 13 blue gives two runs.
TIconPicture IconPicture(const QImage& source)
{
    TIconPicture runs;
    if (source.isNull())
        return runs;
    const QImage icon = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < icon.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(icon.constScanLine(y));
        int x = 0;
        while (x < icon.width()) {
            if (qAlpha(line[x]) <= kOpaqueAlpha) {
                ++x;
                continue;
            }
            const QRgb rgb = line[x] & 0xFFFFFFu;
            int end = x + 1;
            while (end < icon.width() && qAlpha(line[end]) > kOpaqueAlpha && (line[end] & 0xFFFFFFu) == rgb)
                ++end;
            runs.push_back({std::int16_t(x), std::int16_t(y), std::int16_t(end - x),
                            RGB(qRed(rgb), qGreen(rgb), qBlue(rgb))});
            x = end;
        }
    }
    return runs;
}

void TKtTreeData::SetColumns(int columns)
{
    // Held to one to three columns.
    FColumns = std::clamp(columns, 1, 3);
}

void TKtTreeData::SetShowDate(bool on)
{
    FShowDate = on;
    // Time needs date, so turning date off also turns time off; turning date back on leaves time
    // off.
    if (!on)
        FShowTime = false;
}

// The stream form is written once here and saved verbatim later.
void TKtTreeData::SetImages(std::vector<QImage> images)
{
    FImages = std::move(images);
    TMemoryStream bytes;
    WriteImageList(bytes, FImages);
    FImageListBytes = bytes.Data();
    RebuildIconPictures();
}

void TKtTreeData::RebuildIconPictures()
{
    FIconPictures.clear();
    FIconPictures.reserve(FImages.size());
    for (const QImage& image : FImages)
        FIconPictures.push_back(IconPicture(image));
}

// The order is item count, each item's five strings, three Ints and four Bytes, then the image
// list, columns and seven flag Bytes; LoadFromStream reads exactly this order.
void TKtTreeData::SaveToStream(TMemoryStream& s) const
{
    StreamWriteInt(s, std::int32_t(Items.size()));
    for (const TKtTreeItem& item : Items) {
        StreamWriteString(s, item.Name);
        StreamWriteString(s, item.TypeName);
        StreamWriteString(s, item.SizeText);
        StreamWriteString(s, item.DateText);
        StreamWriteString(s, item.TimeText);
        StreamWriteInt(s, item.Level);
        StreamWriteInt(s, std::int32_t(item.LineMask));
        StreamWriteInt(s, item.ImageIndex);
        StreamWriteByte(s, item.HasChildren ? 1 : 0);
        StreamWriteByte(s, item.Expanded ? 1 : 0);
        StreamWriteByte(s, item.Checked ? 1 : 0);
        StreamWriteByte(s, item.IsLastChecked ? 1 : 0);
    }
    // Empty only when no image list was set or loaded; a fresh one is written then.
    if (FImageListBytes.isEmpty()) {
        WriteImageList(s, FImages);
    } else {
        s.WriteBuffer(FImageListBytes.constData(), FImageListBytes.size());
    }
    StreamWriteInt(s, FColumns);
    for (bool b : {ShowLines, ShowIcons, ShowPlusMinus, ShowSize, ShowType, FShowDate, FShowTime})
        StreamWriteByte(s, b ? 1 : 0);
}

void TKtTreeData::LoadFromStream(TMemoryStream& s)
{
    const std::int32_t count = StreamReadInt(s);
    // Every item takes at least 36 bytes, so with 360 bytes left at most 10 items pass; a larger
    // count cannot fit.
    if (count < 0 || count > s.Remaining() / kMinItemBytes)
        throw EReadError("tree item count beyond the record");
    std::vector<TKtTreeItem> items(static_cast<std::size_t>(count));
    for (TKtTreeItem& item : items) {
        item.Name = StreamReadString(s);
        item.TypeName = StreamReadString(s);
        item.SizeText = StreamReadString(s);
        item.DateText = StreamReadString(s);
        item.TimeText = StreamReadString(s);
        item.Level = std::clamp(StreamReadInt(s), 0, kMaxTreeLevel);
        item.LineMask = std::uint32_t(StreamReadInt(s));
        item.ImageIndex = StreamReadInt(s);
        item.HasChildren = StreamReadByte(s) != 0;
        item.Expanded = StreamReadByte(s) != 0;
        item.Checked = StreamReadByte(s) != 0;
        item.IsLastChecked = StreamReadByte(s) != 0;
    }
    // Everything is read into locals first and the members are replaced only afterwards, so an
    // EReadError part way through leaves this object as it was.
    const std::int64_t listStart = s.Position();
    std::vector<QImage> images = ReadImageList(s);
    const std::int64_t listEnd = s.Position();
    const std::int32_t columns = StreamReadInt(s);
    bool flags[7];
    for (bool& b : flags)
        b = StreamReadByte(s) != 0;

    Items = std::move(items);
    FImages = std::move(images);
    // Keeps the image list's bytes exactly as read, so saving again reproduces them.
    FImageListBytes = QByteArray(s.Memory() + listStart, qsizetype(listEnd - listStart));
    SetColumns(columns);
    ShowLines = flags[0];
    ShowIcons = flags[1];
    ShowPlusMinus = flags[2];
    ShowSize = flags[3];
    ShowType = flags[4];
    FShowDate = flags[5];
    // The time is kept only together with the date, as SetShowDate requires.
    FShowTime = flags[6] && flags[5];
    RebuildIconPictures();
}

// A deep copy through a save and load round trip; copying to itself is skipped.
void TKtTreeData::Assign(const TKtTreeData& source)
{
    if (&source == this)
        return;
    TMemoryStream s;
    source.SaveToStream(s);
    s.SetPosition(0);
    LoadFromStream(s);
}

// A stack walk in pre-order, which is the order the tree is displayed in. Levels count from the
// given root as 0; folders keep size, type, date and time empty.
void TKtTreeData::BuildFrom(const TDirNode& root)
{
    Items.clear();
    struct TEntry {
        const TDirNode* Node;
        std::size_t Index;
    };
    // Tree order, with the index of each node's item.
    std::vector<TEntry> order;
    std::vector<const TDirNode*> stack{&root};
    while (!stack.empty()) {
        const TDirNode* n = stack.back();
        stack.pop_back();
        const int level = n->Level();
        TKtTreeItem item;
        item.Name = n->Name;
        if (!n->IsDir) {
            item.TypeName = n->TypeName;
            item.SizeText = FileSizeText(n->Size);
            item.DateText = QLocale().toString(n->Modified.date(), QLocale::ShortFormat);
            item.TimeText = QLocale().toString(n->Modified.time(), QLocale::ShortFormat);
        }
        item.Level = std::min(level, kMaxTreeLevel);
        // ForcePlus gives the root a sign even when it is empty.
        item.HasChildren = !n->Children.empty() || n->ForcePlus;
        item.Expanded = n->Expanded;
        item.Checked = n->Checked;
        item.ImageIndex = n->ImageIndex;
        // A bit for every node on the way up that is the last child at its level.
        for (const TDirNode* p = n; p->Parent != nullptr; p = p->Parent) {
            const int pl = p->Level();
            if (p->Parent->Children.back().get() == p && pl < kLineMaskBits)
                item.LineMask |= 1u << pl;
        }
        order.push_back({n, Items.size()});
        Items.push_back(std::move(item));
        for (auto it = n->Children.rbegin(); it != n->Children.rend(); ++it)
            stack.push_back(it->get());
    }
    // The last checked child of every checked node closes its branch: no line below it.
    std::vector<std::size_t> subtreeEnd(Items.size());
    for (std::size_t i = Items.size(); i-- > 0;) {
        std::size_t end = i + 1;
        while (end < Items.size() && Items[end].Level > Items[i].Level)
            end = subtreeEnd[end];
        subtreeEnd[i] = end;
    }
    for (std::size_t i = 0; i < Items.size(); ++i) {
        if (!Items[i].Checked)
            continue;
        std::size_t lastChecked = Items.size();
        // Steps over direct children only by jumping from one subtree end to the next.
        for (std::size_t c = i + 1; c < subtreeEnd[i]; c = subtreeEnd[c])
            if (Items[c].Checked)
                lastChecked = c;
        if (lastChecked == Items.size())
            continue;
        TKtTreeItem& child = Items[lastChecked];
        child.IsLastChecked = true;
        // The child's level bit is set across its whole subtree, so no line of that level runs on
        // below it.
        if (child.Level < kLineMaskBits)
            for (std::size_t k = lastChecked; k < subtreeEnd[lastChecked]; ++k)
                Items[k].LineMask |= 1u << child.Level;
    }
}

TKtTreeLayout TKtTreeData::LayOut(const TFont& font, double width, double height) const
{
    TKtTreeLayout layout;
    const TMMFontHelper fm(font);
    layout.TextHeight = fm.TextHeight(QStringLiteral("Xy"));
    // A row is 5 percent taller than the text; nothing is laid out when a single row is higher
    // than the figure.
    const double h = layout.TextHeight * 1.05;
    layout.RowHeight = h;
    const double W = width / FColumns;
    layout.ColumnWidth = W;
    if (!(h > 0) || !(W > 0) || h > height)
        return layout;

    // Sample texts set how the column's width is shared among name, size, type and date.
    double name = fm.TextWidth(QStringLiteral("XXaaXXaabbnnrrttttaassdd.txt")) + 2 * h;
    double size = ShowSize ? fm.TextWidth(QStringLiteral(" 197.000 KB")) : 0;
    double type = ShowType ? fm.TextWidth(QStringLiteral("  AnwendungAnwd")) : 0;
    double date = 0;
    if (FShowDate)
        date = fm.TextWidth(FShowTime ? QStringLiteral("    00.00.0000 00.00.00") : QStringLiteral("    00.00.0000"));
    const double sum = name + size + type + date;
    // Too wide for the column: all four parts shrink by one factor, for example W = 90 and sum =
    // 120 give 0.75. Otherwise the spare width is split between name and type, or goes entirely to
    // the name.
    if (sum >= W) {
        const double f = W / sum;
        name *= f;
        size *= f;
        type *= f;
        date *= f;
    } else if (ShowType) {
        name += (W - sum) / 2;
        type += (W - sum) / 2;
    } else {
        name += W - sum;
    }
    layout.NameWidth = name;
    layout.SizeWidth = size;
    layout.TypeWidth = type;
    layout.DateWidth = date;

    // The small epsilon keeps an exact multiple, such as 10.5 / 1.05, at 10 rows despite rounding.
    const int rowsPerColumn = int(std::floor(height / h + 1e-9));
    int column = 0, row = 0;
    // Only checked items take rows, filling each column top to bottom; items past the last column
    // are dropped.
    for (std::size_t i = 0; i < Items.size(); ++i) {
        const TKtTreeItem& item = Items[i];
        if (!item.Checked)
            continue;
        if (row >= rowsPerColumn) {
            ++column;
            row = 0;
        }
        if (column >= FColumns)
            break;
        TKtTreeLayout::TRow r;
        r.Item = int(i);
        r.Column = column;
        r.Row = row;
        const int L = item.Level;
        // The indent is measured in row heights: level plus 0.2, plus one more with an icon. For
        // example, level 2 with an icon starts the text at 3.2 h.
        const bool icon = ShowIcons && (L + 2) * h <= W;
        const double textX = (L + 0.2 + (icon ? 1 : 0)) * h;
        r.Name = fm.FitText(item.Name, name - textX);
        if (ShowSize && !item.SizeText.isEmpty()) {
            r.Size = fm.FitText(item.SizeText, size);
            r.SizeTextWidth = fm.TextWidth(r.Size);
        }
        if (ShowType && !item.TypeName.isEmpty())
            r.Type = fm.FitText(QStringLiteral("   ") + item.TypeName, type);
        if (FShowDate) {
            QString d = item.DateText;
            if (FShowTime)
                d += QLatin1Char(' ') + item.TimeText;
            d = d.trimmed();
            if (!d.isEmpty())
                r.Date = fm.FitText(QStringLiteral("   ") + d, date);
        }
        layout.Rows.push_back(std::move(r));
        ++row;
    }
    return layout;
}

namespace {

// Scales the icon's pixel grid onto a side-by-side square and fills one rectangle per run.
void DrawIcon(TTurnedPainter& p, const TIconPicture& icon, int iconWidth, int iconHeight, double x, double y,
              double side)
{
    if (iconWidth <= 0 || iconHeight <= 0)
        return;
    const double sx = side / iconWidth, sy = side / iconHeight;
    // A hundredth more than a pixel, so that neighbouring runs leave no seam.
    for (const TIconRun& run : icon)
        p.Fill(x + run.X * sx, y + run.Y * sy, x + (run.X + run.Length + 0.01) * sx, y + (run.Y + 1.01) * sy,
               run.Color);
}

} // namespace

// The layout is recomputed on each call. The pen, brush and font angle of the canvas are restored
// at the end.
void TKtTreeData::Draw(TScaleCanvas& canvas, const TFont& font, double angle, double height, double width,
                       double centreY, double centreX) const
{
    const TKtTreeLayout layout = LayOut(font, width, height);
    if (layout.Rows.empty())
        return;
    const double h = layout.RowHeight;
    const double W = layout.ColumnWidth;
    TTurnedPainter p(canvas, angle, centreX - width / 2, centreY - height / 2, centreX, centreY);
    TCanvas& device = *canvas.Canvas();
    const TPen pen = device.Pen;
    const TBrush brush = device.Brush;
    device.Brush.Style = TBrushStyle::bsClear;
    canvas.SetFont(font);
    canvas.SetFontAngle(angle);
    const double textDown = (h - layout.TextHeight) / 2;

    for (const TKtTreeLayout::TRow& r : layout.Rows) {
        const TKtTreeItem& item = Items[std::size_t(r.Item)];
        const int L = item.Level;
        const double x0 = r.Column * W;
        const double top = r.Row * h;
        const double mid = top + h / 2;
        device.Brush.Style = TBrushStyle::bsClear;
        if (ShowLines && L > 0) {
            // Branch lines of the ancestors, only where they lie inside the column.
            const int lastInside = std::min(L - 1, int(W / h));
            for (int n = 1; n <= lastInside; ++n) {
                if (LineMaskHas(item.LineMask, n))
                    continue;
                // The line for level n runs down the centre of cell n−1.
                const double x = x0 + (n - 1) * h + h / 2;
                if (x - x0 < W)
                    p.Line(x, top, x, top + h);
            }
            if (L * h <= W) {
                const double x = x0 + (L - 1) * h + h / 2;
                // A last checked child's vertical line stops at the middle; otherwise it runs
                // through the row. The horizontal line reaches the start of the item's own cell.
                p.Line(x, top, x, item.IsLastChecked ? mid : top + h);
                p.Line(x, mid, x0 + L * h, mid);
            }
        }
        if (ShowPlusMinus && item.HasChildren && L > 0 && L * h <= W)
            DrawSign(p, x0 + (L - 1) * h + h / 2, mid, h / 2, !item.Expanded);
        const bool icon = ShowIcons && (L + 2) * h <= W;
        // FImages and FIconPictures have the same length after RebuildIconPictures, so the image
        // at this index supplies the run grid size.
        if (icon && item.ImageIndex >= 0 && std::size_t(item.ImageIndex) < FIconPictures.size()) {
            const QImage& image = FImages[std::size_t(item.ImageIndex)];
            const double side = 0.9 * h;
            DrawIcon(p, FIconPictures[std::size_t(item.ImageIndex)], image.width(), image.height(),
                     x0 + L * h + (h - side) / 2, top + (h - side) / 2, side);
        }
        device.Brush.Style = TBrushStyle::bsClear;
        const double textX = x0 + (L + 0.2 + (icon ? 1 : 0)) * h;
        p.Text(r.Name, textX, top + textDown);
        if (!r.Size.isEmpty()) {
            // Right-aligned at the end of the size part.
            p.Text(r.Size, x0 + layout.NameWidth + layout.SizeWidth - r.SizeTextWidth, top + textDown);
        }
        if (!r.Type.isEmpty())
            p.Text(r.Type, x0 + layout.NameWidth + layout.SizeWidth, top + textDown);
        if (!r.Date.isEmpty())
            p.Text(r.Date, x0 + layout.NameWidth + layout.SizeWidth + layout.TypeWidth, top + textDown);
    }
    canvas.SetFontAngle(0);
    device.Pen = pen;
    device.Brush = brush;
}
