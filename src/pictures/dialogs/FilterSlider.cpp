/*
 * A hand-drawn slider with a number field at its right. Linear mode spans −100…100 and exponential
 * mode spans 0.1…10 on a log scale. The position changes by mouse on the track, by keys, or by
 * typing in the field. Each path clamps the value, stores it, repaints when it changed, and
 * announces Changed, either at once or after a single-shot delay that restarts with each change.
 * The track's geometry follows the field's position, which resizeEvent keeps at the right edge.
 * Fraction and ValueAt convert between a position and a pixel.
 */
#include "pictures/dialogs/FilterSlider.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <qdrawutil.h>
#include <cmath>

namespace {

constexpr int kThumbWidth = 6;

} // namespace

TFilterSlider::TFilterSlider(QWidget* parent) : QWidget(parent), FEdit(new QLineEdit(this)), FTimer(new QTimer(this))
{
    setFocusPolicy(Qt::StrongFocus);
    FTimer->setSingleShot(true);
    connect(FTimer, &QTimer::timeout, this, &TFilterSlider::Changed);
    // The validator accepts digits, minus and the locale's decimal separator, escaped for the
    // regular expression, in any order. Whether the text is a number is decided later, in
    // EditChanged.
    const QString separator = QRegularExpression::escape(QLocale().decimalPoint());
    FEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-0-9") + separator +
                                                                           QStringLiteral("]*")),
                                                        FEdit));
    // The field is as wide as "10.00" written in the locale, plus a margin.
    FEdit->setFixedWidth(FEdit->fontMetrics().horizontalAdvance(QLocale().toString(10.0, 'f', 2)) + 10);
    connect(FEdit, &QLineEdit::textEdited, this, &TFilterSlider::EditChanged);
    connect(FEdit, &QLineEdit::returnPressed, this, [this] { setFocus(); });
    setMinimumHeight(fontMetrics().height() + 10);
    resize(sizeHint());
    FEdit->setText(Text());
}

double TFilterSlider::Minimum() const { return FSliderMode == TSliderMode::smExpo ? 0.1 : -100; }
double TFilterSlider::Maximum() const { return FSliderMode == TSliderMode::smExpo ? 10 : 100; }

double TFilterSlider::Clamped(double value) const
{
    // NaN and infinity fall to the minimum, because std::clamp would pass NaN through unchanged.
    if (!std::isfinite(value))
        value = Minimum();
    return std::clamp(value, Minimum(), Maximum());
}

void TFilterSlider::Store(double value)
{
    // Only a real change repaints. Callers announce regardless, so setting the same value still
    // emits Changed.
    if (value != FPosition) {
        FPosition = value;
        update();
    }
}

void TFilterSlider::Announce()
{
    // With a delay the timer restarts, so a burst of changes emits Changed once, the delay after
    // the last change.
    if (FChangeDelay > 0)
        FTimer->start(FChangeDelay);
    else
        emit Changed();
}

QString TFilterSlider::Text() const
{
    // Exponential values show two decimals in the locale's format, and linear values show a
    // rounded integer: 12.6 shows as 13.
    return FSliderMode == TSliderMode::smExpo ? QLocale().toString(FPosition, 'f', 2)
                                              : QString::number(std::lround(FPosition));
}

void TFilterSlider::SetPosition(double value)
{
    Store(Clamped(value));
    FEdit->setText(Text());
    Announce();
}

void TFilterSlider::SetSliderMode(TSliderMode mode)
{
    FSliderMode = mode;
    // Switching mode reclamps the kept position to the new range: 50 becomes 10 in exponential
    // mode. No Changed is announced here.
    Store(Clamped(FPosition));
    FEdit->setText(Text());
    update();
}

void TFilterSlider::SetChangeDelay(int milliseconds)
{
    FChangeDelay = std::max(0, milliseconds);
    FTimer->setInterval(FChangeDelay);
}

// Typing keeps the text as typed unless the value had to be clamped.
void TFilterSlider::EditChanged(const QString& text)
{
    bool ok = false;
    // Text that is not yet a number, such as a lone "-" while typing, is ignored.
    const double typed = QLocale().toDouble(text, &ok);
    if (!ok)
        return;
    const double value = Clamped(typed);
    Store(value);
    // For example, typing 150 in linear mode stores 100 and rewrites the field to 100, while
    // typing 12.5 stores 12.5 and keeps the text as typed.
    if (std::abs(value - typed) >= 1e-6)
        FEdit->setText(Text());
    Announce();
}

void TFilterSlider::resizeEvent(QResizeEvent*)
{
    FEdit->move(width() - FEdit->width(), (height() - FEdit->height()) / 2);
}

QRect TFilterSlider::Track() const
{
    // The track runs from x 6 to 12 pixels left of the field, and from 4 pixels below the top to 3
    // above the bottom.
    return QRect(QPoint(6, 4), QPoint(FEdit->x() - 12, height() - 3));
}

// This is the distance the thumb's centre travels. It is at least 1, which keeps ValueAt's divisor
// at 2 or more.
int TFilterSlider::TrackSpan() const { return std::max(1, Track().width() - kThumbWidth); }

double TFilterSlider::Fraction(double value) const
{
    if (FSliderMode == TSliderMode::smExpo)
        return (std::log10(value) + 1) / 2;
    return (value + 100) / 200;
}

int TFilterSlider::ThumbLeft() const
{
    // The −3 and +3 cancel, so the thumb's left edge is the track's left plus fraction × span, and
    // its centre lies that far past the groove's start.
    return Track().left() - 3 + int(std::lround(Fraction(FPosition) * TrackSpan())) + kThumbWidth / 2;
}

double TFilterSlider::ValueAt(int pixel) const
{
    // This inverts ThumbLeft with the span rounded up to even: a span of 101 divides by 102, so
    // the right end gives slightly under the maximum. Pixels beyond the track give values outside
    // the range, which SetPosition clamps.
    const int x = (TrackSpan() + 1) / 2 * 2; // rounded up to even
    const double t = double(pixel - Track().left() - kThumbWidth / 2) / x;
    if (FSliderMode == TSliderMode::smExpo)
        return std::pow(10.0, t * 2 - 1);
    return t * 200 - 100;
}

void TFilterSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect track = Track();
    const int span = TrackSpan(), left = track.left() + kThumbWidth / 2;
    const QRect groove(left, track.top() + 6, span, 4);
    qDrawShadePanel(&painter, groove, palette(), true, 1);
    // The highlight fills the groove from its middle to the thumb's centre, on whichever side the
    // thumb lies.
    const int middle = left + int(std::lround(0.5 * span)), thumb = ThumbLeft();
    painter.fillRect(QRect(QPoint(std::min(middle, thumb + 3), groove.top() + 1),
                           QPoint(std::max(middle, thumb + 3), groove.bottom() - 1)),
                     palette().highlight());
    // Ticks below the groove: every twentieth (every fifth long), or 0.1, 1, 2 … 10 on a log scale.
    painter.setPen(palette().color(QPalette::WindowText));
    const int tickTop = groove.bottom() + 4;
    auto tick = [&](double fraction, bool big) {
        const int x = left + int(std::lround(fraction * span));
        painter.drawLine(x, tickTop, x, tickTop + (big ? 5 : 2));
    };
    if (FSliderMode == TSliderMode::smExpo) {
        // The tick at 0 marks 0.1. The loop adds 1…10 at their log positions, with 1 and 10 drawn
        // long.
        tick(0, true);
        for (int v = 1; v <= 10; ++v)
            tick((std::log10(double(v)) + 1) / 2, v == 1 || v == 10);
    } else {
        for (int i = 0; i <= 20; ++i)
            tick(i / 20.0, i % 5 == 0);
    }
    QPalette raised = palette();
    // A focused slider paints its thumb in the highlight colour.
    qDrawShadePanel(&painter, QRect(thumb, track.top(), kThumbWidth, 16), raised, false, 1,
                    hasFocus() ? &raised.highlight() : &raised.button());
}

void TFilterSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus();
    const int x = int(event->position().x());
    FDragging = true;
    // A press on the thumb only starts a drag. A press elsewhere on the track jumps to the value
    // there and drags from that point.
    if (x < ThumbLeft() || x >= ThumbLeft() + kThumbWidth)
        SetPosition(ValueAt(x)); // elsewhere on the track: jumps there
}

void TFilterSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (FDragging)
        SetPosition(ValueAt(int(event->position().x())));
}

void TFilterSlider::mouseReleaseEvent(QMouseEvent*) { FDragging = false; }

void TFilterSlider::keyPressEvent(QKeyEvent* event)
{
    const bool expo = FSliderMode == TSliderMode::smExpo;
    // Steps are 0.1 and 1 in exponential mode, and 1 and 10 in linear mode. Left and Up lower the
    // value, Right and Down raise it, PageUp lowers, PageDown raises, and R returns it to 1 or 0.
    const double small = expo ? 0.1 : 1, large = expo ? 1 : 10;
    switch (event->key()) {
    case Qt::Key_Home: SetPosition(Minimum()); break;
    case Qt::Key_End: SetPosition(Maximum()); break;
    case Qt::Key_Left: case Qt::Key_Up: SetPosition(FPosition - small); break;
    case Qt::Key_Right: case Qt::Key_Down: SetPosition(FPosition + small); break;
    case Qt::Key_PageUp: SetPosition(FPosition - large); break;
    case Qt::Key_PageDown: SetPosition(FPosition + large); break;
    case Qt::Key_R: SetPosition(expo ? 1 : 0); break;
    default: QWidget::keyPressEvent(event); return;
    }
}
