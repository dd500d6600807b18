#pragma once
// "Tabelle": the table in a grid (one grid cell per table cell, sized in screen pixels), the
// rich text editor on the current cell, commands to insert, delete and equalize columns and
// rows, cell and column alignment, and an undo list of whole-table snapshots. The window's
// bounds are kept in the settings section "RTFTabelle".

#include <QByteArray>
#include <QDialog>
#include <vector>

#include "richtext/RTFTabelle.h"

class QLabel;
class QTextCharFormat;
class QMenu;
class QPushButton;
class QTableWidget;
class QToolButton;
class TRTFEditPanel;

class TRTFTableDlg : public QDialog {
    Q_OBJECT
public:
    explicit TRTFTableDlg(QWidget* parent = nullptr);
    ~TRTFTableDlg() override;

    // Shows a copy of the table; Table() is the edited one.
    void LoadFrom(const TRTFTabelleData& table);
    TRTFTabelleData& Table() { return FTable; }
    // Runs the dialog modally on the table; true and the table changed on OK.
    static bool EditTable(TRTFTabelleData& table, QWidget* parent = nullptr);

    // The commands of the toolbar and the menus (the current cell or the selected range).
    void InsertColumn(bool right);
    void InsertRow(bool below);
    void DeleteColumns();
    void DeleteRows();
    void EqualizeColumns();
    void EqualizeRows();
    // 0 left, 1 centre, 2 right, 3 justify: the current cell, or every cell of its column.
    void AlignCell(int align);
    void AlignColumn(int align);
    // The alignment buttons: every selected cell, or the current one.
    void AlignSelectedCells(int align);
    void ClearSelectedCells();
    // A format merged into every selected cell (the editor's tools, with more than one cell
    // selected).
    void FormatSelectedCells(const QTextCharFormat& format);
    // Each row as high as its texts at their column's width (at least 20 pixels, 45 with an
    // empty cell), never higher than the grid less 10 pixels.
    void FitRowHeights();
    void Undo();
    bool CanUndo() const { return !FUndo.empty(); }

    QToolButton* btnAusschneiden = nullptr;
    QToolButton* btnKopieren = nullptr;
    QToolButton* btnEinfuegen = nullptr;
    QToolButton* btnUndo = nullptr;
    QToolButton* btnLinksbuendig = nullptr;
    QToolButton* btnZentriert = nullptr;
    QToolButton* btnRechtsbuendig = nullptr;
    QToolButton* btnBlocksatz = nullptr;
    QToolButton* btnSpalteLinks = nullptr;
    QToolButton* btnSpalteRechts = nullptr;
    QToolButton* btnSpalteLoeschen = nullptr;
    QToolButton* btnSpaltenAngleichen = nullptr;
    QToolButton* btnZeileOberhalb = nullptr;
    QToolButton* btnZeileUnterhalb = nullptr;
    QToolButton* btnZeileLoeschen = nullptr;
    QToolButton* btnZeilenAngleichen = nullptr;
    QTableWidget* grdTabelle = nullptr;
    TRTFEditPanel* Editor = nullptr;
    QLabel* lblHinweis = nullptr;
    QMenu* pmZelle = nullptr;
    QMenu* pmSpalte = nullptr;
    QMenu* pmZeile = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

public slots:
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Grid counts, sizes and cell texts from the table.
    void FillGrid();
    void ShowCell(int col, int row);
    // The editor's text into its cell, with a snapshot when it changed.
    void CommitEditor();
    void LoadEditor();
    void TakeSnapshot();
    void StoreGridSizes();
    void UpdateButtons();
    void ShowMenu(QMenu* menu, const QPoint& globalPos);
    // Tab: the next cell, a new row after the last one; Shift+Tab: the previous cell, wrapping.
    void MoveByTab(bool backwards);
    // Selected columns (rows) in order; the current one when nothing is selected.
    std::vector<int> SelectedColumns() const;
    std::vector<int> SelectedRows() const;
    bool SeveralCellsSelected() const;

    TRTFTabelleData FTable;
    std::vector<QByteArray> FUndo;
    int FEditCol = -1;
    int FEditRow = -1;
    bool FFilling = false;
};

// Makes tables' Edit open this dialog over the active window.
void InstallRTFTableDialog();
