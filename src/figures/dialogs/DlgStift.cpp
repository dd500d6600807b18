#include "figures/dialogs/DlgStift.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "figures/dialogs/DlgFill.h"
#include "platform/QtColor.h"
#include "platform/dialogs/OkCancelButtons.h"

namespace {
constexpr double kMaxPenWidth = 100;
} // namespace

TDlgStift::TDlgStift(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgStift"));
    setWindowTitle(QStringLiteral("Stift"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    seStiftdicke = new QDoubleSpinBox(this);
    seStiftdicke->setObjectName(QStringLiteral("seStiftdicke"));
    seStiftdicke->setRange(0, kMaxPenWidth);
    seStiftdicke->setDecimals(2);
    seStiftdicke->setSingleStep(0.05);
    seStiftdicke->setSuffix(QStringLiteral(" mm"));
    auto* widthLabel = new QLabel(QStringLiteral("Stiftdicke:"), this);
    widthLabel->setObjectName(QStringLiteral("lblStiftdicke"));
    widthLabel->setBuddy(seStiftdicke);
    form->addRow(widthLabel, seStiftdicke);
    btnFarbe = new QPushButton(QStringLiteral("Farbe..."), this);
    btnFarbe->setObjectName(QStringLiteral("btnFarbe"));
    btnFarbe->setAutoDefault(false);
    auto* colorLabel = new QLabel(QStringLiteral("Stiftfarbe:"), this);
    colorLabel->setObjectName(QStringLiteral("lblStiftfarbe"));
    colorLabel->setBuddy(btnFarbe);
    form->addRow(colorLabel, btnFarbe);
    layout->addLayout(form);
    connect(btnFarbe, &QPushButton::clicked, this, &TDlgStift::ChooseColor);
    const TOkCancelButtons buttons = MakeOkCancelButtons(this, QStringLiteral("btnOK"), QStringLiteral("btnCancel"));
    btnOK = buttons.Ok;
    btnCancel = buttons.Cancel;
    layout->addLayout(buttons.Row);
    ShowColor();
}

void TDlgStift::SetPen(const TPenChoice& pen)
{
    seStiftdicke->setValue(double(pen.Width));
    FColor = pen.Color;
    ShowColor();
}

TPenChoice TDlgStift::Pen() const
{
    return {float(seStiftdicke->value()), FColor};
}

void TDlgStift::ChooseColor()
{
    if (const std::optional<TColor> color = TDlgFill::ChooseColor(this, TFillDialogForm::Pen, FColor)) {
        FColor = *color;
        ShowColor();
    }
}

void TDlgStift::ShowColor()
{
    QPixmap swatch(24, 12);
    // Colour 1 is "no pen colour": an empty swatch.
    swatch.fill(FColor == 1 ? QColor(Qt::transparent) : ToQColor(FColor));
    btnFarbe->setIcon(QIcon(swatch));
}

std::optional<TPenChoice> TDlgStift::Execute(QWidget* parent, const TPenChoice& pen)
{
    TDlgStift dialog(parent);
    dialog.SetPen(pen);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Pen();
}
