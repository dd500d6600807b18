// The Edit commands as users reach them: redo by key, menu and button; "Einfügen" following
// the clipboard; the drawing surface's context menu; duplicate, the next and previous
// figure, the region commands of disc sheets and the template commands.

#include <QClipboard>
#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QInputDialog>
#include <QListWidget>

#include "MainWindowTestSupport.h"
#include "document/LabelClipboard.h"
#include "editor/windows/TColorPopup.h"
#include "editor/windows/TFormatToolbar.h"
#include "editor/windows/TPenWidthButton.h"
#include "figures/Rechteck.h"
#include "figures/dialogs/DlgFill.h"
#include "figures/dialogs/DlgStift.h"
#include "locale/Localizer.h"
#include "pictures/PicturePasting.h"
#include "stocks/TemplateStore.h"
#include "stocks/dialogs/TDlgVorlagenVerwalten.h"

namespace {

// Fixture adding helpers for the context menu of the active document's drawing surface.
class EditCommandsTest : public MainWindowTest {
protected:
    // Right click on the surface of the active document at a mm point.
    void RightClickAt(double x, double y)
    {
        TMMWindow& surface = Active()->Surface();
        TScaleCanvas& c = surface.ScreenCanvas();
        // The mm point is turned into viewport pixels through the screen canvas, so the click
        // lands where a figure drawn at those mm coordinates appears.
        const QPoint p(c.XToPixel(x), c.YToPixel(y));
        QWidget* view = surface.viewport();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), QPointF(view->mapToGlobal(p)), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        // Press and release are sent straight to the viewport, with no real mouse involved, and
        // Settle follows so the caller sees the state after the click.
        QApplication::sendEvent(view, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p), QPointF(view->mapToGlobal(p)), Qt::RightButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &release);
        Settle();
    }
    QAction* MenuItem(const char* name) const
    {
        // Looks the action up by object name among the children of the surface menu; a missing
        // name records a test failure that names it.
        auto* action = Active()->SurfaceMenu()->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(action, nullptr) << name;
        return action;
    }
    // A command counts as offered only when it is both visible and enabled in that menu.
    bool Offered(const char* name) const { return MenuItem(name)->isVisible() && MenuItem(name)->isEnabled(); }
};

TEST_F(EditCommandsTest, RedoTakesUndoneStepsAgainByKeysMenuAndButton)
{
    TChild* child = NewDocument();
    TEinzelEtikett& design = child->Design();
    QAction* undo = Action("mnuRueckgaengig");
    QAction* redo = Action("mnuWiederholen");
    const QList<QAction*> edit = Master->Menu(QStringLiteral("mnuBearbeiten"))->actions();
    // Redo must sit directly after undo in the Edit menu.
    EXPECT_EQ(edit.indexOf(redo), edit.indexOf(undo) + 1);
    EXPECT_EQ(redo->text(), QStringLiteral("Wiederholen"));
    EXPECT_FALSE(redo->isEnabled());
    EXPECT_FALSE(Button("cmdWiederholen")->isEnabled());

    DrawWith("cmdRechteck", 5, 5, 20, 20);
    DrawWith("cmdRechteck", 25, 5, 40, 20);
    // Ctrl+Z on the surface takes back the second rectangle, so one figure remains and the redo
    // text names the undone step.
    QTest::keyClick(&child->Surface(), Qt::Key_Z, Qt::ControlModifier);
    Settle();
    ASSERT_EQ(design.FigureCount(), 1);
    EXPECT_TRUE(Button("cmdWiederholen")->isEnabled());
    EXPECT_EQ(redo->text(), QStringLiteral("Wiederholen - Neues Element"));

    // Ctrl+Y draws it again; with nothing left to take again, redo is disabled.
    QTest::keyClick(&child->Surface(), Qt::Key_Y, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(design.FigureCount(), 2);
    EXPECT_FALSE(redo->isEnabled());

    undo->trigger();
    undo->trigger();
    Settle();
    ASSERT_EQ(design.FigureCount(), 0);
    // After two undos, Ctrl+Shift+Z redoes one step and the toolbar button the other, so every way
    // reaches the same command.
    QTest::keyClick(&child->Surface(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    Settle();
    EXPECT_EQ(design.FigureCount(), 1);
    Click("cmdWiederholen");
    EXPECT_EQ(design.FigureCount(), 2);
    EXPECT_EQ(undo->text(), QStringLiteral("Rückgängig - Neues Element"));

    // A new step ends what can be taken again.
    undo->trigger();
    Settle();
    EXPECT_TRUE(redo->isEnabled());
    // Drawing an ellipse after an undo clears redo, and its text loses the step name.
    DrawWith("cmdEllipse", 5, 25, 20, 40);
    EXPECT_FALSE(redo->isEnabled());
    EXPECT_EQ(redo->text(), QStringLiteral("Wiederholen"));
}

TEST_F(EditCommandsTest, PasteFollowsTheClipboardAndOffersOnlyWhatCanBePasted)
{
    NewDocument();
    QClipboard* clipboard = QApplication::clipboard();
    QAction* paste = Action("mnuEinfuegen");
    // Starting from an empty clipboard makes sure paste is off before anything was copied.
    clipboard->clear();
    Settle();
    EXPECT_FALSE(paste->isEnabled());

    DrawWith("cmdRechteck", 5, 5, 20, 20);
    // Copying the rectangle puts the program's own data on the clipboard, which enables both the
    // menu item and the button.
    Action("mnuKopieren")->trigger();
    Settle();
    EXPECT_TRUE(paste->isEnabled());
    EXPECT_TRUE(Button("cmdEinfuegen")->isEnabled());

    // Another program's text: nothing we paste, switched off without any selection change.
    clipboard->setText(QStringLiteral("Hallo"));
    Settle();
    EXPECT_FALSE(paste->isEnabled());

    // A picture only while a picture figure can be made of it.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // With both figure makers set to null an image cannot become a figure, so paste stays off.
    // After InstallPicturePasting the image is set again so that the clipboard change is seen
    // anew.
    SetPictureFigureMaker(nullptr);
    SetMetafileFigureMaker(nullptr);
    clipboard->setImage(image);
    Settle();
    EXPECT_FALSE(paste->isEnabled());
    InstallPicturePasting();
    clipboard->setImage(image);
    Settle();
    EXPECT_TRUE(paste->isEnabled());
    // Pasting adds one picture figure to the rectangle, giving two, with no error.
    paste->trigger();
    Settle();
    EXPECT_EQ(Active()->Design().FigureCount(), 2);
    EXPECT_TRUE(TFakeUiServices::Instance().Errors.isEmpty());
}

TEST_F(EditCommandsTest, SurfaceMenuFitsTheSituationAndSpeaksTheLanguage)
{
    TChild* child = NewDocument();
    TEinzelEtikett& design = child->Design();
    DrawWith("cmdRechteck", 5, 5, 20, 20);
    design.Figures(0)->SetFillColor(RGB(0, 128, 0)); // hit inside, not only on the outline
    design.DeselectAll();
    Settle();

    // Nothing under the mouse and nothing selected: only what acts on the whole design.
    RightClickAt(40, 40);
    // Clicking at 40,40 hits nothing, so the menu shows with Select All offered and the figure
    // commands hidden.
    EXPECT_TRUE(child->SurfaceMenu()->isVisible());
    EXPECT_TRUE(Offered("mnuAllesAuswaehlen"));
    EXPECT_FALSE(MenuItem("mnuDuplizieren")->isVisible());
    EXPECT_FALSE(MenuItem("mnuKopieren")->isVisible());
    child->SurfaceMenu()->hide();

    // On a figure: it is selected and the selection commands are offered.
    RightClickAt(12, 12);
    // The right click selects the figure under it.
    ASSERT_EQ(design.SelectedCount(), 1);
    for (const char* name : {"mnuKopieren", "mnuLoeschen", "mnuDuplizieren", "mnuDrehen90", "mnuGroesseUndPosition"})
        EXPECT_TRUE(Offered(name)) << name;
    EXPECT_FALSE(MenuItem("mnuAllesAuswaehlen")->isVisible());
    EXPECT_FALSE(MenuItem("mnuEinsNachVorne")->isEnabled()); // a single figure
    // One label region only: no region commands.
    EXPECT_FALSE(child->SurfaceMenu()->findChild<QMenu*>(QStringLiteral("mnuKopierenAuf"))->menuAction()->isVisible());
    child->SurfaceMenu()->hide();
    // Triggering the item after hiding the menu duplicates the figure as one undo step captioned
    // "Duplizieren".
    MenuItem("mnuDuplizieren")->trigger();
    Settle();
    EXPECT_EQ(design.FigureCount(), 2);
    EXPECT_EQ(design.LastUndoCaption(), QStringLiteral("Duplizieren"));

    // Language index 1 gives English texts, both for the items and for the region submenu title,
    // and index 0 brings back the German. Settle runs each time before the texts are checked.
    Localizer().SetLanguage(1);
    Settle();
    EXPECT_EQ(MenuItem("mnuDuplizieren")->text(), QStringLiteral("Duplicate"));
    EXPECT_EQ(child->SurfaceMenu()->findChild<QMenu*>(QStringLiteral("mnuKopierenAuf"))->title(),
              QStringLiteral("Copy selection to"));
    Localizer().SetLanguage(0);
    Settle();
    EXPECT_EQ(MenuItem("mnuDuplizieren")->text(), QStringLiteral("Duplizieren"));
}

TEST_F(EditCommandsTest, RegionCommandsOfferEveryOtherRegionOfADiscSheet)
{
    // The stock chooser is replaced by a function that accepts the first loaded stock whose sheet
    // has more than two regions. If no stock qualifies the choice stays unaccepted, and the
    // ASSERT_GT below stops the test.
    Master->FChooseStock = [](bool) {
        TMaster::TStockChoice choice;
        for (const auto& stock : LoadAllStocks())
            if (stock.Sheet->Regions().Count() > 2) {
                choice.Result = QDialog::Accepted;
                choice.Sheet = *stock.Sheet;
                break;
            }
        return choice;
    };
    Master->NewDocument();
    // Reset to null at once, so only this one call uses the replaced chooser.
    Master->FChooseStock = nullptr;
    Settle();
    TChild* child = Active();
    ASSERT_NE(child, nullptr);
    const TMMRgnList& regions = child->Sheet().Regions();
    ASSERT_GT(regions.Count(), 2);
    const TMMRgn* first = regions.Items(0);
    // Centre of the first region in mm. The sum is taken in double so the halving keeps any
    // fraction.
    const double cx = (double(first->Left()) + first->Right()) / 2, cy = (double(first->Top()) + first->Bottom()) / 2;
    DrawWith("cmdRechteck", cx - 5, cy - 5, cx + 5, cy + 5);
    TEinzelEtikett& design = child->Design();
    ASSERT_EQ(design.SelectedCount(), 1);

    QMenu* copyTo = Master->Menu(QStringLiteral("mnuKopierenAuf"));
    QMenu* centreOn = Master->Menu(QStringLiteral("mnuZentrierenAuf"));
    // Emitting aboutToShow fills the region submenus, as opening the Edit menu would.
    Q_EMIT Master->Menu(QStringLiteral("mnuBearbeiten"))->aboutToShow();
    ASSERT_TRUE(copyTo->menuAction()->isVisible());
    // Copy-to lists every region except the first, where the selection lies, so n regions give n -
    // 1 items starting at region 1, while centre-on lists all n.
    ASSERT_EQ(copyTo->actions().size(), regions.Count() - 1);
    EXPECT_EQ(copyTo->actions()[0]->text(), regions.Items(1)->Name());
    EXPECT_EQ(centreOn->actions().size(), regions.Count());

    const TMMRgn* second = regions.Items(1);
    // Copying to region 1 adds a second, selected figure whose centre matches that region's centre
    // within half a millimetre.
    copyTo->actions()[0]->trigger();
    Settle();
    ASSERT_EQ(design.FigureCount(), 2);
    const TFigure* copy = design.Selected(0);
    EXPECT_NEAR(copy->CenterX(), (double(second->Left()) + second->Right()) / 2, 0.5);
    EXPECT_NEAR(copy->CenterY(), (double(second->Top()) + second->Bottom()) / 2, 0.5);
    EXPECT_NE(design.Figures(0), copy); // the original stays where it was
}

TEST_F(EditCommandsTest, DuplicateNextPreviousAndTemplatesAreReachable)
{
    TChild* child = NewDocument();
    TEinzelEtikett& design = child->Design();
    DrawWith("cmdRechteck", 5, 5, 20, 20);
    DrawWith("cmdRechteck", 25, 5, 40, 20);
    TFigure* a = design.Figures(0);
    TFigure* b = design.Figures(1);
    // The figure drawn last is the selected one.
    ASSERT_EQ(design.Selected(0), b);

    // Tab from the last figure wraps to the first, and both Shift+Tab and the previous-element
    // command step back.
    QTest::keyClick(&child->Surface(), Qt::Key_Tab);
    EXPECT_EQ(design.Selected(0), a); // wraps around
    QTest::keyClick(&child->Surface(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(design.Selected(0), b);
    Action("mnuVorherigesElement")->trigger();
    EXPECT_EQ(design.Selected(0), a);
    EXPECT_EQ(Action("mnuNaechstesElement")->shortcut(), QKeySequence(Qt::Key_Tab));

    // Ctrl+D sent to the main window duplicates the selected figure into a third one.
    QTest::keyClick(Master.get(), Qt::Key_D, Qt::ControlModifier);
    Settle();
    ASSERT_EQ(design.FigureCount(), 3);
    EXPECT_EQ(design.LastUndoCaption(), QStringLiteral("Duplizieren"));

    const QList<QAction*> file = Master->Menu(QStringLiteral("mnuDatei"))->actions();
    EXPECT_TRUE(file.contains(Action("mnuVorlageSpeichern")));
    EXPECT_TRUE(file.contains(Action("mnuVorlagenVerwalten")));
    // The template name dialog is answered with a name, and saving then reports exactly one
    // message.
    WhenModalShows<QInputDialog>([](QInputDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Neue Vorlage"));
        d.setTextValue(QStringLiteral("Zwei Rechtecke"));
        d.accept();
    });
    Action("mnuVorlageSpeichern")->trigger();
    Settle();
    EXPECT_EQ(TFakeUiServices::Instance().Messages, QStringList{QStringLiteral("Vorlage wurde gespeichert")});
    // The management dialog must list the new template exactly once.
    WhenModalShows<TDlgVorlagenVerwalten>([](TDlgVorlagenVerwalten& d) {
        EXPECT_EQ(d.lbStyles->findItems(QStringLiteral("Zwei Rechtecke"), Qt::MatchExactly).size(), 1);
        d.accept();
    });
    Action("mnuVorlagenVerwalten")->trigger();
    Settle();
    // Every template in the template folder is deleted, so later tests start without it.
    for (const auto& entry : TTemplateStore(TemplateFolder()).Templates())
        TTemplateStore(TemplateFolder()).Delete(entry.Key);
}

TEST_F(EditCommandsTest, FormatDialogsStartFromTheSelectedFigureAndNewDocumentsFromTheToolbar)
{
    TChild* child = NewDocument();
    DrawWith("cmdRechteck", 5, 5, 20, 20);
    auto* rect = dynamic_cast<TRechteck*>(child->Design().Selected(0));
    ASSERT_NE(rect, nullptr);
    // Distinct values give each dialog a known starting point to compare with.
    rect->SetPenWidth(0.7f);
    rect->SetPenColor(RGB(200, 0, 0));
    rect->SetFillColor(RGB(0, 150, 0));

    // "Stiftdicke...": width and colour in one dialog, one step "Stift".
    WhenModalShows<TDlgStift>([](TDlgStift& d) {
        // The pen dialog opens with the figure's width and colour. Setting 1.5 changes only the
        // width, in a single undo step captioned "Stift".
        EXPECT_NEAR(d.seStiftdicke->value(), 0.7, 1e-6);
        EXPECT_EQ(d.Pen().Color, RGB(200, 0, 0));
        d.seStiftdicke->setValue(1.5);
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
    });
    Action("mnuStiftdicke")->trigger();
    Settle();
    EXPECT_FLOAT_EQ(rect->PenWidth(), 1.5f);
    EXPECT_EQ(rect->PenColor(), RGB(200, 0, 0));
    EXPECT_EQ(child->Design().LastUndoCaption(), QStringLiteral("Stift"));

    // Pen colour and fill both open TDlgFill, one preset to the pen colour and one to the fill
    // colour; rejecting leaves the figure unchanged.
    WhenModalShows<TDlgFill>([](TDlgFill& d) {
        EXPECT_EQ(d.Color(), RGB(200, 0, 0));
        d.reject();
    });
    Action("mnuStiftfarbe")->trigger();
    Settle();
    WhenModalShows<TDlgFill>([](TDlgFill& d) {
        EXPECT_EQ(d.Color(), RGB(0, 150, 0));
        d.reject();
    });
    Action("mnuFuellung")->trigger();
    Settle();

    // "Gitterfarbe..." is in the View menu.
    EXPECT_TRUE(Master->Menu(QStringLiteral("mnuAnsicht"))->actions().contains(Action("mnuGitterfarbe")));
    // Accepting a colour here sets the grid colour of the active document.
    WhenModalShows<QColorDialog>([](QColorDialog& d) {
        d.setCurrentColor(QColor(10, 20, 30));
        d.accept();
    });
    Action("mnuGitterfarbe")->trigger();
    Settle();
    EXPECT_EQ(child->GridColor(), RGB(10, 20, 30));

    // A new document draws with what the format toolbar shows.
    TFormatToolbar* format = Master->FormatToolbar();
    // These values are set on the toolbar only, and the rectangle drawn in the second document
    // must take all three.
    format->SetPenColor(RGB(0, 0, 255));
    format->SetPenWidth(0.5f);
    format->SetFillColor(RGB(255, 255, 0));
    TChild* second = NewDocument();
    ASSERT_NE(second, child);
    DrawWith("cmdRechteck", 5, 5, 20, 20);
    auto* made = dynamic_cast<TRechteck*>(second->Design().Selected(0));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->PenColor(), RGB(0, 0, 255));
    EXPECT_FLOAT_EQ(made->PenWidth(), 0.5f);
    EXPECT_EQ(made->Fill().Color(), RGB(255, 255, 0));
}

} // namespace
