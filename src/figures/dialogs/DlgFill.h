#pragma once
// "Farbe und Füllung": the colour dialog of pens, fills and text. The colour page offers a
// grid of colours and a free colour picker; the fill form adds the gradient page with the
// stop editor, the gradient's geometry, a preview and the named presets of "Gradient.ini".
// The pen and fill forms have a button for "no colour", which ends the dialog with colour 1.

#include <QDialog>
#include <functional>
#include <optional>

#include "figures/FillData.h"
#include "figures/GradientPresets.h"
#include "locale/dialogs/FormLocalizer.h"
#include "platform/Types.h"

class QColorDialog;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TColorSwatches;
class TGradientPreview;
class TGradientStopBar;

enum class TFillDialogForm { Fill, Pen, Text };

class TDlgFill : public QDialog, public TLocalizerForm {
    Q_OBJECT
public:
    // The gradient page is offered only in the fill form with withGradientPage. Presets are
    // kept in presetsFile ("Gradient.ini" in the user data folder when empty).
    explicit TDlgFill(TFillDialogForm form, bool withGradientPage = false, QWidget* parent = nullptr,
                      const QString& presetsFile = {});

    // A colour chosen in the dialog's colour page: a TColor, 1 for "no colour" (pen/fill form only); none when cancelled.
    static std::optional<TColor> ChooseColor(QWidget* parent, TFillDialogForm form, TColor current);
    // Edits a fill (colour or gradient page, gradientPage opens on the gradient page); true when confirmed.
    static bool EditFill(QWidget* parent, TFillData& fill, bool gradientPage);

    TFillDialogForm Form() const { return FForm; }
    bool HasGradientPage() const { return tsVerlauf != nullptr; }

    // The colour page's colour.
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    // Both pages from a fill: its colour, and its gradient values.
    void SetFill(const TFillData& fill);
    void ShowGradientPage();
    // The gradient page's values (kind aside).
    const TFillData& Gradient() const { return FGradient; }

    // After the dialog was confirmed: the colour chosen, 1 when "no colour" ended it.
    TColor ResultColor() const;
    bool GradientChosen() const { return FResult == TResult::Gradient; }
    // Puts what was confirmed into a fill: no fill, a solid colour or a gradient (kind 2).
    void ApplyTo(TFillData& fill) const;

    // Asks for a text (title, prompt, suggestion); none when cancelled.
    std::function<std::optional<QString>(const QString& title, const QString& prompt, const QString& text)> FInputText;
    // Offers a free colour choice for a gradient stop; none when cancelled.
    std::function<std::optional<TColor>(TColor current)> FPickColor;

    void BeforeLocalize() override;
    void AfterLocalize() override;

    QTabWidget* pcFill = nullptr;
    QWidget* tsFarbe = nullptr;
    QWidget* tsVerlauf = nullptr;
    TColorSwatches* pnFarben = nullptr;
    QColorDialog* cdFarbe = nullptr;
    QPushButton* btnOhneFarbe = nullptr;
    TGradientStopBar* grStops = nullptr;
    QPushButton* btnFarbeHinzu = nullptr;
    QPushButton* btnFarbeLoeschen = nullptr;
    TColorSwatches* pnStopFarben = nullptr;
    QPushButton* btnStopFarbe = nullptr;
    QComboBox* cbTyp = nullptr;
    QSpinBox* seWinkel = nullptr;
    QSpinBox* seAbstandX = nullptr;
    QSpinBox* seAbstandY = nullptr;
    QSpinBox* seRand = nullptr;
    QSpinBox* seStreifen = nullptr;
    TGradientPreview* pvVorschau = nullptr;
    QListWidget* lbVorlagen = nullptr;
    QPushButton* btnSpeichern = nullptr;
    QPushButton* btnLoeschen = nullptr;
    QPushButton* btnLetzter = nullptr;
    QPushButton* btnZuruecksetzen = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    enum class TResult { None, Color, NoColor, Gradient };

    void BuildColorPage();
    void BuildGradientPage();
    void SetPageTexts();
    void Confirm();
    void ChooseNoColor();

    // The gradient controls and preview from FGradient.
    void ShowGradient();
    void GradientEdited();
    void StopSelected();
    void PickStopColor();
    void FillPresetList(const QString& select = {});
    void PresetChosen();
    void SavePreset();
    void DeletePreset();
    void LoadLast();
    void ResetGradient();
    std::optional<QString> AskText(const QString& title, const QString& prompt, const QString& text);

    TFillDialogForm FForm;
    TGradientPresets FPresets;
    TColor FColor = clBlack;
    TFillData FGradient;
    TResult FResult = TResult::None;
    bool FShowing = false; // controls are being set from the values: no feedback
};
