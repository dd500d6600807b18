#pragma once
// The thumbnail grid of the picture browser: cells of 100 pixels wide with the thumbnail in
// the square at the top and the file name below, one cell selected. Scrolling asks for the
// visible rows to load first.

#include <QAbstractScrollArea>

class TPicFileList;

class TThumbGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kCellWidth = 100;

    explicit TThumbGrid(QWidget* parent = nullptr);

    void SetList(TPicFileList* list);
    // Columns and rows for the list and the current width; back to the first cell.
    void Relayout();
    int Columns() const { return FColumns; }
    int Rows() const { return FRows; }
    int CellHeight() const;
    int Selected() const { return FSelected; }
    void SetSelected(int index);
    // In viewport coordinates.
    QRect CellRect(int index) const;
    int IndexAt(const QPoint& viewportPoint) const;

signals:
    void SelectionChanged(int index);
    void Activated(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void UpdateScrollBar();
    void PrioritizeVisible();
    void CellLoaded(int index);

    TPicFileList* FList = nullptr;
    int FColumns = 1;
    int FRows = 0;
    int FSelected = -1;
};
