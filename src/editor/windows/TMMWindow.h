#pragma once
// The drawing surface of a document window: a scrollable, zoomable view of a millimetre
// world with the label ("template") in it. It keeps one scaled canvas in screen mode whose
// device is the off-screen bitmap while painting and a small measuring bitmap otherwise,
// so conversions and hit tests work at any time. Painting goes to the off-screen bitmap
// (kept between paints) and only the invalid part is redrawn and copied to the window.
// Mouse and key input is handed to the document window through callbacks; a tracker drag
// registered with BeginTrackFeedback gets the moves, key changes and the release itself.

#include <QAbstractScrollArea>
#include <QImage>
#include <functional>
#include <memory>

#include "figures/FigureOwner.h"
#include "figures/ScaleCanvas.h"

class TCanvas;

class TMMWindow : public QAbstractScrollArea, public TFigureWindow {
    Q_OBJECT
public:
    enum TFitMode { fmNone, fmWholeTemplate, fmTemplateWidth, fmTemplateHeight };
    static constexpr float kMinZoom = 0.2f;
    static constexpr float kMaxZoom = 8.0f;
    // Pixels left free around the template by the fit commands.
    static constexpr int kFitMargin = 70;
    static constexpr int kLineStep = 20;
    static constexpr TColor kSurfaceColor = RGB(251, 251, 239);

    explicit TMMWindow(QWidget* parent = nullptr);
    ~TMMWindow() override;

    float TemplateWidth() const { return FTemplateWidth; }
    float TemplateHeight() const { return FTemplateHeight; }
    float WorldWidth() const { return FWorldWidth; }
    float WorldHeight() const { return FWorldHeight; }
    void SetTemplateSize(float width, float height);
    void SetWorldSize(float width, float height);

    float Zoom() const { return FCanvas->Zoom(); }
    // Zooms at the mm point under the centre of the client area.
    void SetZoom(double zoom);
    // Limits the zoom to kMinZoom...kMaxZoom and puts the mm point at the centre.
    void ZoomAt(double x, double y, double zoom);
    void FitWholeTemplate();
    void FitTemplateWidth();
    void FitTemplateHeight();
    // Zooms so that the mm rectangle fills the client area (less the margin), centred.
    void ZoomToRect(double x1, double y1, double x2, double y2);
    TFitMode FitMode() const { return FFitMode; }
    // Screen pixels per mm at zoom 1.
    double PixelsPerMM() const;

    bool OptimizedScroll() const { return FOptimizedScroll; }
    void SetOptimizedScroll(bool value) { FOptimizedScroll = value; }
    // Paint through the off-screen bitmap (default) or straight onto the window.
    bool UseOffscreenBitmap() const { return FUseOffscreen; }
    void SetUseOffscreenBitmap(bool value);

    // Smooth edges on screen (the default) or plain pixels, which paint faster.
    bool Antialiased() const { return FAntialiased; }
    void SetAntialiased(bool value);

    int ClientWidth() const;
    int ClientHeight() const;
    QWidget* Surface() const { return viewport(); }
    int ScrollX() const;
    int ScrollY() const;
    void ScrollTo(int x, int y);
    // A mouse button is down on the surface (the wheel is ignored meanwhile).
    bool MouseButtonDown() const { return FButtons != 0; }
    // The tracker whose drag runs, or none.
    TCustomTracker* FeedbackTracker() const { return FFeedback; }
    // The last tracker drag was cancelled with Escape.
    bool LastTrackCancelled() const { return FTrackCancelled; }
    // The repaints so far and the rectangle of the last one, window pixels.
    int PaintCount() const { return FPaintCount; }
    TRect LastPaintRect() const { return FLastPaintRect; }
    // The off-screen bitmap as last painted.
    const QImage& OffscreenBitmap() const { return FBitmap; }
    // Repaints the rectangle into the off-screen bitmap now (the paint event's work
    // without the copy to the window).
    void PaintOffscreen(const TRect& rect);
    // Pen, brush and font of the drawing canvas back to the defaults.
    void ResetCanvasState();

    // The document window's painting of the update rectangle onto the canvas.
    std::function<void(TScaleCanvas& canvas, const TRect& update)> OnPaint;
    std::function<void()> OnScroll;
    // Input in window pixels with the keys and buttons held.
    std::function<void(Qt::MouseButton button, int x, int y, TShiftState shift, bool doubleClick)> OnMouseDown;
    std::function<void(int x, int y, TShiftState shift)> OnMouseMove;
    std::function<void(Qt::MouseButton button, int x, int y, TShiftState shift)> OnMouseUp;
    // True when the key was used.
    std::function<bool(int key, TShiftState shift)> OnKeyDown;
    // Ctrl + wheel: a step away from the user zooms in unless the classic direction
    // (towards the user zooms in) is chosen.
    bool FClassicWheelZoom = false;

    // TFigureWindow
    TScaleCanvas& ScreenCanvas() override { return *FCanvas; }
    void InvalidateRect(const TRect& rect) override;
    // Repaints the whole client area.
    void Invalidate();
    TRect UpdateRect() const override;
    void BeginTrackFeedback(TCustomTracker& tracker) override;
    void EndTrackFeedback(TCustomTracker& tracker) override;
    int TrackCursor() const override { return FTrackCursor; }
    void SetTrackCursor(int number) override;
    TShiftState KeyState() const override { return FKeyState; }
    int ScreenWidth() const override;

    // The cursor outside tracker drags: a tracker number, kMoveCursor, or a Qt shape.
    void SetSurfaceCursor(const QCursor& cursor);

    static TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = {});

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool event(QEvent* event) override;

private:
    // Extents, scroll ranges and the canvas's pixel offsets for zoom and client size;
    // the scroll bars go to the middle of their ranges.
    void Layout();
    void ApplyScrollToCanvas();
    void PaintInto(TCanvas& device, const TRect& rect);
    void KeyChanged(TShiftState shift);
    // A press during a tracker drag cancels the drag; true when it did.
    bool CancelTrackOnPress();
    void ReapplyFit();

    // The image outlives the painter the measuring device keeps open on it.
    QImage FMeasureImage{1, 1, QImage::Format_RGB32};
    std::unique_ptr<TCanvas> FMeasureDevice;
    std::unique_ptr<TScaleCanvas> FCanvas;
    QImage FBitmap;
    float FTemplateWidth = 100;
    float FTemplateHeight = 100;
    float FWorldWidth = 1000;
    float FWorldHeight = 1000;
    TFitMode FFitMode = fmNone;
    bool FOptimizedScroll = true;
    bool FUseOffscreen = true;
    bool FAntialiased = true;
    bool FInLayout = false;
    bool FPainting = false;
    TRect FUpdateRect;
    int FPaintCount = 0;
    TRect FLastPaintRect;
    TCustomTracker* FFeedback = nullptr;
    bool FTrackCancelled = false;
    int FTrackCursor = 0;
    QCursor FSurfaceCursor;
    TShiftState FKeyState = 0;
    Qt::MouseButtons FButtons;
};
