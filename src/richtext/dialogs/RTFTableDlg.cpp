/*
 * Edits a table of RTF cells: a QTableWidget shows each cell's plain text, and an embedded
 * TRTFEditPanel edits the current cell. FTable holds the cells and the grid sizes. Moving to
 * another cell first writes the editor back with CommitEditor and then loads the new cell with
 * LoadEditor. Every change in structure rebuilds the grid through FillGrid. Each change to FTable
 * is preceded by TakeSnapshot, which pushes a serialized copy onto FUndo for Undo. Tool buttons,
 * three context menus and eventFilter's keys all lead to the same insert, delete, equalize and
 * align methods, and EditTable runs the dialog modally on a copy of the caller's table.
 */
#include "richtext/dialogs/RTFTableDlg.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <set>

#include "platform/MemoryStream.h"
#include "platform/dialogs/OkCancelButtons.h"
#include "richtext/RTFBasicDrawer.h"
#include "richtext/RTFDocumentImporter.h"
#include "richtext/RTFDocumentWriter.h"
#include "richtext/RTFParser.h"
#include "richtext/dialogs/RTFEditPanel.h"
#include "settings/dialogs/FormPlacement.h"

namespace {

// The settings section under which the window placement is saved and restored.
const QString kSection = QStringLiteral("RTFTabelle");
constexpr int kDefaultColWidth = 100;
constexpr int kDefaultRowHeight = 45;
// The lower bound FitRowHeights uses for each row.
constexpr int kMinRowHeight = 20;

template <class T>
T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Shared by the plain text view, the alignment change and row fitting. A parse error keeps the
// document built from the tokens read before it.
void ImportRTF(const QByteArray& rtf, QTextDocument& document)
{
    TRTFBasicDrawer reader;
    try {
        reader.SetRTF(rtf);
    } catch (const RTFParseException&) {
        // What was read is shown.
    }
    TRTFDocumentImporter::Import(reader, document);
}

// The grid shows only each cell's plain text. An empty cell gives an empty string without parsing.
QString PlainTextOf(const QByteArray& rtf)
{
    if (rtf.isEmpty())
        return {};
    QTextDocument document;
    ImportRTF(rtf, document);
    return document.toPlainText();
}

// Sets the alignment of every paragraph of a cell and writes the cell back as RTF. align is 0 for
// left, 1 centre, 2 right and 3 justify; out-of-range values are clamped, so 7 means justify. An
// empty cell stays empty.
QByteArray AlignedRTF(const QByteArray& rtf, int align)
{
    if (rtf.isEmpty())
        return rtf;
    QTextDocument document;
    ImportRTF(rtf, document);
    static const Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(kAlign[std::clamp(align, 0, 3)]);
    cursor.mergeBlockFormat(format);
    return TRTFDocumentWriter::Write(document);
}

} // namespace

TRTFTableDlg::TRTFTableDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TRTFTableDlg"));
    setWindowTitle(QStringLiteral("Tabelle"));
    auto* layout = new QVBoxLayout(this);

    auto* tools = new QHBoxLayout;
    // Creates a named tool button whose tooltip repeats its text, connects its click to the slot
    // and adds it to the tool row.
    auto button = [&](QToolButton*& target, const char* name, const QString& text, auto slot) {
        target = Named(new QToolButton(this), name);
        target->setText(text);
        target->setToolTip(text);
        connect(target, &QToolButton::clicked, this, slot);
        tools->addWidget(target);
    };
    // The clipboard buttons act on the editor's text, not on grid cells.
    button(btnAusschneiden, "btnAusschneiden", QStringLiteral("Ausschneiden"), [this] { Editor->reText->cut(); });
    button(btnKopieren, "btnKopieren", QStringLiteral("Kopieren"), [this] { Editor->reText->copy(); });
    button(btnEinfuegen, "btnEinfuegen", QStringLiteral("Einfügen"), [this] { Editor->reText->paste(); });
    // The dialog's Undo first steps back inside the editor, then through the table snapshots.
    button(btnUndo, "btnUndo", QStringLiteral("Rückgängig"), [this] { Undo(); });
    tools->addSpacing(8);
    button(btnSpalteLinks, "btnSpalteLinks", QStringLiteral("Spalte links einfügen"), [this] { InsertColumn(false); });
    button(btnSpalteRechts, "btnSpalteRechts", QStringLiteral("Spalte rechts einfügen"), [this] { InsertColumn(true); });
    button(btnSpalteLoeschen, "btnSpalteLoeschen", QStringLiteral("Spalte löschen"), [this] { DeleteColumns(); });
    button(btnSpaltenAngleichen, "btnSpaltenAngleichen", QStringLiteral("Spaltenbreiten angleichen"),
           [this] { EqualizeColumns(); });
    tools->addSpacing(8);
    button(btnZeileOberhalb, "btnZeileOberhalb", QStringLiteral("Zeile oberhalb einfügen"), [this] { InsertRow(false); });
    button(btnZeileUnterhalb, "btnZeileUnterhalb", QStringLiteral("Zeile unterhalb einfügen"), [this] { InsertRow(true); });
    button(btnZeileLoeschen, "btnZeileLoeschen", QStringLiteral("Zeile löschen"), [this] { DeleteRows(); });
    button(btnZeilenAngleichen, "btnZeilenAngleichen", QStringLiteral("Zeilenhöhen angleichen"),
           [this] { EqualizeRows(); });
    tools->addSpacing(8);
    button(btnLinksbuendig, "btnLinksbuendig", QStringLiteral("linksbündig"), [this] { AlignSelectedCells(0); });
    button(btnZentriert, "btnZentriert", QStringLiteral("zentriert"), [this] { AlignSelectedCells(1); });
    button(btnRechtsbuendig, "btnRechtsbuendig", QStringLiteral("rechtsbündig"), [this] { AlignSelectedCells(2); });
    button(btnBlocksatz, "btnBlocksatz", QStringLiteral("Blocksatz"), [this] { AlignSelectedCells(3); });
    tools->addStretch(1);
    layout->addLayout(tools);

    grdTabelle = Named(new QTableWidget(this), "grdTabelle");
    grdTabelle->horizontalHeader()->setDefaultSectionSize(kDefaultColWidth);
    grdTabelle->verticalHeader()->setDefaultSectionSize(kDefaultRowHeight);
    grdTabelle->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grdTabelle->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Cells are never edited in place; all editing goes through the panel below.
    grdTabelle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // ContiguousSelection gives rectangles, which SelectedColumns and SelectedRows turn into
    // sorted index lists.
    grdTabelle->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grdTabelle->setWordWrap(true);
    // The filters on the grid and its viewport catch Delete, undo and context menus; the editor's
    // filter adds Tab and Backtab.
    grdTabelle->installEventFilter(this);
    grdTabelle->viewport()->installEventFilter(this);
    grdTabelle->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    grdTabelle->verticalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(grdTabelle, 3);

    Editor = new TRTFEditPanel(this);
    Editor->setObjectName(QStringLiteral("Editor"));
    Editor->reText->installEventFilter(this);
    layout->addWidget(Editor, 2);

    lblHinweis = Named(new QLabel(QStringLiteral("Klicken Sie mit der rechten Maustaste auf die einzelnen Zellen um "
                                                 "weitere Optionen zu erhalten"),
                                  this),
                       "lblHinweis");
    lblHinweis->setWordWrap(true);
    const TOkCancelButtons buttons = MakeOkCancelButtons(this, QStringLiteral("btnOK"), QStringLiteral("btnCancel"));
    btnOK = buttons.Ok;
    btnCancel = buttons.Cancel;
    // The hint takes the stretch to the left of OK and Cancel.
    buttons.Row->insertWidget(0, lblHinweis, 1);
    layout->addLayout(buttons.Row);

    // The menus of a body cell, a column header and a row header.
    auto entry = [this](QMenu* menu, const char* name, const QString& text, auto slot) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
    };
    pmZelle = Named(new QMenu(this), "pmZelle");
    entry(pmZelle, "mnuZelleLinks", QStringLiteral("Zelle linksbündig ausrichten"), [this] { AlignCell(0); });
    entry(pmZelle, "mnuZelleZentriert", QStringLiteral("Zelle zentriert ausrichten"), [this] { AlignCell(1); });
    entry(pmZelle, "mnuZelleRechts", QStringLiteral("Zelle rechtsbündig ausrichten"), [this] { AlignCell(2); });
    entry(pmZelle, "mnuZelleBlock", QStringLiteral("Zelle im Blocksatz ausrichten"), [this] { AlignCell(3); });
    pmZelle->addSeparator();
    entry(pmZelle, "mnuZSpalteLinks", QStringLiteral("Spalte links einfügen"), [this] { InsertColumn(false); });
    entry(pmZelle, "mnuZSpalteRechts", QStringLiteral("Spalte rechts einfügen"), [this] { InsertColumn(true); });
    entry(pmZelle, "mnuZSpalteLoeschen", QStringLiteral("Aktuelle Spalte löschen"), [this] { DeleteColumns(); });
    pmZelle->addSeparator();
    entry(pmZelle, "mnuZZeileOberhalb", QStringLiteral("Zeile oberhalb einfügen"), [this] { InsertRow(false); });
    entry(pmZelle, "mnuZZeileUnterhalb", QStringLiteral("Zeile unterhalb einfügen"), [this] { InsertRow(true); });
    entry(pmZelle, "mnuZZeileLoeschen", QStringLiteral("Aktuelle Zeile löschen"), [this] { DeleteRows(); });
    pmSpalte = Named(new QMenu(this), "pmSpalte");
    entry(pmSpalte, "mnuSpalteLinksb", QStringLiteral("Spalte linksbündig ausrichten"), [this] { AlignColumn(0); });
    entry(pmSpalte, "mnuSpalteZentriert", QStringLiteral("Spalte zentriert ausrichten"), [this] { AlignColumn(1); });
    entry(pmSpalte, "mnuSpalteRechtsb", QStringLiteral("Spalte rechtsbündig ausrichten"), [this] { AlignColumn(2); });
    entry(pmSpalte, "mnuSpalteBlock", QStringLiteral("Spalte im Blocksatz ausrichten"), [this] { AlignColumn(3); });
    pmSpalte->addSeparator();
    entry(pmSpalte, "mnuSSpalteLinks", QStringLiteral("Spalte links einfügen"), [this] { InsertColumn(false); });
    entry(pmSpalte, "mnuSSpalteRechts", QStringLiteral("Spalte rechts einfügen"), [this] { InsertColumn(true); });
    entry(pmSpalte, "mnuSSpalteLoeschen", QStringLiteral("Aktuelle Spalte löschen"), [this] { DeleteColumns(); });
    pmZeile = Named(new QMenu(this), "pmZeile");
    entry(pmZeile, "mnuRZeileOberhalb", QStringLiteral("Zeile oberhalb einfügen"), [this] { InsertRow(false); });
    entry(pmZeile, "mnuRZeileUnterhalb", QStringLiteral("Zeile unterhalb einfügen"), [this] { InsertRow(true); });
    entry(pmZeile, "mnuRZeileLoeschen", QStringLiteral("Aktuelle Zeile löschen"), [this] { DeleteRows(); });

    // The editor's tools reach every selected cell when more than one is selected.
    connect(Editor->cbFontName, &QComboBox::activated, this, [this](int index) {
        // The panel's own connection, made earlier, has already formatted the editor. This one
        // changes the table only when FormatSelectedCells finds several cells selected.
        QTextCharFormat f;
        f.setFontFamilies(QStringList{Editor->cbFontName->itemText(index)});
        FormatSelectedCells(f);
    });
    connect(Editor->cbFontSize, &QComboBox::activated, this, [this](int index) {
        bool ok = false;
        // The clamped size goes into both the point size and the Size property; a non-numeric item
        // changes nothing.
        const int size = Editor->cbFontSize->itemText(index).toInt(&ok);
        if (!ok)
            return;
        QTextCharFormat f;
        f.setFontPointSize(ClampRTFFontSize(size));
        f.setProperty(RTFDocumentProperty::Size, double(ClampRTFFontSize(size)));
        FormatSelectedCells(f);
    });
    connect(Editor->btnBold, &QToolButton::clicked, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontWeight(on ? QFont::Bold : QFont::Normal);
        FormatSelectedCells(f);
    });
    connect(Editor->btnItalic, &QToolButton::clicked, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontItalic(on);
        FormatSelectedCells(f);
    });
    connect(Editor->btnUnderline, &QToolButton::clicked, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontUnderline(on);
        FormatSelectedCells(f);
    });
    connect(grdTabelle, &QTableWidget::currentCellChanged, this, [this](int row, int col, int, int) {
        // FillGrid moves the current cell itself and sets the edit position directly, so signals
        // during filling are ignored.
        if (FFilling)
            return;
        // Order matters: the old cell is committed while FEditCol and FEditRow still name it; then
        // they move and the new cell is loaded.
        CommitEditor();
        FEditCol = col;
        FEditRow = row;
        LoadEditor();
    });
    connect(grdTabelle->horizontalHeader(), &QHeaderView::customContextMenuRequested, this, [this](const QPoint& p) {
        const int col = grdTabelle->horizontalHeader()->logicalIndexAt(p);
        if (col < 0)
            return;
        // A right click on a column header makes that column current, keeping the row (row 0 when
        // there is none). This commits and reloads the editor before the column menu opens.
        grdTabelle->setCurrentCell(std::max(grdTabelle->currentRow(), 0), col);
        ShowMenu(pmSpalte, grdTabelle->horizontalHeader()->mapToGlobal(p));
    });
    connect(grdTabelle->verticalHeader(), &QHeaderView::customContextMenuRequested, this, [this](const QPoint& p) {
        const int row = grdTabelle->verticalHeader()->logicalIndexAt(p);
        if (row < 0)
            return;
        // A right click on a row header makes that row current, keeping the column (column 0 when
        // there is none), before the row menu opens.
        grdTabelle->setCurrentCell(row, std::max(grdTabelle->currentColumn(), 0));
        ShowMenu(pmZeile, grdTabelle->verticalHeader()->mapToGlobal(p));
    });

    // 9/10 of the screen by default; the remembered bounds win, fitted onto the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // For example, an available area of 1920 by 1040 gives offsets of 96 and 52 and a size of
        // 1728 by 936.
        const QRect area = screen->availableGeometry();
        setGeometry(area.x() + area.width() / 20, area.y() + area.height() / 20, area.width() * 9 / 10,
                    area.height() * 9 / 10);
    }
    RestoreFormPlacement(this, kSection);
    // Fills the grid from FTable as it stands before any LoadFrom call, so the widgets are in a
    // valid state.
    LoadFrom(FTable);
}

TRTFTableDlg::~TRTFTableDlg()
{
    // The placement is saved however the dialog ends.
    SaveFormPlacement(this, kSection);
}

void TRTFTableDlg::LoadFrom(const TRTFTabelleData& table)
{
    // Loading a table drops any undo history from before.
    FTable.Assign(table);
    FUndo.clear();
    FillGrid();
    UpdateButtons();
}

void TRTFTableDlg::FillGrid()
{
    // FFilling silences the currentCellChanged handler while clear and setCurrentCell move the
    // current cell. The edit position is then set directly below.
    FFilling = true;
    const int cols = FTable.ColCount();
    const int rows = FTable.RowCount();
    grdTabelle->clear();
    grdTabelle->setColumnCount(cols);
    grdTabelle->setRowCount(rows);
    // A first width or height of -1 makes every column or row take the default. Otherwise only a
    // non-positive entry falls back.
    const bool colsKnown = cols > 0 && FTable.GridColWidth(0) != -1;
    const bool rowsKnown = rows > 0 && FTable.GridRowHeight(0) != -1;
    for (int c = 0; c < cols; ++c)
        grdTabelle->setColumnWidth(c, colsKnown && FTable.GridColWidth(c) > 0 ? FTable.GridColWidth(c) : kDefaultColWidth);
    for (int r = 0; r < rows; ++r) {
        grdTabelle->setRowHeight(r, rowsKnown && FTable.GridRowHeight(r) > 0 ? FTable.GridRowHeight(r) : kDefaultRowHeight);
        for (int c = 0; c < cols; ++c)
            ShowCell(c, r);
    }
    // The edited cell is kept where possible and clamped into the new bounds. For example, column
    // 5 in a table shrunk to 3 columns becomes column 2, and an empty table gives 0.
    const int col = std::clamp(FEditCol, 0, std::max(cols - 1, 0));
    const int row = std::clamp(FEditRow, 0, std::max(rows - 1, 0));
    grdTabelle->setCurrentCell(row, col);
    FFilling = false;
    FEditCol = col;
    FEditRow = row;
    LoadEditor();
}

// The item is created on first show with top-left alignment; later calls only refresh its text.
void TRTFTableDlg::ShowCell(int col, int row)
{
    auto* item = grdTabelle->item(row, col);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
        grdTabelle->setItem(row, col, item);
    }
    item->setText(PlainTextOf(FTable.GetCell(col, row)));
}

void TRTFTableDlg::LoadEditor()
{
    // A position outside the table, as in an empty one, leaves the editor unchanged.
    if (FEditCol < 0 || FEditRow < 0 || FEditCol >= FTable.ColCount() || FEditRow >= FTable.RowCount())
        return;
    Editor->Load(FTable.GetCell(FEditCol, FEditRow), TRTFProperty{});
    // The flag is cleared so CommitEditor writes back only after a real edit.
    Editor->reText->document()->setModified(false);
}

void TRTFTableDlg::CommitEditor()
{
    if (FEditCol < 0 || FEditRow < 0 || FEditCol >= FTable.ColCount() || FEditRow >= FTable.RowCount())
        return;
    QTextDocument* document = Editor->reText->document();
    if (!document->isModified())
        return;
    // A cell emptied in the editor is an empty cell again.
    const QByteArray rtf = document->isEmpty() ? QByteArray() : Editor->RTF();
    document->setModified(false);
    // An edit that ends with the same RTF takes no snapshot, so the undo history holds only actual
    // changes.
    if (rtf == FTable.GetCell(FEditCol, FEditRow))
        return;
    // The snapshot comes before SetCell so Undo returns to the old content.
    TakeSnapshot();
    FTable.SetCell(FEditCol, FEditRow, rtf);
    ShowCell(FEditCol, FEditRow);
}

// Copies user-resized widths and heights into FTable, only for indexes that both the table and the
// grid have.
void TRTFTableDlg::StoreGridSizes()
{
    for (int c = 0; c < FTable.ColCount() && c < grdTabelle->columnCount(); ++c)
        FTable.SetGridColWidth(c, grdTabelle->columnWidth(c));
    for (int r = 0; r < FTable.RowCount() && r < grdTabelle->rowCount(); ++r)
        FTable.SetGridRowHeight(r, grdTabelle->rowHeight(r));
}

void TRTFTableDlg::TakeSnapshot()
{
    // The grid sizes are stored first, so the snapshot holds them as they are on screen.
    StoreGridSizes();
    TMemoryStream block;
    FTable.WriteToStream(block);
    FUndo.push_back(block.Data());
    UpdateButtons();
}

// An edited editor with undo steps left is undone inside the editor, one step per call. Otherwise
// the newest table snapshot is popped, FTable is read back from it, and the grid is rebuilt. Any
// uncommitted editor change is discarded.
void TRTFTableDlg::Undo()
{
    QTextDocument* document = Editor->reText->document();
    if (document->isModified() && document->isUndoAvailable()) {
        document->undo();
        return;
    }
    if (FUndo.empty())
        return;
    TMemoryStream block(FUndo.back());
    FUndo.pop_back();
    FTable.ReadFromStream(block);
    Editor->reText->document()->setModified(false);
    FillGrid();
    UpdateButtons();
}

void TRTFTableDlg::UpdateButtons()
{
    btnUndo->setEnabled(!FUndo.empty());
    // At least one column and one row remain, so deleting is enabled only above that.
    btnSpalteLoeschen->setEnabled(FTable.ColCount() > 1);
    btnZeileLoeschen->setEnabled(FTable.RowCount() > 1);
}

std::vector<int> TRTFTableDlg::SelectedColumns() const
{
    std::set<int> cols;
    for (const QTableWidgetSelectionRange& range : grdTabelle->selectedRanges())
        for (int c = range.leftColumn(); c <= range.rightColumn(); ++c)
            cols.insert(c);
    // With no selection, the current column stands in; the set merges overlapping ranges and sorts
    // them.
    if (cols.empty() && grdTabelle->currentColumn() >= 0)
        cols.insert(grdTabelle->currentColumn());
    return {cols.begin(), cols.end()};
}

std::vector<int> TRTFTableDlg::SelectedRows() const
{
    std::set<int> rows;
    for (const QTableWidgetSelectionRange& range : grdTabelle->selectedRanges())
        for (int r = range.topRow(); r <= range.bottomRow(); ++r)
            rows.insert(r);
    // The same fallback for rows: the current row stands in when nothing is selected.
    if (rows.empty() && grdTabelle->currentRow() >= 0)
        rows.insert(grdTabelle->currentRow());
    return {rows.begin(), rows.end()};
}

// Inserts left of the first selected column or right of the last. For example, a selection of 2-4
// inserts at 2 or at 5, and with nothing selected the column is appended. The editor is committed
// even when the column limit stops the insert.
void TRTFTableDlg::InsertColumn(bool right)
{
    CommitEditor();
    const std::vector<int> cols = SelectedColumns();
    if (FTable.ColCount() >= kMaxTableColumns)
        return;
    int at = cols.empty() ? FTable.ColCount() : (right ? cols.back() + 1 : cols.front());
    at = std::clamp(at, 0, FTable.ColCount());
    TakeSnapshot();
    FTable.InsertCol(at);
    // The grid's remembered widths move with their columns; the new one takes its neighbour's.
    std::vector<int> widths;
    for (int c = 0; c < grdTabelle->columnCount(); ++c)
        widths.push_back(grdTabelle->columnWidth(c));
    // The new width copies the column now at that place, or the last column when appending; for an
    // empty grid it is the default.
    widths.insert(widths.begin() + at, widths.empty() ? kDefaultColWidth : widths[std::size_t(std::min(at, int(widths.size()) - 1))]);
    // Widths and heights are written into FTable before FillGrid, which reads them back for the
    // rebuilt grid.
    for (int c = 0; c < FTable.ColCount(); ++c)
        FTable.SetGridColWidth(c, widths[std::size_t(c)]);
    for (int r = 0; r < FTable.RowCount(); ++r)
        FTable.SetGridRowHeight(r, grdTabelle->rowHeight(r));
    // Editing moves to the new column.
    FEditCol = at;
    FillGrid();
    UpdateButtons();
}

void TRTFTableDlg::InsertRow(bool below)
{
    CommitEditor();
    const std::vector<int> rows = SelectedRows();
    if (FTable.RowCount() >= kMaxTableRows)
        return;
    // Rows work like columns: above the first selected row or below the last, or appended when
    // nothing is selected.
    int at = rows.empty() ? FTable.RowCount() : (below ? rows.back() + 1 : rows.front());
    at = std::clamp(at, 0, FTable.RowCount());
    TakeSnapshot();
    FTable.InsertRow(at);
    std::vector<int> heights;
    for (int r = 0; r < grdTabelle->rowCount(); ++r)
        heights.push_back(grdTabelle->rowHeight(r));
    // The new height copies the row now at that place, or the last row when appending.
    heights.insert(heights.begin() + at,
                   heights.empty() ? kDefaultRowHeight : heights[std::size_t(std::min(at, int(heights.size()) - 1))]);
    for (int r = 0; r < FTable.RowCount(); ++r)
        FTable.SetGridRowHeight(r, heights[std::size_t(r)]);
    for (int c = 0; c < FTable.ColCount(); ++c)
        FTable.SetGridColWidth(c, grdTabelle->columnWidth(c));
    // Editing moves to the new row.
    FEditRow = at;
    FillGrid();
    UpdateButtons();
}

void TRTFTableDlg::DeleteColumns()
{
    CommitEditor();
    const std::vector<int> cols = SelectedColumns();
    if (cols.empty() || FTable.ColCount() <= 1)
        return;
    TakeSnapshot();
    std::vector<int> widths;
    for (int c = 0; c < grdTabelle->columnCount(); ++c)
        widths.push_back(grdTabelle->columnWidth(c));
    // Deletes from the highest index down so the lower indexes stay valid, and stops once one
    // column is left. The width list is trimmed in step.
    for (auto it = cols.rbegin(); it != cols.rend() && FTable.ColCount() > 1; ++it) {
        FTable.DeleteCol(*it);
        widths.erase(widths.begin() + *it);
    }
    for (int c = 0; c < FTable.ColCount(); ++c)
        FTable.SetGridColWidth(c, widths[std::size_t(c)]);
    // Editing goes on at the first deleted column's place, or at the new last column.
    FEditCol = std::min(cols.front(), FTable.ColCount() - 1);
    FillGrid();
    UpdateButtons();
}

void TRTFTableDlg::DeleteRows()
{
    CommitEditor();
    const std::vector<int> rows = SelectedRows();
    if (rows.empty() || FTable.RowCount() <= 1)
        return;
    TakeSnapshot();
    std::vector<int> heights;
    for (int r = 0; r < grdTabelle->rowCount(); ++r)
        heights.push_back(grdTabelle->rowHeight(r));
    // Deletes from the bottom up and keeps at least one row, trimming the heights alongside.
    for (auto it = rows.rbegin(); it != rows.rend() && FTable.RowCount() > 1; ++it) {
        FTable.DeleteRow(*it);
        heights.erase(heights.begin() + *it);
    }
    for (int r = 0; r < FTable.RowCount(); ++r)
        FTable.SetGridRowHeight(r, heights[std::size_t(r)]);
    // Editing goes on at the first deleted row's place, or at the new last row.
    FEditRow = std::min(rows.front(), FTable.RowCount() - 1);
    FillGrid();
    UpdateButtons();
}

void TRTFTableDlg::EqualizeColumns()
{
    CommitEditor();
    TakeSnapshot();
    int sum = 0;
    for (int c = 0; c < grdTabelle->columnCount(); ++c)
        sum += grdTabelle->columnWidth(c);
    // Uses the integer mean. For example, widths of 100, 150 and 110 become 120 each.
    const int average = grdTabelle->columnCount() > 0 ? sum / grdTabelle->columnCount() : kDefaultColWidth;
    for (int c = 0; c < grdTabelle->columnCount(); ++c)
        grdTabelle->setColumnWidth(c, average);
    // FTable equalizes its own stored widths separately from the grid.
    FTable.EqualizeColWidths();
}

void TRTFTableDlg::EqualizeRows()
{
    CommitEditor();
    TakeSnapshot();
    int sum = 0;
    for (int r = 0; r < grdTabelle->rowCount(); ++r)
        sum += grdTabelle->rowHeight(r);
    // Uses the integer mean height, with the same rounding down as for columns.
    const int average = grdTabelle->rowCount() > 0 ? sum / grdTabelle->rowCount() : kDefaultRowHeight;
    for (int r = 0; r < grdTabelle->rowCount(); ++r)
        grdTabelle->setRowHeight(r, average);
    FTable.EqualizeRowHeights();
}

void TRTFTableDlg::AlignCell(int align)
{
    CommitEditor();
    if (FEditCol < 0 || FEditRow < 0)
        return;
    TakeSnapshot();
    // The editor is reloaded afterwards because its cell changed underneath it.
    FTable.SetCell(FEditCol, FEditRow, AlignedRTF(FTable.GetCell(FEditCol, FEditRow), align));
    ShowCell(FEditCol, FEditRow);
    LoadEditor();
}

void TRTFTableDlg::AlignColumn(int align)
{
    CommitEditor();
    if (FEditCol < 0)
        return;
    TakeSnapshot();
    // Aligns every row of the edit column, not only the selected cells.
    for (int r = 0; r < FTable.RowCount(); ++r) {
        FTable.SetCell(FEditCol, r, AlignedRTF(FTable.GetCell(FEditCol, r), align));
        ShowCell(FEditCol, r);
    }
    LoadEditor();
}

void TRTFTableDlg::AlignSelectedCells(int align)
{
    // With one cell selected or none, the current cell is aligned through AlignCell.
    if (!SeveralCellsSelected()) {
        AlignCell(align);
        return;
    }
    CommitEditor();
    TakeSnapshot();
    // The grid text is not refreshed because alignment does not change the plain text.
    for (const QTableWidgetSelectionRange& range : grdTabelle->selectedRanges())
        for (int r = range.topRow(); r <= range.bottomRow(); ++r)
            for (int c = range.leftColumn(); c <= range.rightColumn(); ++c)
                FTable.SetCell(c, r, AlignedRTF(FTable.GetCell(c, r), align));
    LoadEditor();
}

void TRTFTableDlg::ClearSelectedCells()
{
    CommitEditor();
    TakeSnapshot();
    for (const QTableWidgetSelectionRange& range : grdTabelle->selectedRanges())
        for (int r = range.topRow(); r <= range.bottomRow(); ++r)
            for (int c = range.leftColumn(); c <= range.rightColumn(); ++c) {
                // An emptied cell shows blank in the grid and loads as an empty document.
                FTable.SetCell(c, r, QByteArray());
                ShowCell(c, r);
            }
    LoadEditor();
}

bool TRTFTableDlg::SeveralCellsSelected() const
{
    int cells = 0;
    for (const QTableWidgetSelectionRange& range : grdTabelle->selectedRanges())
        cells += range.rowCount() * range.columnCount();
    return cells > 1;
}

void TRTFTableDlg::FormatSelectedCells(const QTextCharFormat& format)
{
    // With a single cell, the panel's own handler has already formatted the editor, so nothing
    // more is done.
    if (!SeveralCellsSelected())
        return;
    CommitEditor();
    TakeSnapshot();
    for (const QTableWidgetSelectionRange& range : grdTabelle->selectedRanges())
        for (int r = range.topRow(); r <= range.bottomRow(); ++r)
            for (int c = range.leftColumn(); c <= range.rightColumn(); ++c) {
                // Each selected cell's RTF is rewritten through TRTFTabelleData::FormatCell.
                FTable.SetCell(c, r, TRTFTabelleData::FormatCell(FTable.GetCell(c, r), format));
                ShowCell(c, r);
            }
    // The edited cell may be among them, so the editor is reloaded afterwards.
    LoadEditor();
}

void TRTFTableDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Row fitting needs the viewport's real height, which is only known once the dialog is shown.
    FitRowHeights();
}

void TRTFTableDlg::FitRowHeights()
{
    // Each row is at least 20 high and at most the viewport height minus 10. An empty cell asks
    // for 45, and a filled one for its laid-out height at the column width plus 2; for example,
    // 38.2 asks for 41.
    const int most = std::max(kMinRowHeight, grdTabelle->viewport()->height() - 10);
    for (int r = 0; r < FTable.RowCount(); ++r) {
        int height = kMinRowHeight;
        for (int c = 0; c < FTable.ColCount(); ++c) {
            const QByteArray& rtf = FTable.GetCell(c, r);
            if (rtf.isEmpty()) {
                height = std::max(height, kDefaultRowHeight);
                continue;
            }
            QTextDocument document;
            ImportRTF(rtf, document);
            document.setTextWidth(grdTabelle->columnWidth(c));
            height = std::max(height, int(std::ceil(document.size().height())) + 2);
        }
        grdTabelle->setRowHeight(r, std::min(height, most));
    }
}

// Walks the cells row by row as one index, row * cols + col.
void TRTFTableDlg::MoveByTab(bool backwards)
{
    const int cols = FTable.ColCount(), rows = FTable.RowCount();
    int index = std::max(FEditRow, 0) * cols + std::max(FEditCol, 0);
    if (backwards) {
        // Backtab wraps from the first cell to the last. For example, index 0 in a 3-by-4 table
        // becomes (0 + 12 - 1) % 12 = 11.
        index = (index + cols * rows - 1) % (cols * rows);
    } else if (index + 1 >= cols * rows) {
        // Tab in the last cell adds a row as high as the last one.
        CommitEditor();
        if (rows >= kMaxTableRows)
            return;
        TakeSnapshot();
        // Tab in the last cell appends a row as high as the last one and moves to its first
        // column. At the row limit, nothing changes after the commit.
        FTable.InsertRow(rows);
        FTable.SetGridRowHeight(rows, grdTabelle->rowHeight(rows - 1));
        FEditRow = rows;
        FEditCol = 0;
        FillGrid();
        UpdateButtons();
        Editor->reText->setFocus();
        return;
    } else {
        ++index;
    }
    // setCurrentCell fires currentCellChanged, whose handler commits the old cell and loads the
    // new one.
    grdTabelle->setCurrentCell(index / cols, index % cols);
    Editor->reText->setFocus();
}

void TRTFTableDlg::ShowMenu(QMenu* menu, const QPoint& globalPos)
{
    menu->popup(globalPos);
}

bool TRTFTableDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only a plain Delete on the grid clears the selected cells; Delete with a modifier goes
        // on as usual.
        if (watched == grdTabelle && key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            ClearSelectedCells();
            return true;
        }
        // The undo shortcut in the grid or the editor runs the dialog's Undo, so it covers table
        // snapshots too.
        if ((watched == grdTabelle || watched == Editor->reText) && key->matches(QKeySequence::Undo)) {
            Undo();
            return true;
        }
        // Tab and Backtab in the editor move between cells instead of inserting a tab character.
        if (watched == Editor->reText && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            MoveByTab(key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    // A right click on a grid cell makes that cell current first; on empty grid space the event is
    // swallowed and no menu shows. In the editor, the cell menu replaces the editor's own.
    if (event->type() == QEvent::ContextMenu && (watched == grdTabelle->viewport() || watched == Editor->reText)) {
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        if (watched == grdTabelle->viewport()) {
            const QModelIndex index = grdTabelle->indexAt(menuEvent->pos());
            if (!index.isValid())
                return true;
            grdTabelle->setCurrentCell(index.row(), index.column());
        }
        ShowMenu(pmZelle, menuEvent->globalPos());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TRTFTableDlg::done(int result)
{
    // Only OK puts the pending editor change and the grid sizes into FTable; cancel drops them.
    if (result == QDialog::Accepted) {
        CommitEditor();
        StoreGridSizes();
    }
    QDialog::done(result);
}

// Works on a copy of the table; the caller's table changes only on OK.
bool TRTFTableDlg::EditTable(TRTFTabelleData& table, QWidget* parent)
{
    TRTFTableDlg dialog(parent);
    dialog.LoadFrom(table);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    table.Assign(dialog.Table());
    return true;
}

void InstallRTFTableDialog()
{
    // The handler opens the dialog over the active window and reports whether the table was
    // changed.
    SetRTFTableDialogHandler(
        [](TRTFTabelleData& table) { return TRTFTableDlg::EditTable(table, QApplication::activeWindow()); });
}
