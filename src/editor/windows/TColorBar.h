#pragma once
// The colour bar: a row of colour swatches led by one for "no colour". A left click
// chooses a fill colour, a right click a pen colour, Ctrl + left click a text colour.

#include <QWidget>

#include "platform/Types.h"

class TColorBar : public QWidget {
    Q_OBJECT
public:
    explicit TColorBar(QWidget* parent = nullptr);

    // Swatch 0 is "no colour", the others follow the standard palette.
    int SwatchCount() const;
    // The colour of a swatch; 1 for the "no colour" swatch.
    TColor SwatchColor(int index) const;
    QRect SwatchRect(int index) const;
    // The swatch under a point, -1 for none.
    int SwatchAt(const QPoint& point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void fillColorChosen(TColor color);
    void penColorChosen(TColor color);
    void fontColorChosen(TColor color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int FPressed = -1;
    Qt::MouseButton FPressedButton = Qt::NoButton;
};
