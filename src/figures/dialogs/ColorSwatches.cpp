/*
 * Lays out the standard colours as a grid of 18-pixel cells, eight to a row with 3-pixel gaps, and
 * maps clicks back to them. CellRect is the one geometry rule: sizeHint, painting and IndexAt all
 * derive from it, so changing the constants keeps them in step. A left click on a cell frames it
 * as current and passes its colour to OnPick.
 */
#include "figures/dialogs/ColorSwatches.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/StandardColors.h"

namespace {
constexpr int kColumns = 8;
constexpr int kCell = 18;
constexpr int kGap = 3;
} // namespace

TColorSwatches::TColorSwatches(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

int TColorSwatches::Count() const
{
    return int(StandardColors().size());
}

TColor TColorSwatches::ColorAt(int index) const
{
    return index >= 0 && index < Count() ? StandardColors()[std::size_t(index)] : clNone;
}

QRect TColorSwatches::CellRect(int index) const
{
    const int row = index / kColumns;
    const int column = index % kColumns;
    // Example: index 10 is row 1, column 2, so its cell starts at x = 3 + 2 * 21 = 45 and y = 3 +
    // 1 * 21 = 24.
    return QRect(kGap + column * (kCell + kGap), kGap + row * (kCell + kGap), kCell, kCell);
}

int TColorSwatches::IndexAt(const QPoint& point) const
{
    for (int i = 0; i < Count(); ++i)
        if (CellRect(i).contains(point))
            return i;
    return -1;
}

void TColorSwatches::SetCurrent(TColor color)
{
    FCurrent = color;
    update();
}

QSize TColorSwatches::sizeHint() const
{
    // Rounds up so that a partial last row still gets space: 17 colours need 3 rows.
    const int rows = (Count() + kColumns - 1) / kColumns;
    return QSize(kGap + kColumns * (kCell + kGap), kGap + rows * (kCell + kGap));
}

void TColorSwatches::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int i = 0; i < Count(); ++i) {
        const QRect cell = CellRect(i);
        painter.fillRect(cell, ToQColor(StandardColors()[std::size_t(i)]));
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        // The highlight frame is drawn only on a cell whose colour equals FCurrent exactly, so a
        // current colour outside the grid frames nothing.
        if (StandardColors()[std::size_t(i)] == FCurrent) {
            painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
            painter.drawRect(cell.adjusted(-1, -1, 0, 0));
        }
    }
}

void TColorSwatches::mousePressEvent(QMouseEvent* event)
{
    const int index = IndexAt(event->position().toPoint());
    // Clicks on a gap or outside every cell, and clicks with any other button, change nothing.
    if (event->button() != Qt::LeftButton || index < 0)
        return;
    SetCurrent(StandardColors()[std::size_t(index)]);
    if (OnPick)
        OnPick(StandardColors()[std::size_t(index)]);
}
