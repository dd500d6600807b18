#pragma once
// A grid of standard colours to pick from with one click.

#include <QWidget>
#include <functional>

#include "platform/QtColor.h"
#include "platform/Types.h"

class TColorSwatches : public QWidget {
    Q_OBJECT
public:
    explicit TColorSwatches(QWidget* parent = nullptr);

    int Count() const;
    TColor ColorAt(int index) const;
    // The cell of a colour in widget coordinates.
    QRect CellRect(int index) const;
    // The colour under a point; -1 for none.
    int IndexAt(const QPoint& point) const;

    // The colour shown as chosen (framed), if it is one of the grid.
    void SetCurrent(TColor color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    std::function<void(TColor)> OnPick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    TColor FCurrent = clNone;
};

