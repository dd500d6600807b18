#pragma once
// "Stift": width and colour of the pen of the selected figures in one dialog. The colour
// button opens the colour dialog in its pen form.

#include <QDialog>
#include <optional>

#include "platform/Types.h"

class QDoubleSpinBox;
class QPushButton;

struct TPenChoice {
    float Width = 0.25f; // mm; 0 is no pen
    TColor Color = 0;    // 1 is no pen colour
};

class TDlgStift : public QDialog {
    Q_OBJECT
public:
    explicit TDlgStift(QWidget* parent = nullptr);

    void SetPen(const TPenChoice& pen);
    TPenChoice Pen() const;

    // Runs the dialog from a pen; the pen chosen, none when cancelled.
    static std::optional<TPenChoice> Execute(QWidget* parent, const TPenChoice& pen);

    QDoubleSpinBox* seStiftdicke = nullptr;
    QPushButton* btnFarbe = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void ChooseColor();
    void ShowColor();

    TColor FColor = 0;
};
