#pragma once
// The colour stop editor of the fill dialog: the palette's colours as a strip with a marker
// under it for every stop. Clicking a marker selects its stop, dragging moves an inner stop.
// The first and last stops are the start and end colours: they stay at 0 % and 100 % and
// cannot be removed.

#include <QWidget>

#include "platform/Types.h"

class TGradientEntry;
class TGradientpalette;

class TGradientStopBar : public QWidget {
    Q_OBJECT
public:
    explicit TGradientStopBar(QWidget* parent = nullptr);

    // The palette edited (not owned). Call PaletteReplaced after its stops were replaced
    // from outside (assigned or loaded).
    void SetPalette(TGradientpalette* palette);
    void PaletteReplaced();

    int SelectedIndex() const { return FSelected; }
    TGradientEntry* Selected() const;
    void SelectIndex(int index);
    // Whether the selected stop may be removed (an inner stop).
    bool CanRemoveSelected() const;

    // Adds a stop at 50 % in the colour the gradient has there, and selects it.
    void AddStop();
    // Removes the selected inner stop; false when there is none.
    bool RemoveSelected();
    void SetSelectedColor(TColor color);

    // Where the marker of a stop is drawn, in widget coordinates.
    QPoint StopPoint(int index) const;
    // The stop whose marker is at a point; -1 for none.
    int StopAt(const QPoint& point) const;

    QSize sizeHint() const override { return {260, 40}; }
    QSize minimumSizeHint() const override { return {120, 40}; }

signals:
    void SelectionChanged();
    // Stops added, removed, moved or recoloured.
    void StopsChanged();
    // A marker was double-clicked: the user wants to choose its colour.
    void StopColorRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int StripBottom() const;
    int XOfPosition(int position) const;
    int PositionOfX(int x) const;
    int IndexOf(const TGradientEntry* entry) const;

    TGradientpalette* FPalette = nullptr;
    int FSelected = -1;
    TGradientEntry* FDragged = nullptr;
};
