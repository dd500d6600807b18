#include "figures/dialogs/DlgPosition.h"

#include <QApplication>
#include <QDoubleValidator>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "platform/Rounding.h"
#include "platform/dialogs/OkCancelButtons.h"

namespace {
// The ratio used when the height is 0.
constexpr double kNoHeightRatio = 99999999999.0;

QLineEdit* AddEdit(QWidget* parent, QFormLayout* form, const char* name, const char* labelName,
                   const QString& caption)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    auto* validator = new QDoubleValidator(edit);
    // No exponents: "1e999" would be infinite.
    validator->setNotation(QDoubleValidator::StandardNotation);
    edit->setValidator(validator);
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(labelName));
    label->setBuddy(edit);
    form->addRow(label, edit);
    return edit;
}

QGroupBox* AddGroup(QWidget* parent, QVBoxLayout* layout, const char* name, const QString& caption,
                    QFormLayout*& form)
{
    auto* group = new QGroupBox(caption, parent);
    group->setObjectName(QString::fromLatin1(name));
    form = new QFormLayout(group);
    layout->addWidget(group);
    return group;
}
} // namespace

TDlgPosition::TDlgPosition(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgPosition"));
    setWindowTitle(QStringLiteral("Größe und Position"));
    auto* layout = new QVBoxLayout(this);
    QFormLayout* form;
    gbPosition = AddGroup(this, layout, "gbPosition", QStringLiteral("Mitte des Elements"), form);
    edHori = AddEdit(gbPosition, form, "edHori", "lblHori", QStringLiteral("Horizontal:"));
    edVert = AddEdit(gbPosition, form, "edVert", "lblVert", QStringLiteral("Vertikal:"));
    gbSize = AddGroup(this, layout, "gbSize", QStringLiteral("Breite und Höhe"), form);
    edWidth = AddEdit(gbSize, form, "edWidth", "lblWidth", QStringLiteral("Breite:"));
    edHeight = AddEdit(gbSize, form, "edHeight", "lblHeight", QStringLiteral("Höhe:"));
    gbWinkel = AddGroup(this, layout, "gbWinkel", QStringLiteral("Winkel"), form);
    edWinkel = AddEdit(gbWinkel, form, "edWinkel", "lblWinkel", QStringLiteral("Winkel:"));

    const TOkCancelButtons buttons = MakeOkCancelButtons(this, QStringLiteral("btnOK"), QStringLiteral("btnCancel"));
    btnOK = buttons.Ok;
    btnCancel = buttons.Cancel;
    layout->addLayout(buttons.Row);

    connect(edWidth, &QLineEdit::editingFinished, this, &TDlgPosition::WidthLeft);
    connect(edHeight, &QLineEdit::editingFinished, this, &TDlgPosition::HeightLeft);
    SetMode(FMode);
}

void TDlgPosition::SetMode(int mode)
{
    FMode = mode;
    const bool parts[] = {(mode & pmCentre) != 0, (mode & (pmSize | pmFixedRatio)) != 0, (mode & pmAngle) != 0};
    QGroupBox* groups[] = {gbPosition, gbSize, gbWinkel};
    for (int i = 0; i < 3; ++i) {
        groups[i]->setEnabled(parts[i]);
        groups[i]->setVisible(parts[i]);
    }
    adjustSize();
}

void TDlgPosition::SetValues(const TPositionValues& values)
{
    FValues = values;
    FRatio = values.Height == 0 ? kNoHeightRatio : values.Width / values.Height;
    edHori->setText(FormatNumber(values.CenterX, 1));
    edVert->setText(FormatNumber(values.CenterY, 1));
    edWidth->setText(FormatNumber(values.Width, 1));
    edHeight->setText(FormatNumber(values.Height, 1));
    edWinkel->setText(FormatNumber(values.Angle, 1));
}

TPositionValues TDlgPosition::Values() const
{
    TPositionValues v = FValues;
    if (FMode & pmCentre) {
        ParseNumber(edHori, v.CenterX);
        ParseNumber(edVert, v.CenterY);
    }
    if (FMode & (pmSize | pmFixedRatio)) {
        ParseNumber(edWidth, v.Width);
        ParseNumber(edHeight, v.Height);
    }
    if (FMode & pmAngle)
        ParseNumber(edWinkel, v.Angle);
    return v;
}

bool TDlgPosition::Execute(int mode, TPositionValues& values, QWidget* parent)
{
    TDlgPosition dialog(parent);
    dialog.SetMode(mode);
    dialog.SetValues(values);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    values = dialog.Values();
    return true;
}

void TDlgPosition::changeEvent(QEvent* event)
{
    // The edits accept numbers in the dialog's language.
    if (event->type() == QEvent::LocaleChange)
        for (QLineEdit* edit : {edHori, edVert, edWidth, edHeight, edWinkel})
            if (auto* validator = edit ? const_cast<QValidator*>(edit->validator()) : nullptr)
                validator->setLocale(locale());
    QDialog::changeEvent(event);
}

void TDlgPosition::WidthLeft()
{
    double width;
    if ((FMode & pmFixedRatio) && ParseNumber(edWidth, width))
        edHeight->setText(FormatNumber(width / FRatio, 2));
}

void TDlgPosition::HeightLeft()
{
    double height;
    if ((FMode & pmFixedRatio) && ParseNumber(edHeight, height))
        edWidth->setText(FormatNumber(height * FRatio, 2));
}

QString TDlgPosition::FormatNumber(double value, int decimals) const
{
    if (!std::isfinite(value))
        value = 0;
    const double scale = decimals == 1 ? 10.0 : 100.0;
    double rounded = RoundHalfEven(value * scale) / scale;
    if (rounded == 0)
        rounded = 0; // no "-0"
    QLocale numbers = locale();
    numbers.setNumberOptions(QLocale::OmitGroupSeparator);
    return numbers.toString(rounded, 'f', QLocale::FloatingPointShortest);
}

bool TDlgPosition::ParseNumber(const QLineEdit* edit, double& value) const
{
    const QString text = edit->text().trimmed();
    bool ok = false;
    double v = locale().toDouble(text, &ok);
    if (!ok)
        v = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

void InstallPositionDialog()
{
    SetPositionDialogHandler([](int mode, TPositionValues& values) {
        return TDlgPosition::Execute(mode, values, QApplication::activeWindow());
    });
}
