/*
 * Dialog that lists field names and edits the selected field's value in a single-line editor.
 * SetFields keeps a working copy of the values, padded to the number of names. ShowSelected copies
 * the current row's value into the editor whenever the row changes, and user typing writes back
 * into that row, so edits on several rows survive switching between them. InstallFieldChoiceDialog
 * registers a callback that runs the dialog modally and returns the chosen row and the editor's
 * text.
 */
#include "figures/dialogs/DlgFeldAuswahl.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "figures/FieldText.h"
#include "platform/dialogs/OkCancelButtons.h"

namespace {
constexpr int kMaxValueLength = 250;
}

TDlgFeldAuswahl::TDlgFeldAuswahl(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgFeldAuswahl"));
    setWindowTitle(QStringLiteral("Feld auswählen"));
    auto* layout = new QVBoxLayout(this);
    auto* fieldsLabel = new QLabel(QStringLiteral("Felder:"), this);
    fieldsLabel->setObjectName(QStringLiteral("lblFelder"));
    lbFelder = new QListWidget(this);
    lbFelder->setObjectName(QStringLiteral("lbFelder"));
    lbFelder->setSelectionMode(QAbstractItemView::SingleSelection);
    fieldsLabel->setBuddy(lbFelder);
    auto* valueLabel = new QLabel(QStringLiteral("Inhalt:"), this);
    valueLabel->setObjectName(QStringLiteral("lblInhalt"));
    edInhalt = new QLineEdit(this);
    edInhalt->setObjectName(QStringLiteral("edInhalt"));
    // QLineEdit also cuts text given by setText to this length, so a longer stored value comes
    // back shortened if the dialog is confirmed.
    edInhalt->setMaxLength(kMaxValueLength);
    valueLabel->setBuddy(edInhalt);
    layout->addWidget(fieldsLabel);
    layout->addWidget(lbFelder, 1);
    layout->addWidget(valueLabel);
    layout->addWidget(edInhalt);
    const TOkCancelButtons buttons = MakeOkCancelButtons(this, QStringLiteral("btnOK"), QStringLiteral("btnCancel"));
    btnOK = buttons.Ok;
    btnCancel = buttons.Cancel;
    layout->addLayout(buttons.Row);

    connect(lbFelder, &QListWidget::currentRowChanged, this, [this](int) { ShowSelected(); });
    connect(lbFelder, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { accept(); });
    // textEdited fires only for user typing, not for the setText in ShowSelected, so merely
    // showing a row never writes into FValues.
    connect(edInhalt, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int row = lbFelder->currentRow();
        if (row >= 0 && row < FValues.size())
            FValues[row] = text;
    });
}

void TDlgFeldAuswahl::SetFields(const QStringList& names, const QStringList& values, int selected)
{
    FValues = values;
    // Pads so that every name has a value; values beyond the number of names are kept but no row
    // shows them.
    while (FValues.size() < names.size())
        FValues << QString();
    lbFelder->clear();
    lbFelder->addItems(names);
    // Clamps the first selection into range: with 3 names, -5 selects row 0 and 9 selects row 2;
    // an empty list selects nothing.
    lbFelder->setCurrentRow(names.isEmpty() ? -1 : std::clamp(selected, 0, int(names.size()) - 1));
    ShowSelected();
}

void TDlgFeldAuswahl::ShowSelected()
{
    const int row = lbFelder->currentRow();
    // One line only: line breaks in a stored value are shown as spaces.
    QString value = row >= 0 && row < FValues.size() ? FValues[row] : QString();
    value.replace(QLatin1Char('\r'), QString()).replace(QLatin1Char('\n'), QLatin1Char(' '));
    edInhalt->setText(value);
}

int TDlgFeldAuswahl::Selected() const
{
    return lbFelder->currentRow();
}

QString TDlgFeldAuswahl::Value() const
{
    return edInhalt->text();
}

void InstallFieldChoiceDialog()
{
    SetFieldChoiceDialog([](const QStringList& names, const QStringList& values, int& selected, QString& value) {
        TDlgFeldAuswahl dialog(QApplication::activeWindow());
        dialog.SetFields(names, values, selected);
        // On cancel, or when no row is selected, selected and value are left as the caller passed
        // them.
        if (dialog.exec() != QDialog::Accepted || dialog.Selected() < 0)
            return false;
        selected = dialog.Selected();
        value = dialog.Value();
        return true;
    });
}
