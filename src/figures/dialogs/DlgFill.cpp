/*
 * Colour-and-fill dialog with a colour page (standard swatches plus an embedded colour picker)
 * and, for fills, a gradient page with a stop bar, geometry spinners, a preview and named presets.
 * The dialog keeps a working colour FColor and a working gradient FGradient: controls write into
 * them, and SetColor and ShowGradient push them back into the controls while FShowing is set, so
 * the signals those pushes raise are ignored. Confirm records from the visible page whether the
 * result is a colour or a gradient, and ChooseNoColor records no colour. ApplyTo and ResultColor
 * turn that record into the caller's fill or colour.
 */
#include "figures/dialogs/DlgFill.h"

#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "figures/dialogs/ColorSwatches.h"
#include "figures/dialogs/GradientPreview.h"
#include "figures/dialogs/GradientStopBar.h"
#include "locale/Localizer.h"
#include "platform/Errors.h"
#include "platform/Rounding.h"
#include "platform/UiServices.h"
#include "platform/dialogs/OkCancelButtons.h"

namespace {
// The colour value that stands for "no colour" when it comes back from the dialog.
constexpr TColor kNoColor = 1;

// The colour picker lives inside our dialog: Return and Escape belong to the dialog, and the
// picker must never close itself.
class TEmbeddedColorPicker : public QColorDialog {
public:
    explicit TEmbeddedColorPicker(QWidget* parent) : QColorDialog(parent)
    {
        // NoButtons removes the picker's own OK and Cancel buttons; Qt::Widget turns it from a
        // top-level window into a child laid out inside the colour page.
        setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
        setWindowFlags(Qt::Widget);
        setSizeGripEnabled(false);
    }

    // Empty, so nothing that reaches done from inside the picker can close or hide it.
    void done(int) override {}

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Ignored key events propagate to the enclosing dialog, which then handles Return and
            // Escape itself.
            event->ignore();
            return;
        default:
            QColorDialog::keyPressEvent(event);
        }
    }
};

// The gradient values of a fill: type, stops, colour count, offsets, angle and border.
void CopyGradient(const TFillData& from, TFillData& to)
{
    // Copies only gradient values; the target's kind and solid colour stay as they are.
    to.SetGradientTyp(from.GradientTyp());
    to.SetPalette(from.Palette());
    to.SetAbstandX(from.AbstandX());
    to.SetAbstandY(from.AbstandY());
    to.SetWinkel(from.Winkel());
    to.SetRandabstand(from.Randabstand());
}

int Percent(float fraction)
{
    // Converts a stored fraction to the spinners' percent: 0.25 becomes 25.
    return RoundToInt(double(fraction) * 100);
}

QLabel* AddLabel(QWidget* page, const char* name, const QString& caption)
{
    auto* label = new QLabel(caption, page);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QPushButton* AddButton(QWidget* page, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, page);
    button->setObjectName(QString::fromLatin1(name));
    // Not auto-default, so pressing Return does not fall on these page buttons.
    button->setAutoDefault(false);
    return button;
}

QSpinBox* AddSpin(QWidget* page, const char* name, int min, int max, const QString& suffix = {})
{
    auto* spin = new QSpinBox(page);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(min, max);
    spin->setSuffix(suffix);
    return spin;
}
} // namespace

// With an empty presets file name the presets object is default-constructed; otherwise it uses the
// given file.
TDlgFill::TDlgFill(TFillDialogForm form, bool withGradientPage, QWidget* parent, const QString& presetsFile)
    : QDialog(parent), FForm(form), FPresets(presetsFile.isEmpty() ? TGradientPresets() : TGradientPresets(presetsFile))
{
    setObjectName(QStringLiteral("DlgFill"));
    setWindowTitle(QStringLiteral("Farbe und Füllung"));
    auto* layout = new QVBoxLayout(this);
    pcFill = new QTabWidget(this);
    pcFill->setObjectName(QStringLiteral("pcFill"));
    layout->addWidget(pcFill);

    BuildColorPage();
    // The gradient page exists only for the Fill form with withGradientPage; otherwise tsVerlauf
    // stays null and every gradient step below checks it.
    if (form == TFillDialogForm::Fill && withGradientPage)
        BuildGradientPage();
    SetPageTexts();

    const TOkCancelButtons buttons =
        MakeOkCancelButtons(this, QStringLiteral("btnOK"), QStringLiteral("btnCancel"), false);
    btnOK = buttons.Ok;
    btnCancel = buttons.Cancel;
    connect(btnOK, &QPushButton::clicked, this, &TDlgFill::Confirm);
    layout->addLayout(buttons.Row);

    // Starts from black so that FColor, the picker and the swatches agree before a caller's
    // SetColor or SetFill.
    SetColor(clBlack);
    if (tsVerlauf) {
        FillPresetList();
        ShowGradient();
    }
}

void TDlgFill::BuildColorPage()
{
    tsFarbe = new QWidget(pcFill);
    tsFarbe->setObjectName(QStringLiteral("tsFarbe"));
    auto* page = new QVBoxLayout(tsFarbe);
    auto* colours = new QHBoxLayout;
    page->addLayout(colours);

    pnFarben = new TColorSwatches(tsFarbe);
    pnFarben->setObjectName(QStringLiteral("pnFarben"));
    // Swatch picks go through SetColor, which updates the picker and the swatch frame together.
    pnFarben->OnPick = [this](TColor color) { SetColor(color); };
    colours->addWidget(pnFarben, 0, Qt::AlignTop);

    cdFarbe = new TEmbeddedColorPicker(tsFarbe);
    cdFarbe->setObjectName(QStringLiteral("cdFarbe"));
    connect(cdFarbe, &QColorDialog::currentColorChanged, this, [this](const QColor& color) {
        // Skips the signal raised by SetColor's own setCurrentColor; user changes in the picker
        // update FColor and move the swatch frame, which disappears when the colour is not a
        // standard one.
        if (FShowing)
            return;
        FColor = FromQColor(color);
        pnFarben->SetCurrent(FColor);
    });
    colours->addWidget(cdFarbe, 1);
    cdFarbe->show();

    // The Text form offers no way to choose no colour.
    if (FForm != TFillDialogForm::Text) {
        auto* row = new QHBoxLayout;
        btnOhneFarbe = AddButton(tsFarbe, "btnOhneFarbe", QStringLiteral("ohne Füllfarbe"));
        connect(btnOhneFarbe, &QPushButton::clicked, this, &TDlgFill::ChooseNoColor);
        row->addWidget(btnOhneFarbe);
        row->addStretch();
        page->addLayout(row);
    }
    pcFill->addTab(tsFarbe, QString());
}

void TDlgFill::BuildGradientPage()
{
    tsVerlauf = new QWidget(pcFill);
    tsVerlauf->setObjectName(QStringLiteral("tsVerlauf"));
    auto* page = new QHBoxLayout(tsVerlauf);

    // Left: the stops and the gradient's geometry.
    auto* left = new QVBoxLayout;
    page->addLayout(left, 3);
    left->addWidget(AddLabel(tsVerlauf, "lblFarben", QStringLiteral("Farben")));
    grStops = new TGradientStopBar(tsVerlauf);
    grStops->setObjectName(QStringLiteral("grStops"));
    // The stop bar and the preview get a pointer to FGradient's palette, so stop edits show up in
    // both without copying.
    grStops->SetPalette(&FGradient.Palette());
    left->addWidget(grStops);
    auto* stopButtons = new QHBoxLayout;
    btnFarbeHinzu = AddButton(tsVerlauf, "btnFarbeHinzu", QStringLiteral("Farbe hinzufügen"));
    btnFarbeLoeschen = AddButton(tsVerlauf, "btnFarbeLoeschen", QStringLiteral("Farbe löschen"));
    stopButtons->addWidget(btnFarbeHinzu);
    stopButtons->addWidget(btnFarbeLoeschen);
    stopButtons->addStretch();
    left->addLayout(stopButtons);
    auto* stopColour = new QHBoxLayout;
    pnStopFarben = new TColorSwatches(tsVerlauf);
    pnStopFarben->setObjectName(QStringLiteral("pnStopFarben"));
    pnStopFarben->OnPick = [this](TColor color) { grStops->SetSelectedColor(color); };
    stopColour->addWidget(pnStopFarben, 0, Qt::AlignTop);
    btnStopFarbe = AddButton(tsVerlauf, "btnStopFarbe", QStringLiteral("Weitere Farben..."));
    stopColour->addWidget(btnStopFarbe, 0, Qt::AlignTop);
    stopColour->addStretch();
    left->addLayout(stopColour);

    auto* grid = new QGridLayout;
    left->addLayout(grid);
    cbTyp = new QComboBox(tsVerlauf);
    cbTyp->setObjectName(QStringLiteral("cbTyp"));
    cbTyp->addItems({QStringLiteral("Linear"), QStringLiteral("Radial"), QStringLiteral("Konisch"),
                     QStringLiteral("Quadratisch")});
    seWinkel = AddSpin(tsVerlauf, "seWinkel", 0, 359, QStringLiteral("°"));
    // Wrapping lets the angle step from 359 up to 0 and from 0 down to 359.
    seWinkel->setWrapping(true);
    seAbstandX = AddSpin(tsVerlauf, "seAbstandX", -50, 50, QStringLiteral(" %"));
    seAbstandY = AddSpin(tsVerlauf, "seAbstandY", -50, 50, QStringLiteral(" %"));
    seRand = AddSpin(tsVerlauf, "seRand", 0, 49, QStringLiteral(" %"));
    seStreifen = AddSpin(tsVerlauf, "seStreifen", TGradientpalette::kMinColorCount, TGradientpalette::kMaxColorCount);
    const struct {
        const char* Name;
        const char* Caption;
        QWidget* Control;
    } rows[] = {
        {"lblTyp", "Typ", cbTyp},
        {"lblWinkel", "Winkel", seWinkel},
        {"lblAbstandX", "Abstand X", seAbstandX},
        {"lblAbstandY", "Abstand Y", seAbstandY},
        {"lblRand", "Rand", seRand},
        {"lblStreifen", "Streifen", seStreifen},
    };
    int r = 0;
    for (const auto& row : rows) {
        QLabel* label = AddLabel(tsVerlauf, row.Name, QString::fromUtf8(row.Caption));
        label->setBuddy(row.Control);
        grid->addWidget(label, r, 0);
        grid->addWidget(row.Control, r, 1);
        ++r;
    }
    left->addStretch();

    // Right: the preview and the presets.
    auto* right = new QVBoxLayout;
    page->addLayout(right, 2);
    right->addWidget(AddLabel(tsVerlauf, "lblVorschau", QStringLiteral("Vorschau")));
    pvVorschau = new TGradientPreview(tsVerlauf);
    pvVorschau->setObjectName(QStringLiteral("pvVorschau"));
    pvVorschau->SetPalette(&FGradient.Palette());
    right->addWidget(pvVorschau, 1);
    right->addWidget(AddLabel(tsVerlauf, "lblVorlagen", QStringLiteral("Vorlagen")));
    lbVorlagen = new QListWidget(tsVerlauf);
    lbVorlagen->setObjectName(QStringLiteral("lbVorlagen"));
    right->addWidget(lbVorlagen, 1);
    btnSpeichern = AddButton(tsVerlauf, "btnSpeichern", QStringLiteral("Farbverlauf speichern"));
    btnLoeschen = AddButton(tsVerlauf, "btnLoeschen", QStringLiteral("Farbverlauf löschen"));
    right->addWidget(btnSpeichern);
    right->addWidget(btnLoeschen);
    auto* lastRow = new QHBoxLayout;
    btnLetzter = AddButton(tsVerlauf, "btnLetzter", QStringLiteral("Letzter"));
    btnZuruecksetzen = AddButton(tsVerlauf, "btnZuruecksetzen", QStringLiteral("Zurücksetzen"));
    lastRow->addWidget(btnLetzter);
    lastRow->addWidget(btnZuruecksetzen);
    right->addLayout(lastRow);

    pcFill->addTab(tsVerlauf, QString());

    connect(grStops, &TGradientStopBar::SelectionChanged, this, &TDlgFill::StopSelected);
    connect(grStops, &TGradientStopBar::StopsChanged, this, &TDlgFill::GradientEdited);
    connect(grStops, &TGradientStopBar::StopColorRequested, this, &TDlgFill::PickStopColor);
    connect(btnFarbeHinzu, &QPushButton::clicked, grStops, &TGradientStopBar::AddStop);
    // When the stop bar refuses to remove the selected stop, the user only hears a beep.
    connect(btnFarbeLoeschen, &QPushButton::clicked, this, [this] {
        if (!grStops->RemoveSelected())
            UiServices().Beep();
    });
    connect(btnStopFarbe, &QPushButton::clicked, this, &TDlgFill::PickStopColor);

    // Each control changes only its own value, so values it cannot show stay as they are.
    connect(cbTyp, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index -1 comes from ShowGradient for a type the combo box cannot show; it leaves the
        // stored type unchanged.
        if (FShowing || index < 0)
            return;
        FGradient.SetGradientTyp(index);
        GradientEdited();
    });
    // Connects a spinner so that its value goes through apply and then refreshes the preview and
    // stop controls; FShowing blocks this while ShowGradient sets the values.
    const auto onSpin = [this](QSpinBox* spin, auto apply) {
        connect(spin, &QSpinBox::valueChanged, this, [this, apply](int value) {
            if (FShowing)
                return;
            apply(value);
            GradientEdited();
        });
    };
    onSpin(seWinkel, [this](int v) { FGradient.SetWinkel(float(v)); });
    // Spinner percent to fraction: 25 becomes 0.25.
    onSpin(seAbstandX, [this](int v) { FGradient.SetAbstandX(float(v / 100.0)); });
    onSpin(seAbstandY, [this](int v) { FGradient.SetAbstandY(float(v / 100.0)); });
    onSpin(seRand, [this](int v) { FGradient.SetRandabstand(float(v / 100.0)); });
    onSpin(seStreifen, [this](int v) { FGradient.Palette().SetColorCount(v); });

    // Both signals load the preset, so clicking the row that is already current loads it again
    // after edits.
    connect(lbVorlagen, &QListWidget::currentRowChanged, this, &TDlgFill::PresetChosen);
    connect(lbVorlagen, &QListWidget::itemClicked, this, &TDlgFill::PresetChosen);
    connect(btnSpeichern, &QPushButton::clicked, this, &TDlgFill::SavePreset);
    connect(btnLoeschen, &QPushButton::clicked, this, &TDlgFill::DeletePreset);
    connect(btnLetzter, &QPushButton::clicked, this, &TDlgFill::LoadLast);
    connect(btnZuruecksetzen, &QPushButton::clicked, this, &TDlgFill::ResetGradient);
}

void TDlgFill::SetPageTexts()
{
    const TLocalizer& loc = Localizer();
    // Tab captions come from message keys; BeforeLocalize excludes them from property localization
    // so these texts are not overwritten.
    pcFill->setTabText(pcFill->indexOf(tsFarbe), loc.GetText(QStringLiteral("IDS_PROPPAGEDLG2")));
    if (tsVerlauf)
        pcFill->setTabText(pcFill->indexOf(tsVerlauf), loc.GetText(QStringLiteral("IDS_PROPPAGEDLG3")));
    // In the Pen form the no-colour button gets its own text from a message key.
    if (btnOhneFarbe && FForm == TFillDialogForm::Pen)
        btnOhneFarbe->setText(loc.GetText(QStringLiteral("IDS_PROPPAGEDLG1")));
}

void TDlgFill::BeforeLocalize()
{
    // The preset names are the user's, not texts of the program; the page captions come
    // from message keys.
    TLocalizer& loc = Localizer();
    // Exclusions are keyed by the dialog's class name as the section.
    const QString section = QString::fromLatin1(metaObject()->className());
    loc.ExcludeProperty(section, QStringLiteral("lbVorlagen"), QStringLiteral("Items"));
    loc.ExcludeProperty(section, QStringLiteral("tsFarbe"), QStringLiteral("Caption"));
    loc.ExcludeProperty(section, QStringLiteral("tsVerlauf"), QStringLiteral("Caption"));
}

void TDlgFill::AfterLocalize()
{
    SetPageTexts();
    // Rebuilds the preset list after localization and keeps the selected name; FillPresetList sets
    // FShowing, so no preset is loaded again.
    if (lbVorlagen) {
        const QListWidgetItem* item = lbVorlagen->currentItem();
        FillPresetList(item ? item->text() : QString());
    }
}

// ---- colour page ----

void TDlgFill::SetColor(TColor color)
{
    // "No colour" and values outside the colour range have nothing to show: start from black.
    if (color == kNoColor || color > 0xFFFFFF)
        color = clBlack;
    // Example: kNoColor or 0x1000000 is stored and shown as clBlack.
    FColor = color;
    // FShowing around setCurrentColor stops the picker's signal handler from acting on this change
    // made by code.
    FShowing = true;
    cdFarbe->setCurrentColor(ToQColor(color));
    FShowing = false;
    pnFarben->SetCurrent(color);
}

void TDlgFill::ChooseNoColor()
{
    // Closes at once without going through Confirm; FResult then makes ApplyTo set the fill to
    // none.
    FResult = TResult::NoColor;
    accept();
}

TColor TDlgFill::ResultColor() const
{
    if (FResult == TResult::NoColor)
        return kNoColor;
    // The one colour whose value means "no colour" comes back as the black next to it.
    return FColor == kNoColor ? clBlack : FColor;
}

void TDlgFill::Confirm()
{
    // The page shown at OK decides the result: a gradient only if its tab is current, otherwise
    // the colour, even if the gradient was edited.
    if (tsVerlauf && pcFill->currentWidget() == tsVerlauf) {
        FResult = TResult::Gradient;
        // Stored as the last gradient so the Letzter button can reload it later.
        FPresets.SaveLast(FGradient);
    } else {
        FResult = TResult::Color;
    }
    accept();
}

void TDlgFill::ApplyTo(TFillData& fill) const
{
    switch (FResult) {
    case TResult::NoColor:
        fill.SetKind(fkNone);
        break;
    case TResult::Color:
        fill.SetColor(ResultColor());
        fill.SetKind(fkSolid);
        break;
    case TResult::Gradient:
        CopyGradient(FGradient, fill);
        fill.SetKind(fkGradient);
        break;
    // Without a recorded result, ApplyTo leaves the fill unchanged.
    case TResult::None:
        break;
    }
}

void TDlgFill::SetFill(const TFillData& fill)
{
    // The fill's colour is shown even for gradient or empty fills, so the colour page starts from
    // it.
    SetColor(fill.Color());
    if (tsVerlauf) {
        CopyGradient(fill, FGradient);
        ShowGradient();
    }
}

void TDlgFill::ShowGradientPage()
{
    if (tsVerlauf)
        pcFill->setCurrentWidget(tsVerlauf);
}

// ---- gradient page ----

void TDlgFill::ShowGradient()
{
    FShowing = true;
    const int typ = FGradient.GradientTyp();
    cbTyp->setCurrentIndex(typ < cbTyp->count() ? typ : -1);
    // The angle is rounded half to even and normalized; the final % 360 keeps the value within the
    // spinner's 0 to 359.
    seWinkel->setValue(RoundToInt(NormalizeAngle(RoundHalfEven(FGradient.Winkel()))) % 360);
    seAbstandX->setValue(Percent(FGradient.AbstandX()));
    seAbstandY->setValue(Percent(FGradient.AbstandY()));
    seRand->setValue(Percent(FGradient.Randabstand()));
    seStreifen->setValue(FGradient.Palette().ColorCount());
    // Tells the stop bar that the palette it points to was replaced as a whole, by a preset, the
    // last gradient or a reset.
    grStops->PaletteReplaced();
    FShowing = false;
    // Runs after FShowing is cleared so that the preview and stop buttons are refreshed once for
    // the whole new gradient.
    GradientEdited();
}

void TDlgFill::GradientEdited()
{
    // The preview gets the geometry values as a copy, so every change has to pass through here;
    // the palette it reads through its pointer.
    pvVorschau->SetParams({FGradient.GradientTyp(), FGradient.AbstandX(), FGradient.AbstandY(), FGradient.Winkel(),
                           FGradient.Randabstand()});
    grStops->update();
    StopSelected();
}

void TDlgFill::StopSelected()
{
    // The stop colour controls are enabled only while a stop is selected.
    btnFarbeLoeschen->setEnabled(grStops->CanRemoveSelected());
    const TGradientEntry* entry = grStops->Selected();
    pnStopFarben->SetCurrent(entry ? entry->Color() : clNone);
    pnStopFarben->setEnabled(entry != nullptr);
    btnStopFarbe->setEnabled(entry != nullptr);
}

void TDlgFill::PickStopColor()
{
    const TGradientEntry* entry = grStops->Selected();
    if (!entry)
        return;
    std::optional<TColor> color;
    // FPickColor, when set, replaces the Qt colour dialog; an empty result from either one means
    // the stop keeps its colour.
    if (FPickColor) {
        color = FPickColor(entry->Color());
    } else {
        const QColor chosen = QColorDialog::getColor(ToQColor(entry->Color()), this, windowTitle());
        if (chosen.isValid())
            color = FromQColor(chosen);
    }
    if (color)
        grStops->SetSelectedColor(*color);
}

void TDlgFill::FillPresetList(const QString& select)
{
    // FShowing keeps clear, addItems and the selection change from reaching PresetChosen and
    // loading a preset.
    FShowing = true;
    lbVorlagen->clear();
    lbVorlagen->addItems(FPresets.Names());
    const auto found = select.isEmpty() ? QList<QListWidgetItem*>()
                                        : lbVorlagen->findItems(select, Qt::MatchFixedString);
    if (!found.isEmpty())
        lbVorlagen->setCurrentItem(found.first());
    else
        lbVorlagen->setCurrentRow(-1);
    FShowing = false;
}

void TDlgFill::PresetChosen()
{
    if (FShowing)
        return;
    const QListWidgetItem* item = lbVorlagen->currentItem();
    if (!item)
        return;
    // A section without a type is no gradient: choosing it changes nothing.
    if (FPresets.Load(item->text(), FGradient))
        ShowGradient();
    else
        UiServices().Beep();
}

std::optional<QString> TDlgFill::AskText(const QString& title, const QString& prompt, const QString& text)
{
    // FInputText, when set, replaces QInputDialog; an empty optional means cancel.
    if (FInputText)
        return FInputText(title, prompt, text);
    bool ok = false;
    const QString answer = QInputDialog::getText(this, title, prompt, QLineEdit::Normal, text, &ok);
    if (!ok)
        return std::nullopt;
    return answer;
}

void TDlgFill::SavePreset()
{
    const TLocalizer& loc = Localizer();
    const QListWidgetItem* item = lbVorlagen->currentItem();
    QString typed = item ? item->text() : QString();
    QString name;
    // Asks again until CheckName accepts the name; after a rejected name the prompt shows what was
    // typed so it can be corrected. Cancel ends without saving.
    for (;;) {
        const std::optional<QString> answer =
            AskText(loc.GetText(QStringLiteral("IDS_GRADIENT1")), loc.GetText(QStringLiteral("IDS_GRADIENT2")), typed);
        if (!answer)
            return;
        try {
            name = TGradientPresets::CheckName(*answer);
            break;
        } catch (const EValidationError& e) {
            UiServices().ShowWarning(e.Message());
            typed = *answer;
        }
    }
    // Overwriting an existing preset needs the user's confirmation.
    if (FPresets.Exists(name) && !UiServices().Question(loc.FormatText(QStringLiteral("IDS_GRADIENT3"), {name})))
        return;
    if (!FPresets.Save(name, FGradient)) {
        UiServices().ShowError(loc.FormatText(QStringLiteral("IDS_CANNOTSAVEFILE"), {FPresets.FileName()}));
        return;
    }
    // Reloads the names and selects the saved preset.
    FillPresetList(name);
}

void TDlgFill::DeletePreset()
{
    const QListWidgetItem* item = lbVorlagen->currentItem();
    if (!item) {
        UiServices().Beep();
        return;
    }
    const QString name = item->text();
    const TLocalizer& loc = Localizer();
    if (!UiServices().Question(loc.FormatText(QStringLiteral("IDS_GRADIENT5"), {name})))
        return;
    if (!FPresets.Erase(name)) {
        UiServices().ShowError(loc.FormatText(QStringLiteral("IDS_CANNOTSAVEFILE"), {FPresets.FileName()}));
        return;
    }
    // After deleting, the list is rebuilt with no row selected.
    FillPresetList();
}

void TDlgFill::LoadLast()
{
    // Beeps when no last gradient can be loaded.
    if (FPresets.LoadLast(FGradient))
        ShowGradient();
    else
        UiServices().Beep();
}

void TDlgFill::ResetGradient()
{
    // A default-constructed fill supplies the gradient values for the reset.
    const TFillData defaults;
    CopyGradient(defaults, FGradient);
    ShowGradient();
}

// ---- entry points ----

std::optional<TColor> TDlgFill::ChooseColor(QWidget* parent, TFillDialogForm form, TColor current)
{
    // No gradient page here, so the result is a colour or, outside the Text form, kNoColor from
    // the no-colour button.
    TDlgFill dialog(form, false, parent);
    dialog.SetColor(current);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.ResultColor();
}

bool TDlgFill::EditFill(QWidget* parent, TFillData& fill, bool gradientPage)
{
    TDlgFill dialog(TFillDialogForm::Fill, true, parent);
    dialog.SetFill(fill);
    // The page open at the start decides the result if OK is pressed without switching tabs.
    if (gradientPage)
        dialog.ShowGradientPage();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Writes only what the dialog recorded: no fill, a solid colour or the gradient.
    dialog.ApplyTo(fill);
    return true;
}
