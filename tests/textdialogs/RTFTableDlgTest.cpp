// The table dialog through its widgets: typing into cells with the rich text editor, the
// column and row commands, the Delete key, undo, and what the figure makes of OK and cancel.

#include <gtest/gtest.h>

#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include "figures/FigureTestSupport.h"
#include "richtext/RTFTabelle.h"
#include "richtext/RTFWriter.h"
#include "richtext/dialogs/RTFEditPanel.h"
#include "richtext/dialogs/RTFTableDlg.h"
#include "settings/KtRegIniFile.h"
#include "support/ModalDialogs.h"

namespace {

QString PlainCell(const TRTFTabelleData& t, int col, int row)
{
    TRTFBasicDrawer reader;
    reader.SetRTF(t.GetCell(col, row));
    QString text;
    for (const TRTFToken& token : reader.TokenList())
        if (token.Kind == rtkWord || token.Kind == rtkSpace)
            text += token.Text;
    return text;
}

void TypeInto(TRTFTableDlg& d, int row, int col, const QString& text)
{
    d.grdTabelle->setCurrentCell(row, col);
    d.Editor->reText->setFocus();
    QTest::keyClicks(d.Editor->reText, text);
}

QAction* MenuEntry(QMenu* menu, const char* name)
{
    for (QAction* action : menu->actions())
        if (action->objectName() == QLatin1String(name))
            return action;
    return nullptr;
}

} // namespace

TEST(RTFTableDlg, CellsAreTypedAndColumnsAndRowsChangedThroughTheWidgets)
{
    Settings().DeleteSection(QStringLiteral("RTFTabelle"));
    TRTFTabelleData table;
    TRTFTableDlg d;
    d.LoadFrom(table);
    d.show();
    ASSERT_EQ(d.grdTabelle->columnCount(), 3);
    ASSERT_EQ(d.grdTabelle->rowCount(), 3);
    EXPECT_EQ(d.grdTabelle->columnWidth(0), 100);
    EXPECT_EQ(d.grdTabelle->rowHeight(0), 45);
    EXPECT_FALSE(d.btnUndo->isEnabled());

    TypeInto(d, 0, 0, QStringLiteral("Name"));
    TypeInto(d, 1, 2, QStringLiteral("Wert"));
    d.grdTabelle->setCurrentCell(2, 2); // leaving the cell stores it
    EXPECT_EQ(d.grdTabelle->item(1, 2)->text(), QStringLiteral("Wert"));
    EXPECT_TRUE(d.btnUndo->isEnabled());

    // A column inserted left of the first moves the texts right and keeps the widths.
    d.grdTabelle->setCurrentCell(0, 0);
    d.btnSpalteLinks->click();
    EXPECT_EQ(d.grdTabelle->columnCount(), 4);
    EXPECT_EQ(PlainCell(d.Table(), 1, 0), QStringLiteral("Name"));
    EXPECT_FLOAT_EQ(d.Table().ColWidth(0), 20);

    // The row menu's delete removes the current row; the last row is never deleted.
    d.grdTabelle->setCurrentCell(2, 0);
    MenuEntry(d.pmZeile, "mnuRZeileLoeschen")->trigger();
    EXPECT_EQ(d.grdTabelle->rowCount(), 2);
    d.grdTabelle->setCurrentCell(0, 0);
    d.grdTabelle->selectAll();
    d.btnZeileLoeschen->click();
    EXPECT_EQ(d.Table().RowCount(), 1);
    EXPECT_FALSE(d.btnZeileLoeschen->isEnabled());

    // Undo takes back the deletion, then the row menu's deletion.
    d.btnUndo->click();
    EXPECT_EQ(d.grdTabelle->rowCount(), 2);
    d.btnUndo->click();
    EXPECT_EQ(d.grdTabelle->rowCount(), 3);
    EXPECT_EQ(PlainCell(d.Table(), 3, 1), QStringLiteral("Wert"));

    // Delete empties the selected cells but keeps rows and columns.
    d.grdTabelle->setFocus();
    d.grdTabelle->setCurrentCell(0, 0);
    d.grdTabelle->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 3), true);
    QTest::keyClick(d.grdTabelle, Qt::Key_Delete);
    EXPECT_EQ(d.Table().ColCount(), 4);
    EXPECT_EQ(d.Table().RowCount(), 3);
    EXPECT_TRUE(d.Table().GetCell(1, 0).isEmpty());
    EXPECT_TRUE(d.Table().GetCell(3, 1).isEmpty());

    // Equal widths: the grid's average and the table's.
    d.grdTabelle->setColumnWidth(0, 60);
    d.btnSpaltenAngleichen->click();
    EXPECT_EQ(d.grdTabelle->columnWidth(3), (60 + 300) / 4);
    EXPECT_FLOAT_EQ(d.Table().ColWidth(3), d.Table().TotalWidth() / 4);
    d.close();
}

// Tab walks through the cells and adds a row after the last one; Shift+Tab wraps backwards.
TEST(RTFTableDlg, TabMovesThroughTheCellsAndAddsARowAtTheEnd)
{
    TRTFTabelleData table;
    TRTFTableDlg d;
    d.LoadFrom(table);
    d.show();
    d.grdTabelle->setCurrentCell(0, 2);
    QTest::keyClick(d.Editor->reText, Qt::Key_Tab);
    EXPECT_EQ(d.grdTabelle->currentRow(), 1);
    EXPECT_EQ(d.grdTabelle->currentColumn(), 0);
    d.grdTabelle->setCurrentCell(0, 0);
    QTest::keyClick(d.Editor->reText, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(d.grdTabelle->currentRow(), 2);
    EXPECT_EQ(d.grdTabelle->currentColumn(), 2);
    d.grdTabelle->setRowHeight(2, 60);
    QTest::keyClick(d.Editor->reText, Qt::Key_Tab);
    EXPECT_EQ(d.Table().RowCount(), 4);
    EXPECT_EQ(d.grdTabelle->rowHeight(3), 60);
    EXPECT_EQ(d.grdTabelle->currentRow(), 3);
    EXPECT_TRUE(d.btnUndo->isEnabled());
    d.close();
}

// With several cells selected the editor's style buttons format all of them; rows fit their
// texts when the dialog is shown.
TEST(RTFTableDlg, StylesReachEverySelectedCellAndRowsFitTheirTexts)
{
    TRTFTabelleData table;
    TRTFFormat format;
    format.Name = QStringLiteral("Liberation Sans");
    format.Size = 12;
    table.SetCell(0, 0, PlainTextToRTF(QStringLiteral("eins"), format));
    table.SetCell(1, 0, PlainTextToRTF(QStringLiteral("zwei"), format));
    table.SetCell(2, 2, PlainTextToRTF(QStringLiteral("a\nb\nc\nd\ne"), format));
    table.SetCell(0, 2, "x");
    table.SetCell(1, 2, "x");
    TRTFTableDlg d;
    d.LoadFrom(table);
    d.show();
    EXPECT_EQ(d.grdTabelle->rowHeight(1), 45);
    EXPECT_GT(d.grdTabelle->rowHeight(2), 45); // five lines

    d.grdTabelle->setCurrentCell(0, 0);
    d.grdTabelle->setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 1), true);
    d.Editor->btnBold->click();
    for (int c : {0, 1}) {
        TRTFBasicDrawer reader;
        reader.SetRTF(d.Table().GetCell(c, 0));
        for (const TRTFToken& token : reader.TokenList())
            if (token.Kind == rtkWord)
                EXPECT_TRUE(token.FontStyle & fsBold) << c;
    }
    EXPECT_TRUE(d.Table().GetCell(2, 0).isEmpty());

    // The alignment buttons align the selected cells.
    d.btnZentriert->click();
    for (int c : {0, 1}) {
        TRTFBasicDrawer reader;
        reader.SetRTF(d.Table().GetCell(c, 0));
        int align = -1;
        for (const TRTFToken& token : reader.TokenList())
            if (token.Kind == rtkAlign)
                align = token.Align;
        EXPECT_EQ(align, 1) << c;
    }
    d.close();
}

TEST(RTFTableDlg, CellAlignmentComesFromTheCellMenu)
{
    TRTFTabelleData table;
    TRTFFormat format;
    format.Name = QStringLiteral("Liberation Sans");
    table.SetCell(1, 1, PlainTextToRTF(QStringLiteral("Mitte"), format));
    TRTFTableDlg d;
    d.LoadFrom(table);
    d.grdTabelle->setCurrentCell(1, 1);
    MenuEntry(d.pmZelle, "mnuZelleRechts")->trigger();
    TRTFBasicDrawer reader;
    reader.SetRTF(d.Table().GetCell(1, 1));
    int align = -1;
    for (const TRTFToken& token : reader.TokenList())
        if (token.Kind == rtkAlign)
            align = token.Align;
    EXPECT_EQ(align, 2);
    EXPECT_EQ(d.grdTabelle->item(1, 1)->text(), QStringLiteral("Mitte"));
}

// Through the figure: OK brings the edited table back and fits the box; cancel keeps all.
TEST(RTFTableDlg, TheFigureTakesTheTableOnOkOnly)
{
    InstallRTFTableDialog();
    TFakeFigureDocument doc;
    auto figure = MakeFigure<TRTFTabelle>(&doc);
    figure->SetCenterX(40);
    figure->SetCenterY(20);

    WhenModalShows<TRTFTableDlg>([](TRTFTableDlg& d) {
        TypeInto(d, 0, 1, QStringLiteral("abc"));
        d.btnSpalteRechts->click();
        d.btnCancel->click();
    });
    EXPECT_FALSE(figure->Edit());
    EXPECT_EQ(figure->TableData().ColCount(), 3);
    EXPECT_TRUE(figure->TableData().GetCell(1, 0).isEmpty());

    WhenModalShows<TRTFTableDlg>([](TRTFTableDlg& d) {
        TypeInto(d, 0, 1, QStringLiteral("abc"));
        d.grdTabelle->setColumnWidth(0, 130);
        d.btnSpalteRechts->click(); // right of column 1: 20 mm like its neighbour
        d.btnOK->click();
    });
    ASSERT_TRUE(figure->Edit());
    const TRTFTabelleData& t = figure->TableData();
    EXPECT_EQ(t.ColCount(), 4);
    EXPECT_EQ(PlainCell(t, 1, 0), QStringLiteral("abc"));
    EXPECT_EQ(t.GridColWidth(0), 130);
    EXPECT_DOUBLE_EQ(figure->Width(), 80);
    EXPECT_EQ(t.DrawerCount(), 12);
    SetRTFTableDialogHandler(nullptr);
}
