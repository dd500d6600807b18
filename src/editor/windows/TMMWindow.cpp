/*
 * Implements the document's drawing surface on a Qt scroll area. Layout turns the world and
 * template sizes at the current zoom into scroll ranges and canvas pixel offsets, and
 * ApplyScrollToCanvas copies every scroll position into the canvas origin; FInLayout keeps
 * scrollContentsBy quiet while bars are moved by the code itself. For each paint the scaled canvas
 * is switched onto the window or the off-screen bitmap and then back to the measuring device.
 * Mouse and key events go to a running tracker drag first, otherwise to the callbacks.
 */
#include "editor/windows/TMMWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "trackers/TrackerCursors.h"
#include "figures/CustomTracker.h"
#include "platform/Canvas.h"

namespace {

QRect ToQRect(const TRect& r)
{
    // Edge form to origin and size: TRect{10, 20, 30, 50} becomes QRect(10, 20, 20, 30); ToTRect
    // reverses it.
    return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

TRect ToTRect(const QRect& r)
{
    return TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

float ClampZoom(double zoom)
{
    // NaN or infinity falls back to 1; otherwise 10 becomes 8 and 0.1 becomes 0.2.
    if (!std::isfinite(zoom))
        return 1.0f;
    return float(std::clamp(zoom, double(TMMWindow::kMinZoom), double(TMMWindow::kMaxZoom)));
}

} // namespace

TMMWindow::TMMWindow(QWidget* parent) : QAbstractScrollArea(parent)
{
    // The canvas starts on the measuring device, so pixel and mm conversions work before the first
    // paint.
    FMeasureImage.fill(Qt::white);
    FMeasureDevice = CreatePainterCanvas(&FMeasureImage, TDeviceKind::Screen);
    FCanvas = std::make_unique<TScaleCanvas>(*FMeasureDevice);
    FCanvas->SetMode(TCustomScaler::smScreen);
    // The bitmap covers every pixel that is painted; the platform must not erase first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    // Moves without a button held also reach OnMouseMove.
    viewport()->setMouseTracking(true);
    viewport()->setFocusPolicy(Qt::NoFocus);
    // The scroll area, not the viewport, takes the focus, so keys arrive in this class's key
    // handlers.
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    horizontalScrollBar()->setSingleStep(kLineStep);
    verticalScrollBar()->setSingleStep(kLineStep);
    // With the bars always shown, the client size does not depend on the ranges Layout sets.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Layout();
}

TMMWindow::~TMMWindow()
{
    // The tracker is only referenced; clearing it keeps anything run during destruction from
    // reaching it.
    FFeedback = nullptr;
    // The canvas refers to the measuring device; it goes first.
    FCanvas.reset();
}

int TMMWindow::ClientWidth() const { return viewport()->width(); }
int TMMWindow::ClientHeight() const { return viewport()->height(); }
int TMMWindow::ScrollX() const { return horizontalScrollBar()->value(); }
int TMMWindow::ScrollY() const { return verticalScrollBar()->value(); }

double TMMWindow::PixelsPerMM() const
{
    // The X factor only; the fit commands use the Y factor for heights.
    return double(FCanvas->PixelsPerMMX());
}

int TMMWindow::ScreenWidth() const
{
    // Primary screen width, or 0 when there is no screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->geometry().width();
    return 0;
}

void TMMWindow::SetTemplateSize(float width, float height)
{
    FTemplateWidth = width;
    FTemplateHeight = height;
    Layout();
    viewport()->update();
}

void TMMWindow::SetWorldSize(float width, float height)
{
    FWorldWidth = width;
    FWorldHeight = height;
    Layout();
    viewport()->update();
}

void TMMWindow::SetUseOffscreenBitmap(bool value)
{
    FUseOffscreen = value;
    // Dropping the bitmap frees it; PaintOffscreen allocates a new one on its next call because
    // the sizes differ.
    if (!value)
        FBitmap = QImage();
    viewport()->update();
}

void TMMWindow::SetAntialiased(bool value)
{
    FAntialiased = value;
    viewport()->update();
}

void TMMWindow::Layout()
{
    // Setting ranges and values triggers scrollContentsBy; the flag suppresses its repaint and
    // OnScroll, and the origin is set once at the end.
    FInLayout = true;
    const int cw = ClientWidth();
    const int ch = ClientHeight();
    // The extent is the world in pixels, but at least 100 pixels beyond the client: a 1000 mm
    // world at 4 px/mm with an 800 px client gives 4000, a range of 3200.
    const int a = std::max(FCanvas->WidthToPixel(FWorldWidth), cw + 100);
    const int b = std::max(FCanvas->HeightToPixel(FWorldHeight), ch + 100);
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    const int rangeX = std::max(0, a - cw);
    const int rangeY = std::max(0, b - ch);
    h->setRange(0, rangeX);
    v->setRange(0, rangeY);
    // A sixth of the range, at most a fifth of the client width, at least 60; both bars take the
    // cap from the width: range 3200, width 800 gives 160.
    h->setPageStep(std::max(std::min(rangeX / 6, cw / 5), 60));
    v->setPageStep(std::max(std::min(rangeY / 6, cw / 5), 60));
    h->setValue(rangeX / 2);
    v->setValue(rangeY / 2);
    // Half the difference between template and extent, negative when the extent is larger: 100 mm
    // at 4 px/mm against 4000 px gives -1800.
    FCanvas->SetExtraPixelX((FCanvas->WidthToPixel(FTemplateWidth) - a) / 2);
    FCanvas->SetExtraPixelY((FCanvas->HeightToPixel(FTemplateHeight) - b) / 2);
    ApplyScrollToCanvas();
    FInLayout = false;
}

void TMMWindow::ApplyScrollToCanvas()
{
    // The canvas origin follows the bars, so canvas conversions match what is shown.
    FCanvas->SetOriginPixelX(ScrollX());
    FCanvas->SetOriginPixelY(ScrollY());
}

void TMMWindow::ScrollTo(int x, int y)
{
    horizontalScrollBar()->setValue(x);
    verticalScrollBar()->setValue(y);
}

void TMMWindow::scrollContentsBy(int dx, int dy)
{
    // Layout and ZoomAt set the origin themselves.
    if (FInLayout)
        return;
    ApplyScrollToCanvas();
    // scroll moves the pixels already shown and repaints only the uncovered strip; during a paint
    // the whole viewport is updated instead.
    if (FOptimizedScroll && !FPainting)
        viewport()->scroll(dx, dy);
    else
        viewport()->update();
    if (OnScroll)
        OnScroll();
}

void TMMWindow::ZoomAt(double x, double y, double zoom)
{
    const float z = ClampZoom(zoom);
    // Updates stay disabled so the intermediate layout is not painted.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setUpdatesEnabled(false);
    FCanvas->SetZoom(z);
    Layout();
    // ScrollTo triggers scrollContentsBy, which must not react here.
    FInLayout = true;
    // Puts pixel x at the client centre: with x at 2000 px, an extra offset of -1800 and an 800 px
    // client, 2000 + 1800 - 400 = 3400, which the bar clamps to 3200.
    const int px = FCanvas->WidthToPixel(x) - FCanvas->ExtraPixelX() - ClientWidth() / 2;
    const int py = FCanvas->HeightToPixel(y) - FCanvas->ExtraPixelY() - ClientHeight() / 2;
    ScrollTo(px, py); // the bars clamp to their ranges
    ApplyScrollToCanvas();
    FInLayout = false;
    setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
    viewport()->update();
    // Any zoom ends the fit mode; the fit commands set it again after ZoomAt returns.
    FFitMode = fmNone;
    if (OnScroll)
        OnScroll();
}

void TMMWindow::SetZoom(double zoom)
{
    // The mm point under the client centre is read before the zoom changes.
    const double x = FCanvas->PixelToX(ClientWidth() / 2);
    const double y = FCanvas->PixelToY(ClientHeight() / 2);
    ZoomAt(x, y, zoom);
}

namespace {
// Zoom that fits extent mm into the free pixels; 5 for a zero extent; never negative.
double FitZoom(int freePixels, double extent, double pxPerMm)
{
    // A zero, negative, NaN or infinite extent or a non-positive scale gives 5. Otherwise 730 free
    // pixels for 200 mm at 4 px/mm gives 0.9125; negative free pixels give 0, which ClampZoom
    // raises to 0.2.
    if (!(extent > 0) || !std::isfinite(extent) || !(pxPerMm > 0))
        return 5.0;
    return std::max(0, freePixels) / (extent * pxPerMm);
}
} // namespace

void TMMWindow::FitWholeTemplate()
{
    // The smaller zoom fits both dimensions.
    const double zx = FitZoom(ClientWidth() - kFitMargin, FTemplateWidth, PixelsPerMM());
    const double zy = FitZoom(ClientHeight() - kFitMargin, FTemplateHeight, double(FCanvas->PixelsPerMMY()));
    ZoomAt(FTemplateWidth / 2.0, FTemplateHeight / 2.0, std::min(zx, zy));
    FFitMode = fmWholeTemplate;
}

void TMMWindow::FitTemplateWidth()
{
    ZoomAt(FTemplateWidth / 2.0, FTemplateHeight / 2.0,
           FitZoom(ClientWidth() - kFitMargin, FTemplateWidth, PixelsPerMM()));
    FFitMode = fmTemplateWidth;
}

void TMMWindow::FitTemplateHeight()
{
    ZoomAt(FTemplateWidth / 2.0, FTemplateHeight / 2.0,
           FitZoom(ClientHeight() - kFitMargin, FTemplateHeight, double(FCanvas->PixelsPerMMY())));
    FFitMode = fmTemplateHeight;
}

void TMMWindow::ZoomToRect(double x1, double y1, double x2, double y2)
{
    // fabs lets the corners come in any order.
    const double zx = FitZoom(ClientWidth() - kFitMargin, std::fabs(x2 - x1), PixelsPerMM());
    const double zy = FitZoom(ClientHeight() - kFitMargin, std::fabs(y2 - y1), double(FCanvas->PixelsPerMMY()));
    ZoomAt((x1 + x2) / 2, (y1 + y2) / 2, std::min(zx, zy));
}

void TMMWindow::ReapplyFit()
{
    // Repeats the last fit command so a fitted view follows resizes.
    switch (FFitMode) {
    case fmWholeTemplate: FitWholeTemplate(); break;
    case fmTemplateWidth: FitTemplateWidth(); break;
    case fmTemplateHeight: FitTemplateHeight(); break;
    case fmNone: break;
    }
}

void TMMWindow::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Read before Layout recentres the bars; without a fit mode they are restored, clamped to the
    // new ranges.
    const int oldX = ScrollX();
    const int oldY = ScrollY();
    Layout();
    if (FFitMode == fmNone) {
        FInLayout = true;
        ScrollTo(oldX, oldY);
        ApplyScrollToCanvas();
        FInLayout = false;
    } else {
        ReapplyFit();
    }
    viewport()->update();
}

// Painting

void TMMWindow::ResetCanvasState()
{
    // Resets the canvas's current device, which is the measuring device outside a paint.
    TCanvas& device = *FCanvas->Canvas();
    device.Pen = TPen{};
    device.Brush = TBrush{};
}

void TMMWindow::PaintInto(TCanvas& device, const TRect& rect)
{
    // The paint device is switched in, the rectangle filled with the surface colour, and pen and
    // brush reset so OnPaint starts from defaults.
    device.SetAntialiased(FAntialiased);
    FCanvas->SetCanvas(device);
    FPainting = true;
    FUpdateRect = rect;
    device.IntersectClipRect(rect);
    device.Brush = TBrush{kSurfaceColor, TBrushStyle::bsSolid};
    device.FillRect(rect);
    device.Pen = TPen{};
    device.Brush = TBrush{};
    try {
        if (OnPaint)
            OnPaint(*FCanvas, rect);
        if (FFeedback) {
            // OnPaint may have changed the clip, so it is reset to the rectangle before the
            // tracker paints its feedback on top.
            device.SelectClipRegion(nullptr);
            device.IntersectClipRect(rect);
            FFeedback->PaintFeedback();
        }
    } catch (...) {
        FPainting = false;
        FCanvas->SetCanvas(*FMeasureDevice);
        throw;
    }
    FPainting = false;
    FCanvas->SetCanvas(*FMeasureDevice);
    // Count and rectangle change only after a complete paint.
    ++FPaintCount;
    FLastPaintRect = rect;
}

void TMMWindow::PaintOffscreen(const TRect& rect)
{
    const QSize size = viewport()->size();
    // Reallocated only when the viewport size changes, at least 1×1; resizeEvent then updates the
    // whole viewport so the new image is painted fully.
    if (FBitmap.size() != size)
        FBitmap = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    auto device = CreatePainterCanvas(&FBitmap, TDeviceKind::Screen);
    PaintInto(*device, rect);
}

void TMMWindow::paintEvent(QPaintEvent* event)
{
    const TRect rect = ToTRect(event->rect());
    if (FUseOffscreen) {
        PaintOffscreen(rect);
        QPainter painter(viewport());
        // Only the event rectangle is copied to the window.
        painter.drawImage(event->rect(), FBitmap, event->rect());
    } else {
        auto device = CreatePainterCanvas(viewport(), TDeviceKind::Screen);
        PaintInto(*device, rect);
    }
}

void TMMWindow::InvalidateRect(const TRect& rect)
{
    // Clipped to the viewport; an empty result causes no update.
    const QRect r = ToQRect(rect).intersected(viewport()->rect());
    if (!r.isEmpty())
        viewport()->update(r);
}

void TMMWindow::Invalidate()
{
    viewport()->update();
}

TRect TMMWindow::UpdateRect() const
{
    // During a paint, the rectangle being painted; otherwise the whole client area.
    if (FPainting)
        return FUpdateRect;
    return TRect{0, 0, ClientWidth(), ClientHeight()};
}

// Tracker drags

void TMMWindow::BeginTrackFeedback(TCustomTracker& tracker)
{
    FFeedback = &tracker;
    FTrackCancelled = false;
}

void TMMWindow::EndTrackFeedback(TCustomTracker& tracker)
{
    // Only the registered tracker can unregister itself.
    if (FFeedback == &tracker)
        FFeedback = nullptr;
}

void TMMWindow::SetTrackCursor(int number)
{
    FTrackCursor = number;
    // 0 means no tracker cursor, so the surface cursor is shown.
    viewport()->setCursor(number != 0 ? TrackerCursor(number) : FSurfaceCursor);
}

void TMMWindow::SetSurfaceCursor(const QCursor& cursor)
{
    FSurfaceCursor = cursor;
    // Stored in any case so SetTrackCursor(0) can restore it; shown now unless a drag with its own
    // cursor runs.
    if (FTrackCursor == 0 || !FFeedback)
        viewport()->setCursor(cursor);
}

// Input

TShiftState TMMWindow::ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    // Buttons default to none, giving a state of modifier keys only.
    TShiftState s = 0;
    if (modifiers & Qt::ShiftModifier)
        s |= ssShift;
    if (modifiers & Qt::ControlModifier)
        s |= ssCtrl;
    if (modifiers & Qt::AltModifier)
        s |= ssAlt;
    if (buttons & Qt::LeftButton)
        s |= ssLeft;
    if (buttons & Qt::RightButton)
        s |= ssRight;
    if (buttons & Qt::MiddleButton)
        s |= ssMiddle;
    return s;
}

void TMMWindow::KeyChanged(TShiftState shift)
{
    // Only the modifier bits are kept; the tracker hears of them only while it tracks.
    FKeyState = shift & (ssShift | ssCtrl | ssAlt);
    if (FFeedback && FFeedback->IsTracking())
        FFeedback->KeyStateChanged(FKeyState);
}

bool TMMWindow::CancelTrackOnPress()
{
    if (!FFeedback || !FFeedback->IsTracking())
        return false;
    // Another button during a handle drag ends it as Escape does, and does nothing else:
    // a context menu over a running drag would mix the next click into the drag.
    FTrackCancelled = true;
    FFeedback->CancelTrack();
    return true;
}

void TMMWindow::mousePressEvent(QMouseEvent* event)
{
    // The viewport takes no focus, so a click gives it to the scroll area.
    setFocus(Qt::MouseFocusReason);
    // Kept for the wheel, which does nothing while a button is down.
    FButtons = event->buttons();
    FKeyState = ShiftOf(event->modifiers());
    if (CancelTrackOnPress())
        return;
    const QPoint p = event->position().toPoint();
    if (OnMouseDown)
        OnMouseDown(event->button(), p.x(), p.y(), ShiftOf(event->modifiers(), event->buttons()), false);
}

void TMMWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    FButtons = event->buttons();
    FKeyState = ShiftOf(event->modifiers());
    if (CancelTrackOnPress())
        return;
    const QPoint p = event->position().toPoint();
    if (OnMouseDown)
        OnMouseDown(event->button(), p.x(), p.y(), ShiftOf(event->modifiers(), event->buttons()), true);
}

void TMMWindow::mouseMoveEvent(QMouseEvent* event)
{
    FKeyState = ShiftOf(event->modifiers());
    const QPoint p = event->position().toPoint();
    const TShiftState shift = ShiftOf(event->modifiers(), event->buttons());
    // During a drag the moves go to the tracker only.
    if (FFeedback && FFeedback->IsTracking()) {
        FFeedback->Tracking(p.x(), p.y(), shift);
        return;
    }
    if (OnMouseMove)
        OnMouseMove(p.x(), p.y(), shift);
}

void TMMWindow::mouseReleaseEvent(QMouseEvent* event)
{
    FButtons = event->buttons();
    FKeyState = ShiftOf(event->modifiers());
    const QPoint p = event->position().toPoint();
    const TShiftState shift = ShiftOf(event->modifiers(), event->buttons());
    // Only the left button ends a drag; OnMouseUp is called in either case.
    if (event->button() == Qt::LeftButton && FFeedback && FFeedback->IsTracking())
        FFeedback->EndTrack(p.x(), p.y(), shift);
    if (OnMouseUp)
        OnMouseUp(event->button(), p.x(), p.y(), shift);
}

void TMMWindow::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // A drag that loses the mouse ends like a release at its last point.
    if (FFeedback && FFeedback->IsTracking() && QApplication::mouseButtons() == Qt::NoButton &&
        event->reason() == Qt::ActiveWindowFocusReason)
        FFeedback->EndTrackAtLast();
}

void TMMWindow::wheelEvent(QWheelEvent* event)
{
    // Accepted in every case, so the scroll area never scrolls on its own.
    event->accept();
    if (FButtons != 0)
        return;
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;
    if (event->modifiers() & Qt::ControlModifier) {
        const bool towardsUser = delta < 0;
        // A step of -120 (towards the user) without the classic setting zooms out: 1 becomes 1 /
        // 1.2 ≈ 0.833.
        const bool zoomIn = FClassicWheelZoom ? towardsUser : !towardsUser;
        SetZoom(zoomIn ? Zoom() * 1.2 : Zoom() / 1.2);
        return;
    }
    QScrollBar* bar = (event->modifiers() & Qt::ShiftModifier) ? horizontalScrollBar() : verticalScrollBar();
    // One line step per event whatever the size of the delta; a negative delta scrolls down, or
    // right with Shift.
    bar->setValue(bar->value() + (delta < 0 ? kLineStep : -kLineStep));
}

bool TMMWindow::event(QEvent* event)
{
    // Arrow keys, Tab and the rest all belong to the document window's key handling.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Tab would otherwise move the focus before keyPressEvent sees it.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

bool TMMWindow::focusNextPrevChild(bool)
{
    // Returning false keeps Tab from moving the focus away.
    return false;
}

void TMMWindow::keyPressEvent(QKeyEvent* event)
{
    const TShiftState shift = ShiftOf(event->modifiers());
    KeyChanged(shift);
    // During a drag every key is swallowed; Escape cancels the drag and marks it cancelled.
    if (FFeedback && FFeedback->IsTracking()) {
        if (event->key() == Qt::Key_Escape) {
            FTrackCancelled = true;
            FFeedback->CancelTrack();
        }
        event->accept();
        return;
    }
    // The document window gets the key first; only unused keys go on.
    if (OnKeyDown && OnKeyDown(event->key(), shift)) {
        event->accept();
        return;
    }
    // Modifier keys alone are not passed on to the scroll bars.
    if (event->key() == Qt::Key_Shift || event->key() == Qt::Key_Control || event->key() == Qt::Key_Alt)
        return;
    // Arrow and page keys move the scroll bars here.
    QAbstractScrollArea::keyPressEvent(event);
}

void TMMWindow::keyReleaseEvent(QKeyEvent* event)
{
    TShiftState shift = ShiftOf(event->modifiers());
    // The released modifier is still in the event's modifiers on some platforms.
    if (event->key() == Qt::Key_Shift)
        shift &= ~TShiftState(ssShift);
    else if (event->key() == Qt::Key_Control)
        shift &= ~TShiftState(ssCtrl);
    else if (event->key() == Qt::Key_Alt)
        shift &= ~TShiftState(ssAlt);
    KeyChanged(shift);
    QAbstractScrollArea::keyReleaseEvent(event);
}
