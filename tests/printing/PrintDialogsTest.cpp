#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

#include "support/PdfPage.h"
#include "PdfPrinterFixture.h"
#include "document/TEtikett.h"
#include "printing/TDruckPositionData.h"
#include "printing/dialogs/PrinterProperties.h"
#include "printing/dialogs/TDlgDruckPosition2.h"
#include "printing/dialogs/TDlgSelPrinter.h"
#include "support/FakeUiServices.h"
#include "support/ModalDialogs.h"

namespace {

template <typename T>
T* Child(QWidget& parent, const char* name)
{
    T* child = parent.findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

void Click(QWidget& parent, const char* name, int times = 1)
{
    auto* button = Child<QAbstractButton>(parent, name);
    for (int i = 0; i < times; ++i)
        QTest::mouseClick(button, Qt::LeftButton);
}

// A sheet on A5 paper: the test print must choose it.
TEtikett A5Sheet()
{
    TEtikett sheet;
    sheet.SetPaperWidth(148);
    sheet.SetPaperHeight(210);
    sheet.SetLabelWidth(60);
    sheet.SetLabelHeight(40);
    sheet.SetMarginLeft(10);
    sheet.SetMarginTop(20);
    sheet.SetColumns(2);
    sheet.SetRows(4);
    sheet.SetGapX(5);
    sheet.SetGapY(5);
    sheet.SetOrientation(1);
    return sheet;
}

} // namespace

using CalibrationDialog = PdfPrinterTest;

TEST_F(CalibrationDialog, ArrowButtonsMoveInHalfMillimetresAndOnlyOkKeeps)
{
    const TEtikett sheet = A5Sheet();
    {
        TDlgDruckPosition2 dialog(&sheet);
        EXPECT_EQ(dialog.windowTitle(), "Druckposition");
        EXPECT_EQ(dialog.Sheet().Orientation(), 0); // shown upright
        EXPECT_EQ(dialog.Sheet().PaperWidth(), 148);
        dialog.show();
        auto* hori = Child<QLabel>(dialog, "labHori");
        auto* vert = Child<QLabel>(dialog, "labVert");
        EXPECT_EQ(hori->text(), "keine Verschiebung");
        Click(dialog, "sbRight", 3);
        Click(dialog, "sbUp", 2);
        Click(dialog, "sbDown");
        EXPECT_EQ(hori->text(), "1,5 mm nach rechts");
        EXPECT_EQ(vert->text(), "0,5 mm nach oben");
        Click(dialog, "sbLeft", 4);
        EXPECT_EQ(hori->text(), "0,5 mm nach links");
        EXPECT_EQ(dialog.Position().FOffsetX, -0.5);
        // Escape is Abbrechen: nothing is kept.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(TDruckPositionData().FOffsetX, 0);
    }
    {
        TDlgDruckPosition2 dialog(&sheet);
        dialog.show();
        Click(dialog, "sbRight", 3);
        Click(dialog, "sbDown", 2);
        QTest::keyClick(&dialog, Qt::Key_Return); // OK is the default button
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    const TDruckPositionData saved;
    EXPECT_EQ(saved.FOffsetX, 1.5);
    EXPECT_EQ(saved.FOffsetY, 1.0);
    {
        // The next time it opens with what was kept; Abbrechen by its button.
        TDlgDruckPosition2 dialog(nullptr);
        dialog.show();
        EXPECT_EQ(Child<QLabel>(dialog, "labHori")->text(), "1,5 mm nach rechts");
        EXPECT_EQ(Child<QLabel>(dialog, "labVert")->text(), "1 mm nach unten");
        EXPECT_EQ(dialog.Sheet().PaperWidth(), 210);
        Click(dialog, "sbRight");
        Click(dialog, "BtnAbbrechen");
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(TDruckPositionData().FOffsetX, 1.5);
    }
}

TEST_F(CalibrationDialog, TestPrintUsesTheOffsetBeforeItIsSaved)
{
    TEtikett sheet = A5Sheet();
    TDlgDruckPosition2 dialog(&sheet);
    dialog.show();

    // Cancelling the print dialog prints nothing.
    WhenModalShows(&dialog, [](QDialog* print) {
        EXPECT_NE(qobject_cast<QPrintDialog*>(print), nullptr);
        print->reject();
    });
    Click(dialog, "BtnTestdruck");
    EXPECT_FALSE(QFile::exists(PdfFile()));

    Click(dialog, "sbRight", 3);
    Click(dialog, "sbDown", 2);
    WhenModalShows(&dialog, [](QDialog* print) { print->accept(); });
    Click(dialog, "BtnTestdruck");
    ASSERT_TRUE(QFile::exists(PdfFile()));
    // The sheet's paper was chosen for it, upright.
    EXPECT_EQ(CurrentPrinter().Printer().pageLayout().pageSize().id(), QPageSize::A5);
    EXPECT_EQ(CurrentPrinter().Printer().pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_EQ(TDruckPositionData().FOffsetX, 0); // not saved yet

    if (!HavePdfRenderer())
        GTEST_SKIP() << "pdftoppm is not installed: the PDF was written but not looked at";
    const QImage page = RenderPdfPage(PdfFile());
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(page.width(), 1480, 2);
    // Label 1 spans 10..70 mm across and 20..60 mm down; shifted by 1.5 and 1 mm.
    const std::vector<int> row = DarkEdges(page, 410, true);
    ASSERT_GE(row.size(), 3u);
    EXPECT_NEAR(row[0], 15, 1);  // paper edge
    EXPECT_NEAR(row[1], 115, 1); // label's left edge
    const std::vector<int> column = DarkEdges(page, 415, false);
    ASSERT_GE(column.size(), 2u);
    EXPECT_NEAR(column[0], 10, 1);
    EXPECT_NEAR(column[1], 210, 1);
}

// A test print the printer cannot take says so, naming the file it could not write.
TEST_F(CalibrationDialog, FailedTestPrintShowsThePrintersError)
{
    TEtikett sheet = A5Sheet();
    TDlgDruckPosition2 dialog(&sheet);
    dialog.show();
    auto& ui = TFakeUiServices::Instance();
    ui.Clear();
    const QString folder = FDir.filePath(QStringLiteral("weg"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = QDir(folder).filePath(QStringLiteral("test.pdf"));
    CurrentPrinter().SetOutputFileName(file);
    // The folder goes after the print dialog agreed to the file, before the job begins.
    WhenModalShows(&dialog, [&](QDialog* print) {
        print->accept();
        QDir(folder).removeRecursively();
    });
    Click(dialog, "BtnTestdruck");
    EXPECT_FALSE(QFile::exists(file));
    ASSERT_EQ(ui.Errors.size(), 1);
    EXPECT_EQ(ui.Errors[0], QStringLiteral("Der Drucker meldet einen Fehler: Die Datei ") + file
                                + QStringLiteral(" konnte nicht gespeichert werden."));
    ui.Clear();
}

using PrinterDialogs = PdfPrinterTest;

TEST_F(PrinterDialogs, SelectionListsPrintersAndKeepsThePaper)
{
    PrinterSupport().SetPaperSize(100, 150);
    CurrentPrinter().Printer().setPageOrientation(QPageLayout::Landscape);
    TPrinterDevice* before = &CurrentPrinter();

    TDlgSelPrinter dialog;
    EXPECT_EQ(dialog.windowTitle(), "Drucker auswählen");
    dialog.show();
    auto* list = Child<QListWidget>(dialog, "lbDrucker");
    ASSERT_EQ(list->count(), PrinterSupport().InstalledPrinters().size());
    ASSERT_NE(list->currentItem(), nullptr);
    EXPECT_EQ(list->currentItem()->text(), TPrinterSupport::PdfPrinterName());
    EXPECT_EQ(&CurrentPrinter(), before); // opening changes nothing

    // Choosing a printer (here the PDF one again, through the keyboard) takes it at once.
    list->setCurrentRow(-1);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(list->currentItem()->text(), TPrinterSupport::PdfPrinterName());
    EXPECT_NE(&CurrentPrinter(), before);
    EXPECT_EQ(CurrentPrinter().Printer().pageLayout().pageSize().name(), "QD 100,00 x 150,00");
    EXPECT_EQ(CurrentPrinter().Printer().pageLayout().orientation(), QPageLayout::Landscape);

    // "Einstellungen..." opens the printer's page settings; what is confirmed there stays.
    for (const bool confirm : {false, true}) {
        WhenModalShows(&dialog, [confirm](QDialog* setup) {
            EXPECT_NE(qobject_cast<QPageSetupDialog*>(setup), nullptr);
            auto* portrait = setup->findChild<QRadioButton*>(QStringLiteral("portrait"));
            ASSERT_NE(portrait, nullptr);
            QTest::mouseClick(portrait, Qt::LeftButton, {}, QPoint(4, portrait->height() / 2)); // on the indicator
            if (confirm)
                setup->accept();
            else
                setup->reject();
        });
        Click(dialog, "cmdEinstellung");
        EXPECT_EQ(CurrentPrinter().Printer().pageLayout().orientation(),
                  confirm ? QPageLayout::Portrait : QPageLayout::Landscape);
    }
    EXPECT_TRUE(TFakeUiServices::Instance().Errors.isEmpty());
}

TEST_F(PrinterDialogs, PropertiesDialogReportsWhetherItWasConfirmed)
{
    WhenModalShows(nullptr, [](QDialog* setup) { setup->accept(); });
    EXPECT_TRUE(ShowPrinterProperties(nullptr));
    WhenModalShows(nullptr, [](QDialog* setup) { setup->reject(); });
    EXPECT_FALSE(ShowPrinterProperties(nullptr, true));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
