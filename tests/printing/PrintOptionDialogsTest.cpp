#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "PdfPrinterFixture.h"
#include "figures/FillData.h"
#include "locale/Localizer.h"
#include "locale/dialogs/FormLocalizer.h"
#include "printing/PrinterOptions.h"
#include "printing/dialogs/TCILDruckDlg.h"
#include "printing/dialogs/TDlgDruckAbbrechen.h"
#include "printing/dialogs/TDlgDruckauswahl.h"
#include "printing/dialogs/TKtDruckDlg.h"
#include "support/FakeUiServices.h"

namespace {

template <class T>
T* Child(QWidget& parent, const char* name)
{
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
    sheet.SetGapX(5);
    sheet.SetGapY(5);
    sheet.SetColumns(3);
    sheet.SetRows(8);
    return sheet;
}

} // namespace

class PrintOptionDialogs : public PdfPrinterTest {
protected:
    void SetUp() override
    {
        PdfPrinterTest::SetUp();
        Settings().DeleteSection(PrinterSupport().OptionSection());
        TFakeUiServices::Instance().Clear();
    }
    void TearDown() override
    {
        Settings().DeleteSection(PrinterSupport().OptionSection());
        PdfPrinterTest::TearDown();
    }
};

TEST_F(PrintOptionDialogs, WizardSkipsTheDesignPageForASingleDesign)
{
    for (const QStringList& designs : {QStringList{"A"}, QStringList{"A", "B"}}) {
        TDlgDruckauswahl dialog;
        dialog.SetSheet(Grid());
        dialog.SetDesigns(designs);
        auto* weiter = Child<QPushButton>(dialog, "cmdWeiter");
        auto* zurueck = Child<QPushButton>(dialog, "cmdZurueck");
        EXPECT_FALSE(zurueck->isEnabled());
        QTest::mouseClick(weiter, Qt::LeftButton);
        EXPECT_EQ(dialog.Page(), designs.size() == 1 ? 2 : 1);
        QTest::mouseClick(zurueck, Qt::LeftButton);
        EXPECT_EQ(dialog.Page(), 0);
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(weiter, Qt::LeftButton);
        EXPECT_EQ(dialog.Page(), 3);
        EXPECT_EQ(weiter->text(), "Drucken");
    }
}

// The next button's text depends on the page: a language switch must not put "Next"
// back on the last page, nor leave the caption German.
TEST_F(PrintOptionDialogs, WizardTextsFollowTheLanguageOnEveryPage)
{
    TDlgDruckauswahl dialog;
    dialog.SetSheet(Grid());
    dialog.SetDesigns({"A", "B"});
    auto* weiter = Child<QPushButton>(dialog, "cmdWeiter");
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(weiter, Qt::LeftButton);
    ASSERT_EQ(dialog.Page(), 3);
    const QString german = dialog.windowTitle();
    Localizer().SetLanguage(1);
    LocalizeWindow(&dialog);
    EXPECT_EQ(weiter->text(), "Print");
    EXPECT_NE(dialog.windowTitle(), german);
    Localizer().SetLanguage(0);
    LocalizeWindow(&dialog);
    EXPECT_EQ(weiter->text(), "Drucken");
    EXPECT_EQ(dialog.windowTitle(), german);
}

TEST_F(PrintOptionDialogs, WizardHandsOverWhatTheUserChose)
{
    TDlgDruckauswahl dialog;
    dialog.SetSheet(Grid());
    dialog.SetDesigns({"A", "B", "C"});
    TPrintJobOptions o = dialog.Options();
    EXPECT_EQ(o.SelectedDesigns, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(o.BySheets);
    EXPECT_EQ(o.LabelCount, 1);
    EXPECT_TRUE(o.KeepTogether);
    EXPECT_EQ(o.FreeMask, QString(1024, '1'));

    dialog.show();
    auto* list = Child<QListWidget>(dialog, "lbEtikett");
    list->item(1)->setSelected(false);
    auto* sheets = Child<QLineEdit>(dialog, "edNrBoegen");
    sheets->setEnabled(true);
    sheets->clear();
    QTest::keyClicks(sheets, "4"); // a key in the edit selects its mode
    QTest::mouseClick(Child<QCheckBox>(dialog, "cbZusammenhalten"), Qt::LeftButton);
    o = dialog.Options();
    EXPECT_EQ(o.SelectedDesigns, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(o.BySheets);
    EXPECT_EQ(o.SheetCount, 4);
    EXPECT_FALSE(o.KeepTogether);
    EXPECT_FALSE(Child<QLineEdit>(dialog, "edNrLabel")->isEnabled());
}

TEST_F(PrintOptionDialogs, LabelMapClicksFlipPositions)
{
    TDlgDruckauswahl dialog;
    dialog.SetSheet(Grid());
    dialog.SetDesigns({"A"});
    dialog.resize(500, 600);
    dialog.show();
    QTest::mouseClick(Child<QPushButton>(dialog, "cmdWeiter"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(dialog, "cmdWeiter"), Qt::LeftButton);
    TLabelMap* map = dialog.Map();
    ASSERT_TRUE(map->isVisible());
    const QPoint second = map->LabelRect(2).center();
    EXPECT_EQ(map->PositionAt(second), 2);

    QTest::mouseClick(map, Qt::LeftButton, {}, second);
    EXPECT_EQ(dialog.Mask().left(3), "101");
    QTest::mouseClick(map, Qt::LeftButton, {}, second); // a missing label becomes present again
    EXPECT_EQ(dialog.Mask().left(3), "111");

    QTest::mouseClick(Child<QPushButton>(dialog, "cmdAlleFehlen"), Qt::LeftButton);
    QTest::mouseClick(map, Qt::LeftButton, {}, map->LabelRect(1).center());
    EXPECT_EQ(dialog.Options().CountFree(24), 1);
    EXPECT_FALSE(dialog.Options().Missing(1));
    map->grab(); // paints both kinds of labels
    QTest::mouseClick(Child<QPushButton>(dialog, "cmdKeinFehlt"), Qt::LeftButton);
    EXPECT_EQ(dialog.Options().CountFree(24), 24);
}

TEST_F(PrintOptionDialogs, WizardRefusesNoDesignOrACountTooLarge)
{
    TDlgDruckauswahl dialog;
    dialog.SetSheet(Grid());
    dialog.SetDesigns({"A", "B"});
    dialog.show();
    auto* weiter = Child<QPushButton>(dialog, "cmdWeiter");
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(weiter, Qt::LeftButton);
    auto& ui = TFakeUiServices::Instance();

    Child<QListWidget>(dialog, "lbEtikett")->clearSelection();
    QTest::mouseClick(weiter, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(ui.Warnings.size(), 1);

    Child<QListWidget>(dialog, "lbEtikett")->selectAll();
    Child<QLineEdit>(dialog, "edNrLabel")->setText("99999999999");
    QTest::mouseClick(weiter, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(ui.Warnings.size(), 2);

    Child<QLineEdit>(dialog, "edNrLabel")->setText("1500000000"); // x 2 designs overflows
    QTest::mouseClick(weiter, Qt::LeftButton);
    EXPECT_EQ(ui.Warnings.size(), 3);

    Child<QLineEdit>(dialog, "edNrLabel")->setText("3");
    QTest::mouseClick(weiter, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(PrintOptionDialogs, ScanlineOptionIsStoredPerPrinterAndFollowsClicks)
{
    TDlgDruckauswahl dialog;
    dialog.SetSheet(Grid());
    dialog.SetDesigns({"A"});
    auto* box = Child<QCheckBox>(dialog, "cbBMPScanlines");
    EXPECT_FALSE(box->isChecked());
    box->click();
    EXPECT_TRUE(FillScanlines());
    auto* weiter = Child<QPushButton>(dialog, "cmdWeiter");
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(weiter, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    SetFillScanlines(false);
    EXPECT_TRUE(LoadScanlineOption());
    EXPECT_TRUE(FillScanlines());
    SetFillScanlines(false);
}

TEST_F(PrintOptionDialogs, SingleLabelDialogRangesAndCopies)
{
    TKtDruckDlg dialog;
    auto* seiten = Child<QRadioButton>(dialog, "rbSeiten");
    EXPECT_TRUE(seiten->isHidden());
    EXPECT_FALSE(Child<QRadioButton>(dialog, "rbMarkierung")->isEnabled());
    dialog.SetSelectionEnabled(true);
    dialog.ShowPages(4);
    dialog.show();
    EXPECT_TRUE(seiten->isVisible());
    EXPECT_EQ(dialog.From(), 1);
    EXPECT_EQ(dialog.To(), 4);
    EXPECT_EQ(dialog.Range(), prAll);

    auto* bis = Child<QLineEdit>(dialog, "edBis");
    QTest::keyClicks(bis, "3"); // typing without the focus (a preset) leaves the range
    EXPECT_EQ(dialog.Range(), prAll);
    bis->setText("4");
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    bis->setFocus();
    QTest::keyClicks(bis, "3");
    EXPECT_EQ(dialog.Range(), prPages);
    bis->clear();
    emit bis->editingFinished(); // an edit left empty takes the other's text
    EXPECT_EQ(dialog.To(), 1);

    Child<QSpinBox>(dialog, "edAnzahl")->setValue(5000);
    EXPECT_EQ(dialog.Copies(), 1000);
    dialog.accept();
    EXPECT_EQ(CurrentPrinter().Printer().copyCount(), 1000);
}

TEST_F(PrintOptionDialogs, CancelGivesThePrinterItsSettingsBack)
{
    QPrinter& printer = CurrentPrinter().Printer();
    const QPageSize before = printer.pageLayout().pageSize();
    TKtDruckDlg dialog;
    // What the properties dialog would do.
    printer.setPageSize(QPageSize(QPageSize::A5));
    dialog.reject();
    EXPECT_TRUE(printer.pageLayout().pageSize().isEquivalentTo(before));
}

TEST_F(PrintOptionDialogs, DiscDialogAsksTheStyleOncePerPrinter)
{
    auto& ui = TFakeUiServices::Instance();
    ui.Answer = false; // not an ink-jet
    {
        TCILDruckDlg dialog;
        ASSERT_EQ(ui.Questions.size(), 1);
        EXPECT_TRUE(ui.Questions[0].startsWith("Ist der Drucker "));
        EXPECT_EQ(LoadDruckstil(), dsLaser);
        EXPECT_TRUE(dialog.AsBitmap());
        Child<QRadioButton>(dialog, "rbNormal")->setChecked(true);
        dialog.accept();
    }
    TCILDruckDlg again;
    EXPECT_EQ(ui.Questions.size(), 1);
    EXPECT_FALSE(again.AsBitmap());
    ui.Answer = false;
}

TEST_F(PrintOptionDialogs, CancelWindowCancelsThroughItsButton)
{
    QWidget owner;
    TDlgDruckAbbrechen dialog(&owner);
    dialog.Start();
    EXPECT_FALSE(owner.isEnabled());
    dialog.SetText("Drucke Seite 1");
    EXPECT_EQ(Child<QLabel>(dialog, "lText")->text(), "Drucke Seite 1");
    EXPECT_FALSE(dialog.Cancelled());
    QTest::mouseClick(Child<QPushButton>(dialog, "cmdAbbrechen"), Qt::LeftButton);
    EXPECT_TRUE(dialog.Cancelled());
    dialog.Finish();
    EXPECT_TRUE(owner.isEnabled());
}

// Escape and the window's close stop the job like the button; the window stays until the
// job has stopped, and nothing else takes input meanwhile.
TEST_F(PrintOptionDialogs, EscapeAndCloseOnTheCancelWindowCancel)
{
    for (const bool escape : {true, false}) {
        QWidget owner;
        TDlgDruckAbbrechen dialog(&owner);
        dialog.Start();
        EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
        if (escape)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.close();
        EXPECT_TRUE(dialog.Cancelled()) << escape;
        EXPECT_TRUE(dialog.isVisible()) << escape;
        EXPECT_FALSE(Child<QPushButton>(dialog, "cmdAbbrechen")->isEnabled());
        dialog.Finish();
        EXPECT_FALSE(dialog.isVisible());
    }
}

// Both offsets may read "keine Verschiebung", so each row names its direction; the count
// that is not chosen keeps its radio button and text readable.
TEST_F(PrintOptionDialogs, WizardNamesEachOffsetAndKeepsTheOtherCountReadable)
{
    TDlgDruckauswahl dialog;
    dialog.SetSheet(Grid());
    dialog.SetDesigns({"A"});
    dialog.show();
    const struct {
        const char* caption;
        const char* value;
        const char* text;
    } rows[] = {{"lblCaptionHorz", "lblDruckpositionHorz", "Waagrecht:"},
                {"lblCaptionVert", "lblDruckpositionVert", "Senkrecht:"}};
    for (const auto& row : rows) {
        auto* caption = Child<QLabel>(dialog, row.caption);
        auto* value = Child<QLabel>(dialog, row.value);
        EXPECT_EQ(caption->text(), QString::fromUtf8(row.text));
        EXPECT_LT(caption->geometry().right(), value->geometry().left());
        EXPECT_TRUE(caption->geometry().intersects(QRect(0, value->geometry().top(), 10000, value->height())));
    }

    QTest::mouseClick(Child<QPushButton>(dialog, "cmdWeiter"), Qt::LeftButton);
    ASSERT_EQ(dialog.Page(), 2);
    EXPECT_TRUE(Child<QRadioButton>(dialog, "rbNrBoegen")->isEnabled());
    EXPECT_TRUE(Child<QLabel>(dialog, "lblTextBoegen")->isEnabled());
    EXPECT_FALSE(Child<QLineEdit>(dialog, "edNrBoegen")->isEnabled());
    Child<QRadioButton>(dialog, "rbNrBoegen")->click();
    EXPECT_TRUE(Child<QLabel>(dialog, "lblTextLabels")->isEnabled());
    EXPECT_FALSE(Child<QLineEdit>(dialog, "edNrLabel")->isEnabled());
    EXPECT_TRUE(Child<QLineEdit>(dialog, "edNrBoegen")->isEnabled());
}
