// Design tabs, the label-type change and the close query.

#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>

#include "EditorWindowTestSupport.h"

namespace {

// 2 x 2 labels of 90 x 50 mm.
TEtikett FourLabels()
{
    // Returned by value, so each test gets a fresh sheet to alter; SetRows(1) on it gives a
    // two-label sheet that allows only two designs.
    TEtikett sheet;
    sheet.SetName(QStringLiteral("Vier"));
    sheet.SetLabelWidth(90);
    sheet.SetLabelHeight(50);
    sheet.SetColumns(2);
    sheet.SetRows(2);
    return sheet;
}

// Collects the captions in bar order, so one comparison checks both the count and the order of the
// tabs.
QStringList TabTexts(QTabBar& tabs)
{
    QStringList texts;
    for (int i = 0; i < tabs.count(); ++i)
        texts << tabs.tabText(i);
    return texts;
}

} // namespace

TEST_F(EditorWindowTest, OneLabelSheetShowsZoomButtonsInsteadOfTabs)
{
    // The default sheet has one label.
    EXPECT_FALSE(Child->Tabs().isVisibleTo(Child.get()));
    // isVisibleTo asks whether the widget would show inside the window, which doesn't depend on
    // the window's own state.
    EXPECT_FALSE(Child->AddDesignButton()->isVisibleTo(Child.get()));
    auto* zoomBar = Child->findChild<QWidget*>(QStringLiteral("ZoomBar"));
    ASSERT_NE(zoomBar, nullptr);
    EXPECT_TRUE(zoomBar->isVisibleTo(Child.get()));
    // Applying a sheet of four labels turns the tabs on, and the template takes the size of one
    // label, 90 x 50 mm.
    ASSERT_TRUE(Child->ApplySheet(FourLabels()));
    EXPECT_TRUE(Child->Tabs().isVisibleTo(Child.get()));
    EXPECT_FLOAT_EQ(Surface().TemplateWidth(), 90);
    EXPECT_FLOAT_EQ(Surface().TemplateHeight(), 50);
}

TEST_F(EditorWindowTest, TabsAddRenameMoveAndDelete)
{
    ASSERT_TRUE(Child->ApplySheet(FourLabels()));
    // The fake services record each question and answer with the preset Answer, so no dialog
    // blocks the test.
    auto& ui = TFakeUiServices::Instance();
    QTabBar& tabs = Child->Tabs();

    // A design with figures asks whether to copy them.
    AddRect(10, 10, 10, 10);
    // Answering yes copies the figures, so the new design holds the one rectangle.
    ui.Answer = true;
    QTest::mouseClick(Child->AddDesignButton(), Qt::LeftButton);
    ASSERT_EQ(ui.Questions.size(), 1);
    EXPECT_EQ(ui.Questions[0], QStringLiteral("Sollen die aktuellen Elemente auf das neue Design kopiert werden?"));
    // The new design becomes current in the document and in the tab bar alike; index 1 is the
    // second design.
    EXPECT_EQ(Child->Document().CurrentIndex(), 1);
    EXPECT_EQ(Design().FigureCount(), 1);
    EXPECT_EQ(tabs.currentIndex(), 1);
    Child->AddDesign(); // empty design: no question
    EXPECT_EQ(ui.Questions.size(), 2);
    // Names run "Design n", n being one above the tab's index.
    EXPECT_EQ(TabTexts(tabs), (QStringList{"Design 1", "Design 2", "Design 3"}));

    // Renaming trims and keeps 30 characters.
    Child->FInputText = [](const QString&, const QString&, const QString& text) -> std::optional<QString> {
        // The rename dialog opens pre-filled with the current name.
        EXPECT_EQ(text, QStringLiteral("Design 3"));
        // Spaces around the name and more than 30 characters test the trim and the cut together.
        return QStringLiteral("  Ein sehr langer Name, der mehr als dreißig Zeichen hat  ");
    };
    Child->RenameDesign();
    // After trimming, only the first 30 characters stay.
    EXPECT_EQ(tabs.tabText(2), QStringLiteral("Ein sehr langer Name, der mehr"));
    EXPECT_EQ(tabs.tabText(2).size(), 30);

    // Moving left keeps the design current.
    Child->MoveDesignLeft();
    // The renamed design swaps with its left neighbour, and the tab index follows it from 2 to 1.
    EXPECT_EQ(TabTexts(tabs), (QStringList{"Design 1", "Ein sehr langer Name, der mehr", "Design 2"}));
    EXPECT_EQ(tabs.currentIndex(), 1);
    // The first call moves it back to index 2; the second, at the end, leaves it there.
    Child->MoveDesignRight();
    Child->MoveDesignRight(); // already last
    EXPECT_EQ(tabs.currentIndex(), 2);

    // A click on a tab switches designs and clears the selection of the one left.
    Child->Document().Design(0).SelectAll();
    // A real click at the tab's centre, so the tab bar itself drives the switch.
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(0).center());
    EXPECT_EQ(Child->Document().CurrentIndex(), 0);
    Design().SelectAll();
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(1).center());
    EXPECT_EQ(Child->Document().CurrentIndex(), 1);
    EXPECT_EQ(Child->Document().Design(0).SelectedCount(), 0);

    // Deleting the first design selects the one that is then first.
    Child->SelectDesign(0);
    // Removing asks for confirmation, naming the design; Answer true confirms.
    ui.Answer = true;
    QTest::mouseClick(Child->RemoveDesignButton(), Qt::LeftButton);
    EXPECT_EQ(ui.Questions.last(), QStringLiteral("Soll das Design Design 1 wirklich entfernt werden?"));
    // Of three designs, two remain, and index 0 now holds the former second one.
    EXPECT_EQ(Child->Document().DesignCount(), 2);
    EXPECT_EQ(Child->Document().CurrentIndex(), 0);
    EXPECT_EQ(tabs.currentIndex(), 0);
    EXPECT_EQ(TabTexts(tabs), (QStringList{"Design 2", "Ein sehr langer Name, der mehr"}));
    // Deleting a later one selects the one before it.
    Child->SelectDesign(1);
    Child->RemoveDesign();
    EXPECT_EQ(Child->Document().CurrentIndex(), 0);
    // The last design cannot go.
    EXPECT_FALSE(Child->RemoveDesignButton()->isEnabled());
    // A direct call also leaves the single design in place, not only the disabled button.
    Child->RemoveDesign();
    EXPECT_EQ(Child->Document().DesignCount(), 1);
    EXPECT_TRUE(Child->Modified());
}

TEST_F(EditorWindowTest, NewDesignFillsTheGapAndStopsWhenTheSheetIsFull)
{
    TEtikett two = FourLabels();
    // One row of two labels allows at most two designs.
    two.SetRows(1);
    ASSERT_TRUE(Child->ApplySheet(two));
    Child->AddDesign();
    EXPECT_EQ(Child->Document().DesignCount(), 2);
    // With as many designs as labels, the button is disabled and a further AddDesign does nothing.
    EXPECT_FALSE(Child->AddDesignButton()->isEnabled());
    Child->AddDesign();
    EXPECT_EQ(Child->Document().DesignCount(), 2);

    ASSERT_TRUE(Child->ApplySheet(FourLabels()));
    Child->AddDesign();
    TFakeUiServices::Instance().Answer = true;
    Child->SelectDesign(1);
    Child->RemoveDesign(); // "Design 2" goes
    Child->AddDesign();
    // The new design takes the free name "Design 2" rather than a number above the highest.
    EXPECT_EQ(Child->Document().DesignName(Child->Document().CurrentIndex()), QStringLiteral("Design 2"));
}

TEST_F(EditorWindowTest, TabMenuRenamesAndMoves)
{
    ASSERT_TRUE(Child->ApplySheet(FourLabels()));
    Child->AddDesign();
    // TabMenu is the tab bar's context menu; its actions are looked up by object name.
    QMenu* menu = Child->TabMenu();
    ASSERT_NE(menu, nullptr);
    auto* left = menu->findChild<QAction*>(QStringLiteral("mnuTabLinks"));
    ASSERT_NE(left, nullptr);
    // Moving the current second design left puts "Design 2" at index 0 and keeps it current.
    left->trigger();
    EXPECT_EQ(Child->Document().DesignName(0), QStringLiteral("Design 2"));
    EXPECT_EQ(Child->Document().CurrentIndex(), 0);
}

TEST_F(EditorWindowTest, LabelTypeChangeNeedsRoomForEveryDesign)
{
    ASSERT_TRUE(Child->ApplySheet(FourLabels()));
    Child->AddDesign();
    Child->AddDesign();
    TEtikett two = FourLabels();
    two.SetRows(1);
    // The stock hook receives the current sheet and returns a two-label sheet, too small for three
    // designs.
    Child->FSelectStock = [&](const TEtikett& current) -> std::optional<TEtikett> {
        EXPECT_FLOAT_EQ(current.LabelWidth(), 90);
        return two;
    };
    Child->ChangeLabelType();
    // The change is refused with one warning, and the sheet keeps its two rows.
    EXPECT_EQ(TFakeUiServices::Instance().Warnings.size(), 1);
    EXPECT_EQ(Child->Sheet().Rows(), 2);

    // The same 2 x 2 layout with wider labels has room for all three designs.
    TEtikett wide = FourLabels();
    wide.SetLabelWidth(120);
    Child->FSelectStock = [&](const TEtikett&) -> std::optional<TEtikett> { return wide; };
    Child->ChangeLabelType();
    // Sheet and template take 120 mm; the next check expects the view's middle pixel at half of
    // that, 60 mm, within 1 mm.
    EXPECT_FLOAT_EQ(Child->Sheet().LabelWidth(), 120);
    EXPECT_FLOAT_EQ(Surface().TemplateWidth(), 120);
    // The label is in view.
    EXPECT_NEAR(Canvas().PixelToX(Surface().ClientWidth() / 2), 60, 1);
    // A cancelled dialog changes nothing.
    Child->FSelectStock = [](const TEtikett&) -> std::optional<TEtikett> { return std::nullopt; };
    Child->ChangeLabelType();
    EXPECT_FLOAT_EQ(Child->Sheet().LabelWidth(), 120);
}

TEST_F(EditorWindowTest, CloseQueryAnswers)
{
    // The hooks read these by reference, so each phase can change the answer and whether saving
    // works.
    int saves = 0;
    bool saveWorks = false;
    int answer = QMessageBox::Cancel;
    QString asked;
    // Records the question and returns the preset button.
    Child->FAskSave = [&](const QString& text) {
        asked = text;
        return answer;
    };
    // Only a save reporting success clears the flag, so CloseQuery sees a clean document only
    // then.
    Child->FSaveDocument = [&] {
        ++saves;
        if (saveWorks)
            Child->Document().SetModified(false);
        return saveWorks;
    };
    // Nothing to save: no question.
    EXPECT_TRUE(Child->CloseQuery());
    EXPECT_TRUE(asked.isEmpty());

    // A figure, a file name and the modified flag make the document need saving; the file name
    // shows up in the question.
    AddRect(10, 10, 10, 10);
    Child->Document().SetFileName(QStringLiteral("/tmp/etikett.lab"));
    Child->Document().SetModified(true);
    answer = QMessageBox::Cancel;
    // Cancel keeps the window open.
    EXPECT_FALSE(Child->CloseQuery());
    EXPECT_EQ(asked, QStringLiteral("Die Datei /tmp/etikett.lab wurde noch nicht gespeichert. "
                                    "Wollen Sie sie jetzt speichern?"));
    // A save that fails keeps the window open.
    answer = QMessageBox::Yes;
    EXPECT_FALSE(Child->CloseQuery());
    // Yes calls the save hook once; its false result keeps the window open and the document
    // modified.
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(Child->Modified());
    saveWorks = true;
    // With a working save the same answer lets the close go on; the hook has run twice in all.
    EXPECT_TRUE(Child->CloseQuery());
    EXPECT_EQ(saves, 2);

    Child->Document().SetModified(true);
    answer = QMessageBox::No;
    EXPECT_TRUE(Child->CloseQuery());
    EXPECT_TRUE(Child->Modified()); // the close goes on; the answer changes nothing
}

TEST_F(EditorWindowTest, FailingFileSaveKeepsTheWindowOpen)
{
    // Always answers Yes, so close() goes through the window's own save.
    Child->FAskSave = [](const QString&) { return int(QMessageBox::Yes); };
    AddRect(10, 10, 10, 10);
    // A folder that does not exist cannot take the file.
    Child->Document().SetFileName(QStringLiteral("/nonexistent-folder/x/etikett.lab"));
    Child->Document().SetModified(true);
    // close() returns false when the close is refused; the window stays visible and modified, and
    // one error is recorded.
    EXPECT_FALSE(Child->close());
    EXPECT_TRUE(Child->isVisible());
    EXPECT_TRUE(Child->Modified());
    EXPECT_EQ(TFakeUiServices::Instance().Errors.size(), 1);
}
