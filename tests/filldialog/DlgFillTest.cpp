/*
 * Drives the fill and colour dialog with simulated mouse clicks. The helpers find swatches,
 * gradient stops and preset list items by their geometry and click them. WhenDialogShows queues a
 * script that runs on the modal dialog once the blocking static call has entered its event loop,
 * so the script must be queued before that call. The fixture gives each test its own temporary
 * preset file, resets the shared fake UI services, and answers name prompts from a queue it
 * empties front first. Tests cover the dialog forms, returned colours and fills, stop editing,
 * preset save, load and delete, the last gradient, preview rendering and relabelling.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>

#include "figures/FillData.h"
#include "figures/Gradient.h"
#include "figures/GradientPresets.h"
#include "figures/dialogs/ColorSwatches.h"
#include "figures/dialogs/DlgFill.h"
#include "figures/dialogs/GradientPreview.h"
#include "figures/dialogs/GradientStopBar.h"
#include "locale/Localizer.h"
#include "locale/dialogs/FormLocalizer.h"
#include "support/FakeUiServices.h"

namespace {

void Click(QAbstractButton* button)
{
    // An ASSERT inside a void helper returns only from the helper, not from the calling test, but
    // the fatal failure is still recorded.
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

void ClickSwatch(TColorSwatches* swatches, TColor color)
{
    // Linear search over the grid cells; the click lands on the centre of the first matching cell,
    // so a colour present twice always hits the lower index.
    for (int i = 0; i < swatches->Count(); ++i)
        if (swatches->ColorAt(i) == color) {
            QTest::mouseClick(swatches, Qt::LeftButton, {}, swatches->CellRect(i).center());
            return;
        }
    // Reached only when no cell holds the colour; FAIL records a fatal failure and leaves the
    // helper without clicking.
    FAIL() << "colour not in the grid: " << color;
}

void ClickStop(TGradientStopBar* bar, int index)
{
    // StopPoint gives a widget-local point on the stop's handle; the index is used as given,
    // without a range check here.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->StopPoint(index));
}

void ClickPreset(TDlgFill& dialog, const QString& name)
{
    // The exact-match search must yield exactly one item, which fails the test on a missing or
    // duplicated preset name.
    const auto items = dialog.lbVorlagen->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << name.toStdString();
    const QRect cell = dialog.lbVorlagen->visualItemRect(items.first());
    // The click goes to the viewport, because item views receive their mouse events there rather
    // than on the list widget itself.
    QTest::mouseClick(dialog.lbVorlagen->viewport(), Qt::LeftButton, {}, cell.center());
}

// Runs the script on the modal dialog once it is up; a failed script cancels it.
void WhenDialogShows(std::function<void(TDlgFill&)> script)
{
    // A zero-delay single shot only fires once an event loop runs, which here is the modal exec
    // inside ChooseColor or EditFill, so the dialog is already up when the script starts.
    QTimer::singleShot(0, [script] {
        // The cast yields null when no modal widget is active or it is not a TDlgFill.
        auto* dialog = qobject_cast<TDlgFill*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        script(*dialog);
        // If the script did not close the dialog, for example because an ASSERT cut it short,
        // reject ends the modal loop so the static call returns.
        if (dialog->isVisible())
            dialog->reject();
    });
}

// Position and colour of one stop, with defaulted equality so a whole palette can be compared in a
// single EXPECT_EQ.
struct TStopValues {
    int Position;
    TColor Color;
    friend bool operator==(const TStopValues&, const TStopValues&) = default;
};

// Copies every stop of the palette in index order.
std::vector<TStopValues> Stops(const TGradientpalette& palette)
{
    std::vector<TStopValues> stops;
    for (int i = 0; i < palette.StopCount(); ++i)
        stops.push_back({palette.Stop(i)->Position(), palette.Stop(i)->Color()});
    return stops;
}

class DlgFillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test owns a fresh temporary directory that is removed with the fixture, so no
        // preset written by one test is seen by another.
        ASSERT_TRUE(FDir.isValid());
        // The fake UI services are one process-wide instance; its recorded warnings and questions
        // are cleared and the yes/no answer defaults to "no".
        FUi.Clear();
        FUi.Answer = false;
    }

    // A fill dialog on its gradient page, shown, with presets in a private file and names
    // answered from the queue (an empty queue cancels).
    std::unique_ptr<TDlgFill> GradientDialog()
    {
        auto dialog = std::make_unique<TDlgFill>(TFillDialogForm::Fill, true, nullptr, PresetsFile());
        // Replaces the dialog's name prompt: each call records "title|prompt" in FPrompts, so
        // tests can count the prompts, then hands out the next queued name.
        dialog->FInputText = [this](const QString& title, const QString& prompt,
                                    const QString&) -> std::optional<QString> {
            FPrompts << title + QLatin1Char('|') + prompt;
            if (FNames.empty())
                return std::nullopt;
            QString name = FNames.front();
            FNames.pop_front();
            return name;
        };
        dialog->ShowGradientPage();
        dialog->show();
        // Waiting until the window is exposed makes the geometry-based clicks land on laid-out
        // widgets.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }

    QString PresetsFile() const { return FDir.filePath(QStringLiteral("Gradient.ini")); }

    QTemporaryDir FDir;
    // Reference to the shared singleton, not a copy, so the dialog's warnings and questions show
    // up here.
    TFakeUiServices& FUi = TFakeUiServices::Instance();
    std::deque<QString> FNames;
    QStringList FPrompts;
};

TEST_F(DlgFillTest, NoColourButtonByForm)
{
    struct Case {
        TFillDialogForm form;
        // A null caption means the form must have no no-colour button.
        const char* caption; // nullptr: no such button
    } cases[] = {
        {TFillDialogForm::Fill, "ohne Füllfarbe"},
        {TFillDialogForm::Pen, "Ohne Stift"},
        {TFillDialogForm::Text, nullptr},
    };
    for (const Case& c : cases) {
        // Built but never shown: these checks only read captions and child widgets.
        TDlgFill dialog(c.form, true, nullptr, PresetsFile());
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Farbe und Füllung"));
        EXPECT_EQ(dialog.pcFill->tabText(0), QStringLiteral("Farbe"));
        // Only the fill form has the gradient page.
        EXPECT_EQ(dialog.HasGradientPage(), c.form == TFillDialogForm::Fill);
        if (dialog.HasGradientPage()) {
            EXPECT_EQ(dialog.pcFill->tabText(1), QStringLiteral("Farbverlauf"));
        }
        // Looked up by object name so that a form without the button shows up as null.
        auto* button = dialog.findChild<QPushButton*>(QStringLiteral("btnOhneFarbe"));
        if (!c.caption) {
            EXPECT_EQ(button, nullptr);
            continue;
        }
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromUtf8(c.caption));
    }

    // The pen form ends with colour 1 at once.
    WhenDialogShows([](TDlgFill& dialog) {
        EXPECT_FALSE(dialog.HasGradientPage());
        Click(dialog.btnOhneFarbe);
    });
    // The queued script presses the no-colour button; the pen form then returns the value 1
    // whatever the initial colour was.
    EXPECT_EQ(TDlgFill::ChooseColor(nullptr, TFillDialogForm::Pen, RGB(10, 20, 30)), std::optional<TColor>(1));
}

TEST_F(DlgFillTest, ChosenColourComesBack)
{
    // From the grid.
    WhenDialogShows([](TDlgFill& dialog) {
        // The initial colour handed to ChooseColor is the picker's current colour when the dialog
        // opens.
        EXPECT_EQ(FromQColor(dialog.cdFarbe->currentColor()), RGB(255, 0, 0));
        ClickSwatch(dialog.pnFarben, RGB(0, 128, 128));
        EXPECT_EQ(FromQColor(dialog.cdFarbe->currentColor()), RGB(0, 128, 128));
        Click(dialog.btnOK);
    });
    EXPECT_EQ(TDlgFill::ChooseColor(nullptr, TFillDialogForm::Text, RGB(255, 0, 0)),
              std::optional<TColor>(RGB(0, 128, 128)));

    // From the free picker; the one colour that would read as "no colour" comes back black.
    for (const auto& [picked, expected] :
         {std::pair{QColor(12, 34, 56), RGB(12, 34, 56)}, std::pair{QColor(1, 0, 0), clBlack}}) {
        // The picked colour is captured by value; each iteration queues its own script before its
        // own ChooseColor call.
        WhenDialogShows([picked](TDlgFill& dialog) {
            dialog.cdFarbe->setCurrentColor(picked);
            Click(dialog.btnOK);
        });
        // Picking QColor(1, 0, 0) gives the same value the pen form returns for no colour (the 1
        // at the top), so it is returned as black instead.
        EXPECT_EQ(TDlgFill::ChooseColor(nullptr, TFillDialogForm::Pen, clWhite), std::optional<TColor>(expected));
    }

    // Cancelled: nothing; "no colour" as the current value shows black.
    WhenDialogShows([](TDlgFill& dialog) {
        EXPECT_EQ(dialog.Color(), clBlack);
        Click(dialog.btnCancel);
    });
    // An initial value of 1 is shown as black, and cancelling returns nullopt rather than any
    // colour.
    EXPECT_EQ(TDlgFill::ChooseColor(nullptr, TFillDialogForm::Fill, 1), std::nullopt);
}

TEST_F(DlgFillTest, EditFillGivesKindOfThePageConfirmed)
{
    TFillData fill;
    fill.SetKind(fkSolid);
    fill.SetColor(RGB(0, 0, 255));

    // Colour page: a solid fill in the chosen colour.
    WhenDialogShows([](TDlgFill& dialog) {
        EXPECT_EQ(dialog.pcFill->currentWidget(), dialog.tsFarbe);
        EXPECT_EQ(dialog.Color(), RGB(0, 0, 255));
        ClickSwatch(dialog.pnFarben, RGB(255, 255, 0));
        Click(dialog.btnOK);
    });
    // With false the dialog opens on the colour page, as the script checks; true at the second
    // call opens it on the gradient page.
    ASSERT_TRUE(TDlgFill::EditFill(nullptr, fill, false));
    EXPECT_EQ(fill.Kind(), fkSolid);
    EXPECT_EQ(fill.Color(), RGB(255, 255, 0));

    // Gradient page: kind 2 with the page's values, kept as the last gradient.
    QFile::remove(TGradientPresets().FileName());
    WhenDialogShows([](TDlgFill& dialog) {
        EXPECT_EQ(dialog.pcFill->currentWidget(), dialog.tsVerlauf);
        dialog.cbTyp->setCurrentIndex(gtRadial);
        // The spin boxes hold percent: 20 becomes 0.2 and 10 becomes 0.1 in the fill.
        dialog.seAbstandX->setValue(20);
        dialog.seRand->setValue(10);
        Click(dialog.btnOK);
    });
    ASSERT_TRUE(TDlgFill::EditFill(nullptr, fill, true));
    EXPECT_EQ(fill.Kind(), fkGradient);
    EXPECT_EQ(fill.GradientTyp(), gtRadial);
    EXPECT_FLOAT_EQ(fill.AbstandX(), 0.2f);
    EXPECT_FLOAT_EQ(fill.Randabstand(), 0.1f);
    // Confirming the gradient page keeps the colour set by the earlier solid run.
    EXPECT_EQ(fill.Color(), RGB(255, 255, 0));
    TFillData last;
    ASSERT_TRUE(TGradientPresets().LoadLast(last));
    EXPECT_EQ(last.GradientTyp(), gtRadial);

    // "No fill", and cancel leaves the fill alone.
    WhenDialogShows([](TDlgFill& dialog) { Click(dialog.btnCancel); });
    // Cancel returns false and leaves the kind as the gradient run left it.
    EXPECT_FALSE(TDlgFill::EditFill(nullptr, fill, false));
    EXPECT_EQ(fill.Kind(), fkGradient);
    WhenDialogShows([](TDlgFill& dialog) { Click(dialog.btnOhneFarbe); });
    // The no-colour button counts as a confirmation, so EditFill returns true with kind fkNone.
    ASSERT_TRUE(TDlgFill::EditFill(nullptr, fill, true));
    EXPECT_EQ(fill.Kind(), fkNone);
}

TEST_F(DlgFillTest, StopsAreAddedColouredMovedAndRemoved)
{
    auto dialog = GradientDialog();
    TGradientStopBar* bar = dialog->grStops;
    // A reference to the dialog's live palette: every later read sees the edits the clicks make.
    const TGradientpalette& palette = dialog->Gradient().Palette();
    ASSERT_EQ(palette.StopCount(), 2);

    // Clicking a stop selects it and shows its colour; the start colour cannot be removed.
    ClickStop(bar, 1);
    EXPECT_EQ(bar->SelectedIndex(), 1);
    // Colours the selected end stop red; this shows up as the last entry of the palette.
    ClickSwatch(dialog->pnStopFarben, RGB(255, 0, 0));
    ClickStop(bar, 0);
    EXPECT_EQ(bar->SelectedIndex(), 0);
    // With the start stop selected the delete button is off, so the first stop can never be
    // removed.
    EXPECT_FALSE(dialog->btnFarbeLoeschen->isEnabled());

    // Adding with stop 0 selected inserts a stop at index 1 halfway between 0 and 100, that is at
    // 50, and selects the new stop.
    Click(dialog->btnFarbeHinzu);
    ASSERT_EQ(palette.StopCount(), 3);
    EXPECT_EQ(bar->SelectedIndex(), 1);
    EXPECT_EQ(palette.Stop(1)->Position(), 50);
    EXPECT_TRUE(dialog->btnFarbeLoeschen->isEnabled());
    ClickSwatch(dialog->pnStopFarben, RGB(0, 255, 0));
    EXPECT_EQ(Stops(palette), (std::vector<TStopValues>{{0, clBlack}, {50, RGB(0, 255, 0)}, {100, RGB(255, 0, 0)}}));

    // Dragging moves the inner stop; the stop keeps its selection.
    const QPoint from = bar->StopPoint(1);
    // The drop point lies halfway between stop 0 and stop 1 on x at the same height: with stop 1
    // at 50 the new position is about 25.
    const QPoint to(bar->StopPoint(0).x() + (from.x() - bar->StopPoint(0).x()) / 2, from.y());
    QTest::mousePress(bar, Qt::LeftButton, {}, from);
    // A hand-built move event with the left button held is sent directly, so the bar sees a drag
    // between press and release.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), bar->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
    // A tolerance of one absorbs rounding when the pixel position is turned back into a
    // percentage.
    EXPECT_NEAR(palette.Stop(1)->Position(), 25, 1);
    EXPECT_EQ(bar->SelectedIndex(), 1);

    // "Weitere Farben..." colours the selected stop through the picker.
    dialog->FPickColor = [](TColor current) -> std::optional<TColor> {
        EXPECT_EQ(current, RGB(0, 255, 0));
        return RGB(1, 2, 3);
    };
    Click(dialog->btnStopFarbe);
    EXPECT_EQ(palette.Stop(1)->Color(), RGB(1, 2, 3));

    // Deletes the selected inner stop, leaving the two end stops and the delete button disabled
    // again.
    Click(dialog->btnFarbeLoeschen);
    EXPECT_EQ(Stops(palette), (std::vector<TStopValues>{{0, clBlack}, {100, RGB(255, 0, 0)}}));
    EXPECT_FALSE(dialog->btnFarbeLoeschen->isEnabled());
}

TEST_F(DlgFillTest, SavePresetTrimsRefusesEmptyAndAsksBeforeOverwriting)
{
    auto dialog = GradientDialog();
    dialog->cbTyp->setCurrentIndex(gtKegel);
    dialog->seWinkel->setValue(30);

    // Blank names are refused with a warning and asked again; the name is trimmed.
    FNames = {QStringLiteral("   "), QStringLiteral("  Abendrot  ")};
    Click(dialog->btnSpeichern);
    // One prompt per queued name: two prompts prove the blank name caused a second ask.
    EXPECT_EQ(FPrompts.size(), 2);
    EXPECT_EQ(FPrompts.value(0),
              QStringLiteral("Gradient speichern|Bitte geben Sie einen Namen zum Speichern des Gradients ein."));
    EXPECT_EQ(FUi.Warnings, QStringList{QStringLiteral("Der Name muß mindestens ein Zeichen lang sein")});
    // A separate presets object reading the same file sees what the dialog wrote.
    TGradientPresets presets(PresetsFile());
    EXPECT_EQ(presets.Names(), QStringList{QStringLiteral("Abendrot")});
    // After saving, the new name is the current item of the preset list.
    ASSERT_NE(dialog->lbVorlagen->currentItem(), nullptr);
    EXPECT_EQ(dialog->lbVorlagen->currentItem()->text(), QStringLiteral("Abendrot"));

    // An existing name: "no" keeps the stored preset, "yes" rewrites it.
    dialog->seWinkel->setValue(90);
    FNames = {QStringLiteral("Abendrot")};
    // "No" to the overwrite question keeps the stored angle of 30 instead of the new 90.
    FUi.Answer = false;
    Click(dialog->btnSpeichern);
    EXPECT_EQ(FUi.Questions, QStringList{QStringLiteral(
                                 "Der Eintrag Abendrot ist bereits vorhanden. Soll er überschrieben werden?")});
    TFillData stored;
    ASSERT_TRUE(presets.Load(QStringLiteral("Abendrot"), stored));
    EXPECT_FLOAT_EQ(stored.Winkel(), 30);

    FNames = {QStringLiteral("Abendrot")};
    FUi.Answer = true;
    Click(dialog->btnSpeichern);
    ASSERT_TRUE(presets.Load(QStringLiteral("Abendrot"), stored));
    EXPECT_FLOAT_EQ(stored.Winkel(), 90);
    EXPECT_EQ(stored.GradientTyp(), gtKegel);
    // Overwriting replaces the entry instead of adding a second one with the same name.
    EXPECT_EQ(presets.Names().size(), 1);

    // Cancelling the name saves nothing.
    FNames.clear();
    FUi.Clear();
    Click(dialog->btnSpeichern);
    EXPECT_TRUE(FUi.Questions.isEmpty());
    EXPECT_EQ(presets.Names().size(), 1);
}

TEST_F(DlgFillTest, PresetsAreChosenAndDeleted)
{
    {
        QFile file(PresetsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Writes a complete preset, one section without Typ, and the LastGradient section straight
        // into the preset file before the dialog reads it.
        file.write("[Sonne]\nTyp=1\nAbstandX=-20\nAbstandY=10\nWinkel=0\nStreifen=64\nPalNumColor=2\n"
                   "PalPos0=0\nPalColor0=255\nPalPos1=100\nPalColor1=65535\n"
                   "[Kaputt]\nWinkel=45\n"
                   "[LastGradient]\nTyp=0\n");
    }
    auto dialog = GradientDialog();
    QStringList listed;
    for (int i = 0; i < dialog->lbVorlagen->count(); ++i)
        listed << dialog->lbVorlagen->item(i)->text();
    // Presets are listed in file order, and the LastGradient section is not listed.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Sonne"), QStringLiteral("Kaputt")}));

    ClickPreset(*dialog, QStringLiteral("Sonne"));
    EXPECT_EQ(dialog->cbTyp->currentIndex(), gtRadial);
    EXPECT_EQ(dialog->seAbstandX->value(), -20);
    EXPECT_EQ(dialog->seAbstandY->value(), 10);
    EXPECT_EQ(dialog->seStreifen->value(), 64);
    EXPECT_EQ(Stops(dialog->Gradient().Palette()),
              (std::vector<TStopValues>{{0, RGB(255, 0, 0)}, {100, RGB(255, 255, 0)}}));

    // A section without a type is no gradient: nothing changes.
    ClickPreset(*dialog, QStringLiteral("Kaputt"));
    EXPECT_EQ(dialog->cbTyp->currentIndex(), gtRadial);
    EXPECT_EQ(dialog->seWinkel->value(), 0);

    // Deleting asks first; "no" keeps the preset.
    ClickPreset(*dialog, QStringLiteral("Sonne"));
    FUi.Clear();
    FUi.Answer = false;
    Click(dialog->btnLoeschen);
    EXPECT_EQ(FUi.Questions, QStringList{QStringLiteral("Soll der Verlauf Sonne gelöscht werden?")});
    // A new presets object per check rereads the file, so the check sees what is on disk.
    EXPECT_TRUE(TGradientPresets(PresetsFile()).Exists(QStringLiteral("Sonne")));
    FUi.Answer = true;
    Click(dialog->btnLoeschen);
    EXPECT_FALSE(TGradientPresets(PresetsFile()).Exists(QStringLiteral("Sonne")));
    // Deleting one preset leaves the other sections of the file, LastGradient included, in place.
    EXPECT_TRUE(TGradientPresets(PresetsFile()).Exists(QStringLiteral("LastGradient")));
    // Only Kaputt remains in the list.
    EXPECT_EQ(dialog->lbVorlagen->count(), 1);
}

TEST_F(DlgFillTest, LastRestoresTheConfirmedGradientAndResetTheDefault)
{
    {
        auto dialog = GradientDialog();
        dialog->cbTyp->setCurrentIndex(gtRect);
        dialog->seWinkel->setValue(45);
        dialog->seAbstandY->setValue(-30);
        dialog->seStreifen->setValue(32);
        // The added stop lands at 50 and becomes selected, so the swatch colours it blue.
        Click(dialog->btnFarbeHinzu);
        ClickSwatch(dialog->pnStopFarben, RGB(0, 0, 255));
        Click(dialog->btnOK);
        // OK accepts even though the dialog was shown without exec.
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_TRUE(dialog->GradientChosen());
        TFillData fill;
        dialog->ApplyTo(fill);
        EXPECT_EQ(fill.Kind(), fkGradient);
        EXPECT_EQ(fill.GradientTyp(), gtRect);
    }
    // The palette the first dialog's OK wrote as the last gradient.
    const std::vector<TStopValues> confirmed{{0, clBlack}, {50, RGB(0, 0, 255)}, {100, clWhite}};

    auto dialog = GradientDialog();
    // A fresh dialog starts from the default gradient.
    EXPECT_EQ(dialog->cbTyp->currentIndex(), gtLinear);
    EXPECT_EQ(dialog->Gradient().Palette().StopCount(), 2);

    // Loads the stored last gradient into the controls and the dialog's gradient alike.
    Click(dialog->btnLetzter);
    EXPECT_EQ(dialog->cbTyp->currentIndex(), gtRect);
    EXPECT_EQ(dialog->seWinkel->value(), 45);
    EXPECT_EQ(dialog->seAbstandY->value(), -30);
    EXPECT_EQ(dialog->seStreifen->value(), 32);
    EXPECT_EQ(Stops(dialog->Gradient().Palette()), confirmed);
    EXPECT_EQ(dialog->Gradient().GradientTyp(), gtRect);
    // The stored -30 percent reads back as -0.3.
    EXPECT_FLOAT_EQ(dialog->Gradient().AbstandY(), -0.3f);

    // Reset brings the defaults: linear, angle 0, 256 stripes and a black-to-white palette of two
    // stops.
    Click(dialog->btnZuruecksetzen);
    EXPECT_EQ(dialog->cbTyp->currentIndex(), gtLinear);
    EXPECT_EQ(dialog->seWinkel->value(), 0);
    EXPECT_EQ(dialog->seAbstandY->value(), 0);
    EXPECT_EQ(dialog->seStreifen->value(), 256);
    EXPECT_EQ(Stops(dialog->Gradient().Palette()), (std::vector<TStopValues>{{0, clBlack}, {100, clWhite}}));

    // The colour page confirmed does not touch the last gradient.
    dialog->pcFill->setCurrentWidget(dialog->tsFarbe);
    Click(dialog->btnOK);
    EXPECT_FALSE(dialog->GradientChosen());
    TFillData last;
    ASSERT_TRUE(TGradientPresets(PresetsFile()).LoadLast(last));
    EXPECT_EQ(Stops(last.Palette()), confirmed);
}

TEST_F(DlgFillTest, PreviewFollowsThePage)
{
    auto dialog = GradientDialog();
    TFillData fill;
    // Colours the first two stops of a default fill red and blue before handing it to the dialog.
    fill.Palette().Stop(0)->SetColor(RGB(255, 0, 0));
    fill.Palette().Stop(1)->SetColor(RGB(0, 0, 255));
    dialog->SetFill(fill);
    // The preview is found by object name; the test fails if the dialog has none.
    const auto* preview = dialog->findChild<TGradientPreview*>(QStringLiteral("pvVorschau"));
    ASSERT_NE(preview, nullptr);

    // Linear at 0 degrees runs left to right; at 90 degrees top to bottom.
    const auto near = [](const QImage& image, int x, int y, const QColor& expected) {
        const QColor c = image.pixelColor(x, y);
        return std::abs(c.red() - expected.red()) <= 8 && std::abs(c.green() - expected.green()) <= 8 &&
               std::abs(c.blue() - expected.blue()) <= 8;
    };
    const QColor red(255, 0, 0), blue(0, 0, 255);
    // In a 40 by 40 render, x 1 and x 38 lie next to the left and right edges.
    QImage image = preview->Render(QSize(40, 40));
    EXPECT_TRUE(near(image, 1, 20, red));
    EXPECT_TRUE(near(image, 38, 20, blue));
    // At 0 degrees the top-centre pixel lies mid-gradient, so it must not read as red.
    EXPECT_FALSE(near(image, 20, 1, red));
    // The angle change reaches the preview without setting the fill again.
    dialog->seWinkel->setValue(90);
    image = preview->Render(QSize(40, 40));
    EXPECT_TRUE(near(image, 20, 1, red));
    EXPECT_TRUE(near(image, 20, 38, blue));
}

// Page captions and the pen button come from message keys; relabelling keeps the user's
// preset list as it is now.
TEST_F(DlgFillTest, RelabellingFollowsTheLanguageAndKeepsThePresets)
{
    // The preset Alt is in the file before either dialog reads it.
    TGradientPresets(PresetsFile()).Save(QStringLiteral("Alt"), TFillData());
    // The pen dialog is built but never shown; it is relabelled by hand like the other.
    TDlgFill pen(TFillDialogForm::Pen, false, nullptr, PresetsFile());
    auto fill = GradientDialog();
    // For each dialog the relabel runs the before hook, the localizer and the after hook, always
    // in this order.
    const auto relabel = [&](int language) {
        Localizer().SetLanguage(language);
        for (TDlgFill* dialog : {&pen, fill.get()}) {
            dialog->BeforeLocalize();
            LocalizeForm(dialog);
            dialog->AfterLocalize();
        }
    };
    // Language 0 gives the German captions, as the last block checks.
    relabel(0);
    FNames = {QStringLiteral("Neu")};
    // Saving Neu and deleting Alt makes the list differ from what the file held at construction.
    Click(fill->btnSpeichern);
    ClickPreset(*fill, QStringLiteral("Alt"));
    FUi.Answer = true;
    Click(fill->btnLoeschen);

    relabel(1);
    EXPECT_EQ(pen.pcFill->tabText(0), QStringLiteral("Colour"));
    EXPECT_EQ(pen.btnOhneFarbe->text(), QStringLiteral("No pen"));
    EXPECT_EQ(fill->pcFill->tabText(1), QStringLiteral("Gradient"));
    // After relabelling only Neu is listed: the list reflects the current presets, not the ones
    // loaded at construction.
    ASSERT_EQ(fill->lbVorlagen->count(), 1);
    EXPECT_EQ(fill->lbVorlagen->item(0)->text(), QStringLiteral("Neu"));

    relabel(0);
    EXPECT_EQ(pen.pcFill->tabText(0), QStringLiteral("Farbe"));
    EXPECT_EQ(pen.btnOhneFarbe->text(), QStringLiteral("Ohne Stift"));
    EXPECT_EQ(fill->btnOhneFarbe->text(), QStringLiteral("ohne Füllfarbe"));
    // Switching back leaves the list at its one entry.
    EXPECT_EQ(fill->lbVorlagen->count(), 1);
}

} // namespace
