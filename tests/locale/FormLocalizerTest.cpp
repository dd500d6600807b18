/*
 * Checks the form localizer on a hand-built dialog. Text sections are keyed by class name, and
 * their "object.property" entries replace captions, hints and list items. An empty text set
 * restores the texts the widgets had when they were built. Once installed, the localizer relabels
 * open windows on show and on every language switch and calls their AfterLocalize hook. Export
 * mode records a window's texts into the localizer's sections, except for excluded properties.
 */
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "locale/Localizer.h"
#include "locale/PlatformTexts.h"
#include "locale/dialogs/FormLocalizer.h"

namespace {

// A window named like the program's, with a menu, a hinted button and lists.
class TDlgLocTest : public QDialog, public TLocalizerForm {
    Q_OBJECT

public:
    // Only widgets with an object name are addressed by the texts; the label has none, so it must
    // keep its text.
    TDlgLocTest()
    {
        setObjectName("DlgLocTest");
        setWindowTitle("Prüfen");
        button = new QPushButton("&Neu", this);
        button->setObjectName("cmdNeu");
        button->setToolTip("Neues Element");
        combo = new QComboBox(this);
        combo->setObjectName("cbArt");
        combo->addItems({"eins", "zwei", "drei"});
        box = new QGroupBox("Ausrichtung", this);
        box->setObjectName("rgAusrichtung");
        // The radio buttons have no names; they are addressed as Items0 and Items1 of the group
        // box in creation order.
        auto* r1 = new QRadioButton("&Hochformat", box);
        auto* r2 = new QRadioButton("&Querformat", box);
        radios = {r1, r2};
        unnamed = new QLabel("bleibt", this);
    }
    // Counts relabelling passes so tests can see when the localizer ran.
    void AfterLocalize() override { ++after; }
    QPushButton* button;
    QComboBox* combo;
    QGroupBox* box;
    QList<QRadioButton*> radios;
    QLabel* unnamed;
    int after = 0;
};

class FormLocalizer : public ::testing::Test {
protected:
    // The localizer is global; loading empty text keeps one test's texts from reaching the next.
    void TearDown() override { Localizer().LoadLanguageText({}); }
};

TEST_F(FormLocalizer, AppliesCaptionsHintsAndItemsAndRestoresTheGermanTexts)
{
    TDlgLocTest dlg;
    // Five combo entries for three items: the combo grows to five. Only Items0 is given for the
    // group box.
    Localizer().LoadLanguageText("[TDlgLocTest]\nDlgLocTest.Caption=Check\ncmdNeu.Caption=&New\ncmdNeu.Hint=New element\n"
                                 "cbArt.Items0=one\ncbArt.Items1=two\ncbArt.Items2=three\ncbArt.Items3=four\ncbArt.Items4=five\n"
                                 "rgAusrichtung.Caption=Orientation\nrgAusrichtung.Items0=&Portrait\n");
    LocalizeForm(&dlg);
    EXPECT_EQ(dlg.windowTitle(), "Check");
    EXPECT_EQ(dlg.button->text(), "&New");
    EXPECT_EQ(dlg.button->toolTip(), "New element");
    ASSERT_EQ(dlg.combo->count(), 5);
    EXPECT_EQ(dlg.combo->itemText(0), "one");
    EXPECT_EQ(dlg.combo->itemText(4), "five");
    EXPECT_EQ(dlg.box->title(), "Orientation");
    EXPECT_EQ(dlg.radios[0]->text(), "&Portrait");
    EXPECT_EQ(dlg.radios[1]->text(), "&Querformat"); // Items1 missing: the second radio stays
    EXPECT_EQ(dlg.unnamed->text(), "bleibt");

    // Empty text restores the original German texts, so the localizer must have kept them from the
    // first pass.
    Localizer().LoadLanguageText({});
    LocalizeForm(&dlg);
    EXPECT_EQ(dlg.windowTitle(), "Prüfen");
    EXPECT_EQ(dlg.button->text(), "&Neu");
    EXPECT_EQ(dlg.combo->itemText(2), "drei");
    EXPECT_EQ(dlg.radios[0]->text(), "&Hochformat");
}

TEST_F(FormLocalizer, LanguageSwitchRelabelsEveryOpenWindowMenuAndHint)
{
    // Installs the localizer on the application, so shown windows are localized on show and on
    // language switches.
    InstallFormLocalizer(*qApp);
    InstallPlatformTexts();
    QMainWindow master;
    master.setObjectName("Master");
    QMenu* file = master.menuBar()->addMenu("&Datei");
    file->setObjectName("mnuDatei");
    QAction* open = file->addAction("Ö&ffnen...");
    open->setObjectName("mnuOeffnen");
    open->setToolTip("Öffnen");
    open->setStatusTip("Öffnet eine Datei");
    open->setShortcut(QKeySequence("Ctrl+O"));
    master.show();
    TDlgLocTest dlg;
    dlg.show();
    const int afterAtShow = dlg.after;
    // Showing the dialog already ran one relabelling pass.
    EXPECT_EQ(afterAtShow, 1);

    Localizer().SetLanguage(1);
    // English has no texts of these test windows: they keep their German ones.
    EXPECT_EQ(file->title(), "&Datei");
    // The shortcut's native text follows the platform texts: "Ctrl" in English, "Strg" in German.
    EXPECT_EQ(open->shortcut().toString(QKeySequence::NativeText), "Ctrl+O");
    EXPECT_EQ(dlg.after, 2);

    Localizer().SetLanguage(0);
    EXPECT_EQ(open->shortcut().toString(QKeySequence::NativeText), "Strg+O");
    // The section is named after the main window's class; the Hint splits at "|" into tool tip and
    // status tip.
    Localizer().LoadLanguageText("[QMainWindow]\nmnuDatei.Caption=&File\nmnuOeffnen.Caption=&Open...\n"
                                 "mnuOeffnen.Hint=Open|Opens a file\n");
    LocalizeForm(&master);
    EXPECT_EQ(file->title(), "&File");
    EXPECT_EQ(open->text(), "&Open...");
    EXPECT_EQ(open->toolTip(), "Open");
    EXPECT_EQ(open->statusTip(), "Opens a file");
}

TEST_F(FormLocalizer, ExportModeWritesTheWindowTextsUnlessExcluded)
{
    TDlgLocTest dlg;
    // Export mode is on only for this one localizer pass.
    Localizer().SetResWrite(true);
    Localizer().ExcludeProperty("TDlgLocTest", "cbArt", "Items");
    LocalizeForm(&dlg);
    Localizer().SetResWrite(false);
    EXPECT_EQ(Localizer().GetSectionText("TDlgLocTest", "cmdNeu.Caption"), "&Neu");
    EXPECT_EQ(Localizer().GetSectionText("TDlgLocTest", "DlgLocTest.Caption"), "Prüfen");
    EXPECT_EQ(Localizer().GetSectionText("TDlgLocTest", "rgAusrichtung.Items1"), "&Querformat");
    // The excluded combo items are not written, so the lookup returns the localizer's placeholder
    // text.
    EXPECT_EQ(Localizer().GetSectionText("TDlgLocTest", "cbArt.Items0"), "kein Defaultwert definiert");
}

} // namespace

#include "FormLocalizerTest.moc"
