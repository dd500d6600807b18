/*
 * Tests for saving a document as a template and for the template manager dialog, working in a
 * temporary folder. Description prompts are answered through WhenModalShows on QInputDialog, and
 * confirmations, messages and errors go through the fake UI services. The expectations show that
 * templates are stored as numbered STIL<n>.sty files in save order. TTemplateStore reads the same
 * folder, so it can confirm what the dialog renamed or deleted.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QInputDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "StocksTestSupport.h"
#include "stocks/TemplateStore.h"
#include "stocks/dialogs/TDlgVorlagenVerwalten.h"

namespace {
void WriteDocument(const QString& path)
{
    QFile f(path);
    // ASSERT_TRUE inside a void helper only returns from the helper when the file cannot be
    // opened.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("label document");
}

// Answers the next input dialog; an empty title expectation skips the check.
void AnswerWhenAsked(const QString& title, const QString& expectedPreset, const QString& answer, bool accept = true)
{
    WhenModalShows<QInputDialog>([=](QInputDialog& d) {
        EXPECT_EQ(d.windowTitle(), title);
        EXPECT_EQ(d.textValue(), expectedPreset);
        // Setting the answer before accepting makes the dialog return it as the entered text.
        d.setTextValue(answer);
        if (accept)
            d.accept();
        else
            d.reject();
    });
}

class TemplatesDialogTest : public StocksSettingsTest {
protected:
    // The Styles subfolder is not created by the test itself.
    QString Folder() const { return FDir.path() + "/Styles/"; }
    QTemporaryDir FDir;
};
} // namespace

TEST_F(TemplatesDialogTest, SaveAsTemplateAsksForTheDescription)
{
    TFakeUiServices& ui = TFakeUiServices::Instance();
    // The prompt is titled "Neue Vorlage" and offers "Neu" as the preset description.
    AnswerWhenAsked("Neue Vorlage", "Neu", "Adressen");
    EXPECT_TRUE(SaveAsTemplate(nullptr, WriteDocument, Folder()));
    EXPECT_EQ(ui.Messages, QStringList{"Vorlage wurde gespeichert"});
    // The first saved template is stored as STIL1.sty.
    EXPECT_TRUE(QFile::exists(Folder() + "STIL1.sty"));

    ui.Clear();
    // An empty description is refused with an error, and no success message is shown.
    AnswerWhenAsked("Neue Vorlage", "Neu", "");
    EXPECT_FALSE(SaveAsTemplate(nullptr, WriteDocument, Folder()));
    EXPECT_EQ(ui.Errors, QStringList{"Vorlage ohne Namen kann nicht gespeichert werden"});
    EXPECT_TRUE(ui.Messages.isEmpty());

    // Cancelling returns false without adding anything, so the folder still holds one template.
    AnswerWhenAsked("Neue Vorlage", "Neu", "Abgebrochen", false);
    EXPECT_FALSE(SaveAsTemplate(nullptr, WriteDocument, Folder()));
    EXPECT_EQ(TTemplateStore(Folder()).Templates().size(), 1u);
}

TEST_F(TemplatesDialogTest, RenamesAndDeletesThroughTheList)
{
    TTemplateStore store(Folder());
    // Saved in this order, the two templates become STIL1.sty and STIL2.sty, which the deletion
    // checks below depend on.
    store.Save("Adressen", WriteDocument);
    store.Save("Visitenkarten", WriteDocument);

    TDlgVorlagenVerwalten dlg(Folder(), nullptr);
    EXPECT_EQ(dlg.windowTitle(), "Vorlagen verwalten");
    ASSERT_EQ(dlg.lbStyles->count(), 2);
    EXPECT_EQ(dlg.lbStyles->item(0)->text(), "Adressen");
    EXPECT_EQ(dlg.lbStyles->item(1)->text(), "Visitenkarten");
    EXPECT_TRUE(dlg.BtnUmbenennen->isEnabled());

    dlg.lbStyles->setCurrentRow(1);
    // The rename prompt is preset with the current description.
    AnswerWhenAsked("Vorlage umbenennen", "Visitenkarten", "Karten");
    QTest::mouseClick(dlg.BtnUmbenennen, Qt::LeftButton);
    EXPECT_EQ(dlg.lbStyles->item(1)->text(), "Karten");
    // A fresh read of the store shows that the rename was written to disk.
    EXPECT_EQ(store.Templates()[1].Description, "Karten");

    AnswerWhenAsked("Vorlage umbenennen", "Karten", "verworfen", false);
    QTest::mouseClick(dlg.BtnUmbenennen, Qt::LeftButton);
    EXPECT_EQ(store.Templates()[1].Description, "Karten");

    TFakeUiServices& ui = TFakeUiServices::Instance();
    dlg.lbStyles->setCurrentRow(0);
    ui.Answer = false;
    // Answering No keeps both the list entry and the file.
    QTest::mouseClick(dlg.BtnLoeschen, Qt::LeftButton);
    EXPECT_EQ(ui.Questions, QStringList{"Soll die markierte Vorlage\n\n\"Adressen\"\n\nwirklich gelöscht werden?"});
    EXPECT_EQ(dlg.lbStyles->count(), 2);
    EXPECT_TRUE(QFile::exists(Folder() + "STIL1.sty"));

    ui.Answer = true;
    QTest::mouseClick(dlg.BtnLoeschen, Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(Folder() + "STIL1.sty"));
    ASSERT_EQ(dlg.lbStyles->count(), 1);
    // Reselects the remaining row so the next click deletes the second template.
    dlg.lbStyles->setCurrentRow(0);
    QTest::mouseClick(dlg.BtnLoeschen, Qt::LeftButton);
    EXPECT_EQ(dlg.lbStyles->count(), 0);
    EXPECT_FALSE(QFile::exists(Folder() + "STIL2.sty"));
    // With the list empty, neither rename nor delete is possible.
    EXPECT_FALSE(dlg.BtnUmbenennen->isEnabled());
    EXPECT_FALSE(dlg.BtnLoeschen->isEnabled());
    EXPECT_TRUE(store.Templates().empty());

    // An empty folder opens with both buttons off.
    TDlgVorlagenVerwalten empty(FDir.path() + "/Leer", nullptr);
    EXPECT_FALSE(empty.BtnLoeschen->isEnabled());
}
