#pragma once
// The shape flyout of the drawing toolbar: a button that opens a grid of every offered
// shape, 8 per row in cells of 23 x 22 pixels. Releasing the mouse over a cell picks its
// shape; releasing elsewhere or Escape closes without a pick.

#include <QImage>
#include <QToolButton>
#include <QWidget>

class TAutoFormPopupForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCellWidth = 23;
    static constexpr int kCellHeight = 22;
    static constexpr int kPerRow = 8;
    static constexpr int kMargin = 2;
    // The index a close without a pick reports.
    static constexpr int kNoPick = -999;

    explicit TAutoFormPopupForm(QWidget* parent = nullptr);

    // Every offered shape drawn by its own class into its cell, made once per process.
    static const QImage& Picture();
    // The cell under a point of the form; -1 outside the picture or on an empty cell.
    int CellAt(const QPoint& pos) const;
    // Where the cell's middle lies on the form.
    static QPoint CellCenter(int index);
    // Opens to the right of the button, or to its left and shifted up when the screen
    // ends there.
    void ShowBeside(QWidget* button);
    int HotCell() const { return FHot; }

signals:
    // The cell released on, or kNoPick.
    void picked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Finish(int index);
    int FHot = -1;
    bool FPressed = false;
    bool FFinished = false;
};

class TAutoFormPopupButton : public QToolButton {
    Q_OBJECT
public:
    explicit TAutoFormPopupButton(QWidget* parent = nullptr);

    void OpenPopup();
    // The open pop-up, or none.
    TAutoFormPopupForm* Popup() const { return FPopup; }

signals:
    // The class name of the picked shape, as the flyout spells it.
    void shapePicked(const QString& className);
    void pickCancelled();

private:
    TAutoFormPopupForm* FPopup = nullptr;
};
