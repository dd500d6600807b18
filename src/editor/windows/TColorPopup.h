#pragma once
// A tool button for a pen, fill or text colour. Its face shows the current colour and a
// click on it chooses that colour again; the arrow drops down a palette with a button for
// no colour (pen and fill), one for more colours, and for the fill the buttons that open
// the fill dialog. The button knows nothing of documents: it only tells what was chosen.

#include <QToolButton>
#include <vector>

#include "platform/Types.h"

class QMenu;
class QPushButton;

class TColorPopup : public QToolButton {
    Q_OBJECT
public:
    enum class TForm { Pen, Fill, Font };

    explicit TColorPopup(TForm form, QWidget* parent = nullptr);
    ~TColorPopup() override;

    TForm Form() const { return FForm; }
    // The colour on the face; 1 when no colour is chosen.
    TColor Color() const { return FColor; }
    // Shows a colour on the face without emitting anything; 1, -1 and clNone show "no colour".
    void SetColor(TColor color);

    // The parts of the drop-down (null where the form has none).
    QMenu* DropDown() const { return FMenu; }
    QAbstractButton* SwatchButton(int index) const;
    QPushButton* NoColorButton() const { return FNoColor; }
    QPushButton* MoreColorsButton() const { return FMoreColors; }
    QPushButton* FillButton() const { return FFillDialog; }
    QPushButton* GradientButton() const { return FGradientDialog; }

signals:
    // A colour from the face or the palette; 1 for no colour.
    void colorChosen(TColor color);
    void moreColorsRequested();
    void fillDialogRequested(bool gradientPage);

private:
    void BuildDropDown();
    void UpdateTexts();
    int FLanguageListener = -1;
    void UpdateFace();
    void Choose(TColor color);

    TForm FForm;
    TColor FColor;
    QMenu* FMenu = nullptr;
    std::vector<QAbstractButton*> FSwatches;
    QPushButton* FNoColor = nullptr;
    QPushButton* FMoreColors = nullptr;
    QPushButton* FFillDialog = nullptr;
    QPushButton* FGradientDialog = nullptr;
};
