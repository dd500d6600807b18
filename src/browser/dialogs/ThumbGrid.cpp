/*
 * A scrolling grid of file thumbnails for a TPicFileList, with one selected cell. Layout is kept
 * in FColumns and FRows, which Relayout, resizeEvent and CellRect share; the vertical scroll bar's
 * value is the pixel offset of the grid's top. Painting reads each entry from the list, and the
 * list's Loaded signal repaints just the loaded cell. Scrolling and resizing pass the visible
 * index range to the list's Prioritize.
 */
#include "browser/dialogs/ThumbGrid.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <qdrawutil.h>

#include "browser/PicFileList.h"

TThumbGrid::TThumbGrid(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("grdThumbs"));
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(20);
}

// Every connection from the old list to this grid is dropped first, so a list that is no longer
// shown cannot repaint cells here; Relayout then resets the selection and scroll position for the
// new list.
void TThumbGrid::SetList(TPicFileList* list)
{
    if (FList)
        disconnect(FList, nullptr, this, nullptr);
    FList = list;
    if (FList)
        connect(FList, &TPicFileList::Loaded, this, &TThumbGrid::CellLoaded);
    Relayout();
}

int TThumbGrid::CellHeight() const
{
    // A 100-pixel thumbnail square plus one line of text; with a font 16 pixels high a cell is 116
    // high, and the text band below the square is 16 high.
    return fontMetrics().height() + 110;
}

void TThumbGrid::Relayout()
{
    const int count = FList ? FList->Count() : 0;
    FColumns = GridColumns(viewport()->width(), verticalScrollBar()->isVisible(),
                           style()->pixelMetric(QStyle::PM_ScrollBarExtent), kCellWidth, count);
    FRows = GridRows(count, FColumns);
    // The selection goes back to the first cell, or -1 when the list is empty, and
    // SelectionChanged is emitted even if the index did not change.
    FSelected = count > 0 ? 0 : -1;
    UpdateScrollBar();
    verticalScrollBar()->setValue(0);
    viewport()->update();
    emit SelectionChanged(FSelected);
}

void TThumbGrid::UpdateScrollBar()
{
    const int total = FRows * CellHeight();
    verticalScrollBar()->setPageStep(viewport()->height());
    // When all rows fit in the viewport the range is 0 to 0, so the bar cannot scroll.
    verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
}

void TThumbGrid::SetSelected(int index)
{
    const int count = FList ? FList->Count() : 0;
    // Out-of-range indexes are ignored, which lets the arrow keys pass FSelected - 1 or FSelected
    // - FColumns without checking the ends.
    if (index < 0 || index >= count || index == FSelected)
        return;
    FSelected = index;
    // Keep the selected cell in view.
    const int top = (index / FColumns) * CellHeight();
    QScrollBar* bar = verticalScrollBar();
    // With 116-pixel cells, 4 columns and a 300-pixel viewport, index 13 is in row 3 with top 348;
    // a scroll value of 0 becomes 348 + 116 - 300 = 164, bringing the cell's bottom to the
    // viewport's bottom.
    if (top < bar->value())
        bar->setValue(top);
    else if (top + CellHeight() > bar->value() + viewport()->height())
        bar->setValue(top + CellHeight() - viewport()->height());
    viewport()->update();
    emit SelectionChanged(FSelected);
}

QRect TThumbGrid::CellRect(int index) const
{
    // With 3 columns, index 7 is in column 1 and row 2, so its rect starts at x 100 and y 2 *
    // CellHeight() minus the scroll value.
    return QRect((index % FColumns) * kCellWidth, (index / FColumns) * CellHeight() - verticalScrollBar()->value(),
                 kCellWidth, CellHeight());
}

int TThumbGrid::IndexAt(const QPoint& p) const
{
    const int count = FList ? FList->Count() : 0;
    if (p.x() < 0 || p.x() >= FColumns * kCellWidth)
        return -1;
    const int row = (p.y() + verticalScrollBar()->value()) / CellHeight();
    const int index = row * FColumns + p.x() / kCellWidth;
    // Points right of the last column, above the content or past the last entry give -1.
    return p.y() + verticalScrollBar()->value() >= 0 && index < count ? index : -1;
}

void TThumbGrid::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QPalette& pal = palette();
    painter.fillRect(event->rect(), pal.color(QPalette::Window).darker(110));
    const int count = FList ? FList->Count() : 0;
    if (count == 0)
        return;
    const int h = CellHeight();
    // Only the rows overlapping the viewport are walked, and cells outside the damaged rect are
    // skipped.
    const int firstRow = verticalScrollBar()->value() / h;
    const int lastRow = (verticalScrollBar()->value() + viewport()->height()) / h;
    for (int row = firstRow; row <= lastRow && row < FRows; ++row) {
        for (int col = 0; col < FColumns; ++col) {
            const int index = row * FColumns + col;
            if (index >= count)
                break;
            const QRect cell = CellRect(index);
            if (!cell.intersects(event->rect()))
                continue;
            const TPicEntry& entry = FList->Entry(index);
            painter.fillRect(cell, pal.color(QPalette::Button));
            qDrawShadePanel(&painter, cell, pal, false, 1);
            if (entry.FLoaded && !entry.FDIB.isNull()) {
                const QSize size = entry.FDIB.size();
                // The thumbnail is centred in the top 100-pixel square: an 80 by 60 image is drawn
                // at an offset of 10 and 20 from the cell's corner.
                const QPoint at(cell.left() + (kCellWidth - size.width()) / 2, cell.top() + (100 - size.height()) / 2);
                painter.drawImage(at, entry.FDIB);
                qDrawShadePanel(&painter, QRect(at - QPoint(1, 1), size + QSize(2, 2)), pal, true, 1);
            }
            QRect text(cell.left(), cell.top() + 100, cell.width(), cell.height() - 100);
            // The name is elided to the inset text band, and only that band is highlighted for the
            // selected cell.
            text.adjust(4, 2, -4, -2);
            const bool selected = index == FSelected;
            if (selected)
                painter.fillRect(text, pal.color(QPalette::Highlight));
            painter.setPen(pal.color(selected ? QPalette::HighlightedText : QPalette::ButtonText));
            const QString name = QFileInfo(entry.FFileName).fileName();
            painter.drawText(text, Qt::AlignCenter, painter.fontMetrics().elidedText(name, Qt::ElideRight, text.width()));
        }
    }
}

void TThumbGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    const int count = FList ? FList->Count() : 0;
    // Unlike Relayout, a resize keeps the selection and scroll position and only recounts rows
    // when the column count changes.
    const int columns = GridColumns(viewport()->width(), true, 0, kCellWidth, count);
    if (columns != FColumns) {
        FColumns = columns;
        FRows = GridRows(count, FColumns);
    }
    UpdateScrollBar();
    PrioritizeVisible();
}

void TThumbGrid::mousePressEvent(QMouseEvent* event)
{
    const int index = IndexAt(event->position().toPoint());
    if (index >= 0)
        SetSelected(index);
}

void TThumbGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int index = IndexAt(event->position().toPoint());
    if (index >= 0) {
        SetSelected(index);
        emit Activated(index);
    }
}

void TThumbGrid::keyPressEvent(QKeyEvent* event)
{
    const int count = FList ? FList->Count() : 0;
    if (count == 0 || FSelected < 0)
        return QAbstractScrollArea::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Left: SetSelected(FSelected - 1); break;
    case Qt::Key_Right: SetSelected(FSelected + 1); break;
    case Qt::Key_Up: SetSelected(FSelected - FColumns); break;
    // Down is clamped to the last cell: with 10 entries and 4 columns, Down from 8 goes to 9,
    // while Up from row 0 gives a negative index that SetSelected ignores.
    case Qt::Key_Down: SetSelected(std::min(FSelected + FColumns, count - 1)); break;
    case Qt::Key_Home: SetSelected(0); break;
    case Qt::Key_End: SetSelected(count - 1); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: emit Activated(FSelected); break;
    default: QAbstractScrollArea::keyPressEvent(event);
    }
}

// The offset is not used; the whole viewport is repainted because CellRect reads the scroll value
// directly.
void TThumbGrid::scrollContentsBy(int, int)
{
    viewport()->update();
    PrioritizeVisible();
}

void TThumbGrid::PrioritizeVisible()
{
    if (!FList || FList->Count() == 0)
        return;
    const int h = CellHeight();
    const int firstRow = verticalScrollBar()->value() / h;
    // One row beyond the visible ones is included: at scroll 0 with a 300-pixel viewport and
    // 116-pixel cells, rows 0 to 3 are prioritized, and the end index is clamped to the last
    // entry.
    const int lastRow = (verticalScrollBar()->value() + viewport()->height()) / h + 1;
    FList->Prioritize(firstRow * FColumns, std::min((lastRow + 1) * FColumns, FList->Count()) - 1);
}

void TThumbGrid::CellLoaded(int index)
{
    viewport()->update(CellRect(index));
}
