#pragma once
// Changing the inside of a selected figure with the mouse on the document surface: for a
// table, the boundaries between columns and between rows are dragged by small handles on its
// top and left edges. All tests are made in the figure's own unturned frame. Coordinates are
// pixels of the document window.

#include <functional>

#include "figures/FigureOwner.h"
#include "platform/Canvas.h"
#include "platform/Types.h"

class TFigure;
class TRTFTabelleData;
class TCustomScaler;

class TElementManipulator {
public:
    virtual ~TElementManipulator() = default;

    // Left button = 1; true when the manipulator took the event.
    virtual bool MouseDown(int button, TShiftState shift, int x, int y);
    virtual bool MouseMove(TShiftState shift, int x, int y);
    virtual bool MouseUp(int button, TShiftState shift, int x, int y);
    // Handles and the preview of a drag, from the surface's paint event.
    virtual void PaintHandles(TCanvas& canvas);
    virtual void InvalidateHandles();
    virtual TRect GetBoundsRect();
    virtual bool GetCursorAt(int x, int y, int& cursor);

    // Geometry of the figure (mm, degrees).
    void SetGeometry(const TFigure& figure);
    void UpdateMatrices();

    float FSnapStep = 0.01f;
    std::function<void()> FOnBeforeChange;
    float FCenterX = 0, FCenterY = 0, FWidth = 0, FHeight = 0, FAngle = 0;

protected:
    // mm of the unturned frame -> window pixels, turned; and back.
    TPoint TurnedPixel(const TCustomScaler& scaler, double x, double y) const;
    // A window pixel turned back into the unturned frame, still in pixels.
    TPoint UnturnedPixel(const TCustomScaler& scaler, TPoint p) const;

    double FMatrix[2][2] = {{1, 0}, {0, 1}};
    double FInverse[2][2] = {{1, 0}, {0, 1}};
};

class TRTFTabelleDataManipulator : public TElementManipulator {
public:
    // Neither is owned; both outlive the manipulator.
    TRTFTabelleDataManipulator(TRTFTabelleData& data, TFigureWindow& window);

    bool MouseDown(int button, TShiftState shift, int x, int y) override;
    bool MouseMove(TShiftState shift, int x, int y) override;
    bool MouseUp(int button, TShiftState shift, int x, int y) override;
    void PaintHandles(TCanvas& canvas) override;
    void InvalidateHandles() override;
    TRect GetBoundsRect() override;
    bool GetCursorAt(int x, int y, int& cursor) override;

    TRTFTabelleData& Data() const { return FData; }
    bool Dragging() const { return FIndex >= 0; }
    int Index() const { return FIndex; }
    bool RowMode() const { return FRowMode; }

    // The cursor shown over a handle: the one for dragging a point.
    static constexpr int kHandleCursor = 210;
    static constexpr int kReach = 4;

private:
    // The handle of column i's right boundary or row i's bottom boundary, unturned pixels.
    TPoint ColumnHandle(const TCustomScaler& scaler, int i) const;
    TPoint RowHandle(const TCustomScaler& scaler, int i) const;
    // The width (height) the drag gives, rounded to the snap step, in mm.
    double DraggedSize(const TCustomScaler& scaler) const;
    void InvalidatePreview();

    TRTFTabelleData& FData;
    TFigureWindow& FWindow;
    int FIndex = -1;
    bool FRowMode = false;
    TPoint FStartPoint{};
    TPoint FCurrentPoint{};
    TPoint FGrabOffset{};
    int FStartEdge = 0;
    int FEdge = 0;
};
