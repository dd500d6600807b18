/*
 * Tests the main window the way a user does, through its buttons, menus, dialogs and events. They
 * cover the commands available without a document, and a document's whole way from the stock
 * dialog through drawing, saving, reopening, printing and closing. Further cases cover the
 * recent-files list, unreadable and dropped files, status messages, command states and language
 * switching. Modal dialogs are answered by handlers registered before the command that shows them,
 * or the master's chooser functions replace the stock, open and save dialogs. Settle follows most
 * commands so that queued updates have run before the checks.
 */
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QUrl>

#include "MainWindowTestSupport.h"
#include "document/Etifiler.h"
#include "editor/windows/TFormatToolbar.h"
#include "fields/TFeldListe.h"
#include "locale/Localizer.h"
#include "printing/dialogs/TDlgDruckauswahl.h"
#include "stocks/dialogs/TDlgSelEtikett.h"
#include "support/ModalDialogs.h"
#include "support/PdfPage.h"

namespace {

// Loads a file into a fresh document and counts the figures of its first design, or returns -1
// when loading fails, so saved results are checked apart from the open window.
int FiguresInFile(const QString& file)
{
    TLabelDocument document;
    TEtikettFiler filer(&document);
    if (!filer.LoadFromFile(file))
        return -1;
    return document.Design(0).FigureCount();
}

} // namespace

TEST_F(MainWindowTest, WithoutDocumentsOnlyNewAndOpenCanBeUsed)
{
    EXPECT_TRUE(Button("cmdNeu")->isEnabled());
    EXPECT_TRUE(Button("cmdOeffnen")->isEnabled());
    // Buttons that act on a document are disabled while none is open.
    for (const char* name : {"cmdSpeichern", "cmdDrucken", "cmdZurueck", "cmdKopieren", "cmdEinfuegen", "cmdGitter",
                             "cmdPfeil", "cmdRechteck"})
        EXPECT_FALSE(Button(name)->isEnabled()) << name;
    // Menus that need a document are hidden, while File and the language menu stay shown.
    for (const char* menu : {"mnuBearbeiten", "mnuAnsicht", "mnuFormat", "mnuFenster", "mnuFelder"})
        EXPECT_FALSE(MenuShown(menu)) << menu;
    // The language can be switched before any document is open.
    EXPECT_TRUE(MenuShown("mnuDatei"));
    EXPECT_TRUE(MenuShown("mnuSprache"));
    // File items that act on a document are hidden too, and the font box of the format toolbar is
    // disabled.
    for (const char* item : {"mnuSpeichern", "mnuSpeichernUnter", "mnuSchliessen", "mnuDrucken"})
        EXPECT_FALSE(Action(item)->isVisible()) << item;
    EXPECT_FALSE(Master->FormatToolbar()->findChild<QWidget*>("cbFontName")->isEnabled());

    // With a new document the document menus appear while the fields menu stays hidden. The arrow
    // tool is checked, and copy and undo wait for a selection and a step.
    NewDocument();
    for (const char* menu : {"mnuBearbeiten", "mnuAnsicht", "mnuFormat", "mnuFenster"})
        EXPECT_TRUE(MenuShown(menu)) << menu;
    EXPECT_FALSE(MenuShown("mnuFelder"));
    EXPECT_TRUE(Button("cmdSpeichern")->isEnabled());
    EXPECT_TRUE(Button("cmdRechteck")->isEnabled());
    EXPECT_TRUE(Button("cmdPfeil")->isChecked());
    EXPECT_FALSE(Button("cmdKopieren")->isEnabled()); // nothing selected yet
    EXPECT_FALSE(Button("cmdZurueck")->isEnabled());
    EXPECT_TRUE(Master->FormatToolbar()->findChild<QWidget*>("cbFontName")->isEnabled());
}

// The whole way of a document through the program, by its buttons, menus and dialogs.
TEST_F(MainWindowTest, CreateDrawSaveReopenPrintAndCloseAskingToSave)
{
    // "Neu": the stock dialog offers "Öffnen..." the first time; a stock is found by its size.
    bool offered = false;
    // The handler types a size into the filter and confirms. A failing ASSERT inside the lambda
    // leaves only the lambda, not the test.
    WhenModalShows<TDlgSelEtikett>([&](TDlgSelEtikett& dialog) {
        offered = dialog.BtnOeffnen->isVisible();
        QTest::keyClicks(dialog.edFilter, QStringLiteral("70 x 37"));
        ASSERT_NE(dialog.SelectedSheet(), nullptr);
        QTest::mouseClick(dialog.BtnOK, Qt::LeftButton);
    });
    Click("cmdNeu");
    EXPECT_TRUE(offered);
    ASSERT_EQ(ChildCount(), 1);
    TChild* child = Active();
    EXPECT_EQ(child->Sheet().LabelWidth(), 70);
    // The new document gets the default name followed by "[*]", the placeholder Qt replaces with a
    // mark while the window is modified.
    EXPECT_EQ(child->windowTitle(), QStringLiteral("Datei1.lab[*]"));
    EXPECT_TRUE(child->parentWidget()->isMaximized());
    EXPECT_FALSE(child->HasFile());
    EXPECT_FALSE(child->isWindowModified());

    // Two figures with the drawing tools; the new one is selected and can be copied.
    DrawWith("cmdRechteck", 10, 8, 40, 25);
    DrawWith("cmdEllipse", 30, 12, 60, 30);
    EXPECT_EQ(child->Design().FigureCount(), 2);
    EXPECT_TRUE(Button("cmdKopieren")->isEnabled());
    EXPECT_TRUE(Button("cmdZurueck")->isEnabled());
    EXPECT_TRUE(child->Modified());
    EXPECT_TRUE(child->isWindowModified());

    // "Speichern" of a new document asks for a name; the path keeps its case in the list.
    const QString path = File(QStringLiteral("Kunden Etiketten.lab"));
    // The save dialog is given the path and accepted through invokeMethod, calling the slot on the
    // modal dialog.
    WhenModalShows<QFileDialog>([&](QFileDialog& dialog) {
        dialog.selectFile(path);
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    Click("cmdSpeichern");
    // The file on disk holds both figures. The modified state is cleared, the title takes the file
    // name, and the save empties the undo list.
    EXPECT_EQ(FiguresInFile(path), 2);
    EXPECT_FALSE(child->Modified());
    EXPECT_FALSE(child->isWindowModified());
    EXPECT_EQ(child->windowTitle(), QStringLiteral("Kunden Etiketten.lab[*]"));
    EXPECT_EQ(Master->RecentFiles().Files(), QStringList{path});
    EXPECT_FALSE(child->Design().UndoList().CanUndo()); // emptied by the save
    EXPECT_FALSE(Button("cmdZurueck")->isEnabled());

    // Closing an unchanged document asks nothing.
    Action("mnuSchliessen")->trigger();
    Settle();
    EXPECT_EQ(ChildCount(), 0);
    // No question is asked because nothing changed since the save, and with no document left the
    // Edit menu hides.
    EXPECT_TRUE(Asked.isEmpty());
    EXPECT_FALSE(MenuShown("mnuBearbeiten"));

    // Reopen from the recent list.
    QAction* recent = Action("mnuLD1");
    // The first recent item shows "&1 " before the path, and triggering it reopens the file with
    // both figures, unmodified.
    ASSERT_TRUE(recent->isVisible());
    EXPECT_EQ(recent->text(), QStringLiteral("&1 ") + path);
    recent->trigger();
    Settle();
    ASSERT_EQ(ChildCount(), 1);
    child = Active();
    EXPECT_EQ(child->Design().FigureCount(), 2);
    EXPECT_TRUE(child->HasFile());
    EXPECT_FALSE(child->Modified());
    EXPECT_EQ(child->Document().FileName(), path);

    // Print to the PDF printer through the print wizard and the file question.
    WhenPrintDialogsShow(File(QStringLiteral("out.pdf")));
    Click("cmdDrucken");
    EXPECT_TRUE(QFileInfo(File(QStringLiteral("out.pdf"))).size() > 0);
    // The rendering is checked only when a PDF renderer is available. Every fourth pixel in both
    // directions is sampled, a pixel counts as dark below grey level 128, and at least one must be
    // dark.
    if (HavePdfRenderer()) {
        const QImage page = RenderPdfPage(File(QStringLiteral("out.pdf")));
        ASSERT_FALSE(page.isNull());
        int dark = 0;
        for (int y = 0; y < page.height(); y += 4)
            for (int x = 0; x < page.width(); x += 4)
                dark += qGray(page.pixel(x, y)) < 128;
        EXPECT_GT(dark, 0) << "the printed label shows the figures";
    }

    // A change, then closing the program: cancel keeps it open, yes saves and closes.
    child->Design().SelectAll();
    Settle();
    Action("mnuLoeschen")->trigger();
    Settle();
    EXPECT_TRUE(child->Modified());
    // Answer is what the save question returns. Cancel makes close fail after one question and
    // keeps the window. Yes saves the now empty design and closes, and the path ends up as File0
    // in the recent-files settings.
    Answer = QMessageBox::Cancel;
    EXPECT_FALSE(Master->close());
    EXPECT_EQ(Asked.size(), 1);
    EXPECT_EQ(ChildCount(), 1);
    Answer = QMessageBox::Yes;
    EXPECT_TRUE(Master->close());
    EXPECT_EQ(Asked.size(), 2);
    EXPECT_EQ(FiguresInFile(path), 0);
    EXPECT_EQ(Settings().ReadString(QStringLiteral("RecentFiles"), QStringLiteral("File0"), QString()), path);
}

TEST_F(MainWindowTest, FirstNewOffersOpenAndItsOpenResultRunsOpen)
{
    QList<bool> offers;
    // The first call is offered "open" and returns its open result, which runs the open chooser
    // once. The second call is not offered it and is rejected, so neither leaves a window.
    Master->FChooseStock = [&](bool offerOpen) {
        offers << offerOpen;
        TMaster::TStockChoice choice;
        choice.Result = offers.size() == 1 ? int(TDlgSelEtikett::mrOeffnen) : int(QDialog::Rejected);
        return choice;
    };
    int opens = 0;
    Master->FChooseOpenFile = [&] {
        ++opens;
        return std::optional<QString>();
    };
    Master->NewDocument();
    Master->NewDocument();
    EXPECT_EQ(offers, (QList<bool>{true, false}));
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(ChildCount(), 0);
}

TEST_F(MainWindowTest, CancelledSaveAsKeepsNameUndoAndChanges)
{
    TChild* child = NewDocument();
    DrawWith("cmdRechteck", 5, 5, 20, 20);
    const QString name = child->Document().FileName();
    // A save chooser that gives no file makes Save return false and changes nothing: the name, the
    // undo steps, the modified state and the empty recent list all stay.
    Master->FChooseSaveFile = [](const QString&) { return std::optional<QString>(); };
    EXPECT_FALSE(Master->Save());
    EXPECT_EQ(child->Document().FileName(), name);
    EXPECT_TRUE(child->Design().UndoList().CanUndo());
    EXPECT_TRUE(child->Modified());
    EXPECT_TRUE(Master->RecentFiles().Files().isEmpty());
}

TEST_F(MainWindowTest, RecentFilesKeepCaseShowAmpersandsAndWarnWhenGone)
{
    TChild* child = NewDocument();
    const QString upper = File(QStringLiteral("Tom & Jerry.lab")), lower = File(QStringLiteral("tom & jerry.lab"));
    // Saving as upper, lower, then upper again gives two entries, since case matters, with upper
    // on top from the last save.
    for (const QString& file : {upper, lower, upper}) {
        Master->FChooseSaveFile = [file](const QString&) { return std::optional<QString>(file); };
        ASSERT_TRUE(Master->SaveAs());
    }
    // Two different files on Linux; the one saved last on top.
    EXPECT_EQ(Master->RecentFiles().Files(), (QStringList{upper, lower}));
    // The menu text doubles the ampersand so the path shows it literally.
    EXPECT_EQ(Action("mnuLD1")->text(), QStringLiteral("&1 ") + QString(upper).replace("&", "&&"));
    EXPECT_TRUE(Action("mnuLD2")->isVisible());
    EXPECT_FALSE(Action("mnuLD3")->isVisible());

    // A file that went away: a warning, the list as it was, no window.
    delete child->parentWidget();
    Settle();
    QFile::remove(lower);
    // Triggering the second entry after its file was removed gives one warning naming that file,
    // opens no window and keeps both entries.
    Action("mnuLD2")->trigger();
    Settle();
    EXPECT_EQ(ChildCount(), 0);
    ASSERT_EQ(TFakeUiServices::Instance().Warnings.size(), 1);
    EXPECT_TRUE(TFakeUiServices::Instance().Warnings[0].contains(lower));
    EXPECT_EQ(Master->RecentFiles().Files().size(), 2);
}

TEST_F(MainWindowTest, UnreadableFilesLeaveNoWindowAndDroppedFilesOpenEach)
{
    // A file holding text that is no label file makes OpenFile return false, creates no window and
    // reports one error.
    QFile bad(File(QStringLiteral("kaputt.lab")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a label file at all");
    bad.close();
    EXPECT_FALSE(Master->OpenFile(bad.fileName()));
    EXPECT_EQ(ChildCount(), 0);
    EXPECT_EQ(TFakeUiServices::Instance().Errors.size(), 1);

    // Three saved files dropped at once give three windows.
    TChild* child = NewDocument();
    QList<QUrl> urls;
    for (const char* name : {"a.lab", "b.lab", "c.lab"}) {
        const QString file = File(QString::fromLatin1(name));
        // All three files are saved from the same new document's data, and its window is removed
        // before the drop.
        TEtikettFiler filer(&child->Document());
        ASSERT_TRUE(filer.SaveToFile(file));
        urls << QUrl::fromLocalFile(file);
    }
    delete child->parentWidget();
    Settle();
    QMimeData data;
    data.setUrls(urls);
    // The window must accept the drag-enter for file URLs. The drop then opens one window per
    // file, and any errors are printed if the count differs.
    QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Master.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Master.get(), &drop);
    Settle();
    EXPECT_EQ(ChildCount(), 3) << TFakeUiServices::Instance().Errors.join("\n").toStdString();
}

TEST_F(MainWindowTest, OpeningCountsTheFiguresThenClearsTheStatusAndFocusesTheDrawing)
{
    TChild* child = NewDocument();
    DrawWith("cmdRechteck", 10, 8, 40, 25);
    DrawWith("cmdEllipse", 30, 12, 60, 30);
    const QString file = File(QStringLiteral("zwei.lab"));
    ASSERT_TRUE(TEtikettFiler(&child->Document()).SaveToFile(file));
    delete child->parentWidget();
    Settle();

    QStringList shown;
    // Every status text is recorded, so the messages shown during loading can be checked
    // afterwards.
    QObject::connect(Master->statusBar(), &QStatusBar::messageChanged, Master.get(),
                     [&](const QString& text) { shown << text; });
    QApplication::setActiveWindow(Master.get());
    ASSERT_TRUE(Master->OpenFile(file));
    Settle();
    // While loading, the status bar counts the figures as they are read, one message each.
    // Afterwards the message is cleared and the focus goes to the drawing surface.
    EXPECT_EQ(shown.filter(QStringLiteral("Elemente")),
              (QStringList{QStringLiteral("Datei wird geladen - 1 Elemente"),
                           QStringLiteral("Datei wird geladen - 2 Elemente")}));
    EXPECT_TRUE(Master->statusBar()->currentMessage().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), &Active()->Surface());

    // A drawing tool's hint goes when another tool is chosen.
    Active()->SetStatusText(QStringLiteral("Strg -> gleiche Höhe und Breite"));
    Click("cmdPfeil");
    EXPECT_TRUE(Master->statusBar()->currentMessage().isEmpty());
}

TEST_F(MainWindowTest, HiddenFieldsMenuShortcutEditsTheFieldList)
{
    TChild* child = NewDocument();
    int shown = 0;
    // The handler renames field 0 in place of the dialog. Ctrl+B, which has no visible menu, must
    // call it once and mark the document changed.
    SetFieldListDialogHandler([&](TFeldListe& fields) {
        ++shown;
        fields.RenameAt(0, QStringLiteral("Kundennummer"));
    });
    QTest::keyClick(Master.get(), Qt::Key_B, Qt::ControlModifier);
    Settle();
    SetFieldListDialogHandler(nullptr);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(child->Design().Fields().NameAt(0), QStringLiteral("Kundennummer"));
    EXPECT_TRUE(child->Modified());
}

TEST_F(MainWindowTest, CommandStatesFollowTheSelection)
{
    TChild* child = NewDocument();
    DrawWith("cmdRechteck", 5, 5, 20, 20);
    DrawWith("cmdRechteck", 25, 5, 40, 20);
    const auto enabled = [this](const char* name) { return Action(name)->isEnabled(); };
    // One of two selected: stacking, no grouping.
    EXPECT_TRUE(enabled("mnuEinsNachVorne"));
    EXPECT_FALSE(enabled("mnuGruppieren"));
    EXPECT_FALSE(enabled("mnuUnGroup"));
    EXPECT_TRUE(enabled("mnuGroesseUndPosition"));
    // With both figures selected, grouping is enabled and size and position is disabled.
    Action("mnuAllesAuswaehlen")->trigger();
    Settle();
    EXPECT_TRUE(enabled("mnuGruppieren"));
    EXPECT_FALSE(enabled("mnuGroesseUndPosition"));
    // After grouping only one figure is left, so ungroup is enabled and one-step-forward is not.
    Action("mnuGruppieren")->trigger();
    Settle();
    EXPECT_TRUE(enabled("mnuUnGroup"));
    EXPECT_FALSE(enabled("mnuEinsNachVorne")); // a single figure left
    child->Design().DeselectAll();
    Settle();
    EXPECT_FALSE(enabled("mnuKopieren"));
    EXPECT_FALSE(enabled("mnuAusrichten"));
    EXPECT_TRUE(enabled("mnuAllesAuswaehlen"));
    // Many changes in one command give one refresh.
    Master->RequestCommandStates();
    Master->RequestCommandStates();
    EXPECT_TRUE(Master->CommandStatesPending());
    Settle();
    EXPECT_FALSE(Master->CommandStatesPending());
}

TEST_F(MainWindowTest, SwitchingToEnglishRelabelsMenusButtonsAndHints)
{
    NewDocument();
    // German is active, so Qt's own colour dialog strings are in German as well.
    EXPECT_EQ(QCoreApplication::translate("QColorDialog", "&Red:"), QStringLiteral("&Rot:"));
    // The hint of a control under the mouse shows in the status bar.
    QWidget* bold = Master->FormatToolbar()->findChild<QWidget*>(QStringLiteral("cmdFett"));
    // An Enter event on the bold button shows its hint in the status bar, preceded by a space.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(bold, &enter);
    EXPECT_EQ(Master->statusBar()->currentMessage(), QStringLiteral(" Fett"));
    QMenu* file = Master->Menu(QStringLiteral("mnuDatei"));
    const QString german = file->title();
    // Language 1 turns menus, actions, tooltips and hints to English, and Qt's dialogs follow;
    // language 0 brings back the German title.
    Localizer().SetLanguage(1);
    Settle();
    EXPECT_EQ(file->title(), QStringLiteral("&File"));
    EXPECT_EQ(Action("mnuNeu")->text(), QStringLiteral("&New..."));
    EXPECT_FALSE(Button("cmdNeu")->toolTip().contains(QStringLiteral("Neu")));
    EXPECT_EQ(Master->Menu(QStringLiteral("mnuBearbeiten"))->title(), QStringLiteral("&Edit"));
    QApplication::sendEvent(bold, &enter);
    EXPECT_EQ(Master->statusBar()->currentMessage(), QStringLiteral(" Bold"));
    // The toolkit's own dialogs follow too.
    EXPECT_EQ(QCoreApplication::translate("QColorDialog", "&Red:"), QStringLiteral("&Red:"));
    Localizer().SetLanguage(0);
    Settle();
    EXPECT_EQ(file->title(), german);
}

TEST_F(MainWindowTest, TheLanguageMenuSwitchesAtOnceAndKeepsTheChoice)
{
    QMenu* languages = Master->Menu(QStringLiteral("mnuSprache"));
    ASSERT_NE(languages, nullptr);
    EXPECT_TRUE(languages->menuAction()->isVisible());
    // The menu has 22 languages, each enabled, and the check mark starts on German.
    ASSERT_EQ(languages->actions().size(), 22);
    for (QAction* action : languages->actions())
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    EXPECT_TRUE(Action("mnuSpracheDeutsch")->isChecked());
    // Each item names the language in itself too, so anyone finds the way back.
    EXPECT_EQ(Action("mnuSpracheFranzoesisch")->text(), QStringLiteral("Französisch (Français)"));

    QMenu* file = Master->Menu(QStringLiteral("mnuDatei"));
    const QString german = file->title();
    // Choosing French relabels everything at once and moves the check mark. Other languages are
    // then named in French with their own name in brackets, index 2 is stored under "Sprache" in
    // the settings root, and Qt's dialog strings change.
    Action("mnuSpracheFranzoesisch")->trigger();
    Settle();
    EXPECT_EQ(file->title(), QStringLiteral("&Fichier"));
    EXPECT_TRUE(Action("mnuSpracheFranzoesisch")->isChecked());
    EXPECT_EQ(Action("mnuSpracheDeutsch")->text(), QStringLiteral("Allemand (Deutsch)"));
    EXPECT_EQ(Settings().ReadInteger(QString(), QStringLiteral("Sprache"), -99), 2);
    EXPECT_NE(QCoreApplication::translate("QColorDialog", "&Red:"), QStringLiteral("&Red:"));

    // Going back to German restores the titles and names and stores 0 again.
    Action("mnuSpracheDeutsch")->trigger();
    Settle();
    EXPECT_EQ(file->title(), german);
    EXPECT_EQ(Action("mnuSpracheFranzoesisch")->text(), QStringLiteral("Französisch (Français)"));
    EXPECT_EQ(Settings().ReadInteger(QString(), QStringLiteral("Sprache"), -99), 0);
}
