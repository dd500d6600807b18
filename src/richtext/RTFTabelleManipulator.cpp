/*
 * Lets the mouse drag the column and row boundaries of a table figure on the document window. The
 * base class holds the figure's centre, size and angle in mm and degrees, plus a rotation matrix
 * and its inverse. Each event first calls UpdateMatrices, turns the window pixel back into the
 * figure's unturned frame with UnturnedPixel, and compares it with handles placed from the table's
 * column and row offsets. MouseDown picks a handle and records the starting edge, MouseMove moves
 * the dragged edge in snapped steps, and MouseUp writes the new width or height into the table
 * data and recentres the box. PaintHandles draws the diamonds and a dotted preview of the drag,
 * and the invalidate methods repaint the areas these touch.
 */
#include "richtext/RTFTabelleManipulator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "figures/Figures.h"
#include "figures/ScaleCanvas.h"
#include "platform/Rounding.h"
#include "richtext/RTFTabelle.h"

namespace {

// Pixels added on every side of the bounds rectangle, so diamonds and preview lines lying on the
// box edge still fall inside the repainted area.
constexpr int kBoundsMargin = 10;
// Half the diagonal of a handle diamond in pixels; InvalidateHandles repaints at least one pixel
// more than this around each handle.
constexpr int kHandleSize = 4;
constexpr double kInvalidatedSquare = 10.0; // mm around each handle
// Snap step in mm used when FSnapStep is zero, negative or not finite.
constexpr float kFallbackSnap = 0.01f;
// Fill of the handle diamonds.
constexpr TColor kYellow = 0x0000FFFF;
// Pen colour of the dotted drag preview.
constexpr TColor kPreviewGrey = 0x00808080;

} // namespace

// TElementManipulator

bool TElementManipulator::MouseDown(int, TShiftState, int, int)
{
    // The base manipulator takes no mouse events: MouseDown, MouseMove and MouseUp all return
    // false, so the caller handles them itself.
    return false;
}

bool TElementManipulator::MouseMove(TShiftState, int, int)
{
    return false;
}

bool TElementManipulator::MouseUp(int, TShiftState, int, int)
{
    return false;
}

void TElementManipulator::PaintHandles(TCanvas&) {}

void TElementManipulator::InvalidateHandles() {}

TRect TElementManipulator::GetBoundsRect()
{
    // An empty rectangle, since the base class paints nothing that would need repainting.
    return TRect{};
}

bool TElementManipulator::GetCursorAt(int, int, int&)
{
    return false;
}

// Copies the figure's centre, size and angle, then rebuilds the matrices so the turn methods match
// the new angle.
void TElementManipulator::SetGeometry(const TFigure& figure)
{
    FCenterX = float(figure.CenterX());
    FCenterY = float(figure.CenterY());
    FWidth = float(figure.Width());
    FHeight = float(figure.Height());
    FAngle = float(figure.Angle());
    UpdateMatrices();
}

void TElementManipulator::UpdateMatrices()
{
    // Degrees to radians. For example, 90 degrees gives c = 0 and s = 1, so FMatrix maps the
    // offset (1, 0) to (0, 1).
    const double a = double(FAngle) * std::numbers::pi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    // y points down, so a positive angle turns clockwise on the page.
    FMatrix[0][0] = c;
    FMatrix[0][1] = -s;
    FMatrix[1][0] = s;
    FMatrix[1][1] = c;
    // The inverse of a rotation is its transpose, so FInverse turns by the same angle the other
    // way.
    FInverse[0][0] = c;
    FInverse[0][1] = s;
    FInverse[1][0] = -s;
    FInverse[1][1] = c;
}

// Rotates the point (x, y) in mm about the centre by FMatrix and converts the result to window
// pixels.
TPoint TElementManipulator::TurnedPixel(const TCustomScaler& scaler, double x, double y) const
{
    const double dx = x - FCenterX, dy = y - FCenterY;
    const double tx = FCenterX + FMatrix[0][0] * dx + FMatrix[0][1] * dy;
    const double ty = FCenterY + FMatrix[1][0] * dx + FMatrix[1][1] * dy;
    return TPoint{scaler.XToPixel(tx), scaler.YToPixel(ty)};
}

TPoint TElementManipulator::UnturnedPixel(const TCustomScaler& scaler, TPoint p) const
{
    // The pixel is taken back into mm before turning, because the rotation is about the centre in
    // mm. The result is again in pixels, so the point and the unturned handles can be compared by
    // pixel distance.
    const double dx = double(scaler.PixelToX(p.X)) - FCenterX, dy = double(scaler.PixelToY(p.Y)) - FCenterY;
    const double x = FCenterX + FInverse[0][0] * dx + FInverse[0][1] * dy;
    const double y = FCenterY + FInverse[1][0] * dx + FInverse[1][1] * dy;
    return TPoint{scaler.XToPixel(x), scaler.YToPixel(y)};
}

// TRTFTabelleDataManipulator

TRTFTabelleDataManipulator::TRTFTabelleDataManipulator(TRTFTabelleData& data, TFigureWindow& window)
    : FData(data), FWindow(window)
{
}

// The handle sits on the unturned top edge at column i's right boundary, ColOffset(i + 1) from the
// left. It is not turned, to match points from UnturnedPixel.
TPoint TRTFTabelleDataManipulator::ColumnHandle(const TCustomScaler& scaler, int i) const
{
    const double left = double(FCenterX) - FWidth / 2.0, top = double(FCenterY) - FHeight / 2.0;
    return TPoint{scaler.XToPixel(left + FData.ColOffset(i + 1)), scaler.YToPixel(top)};
}

// The same for rows: on the left edge at row i's bottom boundary, RowOffset(i + 1) from the top.
TPoint TRTFTabelleDataManipulator::RowHandle(const TCustomScaler& scaler, int i) const
{
    const double left = double(FCenterX) - FWidth / 2.0, top = double(FCenterY) - FHeight / 2.0;
    return TPoint{scaler.XToPixel(left), scaler.YToPixel(top + FData.RowOffset(i + 1))};
}

bool TRTFTabelleDataManipulator::GetCursorAt(int x, int y, int& cursor)
{
    // Matrices are rebuilt because FAngle is a public field that may have changed since the last
    // call.
    UpdateMatrices();
    const TScaleCanvas& scaler = FWindow.ScreenCanvas();
    const TPoint p = UnturnedPixel(scaler, TPoint{x, y});
    // A handle is near when both pixel distances are below kReach; with kReach 4 that is a square
    // of 7 by 7 pixels centred on it.
    auto near = [&](TPoint h) { return std::abs(h.X - p.X) < kReach && std::abs(h.Y - p.Y) < kReach; };
    // Columns are tested before rows, but both give the same cursor, so the result only says
    // whether any handle is under the point.
    for (int i = 0; i < FData.ColCount(); ++i)
        if (near(ColumnHandle(scaler, i))) {
            cursor = kHandleCursor;
            return true;
        }
    for (int i = 0; i < FData.RowCount(); ++i)
        if (near(RowHandle(scaler, i))) {
            cursor = kHandleCursor;
            return true;
        }
    return false;
}

bool TRTFTabelleDataManipulator::MouseDown(int button, TShiftState, int x, int y)
{
    if (button != 1)
        return false;
    // Reset so that a press missing every handle leaves no drag active for MouseMove and MouseUp.
    FIndex = -1;
    UpdateMatrices();
    const TScaleCanvas& scaler = FWindow.ScreenCanvas();
    const TPoint p = UnturnedPixel(scaler, TPoint{x, y});
    auto near = [&](TPoint h) { return std::abs(h.X - p.X) < kReach && std::abs(h.Y - p.Y) < kReach; };
    // Of handles close together the later one wins; the first one out of reach after a hit
    // ends the search.
    auto search = [&](int count, auto handle) {
        int picked = -1;
        for (int i = 0; i < count; ++i) {
            if (near(handle(i)))
                picked = i;
            else if (picked >= 0)
                break;
        }
        return picked;
    };
    const double left = double(FCenterX) - FWidth / 2.0, top = double(FCenterY) - FHeight / 2.0;
    // Column handles take precedence; rows are searched only when no column handle is near.
    int picked = search(FData.ColCount(), [&](int i) { return ColumnHandle(scaler, i); });
    if (picked >= 0) {
        FRowMode = false;
        const TPoint h = ColumnHandle(scaler, picked);
        // FStartEdge is the grabbed column's left boundary in pixels and FEdge starts at its right
        // boundary, so FEdge - FStartEdge is the current width in pixels.
        FStartEdge = scaler.XToPixel(left + FData.ColOffset(picked));
        FEdge = h.X;
        // The offset from the press point to the handle keeps the edge from jumping to the cursor
        // when the press lands a few pixels off the handle.
        FGrabOffset = TPoint{h.X - p.X, h.Y - p.Y};
    } else {
        picked = search(FData.RowCount(), [&](int i) { return RowHandle(scaler, i); });
        if (picked < 0)
            return false;
        FRowMode = true;
        const TPoint h = RowHandle(scaler, picked);
        // For a row, the edges are the row's top and bottom boundaries in vertical pixels.
        FStartEdge = scaler.YToPixel(top + FData.RowOffset(picked));
        FEdge = h.Y;
        FGrabOffset = TPoint{h.X - p.X, h.Y - p.Y};
    }
    FIndex = picked;
    FStartPoint = FCurrentPoint = p;
    // Repaints the preview area so the dotted lines of the drag appear at once.
    InvalidatePreview();
    return true;
}

double TRTFTabelleDataManipulator::DraggedSize(const TCustomScaler& scaler) const
{
    // A zero, negative, infinite or NaN FSnapStep falls back to kFallbackSnap, so the division
    // below is never by zero.
    const double snap = FSnapStep > 0 && std::isfinite(FSnapStep) ? FSnapStep : kFallbackSnap;
    const double mm = scaler.PixelToLength(FEdge - FStartEdge);
    // Pixels become mm, rounded to the nearest multiple of snap and kept non-negative. For
    // example, 12.34 mm with a 0.5 step gives 24.68, which rounds to 25 and yields 12.5 mm.
    return std::max(0.0, std::nearbyint(mm / snap) * snap);
}

bool TRTFTabelleDataManipulator::MouseMove(TShiftState, int x, int y)
{
    if (FIndex < 0)
        return false;
    UpdateMatrices();
    const TScaleCanvas& scaler = FWindow.ScreenCanvas();
    const TPoint p = UnturnedPixel(scaler, TPoint{x, y});
    // Only movement along the drag axis counts; a column drag ignores vertical moves.
    const bool changed = FRowMode ? p.Y != FCurrentPoint.Y : p.X != FCurrentPoint.X;
    FCurrentPoint = p;
    // An unchanged axis still reports the event as taken, without repainting.
    if (!changed)
        return true;
    // The old preview area is invalidated before FEdge changes and the new one after, because
    // GetBoundsRect depends on the dragged size.
    InvalidatePreview();
    const double snap = FSnapStep > 0 && std::isfinite(FSnapStep) ? FSnapStep : kFallbackSnap;
    // The handle position the cursor now stands for, with the grab offset from MouseDown added
    // back.
    const int reached = FRowMode ? p.Y + FGrabOffset.Y : p.X + FGrabOffset.X;
    // Snapping happens in mm and the snapped length goes back to pixels, so FEdge lies on a snap
    // position. A drag to the left of or above the start edge stops at FStartEdge, which is a size
    // of zero.
    const double mm = std::nearbyint(double(scaler.PixelToLength(reached - FStartEdge)) / snap) * snap;
    FEdge = std::max(FStartEdge, FStartEdge + (FRowMode ? scaler.HeightToPixel(mm) : scaler.WidthToPixel(mm)));
    InvalidatePreview();
    return true;
}

bool TRTFTabelleDataManipulator::MouseUp(int button, TShiftState, int, int)
{
    if (FIndex < 0 || button != 1)
        return false;
    // The callback runs before any table data changes.
    if (FOnBeforeChange)
        FOnBeforeChange();
    // Invalidated while FIndex still marks the drag, so the bounds include the dragged size.
    InvalidatePreview();
    const TScaleCanvas& scaler = FWindow.ScreenCanvas();
    // The size comes from FEdge, the last snapped position set by MouseMove; the release
    // coordinates are not used.
    const float size = float(DraggedSize(scaler));
    if (FRowMode)
        FData.SetRowHeight(FIndex, size);
    else
        FData.SetColWidth(FIndex, size);
    // The top-left corner stays where it is on the page.
    const double left = double(FCenterX) - FWidth / 2.0, top = double(FCenterY) - FHeight / 2.0;
    const double w = FData.TotalWidth(), h = FData.TotalHeight();
    // The offset from the old centre to the centre of the resized box, taken in the unturned
    // frame, is turned by FMatrix to give the new centre on the page. For example, at angle 0 a
    // column growing by 10 mm moves the centre 5 mm to the right.
    const double dx = left + w / 2 - FCenterX, dy = top + h / 2 - FCenterY;
    const double cx = FCenterX + FMatrix[0][0] * dx + FMatrix[0][1] * dy;
    const double cy = FCenterY + FMatrix[1][0] * dx + FMatrix[1][1] * dy;
    FCenterX = float(cx);
    FCenterY = float(cy);
    FWidth = float(w);
    FHeight = float(h);
    // Ends the drag, so later moves are ignored until the next press.
    FIndex = -1;
    return true;
}

void TRTFTabelleDataManipulator::PaintHandles(TCanvas& canvas)
{
    UpdateMatrices();
    const TScaleCanvas& scaler = FWindow.ScreenCanvas();
    // Pen and brush are saved here and restored at the end, so the surface's own drawing is
    // unaffected.
    const TPen pen = canvas.Pen;
    const TBrush brush = canvas.Brush;
    canvas.Pen = TPen{clBlack, 1, TPenStyle::psSolid};
    canvas.Brush = TBrush{kYellow, TBrushStyle::bsSolid};
    const double left = double(FCenterX) - FWidth / 2.0, top = double(FCenterY) - FHeight / 2.0;
    auto diamond = [&](double x, double y) {
        const TPoint c = TurnedPixel(scaler, x, y);
        const TPoint points[4] = {{c.X - kHandleSize, c.Y}, {c.X, c.Y - kHandleSize}, {c.X + kHandleSize, c.Y},
                                  {c.X, c.Y + kHandleSize}};
        canvas.Polygon(points, 4);
    };
    // One diamond on the top edge per column boundary and one on the left edge per row boundary,
    // turned with the figure.
    for (int i = 0; i < FData.ColCount(); ++i)
        diamond(left + FData.ColOffset(i + 1), top);
    for (int i = 0; i < FData.RowCount(); ++i)
        diamond(left, top + FData.RowOffset(i + 1));

    if (FIndex >= 0) {
        // The boundaries as they would be after the drag.
        canvas.Pen = TPen{kPreviewGrey, 1, TPenStyle::psDot};
        canvas.Brush.Style = TBrushStyle::bsClear;
        // The preview uses the same snapped size that MouseUp applies.
        const double size = DraggedSize(scaler);
        auto line = [&](double x1, double y1, double x2, double y2) {
            const TPoint a = TurnedPixel(scaler, x1, y1), b = TurnedPixel(scaler, x2, y2);
            canvas.MoveTo(a.X, a.Y);
            canvas.LineTo(b.X, b.Y);
        };
        if (!FRowMode) {
            const double old = FData.ColWidth(FIndex);
            const double boundary = left + FData.ColOffset(FIndex) + size;
            const double right = left + FData.TotalWidth();
            // The right edge after the drag. For example, with the right edge at 100 mm, an old
            // width of 20 and a size of 30, newRight is 110 and the top and bottom lines draw the
            // 10 mm extension.
            const double newRight = right - old + size;
            const double bottom = top + FHeight;
            line(std::min(boundary, right), top, newRight, top);
            line(std::min(boundary, right), bottom, newRight, bottom);
            line(boundary, top, boundary, bottom);
            // Every column boundary after the grabbed one shifts by the same difference, size -
            // old.
            for (int j = FIndex + 1; j < FData.ColCount(); ++j) {
                const double x = left + FData.ColOffset(j + 1) - old + size;
                line(x, top, x, bottom);
            }
        } else {
            // The same preview for a row drag, with the left and right edges extended down to
            // newBottom.
            const double old = FData.RowHeight(FIndex);
            const double boundary = top + FData.RowOffset(FIndex) + size;
            const double bottom = top + FData.TotalHeight();
            const double newBottom = bottom - old + size;
            const double right = left + FWidth;
            line(left, std::min(boundary, bottom), left, newBottom);
            line(right, std::min(boundary, bottom), right, newBottom);
            line(left, boundary, right, boundary);
            for (int j = FIndex + 1; j < FData.RowCount(); ++j) {
                const double y = top + FData.RowOffset(j + 1) - old + size;
                line(left, y, right, y);
            }
        }
    }
    canvas.Pen = pen;
    canvas.Brush = brush;
}

void TRTFTabelleDataManipulator::InvalidateHandles()
{
    UpdateMatrices();
    const TScaleCanvas& scaler = FWindow.ScreenCanvas();
    const double left = double(FCenterX) - FWidth / 2.0, top = double(FCenterY) - FHeight / 2.0;
    // Half the side of the repainted square: 5 mm in pixels, but never less than the diamond plus
    // one pixel, so at small zoom the whole handle is still covered.
    const int half = std::max(scaler.LengthToPixel(kInvalidatedSquare / 2), kHandleSize + 1);
    auto invalidate = [&](double x, double y) {
        const TPoint c = TurnedPixel(scaler, x, y);
        FWindow.InvalidateRect(TRect{c.X - half, c.Y - half, c.X + half, c.Y + half});
    };
    // These are the same handle positions PaintHandles uses, so each drawn diamond is repainted.
    for (int i = 0; i < FData.ColCount(); ++i)
        invalidate(left + FData.ColOffset(i + 1), top);
    for (int i = 0; i < FData.RowCount(); ++i)
        invalidate(left, top + FData.RowOffset(i + 1));
}

TRect TRTFTabelleDataManipulator::GetBoundsRect()
{
    UpdateMatrices();
    const TScaleCanvas& scaler = FWindow.ScreenCanvas();
    double w = FWidth, h = FHeight;
    if (FIndex >= 0) {
        // A drag may reach beyond the box.
        const double size = DraggedSize(scaler);
        // The box grows by the difference between the dragged size and the current one. A
        // shrinking drag keeps the current size, so the old lines are still repainted.
        if (FRowMode)
            h = std::max<double>(h, FData.TotalHeight() - FData.RowHeight(FIndex) + size);
        else
            w = std::max<double>(w, FData.TotalWidth() - FData.ColWidth(FIndex) + size);
    }
    const double left = double(FCenterX) - FWidth / 2.0, top = double(FCenterY) - FHeight / 2.0;
    // The axis-aligned rectangle around the four turned corners contains the turned box at any
    // angle.
    const TPoint corners[4] = {TurnedPixel(scaler, left, top), TurnedPixel(scaler, left + w, top),
                               TurnedPixel(scaler, left + w, top + h), TurnedPixel(scaler, left, top + h)};
    TRect r{corners[0].X, corners[0].Y, corners[0].X, corners[0].Y};
    for (const TPoint& c : corners) {
        r.Left = std::min(r.Left, c.X);
        r.Top = std::min(r.Top, c.Y);
        r.Right = std::max(r.Right, c.X);
        r.Bottom = std::max(r.Bottom, c.Y);
    }
    return TRect{r.Left - kBoundsMargin, r.Top - kBoundsMargin, r.Right + kBoundsMargin, r.Bottom + kBoundsMargin};
}

void TRTFTabelleDataManipulator::InvalidatePreview()
{
    // Repaints the whole area the box and its drag preview can cover, computed from the current
    // FEdge.
    FWindow.InvalidateRect(GetBoundsRect());
}
