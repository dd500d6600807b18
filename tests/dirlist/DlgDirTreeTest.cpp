// The listing dialog through its widgets: a 10,000-file folder listed in the worker with
// progress, cancelled half-way, listed again, checked, laid out and taken.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <atomic>

#include "DirListTestSupport.h"
#include "dirlist/dialogs/DlgDirTree.h"

namespace {

// The big tree is built once for the whole suite in a static temporary folder, shared by every
// test and deleted in TearDownTestSuite.
class DlgDirTreeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        FDir = new QTemporaryDir;
        MakeBigTree(FDir->path());
    }
    static void TearDownTestSuite()
    {
        delete FDir;
        FDir = nullptr;
    }
    // The entry hook captures this and the dialog, so it is cleared after each test so that no
    // later listing calls into freed objects.
    void TearDown() override { TDlgDirTree::SetEntryHook(nullptr); }

    // Pauses the listing at the given entry until released or cancelled.
    void PauseAt(int entry, TDlgDirTree& dialog)
    {
        // The hook runs in the listing worker; at the chosen entry it sets FPaused and then sleeps
        // in 1 ms steps until FRelease is set or the dialog asks for cancelling. This keeps the
        // worker parked while the GUI thread goes on.
        TDlgDirTree::SetEntryHook([this, entry, &dialog](int entries) {
            if (entries != entry)
                return;
            FPaused = true;
            while (!FRelease && !dialog.CancelRequested())
                QThread::msleep(1);
        });
    }
    // Types the folder into the combo box and presses Weiter, which starts the listing from page
    // 0.
    void StartListing(TDlgDirTree& dialog, const QString& folder)
    {
        dialog.cbLaufwerk->setEditText(folder);
        QTest::mouseClick(dialog.btnWeiter, Qt::LeftButton);
    }

    static QTemporaryDir* FDir;
    // Both flags are atomic because the worker thread writes FPaused and reads FRelease while the
    // test thread reads and writes them too.
    std::atomic<bool> FPaused{false};
    std::atomic<bool> FRelease{false};
};
QTemporaryDir* DlgDirTreeTest::FDir = nullptr;

} // namespace

TEST_F(DlgDirTreeTest, ListingShowsProgressAndCancelsBeforeItEnds)
{
    TDlgDirTree dialog;
    dialog.show();
    // Pausing at entry 300 makes the count label show exactly 300 while the test looks at it.
    PauseAt(300, dialog);
    StartListing(dialog, FDir->path());
    ASSERT_TRUE(dialog.Listing());
    // The window goes on handling events while the worker runs.
    QTRY_VERIFY(FPaused.load());
    QTest::qWait(80); // a few progress ticks
    EXPECT_TRUE(dialog.pbLesen->isVisible());
    EXPECT_TRUE(dialog.lblAnzahl->text().contains(QStringLiteral("300"))) << dialog.lblAnzahl->text().toStdString();
    // Nothing starts a second listing meanwhile.
    EXPECT_FALSE(dialog.btnWeiter->isEnabled());
    EXPECT_FALSE(dialog.cbLaufwerk->isEnabled());
    EXPECT_FALSE(dialog.btnDurchsuchen->isEnabled());
    // Clicking the disabled Weiter button must not change the page.
    dialog.btnWeiter->click();
    EXPECT_EQ(dialog.Page(), 0);

    ASSERT_TRUE(dialog.btnLesenAbbrechen->isEnabled());
    // Cancelling sets the dialog's cancel request, which also releases the paused hook so the
    // worker can finish.
    QTest::mouseClick(dialog.btnLesenAbbrechen, Qt::LeftButton);
    QTRY_VERIFY(!dialog.Listing());
    EXPECT_EQ(dialog.Page(), 0);
    // A cancelled listing leaves no root, an empty tree view, a hidden progress bar and Weiter
    // enabled again.
    EXPECT_EQ(dialog.Root(), nullptr);
    EXPECT_FALSE(dialog.pbLesen->isVisible());
    EXPECT_TRUE(dialog.btnWeiter->isEnabled());
    EXPECT_EQ(dialog.tvBaum->topLevelItemCount(), 0);
}

TEST_F(DlgDirTreeTest, ClosingDuringAListingStopsIt)
{
    auto dialog = std::make_unique<TDlgDirTree>();
    dialog->show();
    PauseAt(100, *dialog);
    StartListing(*dialog, FDir->path());
    QTRY_VERIFY(FPaused.load());
    // Abbrechen closes the dialog while the worker is parked; Listing() is checked at once, with
    // no waiting, so closing must already have stopped the worker.
    QTest::mouseClick(dialog->btnAbbrechen, Qt::LeftButton);
    EXPECT_FALSE(dialog->Listing());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // Destroying the dialog right away shows that no worker is left writing into it.
    dialog.reset(); // nothing left running that writes into it
}

TEST_F(DlgDirTreeTest, TreeChecksLayoutAndFinish)
{
    TDlgDirTree dialog;
    dialog.show();
    EXPECT_FALSE(dialog.btnZurueck->isEnabled());
    EXPECT_TRUE(dialog.btnWeiter->text().startsWith(QStringLiteral("Weiter")));
    StartListing(dialog, FDir->path());
    // The full listing of over 10,000 entries may take a while, so it is given up to 60 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.Listing(), 60000);
    ASSERT_EQ(dialog.Page(), 1);
    ASSERT_EQ(dialog.tvBaum->topLevelItemCount(), 1);
    QTreeWidgetItem* root = dialog.tvBaum->topLevelItem(0);
    // The root's 10 children are the folders d0 to d9 made by MakeBigTree.
    ASSERT_EQ(root->childCount(), 10);
    QTreeWidgetItem* d0 = root->child(0);
    QTreeWidgetItem* e0 = d0->child(0);
    QTreeWidgetItem* file = e0->child(0);
    EXPECT_EQ(file->text(0), QStringLiteral("f0.txt"));
    // Sizes are shown in whole kilobytes, rounded up.
    EXPECT_EQ(file->text(1), QStringLiteral("1 KB"));

    // Unchecking a folder unchecks what is in it; checking a file checks its way up.
    d0->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(e0->checkState(0), Qt::Unchecked);
    EXPECT_EQ(file->checkState(0), Qt::Unchecked);
    // Unchecking one child does not uncheck its parent.
    EXPECT_EQ(root->checkState(0), Qt::Checked);
    file->setCheckState(0, Qt::Checked);
    EXPECT_EQ(e0->checkState(0), Qt::Checked);
    EXPECT_EQ(d0->checkState(0), Qt::Checked);
    EXPECT_EQ(e0->child(1)->checkState(0), Qt::Unchecked);

    QTest::mouseClick(dialog.btnKeiner, Qt::LeftButton);
    EXPECT_EQ(root->checkState(0), Qt::Checked); // the first entry stays
    EXPECT_EQ(d0->checkState(0), Qt::Unchecked);
    QTest::mouseClick(dialog.btnAlle, Qt::LeftButton);
    EXPECT_EQ(file->checkState(0), Qt::Checked);
    // Only the first folder and its first subfolder's files.
    for (int i = 1; i < 10; ++i)
        root->child(i)->setCheckState(0, Qt::Unchecked);
    for (int i = 1; i < 10; ++i)
        d0->child(i)->setCheckState(0, Qt::Unchecked);

    QTest::mouseClick(dialog.btnWeiter, Qt::LeftButton);
    ASSERT_EQ(dialog.Page(), 2);
    EXPECT_TRUE(dialog.btnZurueck->isEnabled());
    EXPECT_EQ(dialog.btnWeiter->text(), QStringLiteral("Fertigstellen"));
    const TKtTreeData& data = dialog.Data();
    // Data holds every listed entry, checked or not; only the Checked flag tells them apart.
    EXPECT_EQ(int(data.Items.size()), kBigTreeFiles + kBigTreeFolders + 1);
    int checked = 0;
    for (const TKtTreeItem& item : data.Items)
        checked += item.Checked ? 1 : 0;
    // The checked entries are the root, d0, e0 and e0's 100 files: 103 in all.
    EXPECT_EQ(checked, 1 + 1 + 1 + 100);
    EXPECT_FALSE(data.Images().empty());

    // The time needs the date.
    dialog.cbUhrzeit->setChecked(true);
    EXPECT_TRUE(data.ShowTime());
    dialog.cbDatum->setChecked(false);
    EXPECT_FALSE(dialog.cbUhrzeit->isEnabled());
    EXPECT_FALSE(data.ShowTime());
    // Choosing three columns updates the dialog's data at once, before Fertigstellen is pressed.
    dialog.rb3Spalten->click();
    EXPECT_EQ(data.Columns(), 3);
    dialog.cbTyp->click();
    EXPECT_TRUE(data.ShowType);
    // The preview draws the listing.
    const QImage preview = dialog.imgVorschau->pixmap().toImage();
    int dark = 0;
    for (int y = 0; y < preview.height(); ++y)
        for (int x = 0; x < preview.width(); ++x)
            dark += qGray(preview.pixel(x, y)) < 100 ? 1 : 0;
    // More than 200 dark pixels means the preview actually drew the listing text.
    EXPECT_GT(dark, 200);

    // On the last page Weiter reads Fertigstellen and accepts the dialog.
    QTest::mouseClick(dialog.btnWeiter, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// Data given before the dialog is shown opens it straight on the layout page, and Zurueck is
// disabled because there is no listing page to go back to.
TEST_F(DlgDirTreeTest, ExistingDataOpenOnTheLayoutPageWithoutWayBack)
{
    TKtTreeData data = SampleTreeData();
    data.SetColumns(2);
    data.SetShowDate(false);
    TFont font;
    font.Name = QStringLiteral("Arial");
    font.PixelsPerInch = 72;
    font.SetSize(8);
    TDlgDirTree dialog;
    dialog.SetData(data, font);
    dialog.show();
    EXPECT_EQ(dialog.Page(), 2);
    EXPECT_FALSE(dialog.btnZurueck->isEnabled());
    EXPECT_TRUE(dialog.rb2Spalten->isChecked());
    EXPECT_FALSE(dialog.cbDatum->isChecked());
    // With the date switched off in the data, the time checkbox starts disabled.
    EXPECT_FALSE(dialog.cbUhrzeit->isEnabled());
    dialog.cbIcons->click();
    EXPECT_FALSE(dialog.Data().ShowIcons);
    QTest::mouseClick(dialog.btnWeiter, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Accepting keeps all the items; only the layout switches change.
    EXPECT_EQ(dialog.Data().Items.size(), data.Items.size());
}
