#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "figures/dialogs/DlgFeldAuswahl.h"

TEST(DlgFeldAuswahl, ShowsTheChosenValueKeepsTypedValuesAndConfirmsOnDoubleClick)
{
    TDlgFeldAuswahl dialog;
    dialog.SetFields({"Name", "Ort"}, {"Meier", "Berlin\r\nMitte"}, 1);
    dialog.show();
    EXPECT_EQ(dialog.Selected(), 1);
    EXPECT_EQ(dialog.edInhalt->text(), "Berlin Mitte"); // one line
    EXPECT_EQ(dialog.edInhalt->maxLength(), 250);

    dialog.lbFelder->setCurrentRow(0);
    EXPECT_EQ(dialog.edInhalt->text(), "Meier");
    dialog.edInhalt->selectAll();
    QTest::keyClicks(dialog.edInhalt, "Schulze");
    dialog.lbFelder->setCurrentRow(1);
    dialog.lbFelder->setCurrentRow(0);
    EXPECT_EQ(dialog.Value(), "Schulze"); // the working copy remembers it

    // A double click is a press, a release and the double click itself.
    const QPoint at = dialog.lbFelder->visualItemRect(dialog.lbFelder->item(0)).center();
    QTest::mouseClick(dialog.lbFelder->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(dialog.lbFelder->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Selected(), 0);
}
