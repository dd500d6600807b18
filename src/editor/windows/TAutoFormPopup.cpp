#include "editor/windows/TAutoFormPopup.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "figures/FillData.h"
#include "platform/PainterCanvas.h"
#include "shapes/AutoShape.h"
#include "shapes/ShapeCatalogue.h"

namespace {

int Rows()
{
    const int n = int(FlyoutShapeClasses().size());
    return (n + TAutoFormPopupForm::kPerRow - 1) / TAutoFormPopupForm::kPerRow;
}

QImage RenderPicture()
{
    using F = TAutoFormPopupForm;
    QImage image(F::kCellWidth * F::kPerRow, F::kCellHeight * Rows(), QImage::Format_ARGB32);
    image.fill(QColor(240, 240, 240));
    TPainterCanvas canvas(&image, TDeviceKind::Bitmap);
    canvas.SetAntialiased(true);
    canvas.Pen.Color = RGB(0, 0, 0);
    TFillData fill;
    fill.SetKind(fkSolid);
    fill.SetColor(RGB(255, 255, 255));
    const QStringList& names = FlyoutShapeClasses();
    for (int i = 0; i < names.size(); ++i) {
        auto shape = CreateAutoShape(names[i]);
        // An even size keeps the centre on a pixel; 4 pixels of the cell stay free round it.
        shape->SetGeometry((i % F::kPerRow) * F::kCellWidth + F::kCellWidth / 2,
                           (i / F::kPerRow) * F::kCellHeight + F::kCellHeight / 2, F::kCellWidth - 7,
                           F::kCellHeight - 8, 0);
        shape->Draw(canvas, &fill);
    }
    return image;
}

} // namespace

TAutoFormPopupForm::TAutoFormPopupForm(QWidget* parent) : QWidget(parent, Qt::Popup | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(Picture().width() + 2 * kMargin, Picture().height() + 2 * kMargin);
}

const QImage& TAutoFormPopupForm::Picture()
{
    static const QImage picture = RenderPicture();
    return picture;
}

int TAutoFormPopupForm::CellAt(const QPoint& pos) const
{
    const int x = pos.x() - kMargin, y = pos.y() - kMargin;
    if (x < 0 || y < 0 || x >= Picture().width() || y >= Picture().height())
        return -1;
    const int index = x / kCellWidth + kPerRow * (y / kCellHeight);
    return index < FlyoutShapeClasses().size() ? index : -1;
}

QPoint TAutoFormPopupForm::CellCenter(int index)
{
    return {kMargin + (index % kPerRow) * kCellWidth + kCellWidth / 2,
            kMargin + (index / kPerRow) * kCellHeight + kCellHeight / 2};
}

void TAutoFormPopupForm::ShowBeside(QWidget* button)
{
    QPoint at = button ? button->mapToGlobal(QPoint(button->width(), 0)) : QPoint();
    const QScreen* screen = button ? button->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        if (at.x() + width() > area.right() + 1 && button)
            at.setX(button->mapToGlobal(QPoint(0, 0)).x() - width());
        if (at.y() + height() > area.bottom() + 1)
            at.setY(std::max(area.top(), area.bottom() + 1 - height()));
    }
    show();
    // Placed once shown: a window placed before it exists may be shifted by its frame.
    move(at);
    raise();
    activateWindow();
    setFocus();
}

void TAutoFormPopupForm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(240, 240, 240));
    p.drawImage(kMargin, kMargin, Picture());
    if (FHot < 0)
        return;
    const QPoint c = CellCenter(FHot);
    const QRect cell(c.x() - kCellWidth / 2, c.y() - kCellHeight / 2, kCellWidth, kCellHeight);
    // Raised: light top and left, dark bottom and right; pressed the other way round.
    const QColor light = FPressed ? QColor(128, 128, 128) : QColor(255, 255, 255);
    const QColor dark = FPressed ? QColor(255, 255, 255) : QColor(128, 128, 128);
    p.setPen(light);
    p.drawLine(cell.topLeft(), cell.topRight());
    p.drawLine(cell.topLeft(), cell.bottomLeft());
    p.setPen(dark);
    p.drawLine(cell.bottomLeft(), cell.bottomRight());
    p.drawLine(cell.topRight(), cell.bottomRight());
}

void TAutoFormPopupForm::mouseMoveEvent(QMouseEvent* event)
{
    const int hot = CellAt(event->position().toPoint());
    if (hot != FHot) {
        FHot = hot;
        update();
    }
}

void TAutoFormPopupForm::mousePressEvent(QMouseEvent* event)
{
    // A press outside a pop-up closes it (Qt sends it here first).
    if (!rect().contains(event->position().toPoint())) {
        Finish(kNoPick);
        return;
    }
    FPressed = true;
    FHot = CellAt(event->position().toPoint());
    update();
}

void TAutoFormPopupForm::mouseReleaseEvent(QMouseEvent* event)
{
    FPressed = false;
    const int index = CellAt(event->position().toPoint());
    // Released on an empty cell or the margin: the pop-up stays for another try.
    if (index < 0 && rect().contains(event->position().toPoint()))
        return;
    Finish(index < 0 ? kNoPick : index);
}

void TAutoFormPopupForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        Finish(kNoPick);
        return;
    }
    QWidget::keyPressEvent(event);
}

void TAutoFormPopupForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FFinished = false;
}

void TAutoFormPopupForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!FFinished) {
        FFinished = true;
        emit picked(kNoPick);
    }
}

void TAutoFormPopupForm::Finish(int index)
{
    if (FFinished)
        return;
    FFinished = true;
    emit picked(index);
    close();
}

// ---- TAutoFormPopupButton ----

TAutoFormPopupButton::TAutoFormPopupButton(QWidget* parent) : QToolButton(parent)
{
    setAutoRaise(true);
}

void TAutoFormPopupButton::OpenPopup()
{
    if (FPopup)
        return;
    FPopup = new TAutoFormPopupForm(this);
    connect(FPopup, &QObject::destroyed, this, [this] { FPopup = nullptr; });
    connect(FPopup, &TAutoFormPopupForm::picked, this, [this](int index) {
        const QStringList& names = FlyoutShapeClasses();
        if (index >= 0 && index < names.size())
            emit shapePicked(names[index]);
        else
            emit pickCancelled();
    });
    FPopup->ShowBeside(this);
}
