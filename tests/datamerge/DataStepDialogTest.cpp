/*
 * Drives the print wizard's data step by clicking buttons and editing widgets found by object
 * name. It checks the preview, the line counting labels and sheets, and the options the accepted
 * dialog hands to the job. A second test loads a malformed file. It checks that the error names
 * the bad place and keeps the wizard on the data page, and that the count page still goes on
 * without data. The fixture builds on the printer fixture and clears recorded warnings first.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "printing/PdfPrinterFixture.h"
#include "printing/dialogs/TDataStep.h"
#include "printing/dialogs/TDlgDruckauswahl.h"
#include "support/FakeUiServices.h"

namespace {

template <class T>
T* Child(QWidget& parent, const char* name)
{
    // A missing widget is reported by name; the caller still gets the null pointer.
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

TEtikett Grid()
{
    TEtikett sheet;
    sheet.SetLabelWidth(60);
    sheet.SetLabelHeight(30);
    sheet.SetMarginLeft(10);
    sheet.SetMarginTop(10);
    sheet.SetColumns(3);
    sheet.SetRows(8);
    return sheet;
}

QString Write(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    // The QFile closes when it leaves scope, after its name is taken.
    QFile f(dir.filePath(QString::fromLatin1(name)));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return f.fileName();
}

class DataStepDialog : public PdfPrinterTest {
protected:
    void SetUp() override
    {
        PdfPrinterTest::SetUp();
        // So each test counts only its own warnings.
        TFakeUiServices::Instance().Clear();
    }
    // Through the count page to the data page, "one label per data row" chosen.
    void ToDataPage(TDlgDruckauswahl& dialog)
    {
        // The first click reaches page 1, the second the count page 2.
        auto* weiter = Child<QPushButton>(dialog, "cmdWeiter");
        QTest::mouseClick(weiter, Qt::LeftButton);
        QTest::mouseClick(weiter, Qt::LeftButton);
        ASSERT_EQ(dialog.Page(), 2);
        QTest::mouseClick(Child<QRadioButton>(dialog, "rbNrDaten"), Qt::LeftButton);
        QTest::mouseClick(weiter, Qt::LeftButton);
        ASSERT_EQ(dialog.Page(), TDlgDruckauswahl::kDataPage);
    }
};

} // namespace

TEST_F(DataStepDialog, PreviewRowsChoiceAndSheetsLeadToTheJobsOptions)
{
    QTemporaryDir dir;
    // Fields are separated by semicolons, and the quoted Ort field holds a line break. Stk is 3 on
    // row 2 and 1 elsewhere, 32 in all.
    QByteArray csv = "Name;Ort;Stk\n";
    for (int i = 1; i <= 30; ++i)
        csv += QStringLiteral("N%1;\"O %1\nX\";%2\n").arg(i).arg(i == 2 ? 3 : 1).toUtf8();
    const QString file = Write(dir, "rows.csv", csv);

    TDlgDruckauswahl dialog;
    dialog.SetSheet(Grid());
    dialog.SetDesigns({"A", "B"});
    ToDataPage(dialog);
    auto* weiter = Child<QPushButton>(dialog, "cmdWeiter");
    auto* zurueck = Child<QPushButton>(dialog, "cmdZurueck");

    // Nothing chosen yet: the step says so and stays.
    QTest::mouseClick(weiter, Qt::LeftButton);
    EXPECT_EQ(dialog.Page(), TDlgDruckauswahl::kDataPage);
    EXPECT_EQ(TFakeUiServices::Instance().Warnings.size(), 1);

    Child<QLineEdit>(dialog, "edDatei")->setText(file);
    QTest::mouseClick(Child<QPushButton>(dialog, "cmdLaden"), Qt::LeftButton);
    auto* preview = Child<QTableWidget>(dialog, "tbVorschau");
    ASSERT_EQ(preview->rowCount(), 30);
    // One column more than the file's three: data starts at column 1, and column 0 holds the row's
    // tick, as item(0,0) below shows.
    EXPECT_EQ(preview->columnCount(), 4);
    EXPECT_EQ(preview->item(1, 1)->text(), QStringLiteral("N2"));
    EXPECT_TRUE(preview->item(1, 2)->text().startsWith(QStringLiteral("O 2")));
    auto* count = Child<QLabel>(dialog, "lblDatenUmfang");
    // 2 designs x 30 rows on 24 labels a sheet.
    EXPECT_EQ(count->text(), QStringLiteral("60 Etiketten auf 3 Bögen"));

    // A copies column.
    auto* copies = Child<QComboBox>(dialog, "cbAnzahlSpalte");
    copies->setCurrentIndex(copies->findText(QStringLiteral("Stk")));
    // With copies from Stk: 32 per design x 2 designs = 64 labels, still 3 sheets.
    EXPECT_EQ(count->text(), QStringLiteral("64 Etiketten auf 3 Bögen"));

    // A range: typing selects it.
    auto* from = Child<QLineEdit>(dialog, "edZeileVon");
    auto* to = Child<QLineEdit>(dialog, "edZeileBis");
    // The range ends at the last row until it is edited.
    EXPECT_EQ(to->text(), QStringLiteral("30"));
    from->setText(QStringLiteral("2"));
    to->setText(QStringLiteral("4"));
    EXPECT_TRUE(Child<QRadioButton>(dialog, "rbZeilenBereich")->isChecked());
    // Rows 2 to 4 have Stk 3, 1 and 1: 5 x 2 designs = 10 labels, one sheet.
    EXPECT_EQ(count->text(), QStringLiteral("10 Etiketten auf 1 Bögen"));

    // Ticked rows: taking a tick off chooses them.
    preview->item(0, 0)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(Child<QRadioButton>(dialog, "rbAngehakt")->isChecked());
    copies->setCurrentIndex(0);
    // Unticking row 1 leaves 29 rows, and index 0 drops the copies column: 29 x 2 = 58 labels, and
    // 58/24 rounds up to 3 sheets.
    EXPECT_EQ(count->text(), QStringLiteral("58 Etiketten auf 3 Bögen"));

    QTest::mouseClick(weiter, Qt::LeftButton);
    ASSERT_EQ(dialog.Page(), 3);
    // Going back and forward again keeps the data choice.
    QTest::mouseClick(zurueck, Qt::LeftButton);
    EXPECT_EQ(dialog.Page(), TDlgDruckauswahl::kDataPage);
    QTest::mouseClick(weiter, Qt::LeftButton);
    ASSERT_EQ(dialog.Page(), 3);
    QTest::mouseClick(weiter, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    const TPrintJobOptions o = dialog.Options();
    ASSERT_TRUE(o.Data);
    EXPECT_EQ(o.Data->RowCount(), 30);
    ASSERT_TRUE(o.DataRows.has_value());
    // Indices count from 0, and the unticked first row was index 0, so the list starts at 1.
    EXPECT_EQ(o.DataRows->size(), 29u);
    EXPECT_EQ(o.DataRows->front(), 1);
    EXPECT_TRUE(o.CopiesColumn.isEmpty());
    EXPECT_EQ(o.LabelCount, 1);
    EXPECT_FALSE(o.BySheets);
    // The job's own count matches the 58 the dialog showed.
    EXPECT_EQ(SheetJobLabelCount(o, 2, 24, 24), 58);
}

TEST_F(DataStepDialog, BadDataShowWhereAndGoNoFurther)
{
    QTemporaryDir dir;
    // Row 3 has one field where the header has two.
    const QString file = Write(dir, "bad.csv", "a,b\n1,2\n3\n");
    TDlgDruckauswahl dialog;
    dialog.SetSheet(Grid());
    dialog.SetDesigns({"A"});
    auto* weiter = Child<QPushButton>(dialog, "cmdWeiter");
    QTest::mouseClick(weiter, Qt::LeftButton);
    ASSERT_EQ(dialog.Page(), 2);
    QTest::mouseClick(Child<QRadioButton>(dialog, "rbNrDaten"), Qt::LeftButton);
    QTest::mouseClick(weiter, Qt::LeftButton);
    ASSERT_EQ(dialog.Page(), TDlgDruckauswahl::kDataPage);

    // Replaces the file dialog, so the browse button fills in this path.
    dialog.DataStep()->SetChooseFile([&] { return file; });
    QTest::mouseClick(Child<QPushButton>(dialog, "cmdDurchsuchen"), Qt::LeftButton);
    EXPECT_EQ(Child<QLineEdit>(dialog, "edDatei")->text(), file);
    QTest::mouseClick(weiter, Qt::LeftButton);
    // Loading fails on Weiter, so the page stays.
    EXPECT_EQ(dialog.Page(), TDlgDruckauswahl::kDataPage);
    const QString error = Child<QLabel>(dialog, "lblDatenFehler")->text();
    EXPECT_TRUE(error.contains(QStringLiteral("bad.csv, Zeile 3, Spalte 2"))) << error.toStdString();
    EXPECT_EQ(TFakeUiServices::Instance().Warnings.value(0), error);
    EXPECT_EQ(Child<QTableWidget>(dialog, "tbVorschau")->rowCount(), 0);
    EXPECT_FALSE(dialog.Options().Data);

    // Back on the count page without data the wizard goes on as before.
    QTest::mouseClick(Child<QPushButton>(dialog, "cmdZurueck"), Qt::LeftButton);
    ASSERT_EQ(dialog.Page(), 2);
    QTest::mouseClick(Child<QRadioButton>(dialog, "rbNrLabels"), Qt::LeftButton);
    QTest::mouseClick(weiter, Qt::LeftButton);
    EXPECT_EQ(dialog.Page(), 3);
}
