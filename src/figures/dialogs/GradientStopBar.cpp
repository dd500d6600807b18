#include "figures/dialogs/GradientStopBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cstdlib>

#include "figures/Gradient.h"
#include "figures/dialogs/ColorSwatches.h"

namespace {
constexpr int kMargin = 7;       // room for half a marker at either end
constexpr int kMarkerHeight = 12;
constexpr int kHitTolerance = 6; // pixels either side of a marker
} // namespace

TGradientStopBar::TGradientStopBar(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::ClickFocus);
}

void TGradientStopBar::SetPalette(TGradientpalette* palette)
{
    FPalette = palette;
    PaletteReplaced();
}

void TGradientStopBar::PaletteReplaced()
{
    FDragged = nullptr;
    const int count = FPalette ? FPalette->StopCount() : 0;
    const int selected = count == 0 ? -1 : std::clamp(FSelected, 0, count - 1);
    FSelected = -2; // force the notification
    SelectIndex(selected);
    update();
}

TGradientEntry* TGradientStopBar::Selected() const
{
    return FPalette && FSelected >= 0 && FSelected < FPalette->StopCount() ? FPalette->Stop(FSelected) : nullptr;
}

void TGradientStopBar::SelectIndex(int index)
{
    const int count = FPalette ? FPalette->StopCount() : 0;
    if (index < 0 || index >= count)
        index = -1;
    if (index == FSelected)
        return;
    FSelected = index;
    update();
    emit SelectionChanged();
}

bool TGradientStopBar::CanRemoveSelected() const
{
    return FPalette && FSelected > 0 && FSelected < FPalette->StopCount() - 1;
}

void TGradientStopBar::AddStop()
{
    if (!FPalette)
        return;
    const int count = FPalette->EffectiveColorCount();
    const TColor middle = FPalette->ColorAt(GradientMulDiv(count - 1, 50, 100));
    TGradientEntry* entry = FPalette->AddStop(50, middle);
    FSelected = -2;
    SelectIndex(IndexOf(entry));
    update();
    emit StopsChanged();
}

bool TGradientStopBar::RemoveSelected()
{
    if (!CanRemoveSelected())
        return false;
    FDragged = nullptr;
    const int index = FSelected;
    FPalette->RemoveStop(FPalette->Stop(index));
    FSelected = -2;
    SelectIndex(std::min(index, FPalette->StopCount() - 1));
    update();
    emit StopsChanged();
    return true;
}

void TGradientStopBar::SetSelectedColor(TColor color)
{
    TGradientEntry* entry = Selected();
    if (!entry || entry->Color() == color)
        return;
    entry->SetColor(color);
    update();
    emit StopsChanged();
}

int TGradientStopBar::StripBottom() const
{
    return std::max(4, height() - kMarkerHeight);
}

int TGradientStopBar::XOfPosition(int position) const
{
    const int span = std::max(1, width() - 2 * kMargin - 1);
    return kMargin + GradientMulDiv(span, position, 100);
}

int TGradientStopBar::PositionOfX(int x) const
{
    const int span = std::max(1, width() - 2 * kMargin - 1);
    return std::clamp(GradientMulDiv(x - kMargin, 100, span), 0, 100);
}

int TGradientStopBar::IndexOf(const TGradientEntry* entry) const
{
    for (int i = 0; FPalette && i < FPalette->StopCount(); ++i)
        if (FPalette->Stop(i) == entry)
            return i;
    return -1;
}

QPoint TGradientStopBar::StopPoint(int index) const
{
    if (!FPalette || index < 0 || index >= FPalette->StopCount())
        return {};
    return {XOfPosition(FPalette->Stop(index)->Position()), StripBottom() + kMarkerHeight / 2};
}

int TGradientStopBar::StopAt(const QPoint& point) const
{
    if (!FPalette || point.y() < StripBottom() - 2)
        return -1;
    // The nearest marker; among markers on the same spot the one drawn last, on top.
    int best = -1;
    int bestDistance = kHitTolerance + 1;
    for (int i = 0; i < FPalette->StopCount(); ++i) {
        const int distance = std::abs(point.x() - XOfPosition(FPalette->Stop(i)->Position()));
        if (distance <= bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void TGradientStopBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int bottom = StripBottom();
    const QRect strip(kMargin, 0, std::max(1, width() - 2 * kMargin), bottom);
    if (FPalette && FPalette->StopCount() > 0) {
        const std::vector<TColor>& colors = FPalette->Colors();
        const int n = int(colors.size());
        for (int x = 0; x < strip.width() && n > 0; ++x) {
            const int index = strip.width() > 1 ? GradientMulDiv(n - 1, x, strip.width() - 1) : 0;
            painter.setPen(ToQColor(colors[std::size_t(std::clamp(index, 0, n - 1))]));
            painter.drawLine(strip.left() + x, strip.top(), strip.left() + x, strip.bottom());
        }
    }
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(strip.adjusted(0, 0, -1, -1));
    if (!FPalette)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < FPalette->StopCount(); ++i) {
        const int x = XOfPosition(FPalette->Stop(i)->Position());
        QPainterPath marker;
        marker.moveTo(x, bottom);
        marker.lineTo(x + kMarkerHeight / 2, bottom + kMarkerHeight / 2);
        marker.lineTo(x + kMarkerHeight / 2, height() - 1);
        marker.lineTo(x - kMarkerHeight / 2, height() - 1);
        marker.lineTo(x - kMarkerHeight / 2, bottom + kMarkerHeight / 2);
        marker.closeSubpath();
        painter.setBrush(ToQColor(FPalette->Stop(i)->Color()));
        painter.setPen(i == FSelected ? QPen(palette().color(QPalette::Highlight), 2)
                                      : QPen(palette().color(QPalette::Text)));
        painter.drawPath(marker);
    }
}

void TGradientStopBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int index = StopAt(event->position().toPoint());
    if (index < 0)
        return;
    SelectIndex(index);
    // The start and end colours keep their places.
    FDragged = CanRemoveSelected() ? Selected() : nullptr;
}

void TGradientStopBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!FDragged || !(event->buttons() & Qt::LeftButton))
        return;
    const int position = PositionOfX(event->position().toPoint().x());
    if (position == FDragged->Position())
        return;
    FDragged->SetPosition(position);
    // Moving re-sorts the stops; the dragged one stays selected.
    FSelected = IndexOf(FDragged);
    update();
    emit StopsChanged();
    emit SelectionChanged();
}

void TGradientStopBar::mouseReleaseEvent(QMouseEvent*)
{
    FDragged = nullptr;
}

void TGradientStopBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && StopAt(event->position().toPoint()) >= 0)
        emit StopColorRequested();
}
