#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "document/TLabelDocument.h"
#include "fields/Zaehlerfeld.h"
#include "fields/dialogs/ZaehlerfeldDlg.h"
#include "support/ModalDialogs.h"

namespace {

void Retype(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

} // namespace

TEST(ZaehlerfeldDlg, PreviewFollowsEveryEditAndEnterMovesOn)
{
    TZaehlerfeldDlg dialog;
    dialog.SetSettings({"A-", "", 8, 1, 2, true});
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Zählerfeld"));
    EXPECT_EQ(dialog.meVorschau->toPlainText(), "A-08\nA-09\nA-10\nA-11\nA-12");

    Retype(dialog.edInkrement, "-3");
    Retype(dialog.edStellenzahl, "0");
    Retype(dialog.edPostfix, "!");
    EXPECT_EQ(dialog.meVorschau->toPlainText(), "A-8!\nA-5!\nA-2!\nA--1!\nA--4!");
    // Digit counts beyond 20 count as 20; letters are not taken.
    Retype(dialog.edStellenzahl, "99");
    EXPECT_EQ(dialog.Settings().Digits, 20);
    EXPECT_TRUE(dialog.meVorschau->toPlainText().startsWith("A-00000000000000000008!"));
    Retype(dialog.edStartwert, "x");
    EXPECT_EQ(dialog.edStartwert->text(), "8");

    dialog.show();
    QApplication::setActiveWindow(&dialog);
    dialog.edPrefix->setFocus();
    QTest::keyClick(dialog.edPrefix, Qt::Key_Return);
    EXPECT_TRUE(dialog.edStartwert->hasFocus());
    EXPECT_TRUE(dialog.isVisible()); // Enter does not confirm
    dialog.hide();
}

TEST(ZaehlerfeldDlg, OkHandsTheSettingsToTheCounterAndCancelKeepsIt)
{
    InstallCounterDialog();
    TLabelDocument doc;
    auto counter = MakeFigure<TZaehlerfeld>(&doc);

    WhenModalShows<TZaehlerfeldDlg>([](TZaehlerfeldDlg& d) {
        EXPECT_EQ(d.edStartwert->text(), "1");
        EXPECT_EQ(d.edStellenzahl->text(), "2");
        EXPECT_TRUE(d.cbStartwertAktualisieren->isChecked());
        Retype(d.edPrefix, "Nr. ");
        Retype(d.edStartwert, "41");
        Retype(d.edInkrement, "10");
        Retype(d.edStellenzahl, "4");
        d.cbStartwertAktualisieren->click();
        d.btnOK->click();
    });
    ASSERT_TRUE(counter->Edit());
    const TCounterSettings s = counter->Settings();
    EXPECT_EQ(s.Prefix, "Nr. ");
    EXPECT_EQ(s.Value, 41);
    EXPECT_EQ(s.Increment, 10);
    EXPECT_EQ(s.Digits, 4);
    EXPECT_FALSE(s.UpdateStart);
    EXPECT_EQ(counter->PlainText(), "Nr. 0041");

    WhenModalShows<TZaehlerfeldDlg>([](TZaehlerfeldDlg& d) {
        Retype(d.edStartwert, "7");
        d.btnCancel->click();
    });
    EXPECT_FALSE(counter->Edit());
    EXPECT_EQ(counter->Value(), 41);
    SetCounterDialogHandler(nullptr);
}
