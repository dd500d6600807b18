#include "figures/dialogs/ColorSwatches.h"

#include <QMouseEvent>
#include <QPainter>
#include <array>

namespace {
constexpr int kColumns = 8;
constexpr int kCell = 18;
constexpr int kGap = 3;

constexpr std::array<TColor, 40> kColors = {
    RGB(0, 0, 0),       RGB(153, 51, 0),    RGB(51, 51, 0),     RGB(0, 51, 0),
    RGB(0, 51, 102),    RGB(0, 0, 128),     RGB(51, 51, 153),   RGB(51, 51, 51),
    RGB(128, 0, 0),     RGB(255, 102, 0),   RGB(128, 128, 0),   RGB(0, 128, 0),
    RGB(0, 128, 128),   RGB(0, 0, 255),     RGB(102, 102, 153), RGB(128, 128, 128),
    RGB(255, 0, 0),     RGB(255, 153, 0),   RGB(153, 204, 0),   RGB(51, 153, 102),
    RGB(51, 204, 204),  RGB(51, 102, 255),  RGB(128, 0, 128),   RGB(153, 153, 153),
    RGB(255, 0, 255),   RGB(255, 204, 0),   RGB(255, 255, 0),   RGB(0, 255, 0),
    RGB(0, 255, 255),   RGB(0, 204, 255),   RGB(153, 51, 102),  RGB(192, 192, 192),
    RGB(255, 153, 204), RGB(255, 204, 153), RGB(255, 255, 153), RGB(204, 255, 204),
    RGB(204, 255, 255), RGB(153, 204, 255), RGB(204, 153, 255), RGB(255, 255, 255),
};
} // namespace

TColorSwatches::TColorSwatches(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

int TColorSwatches::Count() const
{
    return int(kColors.size());
}

TColor TColorSwatches::ColorAt(int index) const
{
    return index >= 0 && index < Count() ? kColors[std::size_t(index)] : clNone;
}

QRect TColorSwatches::CellRect(int index) const
{
    const int row = index / kColumns;
    const int column = index % kColumns;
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
    const int rows = (Count() + kColumns - 1) / kColumns;
    return QSize(kGap + kColumns * (kCell + kGap), kGap + rows * (kCell + kGap));
}

void TColorSwatches::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int i = 0; i < Count(); ++i) {
        const QRect cell = CellRect(i);
        painter.fillRect(cell, ToQColor(kColors[std::size_t(i)]));
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        if (kColors[std::size_t(i)] == FCurrent) {
            painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
            painter.drawRect(cell.adjusted(-1, -1, 0, 0));
        }
    }
}

void TColorSwatches::mousePressEvent(QMouseEvent* event)
{
    const int index = IndexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || index < 0)
        return;
    SetCurrent(kColors[std::size_t(index)]);
    if (OnPick)
        OnPick(kColors[std::size_t(index)]);
}
