/*
 * Drives the TDlgAusrichten alignment dialog on a settings file in a temporary folder. The number
 * of selected figures and the "Ausrichten/Verteilen" setting decide whether a distribution page is
 * offered and which references can be chosen. Mouse clicks on named buttons are checked against
 * the flags the dialog reports.
 */
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "document/TEinzelEtikett.h"
#include "document/dialogs/DlgAusrichten.h"
#include "settings/KtRegIniFile.h"

namespace {

class DlgAusrichtenTest : public ::testing::Test {
protected:
    // The settings file lives inside the temporary folder, so the folder must exist.
    void SetUp() override { ASSERT_TRUE(Folder.isValid()); }
    // The dialog reads this value when it is built, so it has to be written before the dialog is
    // constructed.
    void AllowDistribution(int value)
    {
        Store.WriteInteger(QStringLiteral("Ausrichten"), QStringLiteral("Verteilen"), value);
    }
    static void Click(QDialog& dialog, const char* name)
    {
        auto* button = dialog.findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        // Near the indicator: a radio button only reacts on its indicator and label, and the
        // layout may stretch it wider than those.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }

    QTemporaryDir Folder;
    // Store is declared after Folder, so it is initialised after Folder and can use Folder's path.
    TKtRegIniFile Store{QDir(Folder.path()).filePath(QStringLiteral("settings.ini"))};
};

TEST_F(DlgAusrichtenTest, DistributionPageNeedsThreeFiguresAndTheSetting)
{
    struct Case {
        int selected;
        int setting;
        bool offered;
    } cases[] = {{3, 0, false}, {2, 1, false}, {3, 1, true}, {5, 2, true}};
    for (const Case& c : cases) {
        AllowDistribution(c.setting);
        TDlgAusrichten dialog(c.selected, nullptr, &Store);
        EXPECT_EQ(dialog.DistributionOffered(), c.offered) << c.selected << " " << c.setting;
        EXPECT_EQ(dialog.pcAusrichten->count(), c.offered ? 2 : 1);
    }
}

// With one figure the selection and last-selected references are disabled, and the flags hold only
// alRefDesign. With two figures the selection becomes the default reference.
TEST_F(DlgAusrichtenTest, OneFigureCanOnlyBeAlignedToTheDesign)
{
    TDlgAusrichten one(1, nullptr, &Store);
    EXPECT_FALSE(one.rbBezugAuswahl->isEnabled());
    EXPECT_FALSE(one.rbBezugLetztes->isEnabled());
    EXPECT_TRUE(one.rbBezugDesign->isChecked());
    EXPECT_EQ(one.Flags(), unsigned(alRefDesign));

    TDlgAusrichten two(2, nullptr, &Store);
    EXPECT_TRUE(two.rbBezugAuswahl->isEnabled());
    EXPECT_TRUE(two.rbBezugAuswahl->isChecked());
}

TEST_F(DlgAusrichtenTest, ClickedChoicesGiveTheFlags)
{
    AllowDistribution(1);
    TDlgAusrichten dialog(4, nullptr, &Store);
    // The dialog is shown, so that the clicks reach laid-out buttons.
    dialog.show();
    Click(dialog, "rbHRechts");
    Click(dialog, "rbVMitte");
    Click(dialog, "rbBezugLetztes");
    EXPECT_EQ(dialog.Flags(), unsigned(alRight | alCenterV | alRefLastSelected));

    // The distribution page is brought to the front before its buttons are clicked.
    dialog.pcAusrichten->setCurrentWidget(dialog.tsVerteilen);
    Click(dialog, "rbDHAbstand");
    Click(dialog, "rbDVOben");
    Click(dialog, "cbGanzesDesign");
    EXPECT_EQ(dialog.Flags(), unsigned(alRight | alCenterV | alRefLastSelected | alDistGapH | alDistTop |
                                       alDistOverDesign));
    // Choosing "Keine" clears the horizontal alignment bit and the vertical distribution bit.
    // Every other choice stays.
    Click(dialog, "rbHKeine");
    Click(dialog, "rbDVKeine");
    EXPECT_EQ(dialog.Flags(), unsigned(alCenterV | alRefLastSelected | alDistGapH | alDistOverDesign));
}

TEST_F(DlgAusrichtenTest, CancelAndOkCloseTheDialog)
{
    TDlgAusrichten dialog(2, nullptr, &Store);
    dialog.show();
    Click(dialog, "btnCancel");
    EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
    // Cancel closed the dialog, so it is shown again before OK is tried.
    dialog.show();
    Click(dialog, "btnOK");
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
}

} // namespace
