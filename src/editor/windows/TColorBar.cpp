/*
 * Draws a fixed-size row of colour swatches and turns a completed click on one of them into a
 * fill, pen or text colour signal. Swatch 0 stands for no colour and the rest follow
 * StandardColors in order. SwatchRect is the single source of geometry, and painting, hit testing
 * and the size hint all rely on it. A press only records which swatch and button were used. The
 * release then decides whether a signal goes out.
 */
#include "editor/windows/TColorBar.h"

#include <QMouseEvent>
#include <QPainter>

#include "editor/windows/ToolbarDrawing.h"
#include "platform/StandardColors.h"

namespace {
// Side, gap and outer margin of the swatches in pixels; SwatchRect, SwatchAt and sizeHint all
// derive from these three.
constexpr int kSwatch = 14;
constexpr int kGap = 2;
constexpr int kMargin = 2;
} // namespace

TColorBar::TColorBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZPTColorToolbar1"));
    setToolTip(QString::fromUtf8("Linke Maustaste - Füllung\nRechte Maustaste - Umriß\nStrg + linke Maustaste - Text"));
    // Right clicks choose pen colours; they must not open a context menu of the window around.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

int TColorBar::SwatchCount() const
{
    return 1 + int(StandardColors().size());
}

TColor TColorBar::SwatchColor(int index) const
{
    // Index 0 and any index outside the row both give the no-colour value, so a -1 from SwatchAt
    // also maps to no colour.
    if (index <= 0 || index >= SwatchCount())
        return kNoColorValue;
    return StandardColors()[size_t(index - 1)];
}

QRect TColorBar::SwatchRect(int index) const
{
    // Swatches sit side by side with a pitch of 16 pixels; swatch 3, for example, starts at x = 2
    // + 3 * 16 = 50.
    return QRect(kMargin + index * (kSwatch + kGap), kMargin, kSwatch, kSwatch);
}

int TColorBar::SwatchAt(const QPoint& point) const
{
    // Linear hit test; points in the gaps or the margin match no rectangle and give -1.
    for (int i = 0; i < SwatchCount(); ++i)
        if (SwatchRect(i).contains(point))
            return i;
    return -1;
}

QSize TColorBar::sizeHint() const
{
    // The last gap is subtracted so the right margin equals the left; for example, 10 swatches
    // give 4 + 160 - 2 = 162 by 18 pixels.
    return QSize(2 * kMargin + SwatchCount() * (kSwatch + kGap) - kGap, 2 * kMargin + kSwatch);
}

QSize TColorBar::minimumSizeHint() const
{
    // With the fixed size policy this keeps layouts from squeezing the row below its full width.
    return sizeHint();
}

void TColorBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int i = 0; i < SwatchCount(); ++i)
        PaintColorSample(painter, SwatchRect(i), SwatchColor(i));
}

void TColorBar::mousePressEvent(QMouseEvent* event)
{
    // A press outside every swatch stores -1, which the release check never accepts.
    FPressed = SwatchAt(event->position().toPoint());
    FPressedButton = event->button();
    event->accept();
}

void TColorBar::mouseReleaseEvent(QMouseEvent* event)
{
    const int index = SwatchAt(event->position().toPoint());
    // A click counts only if it is released on the swatch it was pressed on, with the same button;
    // dragging off cancels it.
    const bool sameSwatch = index >= 0 && index == FPressed && event->button() == FPressedButton;
    // The press state is cleared before any early return, so the next press always starts fresh.
    FPressed = -1;
    FPressedButton = Qt::NoButton;
    event->accept();
    // A disabled bar still swallows the clicks but emits nothing.
    if (!sameSwatch || !isEnabled())
        return;
    const TColor color = SwatchColor(index);
    // Buttons other than left and right emit nothing.
    if (event->button() == Qt::RightButton) {
        emit penColorChosen(color);
    } else if (event->button() == Qt::LeftButton) {
        if (event->modifiers() & Qt::ControlModifier) {
            // A text always has a colour; value 1 would be read as a near-black one.
            if (index != 0)
                emit fontColorChosen(color);
        } else {
            // A plain left click on swatch 0 emits the no-colour value as the fill.
            emit fillColorChosen(color);
        }
    }
}
