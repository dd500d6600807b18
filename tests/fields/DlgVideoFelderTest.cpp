/*
 * Exercises the field-list dialog TDlgVideoFelder: its initial contents, adding, renaming,
 * deleting and moving fields, and editing through the installed dialog handler. Modal text prompts
 * are answered by a zero-delay timer that fires inside the prompt's own event loop, while delete
 * confirmations come from TFakeUiServices. The fixture hands the dialog three fields, which get
 * the ids 100001 to 100003. It clears the "Felder" settings section before and after each test, so
 * names saved as defaults cannot leak between tests.
 */
#include <QApplication>
#include <QCheckBox>
#include <QInputDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

#include "fields/TFeldListe.h"
#include "fields/dialogs/DlgVideoFelder.h"
#include "settings/KtRegIniFile.h"
#include "support/FakeUiServices.h"

namespace {

// Answers the next text prompt once it is up: with the text, or cancels it (no text).
// Records what the prompt showed. The context ends the wait if no prompt came.
struct TPrompt {
    // The prompt's window title, label text and the text it was opened with.
    QString Title, Label, Preset;
    // Tells "no prompt appeared" apart from a prompt that showed empty texts.
    bool Shown = false;
};
// Must be called before the click that opens the prompt: the zero-delay timer only runs once the
// prompt's modal loop processes events. An empty optional rejects; a present string, even an empty
// one, is accepted with that text. The lambda holds seen by reference, so the caller's TPrompt
// must outlive the click.
void AnswerPrompt(QObject* context, TPrompt& seen, std::optional<QString> answer)
{
    // Resets the record so a Shown left over from an earlier call cannot satisfy the next check.
    seen = {};
    QTimer::singleShot(0, context, [&seen, answer] {
        auto* prompt = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        // An ASSERT inside the lambda only returns from the lambda; it marks the test failed but
        // does not stop it.
        ASSERT_NE(prompt, nullptr);
        seen = {prompt->windowTitle(), prompt->labelText(), prompt->textValue(), true};
        if (answer) {
            prompt->setTextValue(*answer);
            prompt->accept();
        } else {
            prompt->reject();
        }
    });
}

class DlgVideoFelderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Removes default names saved by earlier tests, since they could change what the dialog or
        // a fresh list loads.
        Settings().DeleteSection("Felder");
        // Clears the fake's recorded questions and preset answer.
        TFakeUiServices::Instance().Clear();
        FFields.AddField("Titel", "Casablanca");
        FFields.AddField("Dauer", "102");
        FFields.AddField("Jahr", "1942");
        FDialog.SetFields(FFields);
    }
    void TearDown() override
    {
        // Drops any handler set by InstallFieldListDialog, so Edit in later tests does not open
        // the dialog.
        SetFieldListDialogHandler(nullptr);
        Settings().DeleteSection("Felder");
    }
    // Reads the list's texts in row order, which is the order the dialog shows the names.
    QStringList Shown() const
    {
        QStringList names;
        for (int i = 0; i < FDialog.lbFelder->count(); ++i)
            names << FDialog.lbFelder->item(i)->text();
        return names;
    }
    void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    TFeldListe FFields;
    TDlgVideoFelder FDialog;
};

TEST_F(DlgVideoFelderTest, ShowsTheNamesWithTheFirstSelected)
{
    EXPECT_EQ(FDialog.windowTitle(), "Felder bearbeiten");
    EXPECT_EQ(FDialog.findChild<QListWidget*>("lbFelder"), FDialog.lbFelder);
    EXPECT_EQ(FDialog.findChild<QCheckBox*>("cbStandard")->text(), "diese Felder");
    EXPECT_FALSE(FDialog.cbStandard->isChecked());
    for (const char* name : {"btnNeu", "btnUmbenennen", "btnLoeschen", "btnSchliessen"})
        EXPECT_NE(FDialog.findChild<QPushButton*>(name), nullptr) << name;
    EXPECT_EQ(Shown(), (QStringList{"Titel", "Dauer", "Jahr"}));
    // The first row is selected on opening, so the buttons that need a field work at once.
    EXPECT_EQ(FDialog.lbFelder->currentRow(), 0);
}

TEST_F(DlgVideoFelderTest, NeuAppendsANamedFieldAndSelectsIt)
{
    TPrompt prompt;
    AnswerPrompt(&FDialog, prompt, QStringLiteral("Regie"));
    Click(FDialog.btnNeu);
    EXPECT_TRUE(prompt.Shown);
    EXPECT_EQ(prompt.Title, "Neues Feld");
    EXPECT_EQ(prompt.Label, "Bitte geben Sie den Namen des neuen Feldes ein.");
    EXPECT_EQ(prompt.Preset, "");
    // The answered name is appended at the end and becomes the current row.
    EXPECT_EQ(Shown(), (QStringList{"Titel", "Dauer", "Jahr", "Regie"}));
    EXPECT_EQ(FDialog.lbFelder->currentRow(), 3);
    // The new field gets 100004, the id after the three fixture fields, with an empty value.
    EXPECT_EQ(FDialog.Fields().IdAt(3), "100004");
    EXPECT_EQ(FDialog.Fields().ValueAt(3), "");

    // A cancelled prompt and an accepted empty name both add nothing, and NextId stays at 100005,
    // so no id is used up by a refused name.
    for (const std::optional<QString>& answer : {std::optional<QString>(), std::optional<QString>("")}) {
        AnswerPrompt(&FDialog, prompt, answer);
        Click(FDialog.btnNeu);
        EXPECT_TRUE(prompt.Shown);
        EXPECT_EQ(FDialog.Fields().Count(), 4);
        EXPECT_EQ(FDialog.Fields().NextId(), 100005);
    }
}

TEST_F(DlgVideoFelderTest, UmbenennenKeepsIdentifierAndValue)
{
    // Row 1 holds "Dauer", which the prompt must offer as its preset.
    FDialog.lbFelder->setCurrentRow(1);
    TPrompt prompt;
    AnswerPrompt(&FDialog, prompt, QStringLiteral("Laufzeit"));
    Click(FDialog.btnUmbenennen);
    EXPECT_TRUE(prompt.Shown);
    EXPECT_EQ(prompt.Title, "Feld umbenennen");
    EXPECT_EQ(prompt.Label, "Bitte geben Sie den neuen Namen des Feldes ein.");
    EXPECT_EQ(prompt.Preset, "Dauer");
    EXPECT_EQ(Shown(), (QStringList{"Titel", "Laufzeit", "Jahr"}));
    EXPECT_EQ(FDialog.lbFelder->currentRow(), 1);
    // Renaming keeps the id 100002 and the value "102" of the field.
    EXPECT_EQ(FDialog.Fields().IdAt(1), "100002");
    EXPECT_EQ(FDialog.Fields().ValueAt(1), "102");

    // A double click on a name asks too; an empty answer changes nothing.
    FDialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&FDialog));
    // QString() is a present but empty answer, so the prompt is accepted with empty text rather
    // than cancelled.
    AnswerPrompt(&FDialog, prompt, QString());
    QListWidget* list = FDialog.lbFelder;
    const QPoint at = list->visualItemRect(list->item(2)).center();
    // The view takes a double click only on the item its press chose.
    QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(prompt.Shown);
    EXPECT_EQ(prompt.Preset, "Jahr");
    EXPECT_EQ(Shown(), (QStringList{"Titel", "Laufzeit", "Jahr"}));
}

TEST_F(DlgVideoFelderTest, LoeschenAsksFirst)
{
    TFakeUiServices& ui = TFakeUiServices::Instance();
    FDialog.lbFelder->setCurrentRow(1);
    // The fake declines the confirmation, so the field must stay.
    ui.Answer = false;
    Click(FDialog.btnLoeschen);
    // Exactly one question is asked, with this text.
    EXPECT_EQ(ui.Questions, QStringList{QStringLiteral("Soll das ausgewählte Feld wirklich gelöscht werden?")});
    EXPECT_EQ(FDialog.Fields().Count(), 3);

    ui.Answer = true;
    Click(FDialog.btnLoeschen);
    EXPECT_EQ(Shown(), (QStringList{"Titel", "Jahr"}));
    // The deleted field's id 100002 is gone and the remaining fields keep their own ids and
    // values.
    EXPECT_EQ(FDialog.Fields().Ids(), (QStringList{"100001", "100003"}));
    EXPECT_EQ(FDialog.Fields().Values(), (QStringList{"Casablanca", "1942"}));

    // Two further confirmed deletions empty the list; each one relies on a row still being
    // selected after the previous deletion.
    Click(FDialog.btnLoeschen);
    Click(FDialog.btnLoeschen);
    EXPECT_EQ(FDialog.Fields().Count(), 0);
    EXPECT_EQ(FDialog.lbFelder->count(), 0);

    // With nothing left, the buttons that need a field do nothing.
    ui.Clear();
    Click(FDialog.btnLoeschen);
    Click(FDialog.btnUmbenennen);
    Click(FDialog.btnRauf);
    Click(FDialog.btnRunter);
    EXPECT_TRUE(ui.Questions.isEmpty());
    EXPECT_EQ(FDialog.Fields().Count(), 0);
}

TEST_F(DlgVideoFelderTest, ArrowsMoveTheWholeFieldWithinTheEnds)
{
    // Row 0 is current after opening, so moving up has no effect.
    Click(FDialog.btnRauf); // first field: stays
    EXPECT_EQ(Shown(), (QStringList{"Titel", "Dauer", "Jahr"}));
    Click(FDialog.btnRunter);
    EXPECT_EQ(Shown(), (QStringList{"Dauer", "Titel", "Jahr"}));
    EXPECT_EQ(FDialog.lbFelder->currentRow(), 1);
    // Ids and values move with the name, not only the displayed text.
    EXPECT_EQ(FDialog.Fields().Ids(), (QStringList{"100002", "100001", "100003"}));
    EXPECT_EQ(FDialog.Fields().Values(), (QStringList{"102", "Casablanca", "1942"}));
    Click(FDialog.btnRunter);
    Click(FDialog.btnRunter); // last field: stays
    EXPECT_EQ(Shown(), (QStringList{"Dauer", "Jahr", "Titel"}));
    EXPECT_EQ(FDialog.lbFelder->currentRow(), 2);
    Click(FDialog.btnRauf);
    EXPECT_EQ(Shown(), (QStringList{"Dauer", "Titel", "Jahr"}));
    EXPECT_EQ(FDialog.lbFelder->currentRow(), 1);
}

// Edit through the installed dialog: the copy is taken over however the dialog closes, and
// the names become the default only with cbStandard checked.
TEST_F(DlgVideoFelderTest, EditTakesTheCopyAndSavesDefaultsOnRequest)
{
    // Makes Edit show TDlgVideoFelder modally; the timers below act inside that modal loop.
    InstallFieldListDialog();
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TDlgVideoFelder*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Moves "Jahr" from row 2 to row 1, then closes with Escape.
        dialog->lbFelder->setCurrentRow(2);
        QTest::mouseClick(dialog->btnRauf, Qt::LeftButton);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    // Even when closed with Escape, the reordered copy is taken over and Edit reports true.
    EXPECT_TRUE(FFields.Edit());
    EXPECT_EQ(FFields.Names(), (QStringList{"Titel", "Jahr", "Dauer"}));
    // The -1 default comes back because nothing was saved while cbStandard was unchecked.
    EXPECT_EQ(Settings().ReadInteger("Felder", "Anzahl", -1), -1);

    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TDlgVideoFelder*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->cbStandard->setChecked(true);
        QTest::mouseClick(dialog->btnSchliessen, Qt::LeftButton);
    });
    EXPECT_TRUE(FFields.Edit());
    // Checking cbStandard before closing stores the three names as the defaults.
    EXPECT_EQ(Settings().ReadInteger("Felder", "Anzahl", -1), 3);
    TFeldListe fresh;
    fresh.LoadNames();
    EXPECT_EQ(fresh.Names(), (QStringList{"Titel", "Jahr", "Dauer"}));
    // Only names are stored, so a list loaded from settings has empty values.
    EXPECT_EQ(fresh.Values(), (QStringList{"", "", ""}));
}

} // namespace
