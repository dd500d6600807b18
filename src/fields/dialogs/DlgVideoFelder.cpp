/*
 * Builds the field list dialog in code and edits a private TFeldListe copy through it. SetFields
 * copies the caller's list; each button slot changes FFields through its index methods and then
 * refills the list widget with FillList, which also sets the selection. done saves the names as
 * the default when cbStandard is checked, and Execute copies FFields back into the caller's list
 * whatever the dialog's result. InstallFieldListDialog connects this to TFeldListe::Edit through
 * its handler.
 */
#include "fields/dialogs/DlgVideoFelder.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "locale/Localizer.h"
#include "platform/UiServices.h"

namespace {
QPushButton* AddButton(QWidget* parent, QVBoxLayout* layout, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Not auto-default, so Return in the dialog goes to btnSchliessen, made the default below.
    button->setAutoDefault(false);
    layout->addWidget(button);
    return button;
}

QToolButton* AddArrow(QWidget* parent, QHBoxLayout* layout, const char* name, Qt::ArrowType arrow)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setArrowType(arrow);
    layout->addWidget(button);
    return button;
}
} // namespace

TDlgVideoFelder::TDlgVideoFelder(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgVideoFelder"));
    setWindowTitle(QStringLiteral("Felder bearbeiten"));

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* caption = new QLabel(QStringLiteral("verfügbare Felder"), this);
    caption->setObjectName(QStringLiteral("lblFelder"));
    lbFelder = new QListWidget(this);
    lbFelder->setObjectName(QStringLiteral("lbFelder"));
    lbFelder->setSelectionMode(QAbstractItemView::SingleSelection);
    caption->setBuddy(lbFelder);
    left->addWidget(caption);
    left->addWidget(lbFelder);
    top->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    btnNeu = AddButton(this, right, "btnNeu", QStringLiteral("&Neu"));
    btnUmbenennen = AddButton(this, right, "btnUmbenennen", QStringLiteral("&Umbenennen"));
    btnLoeschen = AddButton(this, right, "btnLoeschen", QStringLiteral("&Löschen"));
    auto* arrows = new QHBoxLayout;
    btnRauf = AddArrow(this, arrows, "btnRauf", Qt::UpArrow);
    btnRunter = AddArrow(this, arrows, "btnRunter", Qt::DownArrow);
    right->addLayout(arrows);
    right->addStretch();
    btnSchliessen = AddButton(this, right, "btnSchliessen", QStringLiteral("&Schließen"));
    btnSchliessen->setAutoDefault(true);
    btnSchliessen->setDefault(true);
    top->addLayout(right);
    layout->addLayout(top);

    auto* standard = new QHBoxLayout;
    cbStandard = new QCheckBox(QStringLiteral("diese Felder"), this);
    cbStandard->setObjectName(QStringLiteral("cbStandard"));
    auto* standardText = new QLabel(QStringLiteral("als Standard für neue Etiketten verwenden"), this);
    standardText->setObjectName(QStringLiteral("lblStandard"));
    standard->addWidget(cbStandard);
    standard->addWidget(standardText);
    standard->addStretch();
    layout->addLayout(standard);

    connect(btnNeu, &QPushButton::clicked, this, &TDlgVideoFelder::Neu);
    connect(btnUmbenennen, &QPushButton::clicked, this, &TDlgVideoFelder::Umbenennen);
    // A double-click renames the current row, the same as the button.
    connect(lbFelder, &QListWidget::itemDoubleClicked, this, &TDlgVideoFelder::Umbenennen);
    connect(btnLoeschen, &QPushButton::clicked, this, &TDlgVideoFelder::Loeschen);
    // Up and down are row offsets -1 and +1 for Verschieben.
    connect(btnRauf, &QToolButton::clicked, this, [this] { Verschieben(-1); });
    connect(btnRunter, &QToolButton::clicked, this, [this] { Verschieben(1); });
    // Closing accepts; Execute ignores the result anyway.
    connect(btnSchliessen, &QPushButton::clicked, this, &QDialog::accept);
}

void TDlgVideoFelder::SetFields(const TFeldListe& fields)
{
    FFields.Assign(fields);
    FillList(0);
}

void TDlgVideoFelder::FillList(int selected)
{
    // Rebuilt from scratch after each change, so row i shows FFields index i, which the slots rely
    // on through currentRow.
    lbFelder->clear();
    lbFelder->addItems(FFields.Names());
    if (FFields.Count() > 0)
        lbFelder->setCurrentRow(std::clamp(selected, 0, FFields.Count() - 1));
}

bool TDlgVideoFelder::InputQuery(QWidget* parent, const QString& caption, const QString& prompt, QString& value)
{
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("InputQuery"));
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(value);
    dialog.setOkButtonText(Localizer().GetText(QStringLiteral("IDS_mbOK")));
    dialog.setCancelButtonText(Localizer().GetText(QStringLiteral("IDS_mbCancel")));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.textValue();
    return true;
}

void TDlgVideoFelder::Neu()
{
    QString name;
    if (!InputQuery(this, Localizer().GetText(QStringLiteral("IDS_FIELDNEW1")),
                    Localizer().GetText(QStringLiteral("IDS_FIELDNEW2")), name)
        || name.isEmpty())
        return;
    // The new field gets the next identifier and an empty value and is selected as the last row.
    FFields.AddField(name, QString());
    FillList(FFields.Count() - 1);
}

void TDlgVideoFelder::Umbenennen()
{
    const int row = lbFelder->currentRow();
    // No current row, as on an empty list, does nothing.
    if (row < 0 || row >= FFields.Count())
        return;
    QString name = FFields.NameAt(row);
    if (!InputQuery(this, Localizer().GetText(QStringLiteral("IDS_FIELDRENAME1")),
                    Localizer().GetText(QStringLiteral("IDS_FIELDRENAME2")), name)
        || name.isEmpty())
        return;
    // Identifier and value stay; only the name changes.
    FFields.RenameAt(row, name);
    FillList(row);
}

void TDlgVideoFelder::Loeschen()
{
    const int row = lbFelder->currentRow();
    if (row < 0 || row >= FFields.Count())
        return;
    // Nothing is removed unless the question is confirmed.
    if (!UiServices().Question(Localizer().GetText(QStringLiteral("IDS_FIELDDELETE"))))
        return;
    FFields.RemoveAt(row);
    // The same row stays selected and now shows the following field.
    FillList(row);
}

void TDlgVideoFelder::Verschieben(int delta)
{
    const int row = lbFelder->currentRow();
    const int target = row + delta;
    // Moving the first row up or the last one down is ignored.
    if (row < 0 || row >= FFields.Count() || target < 0 || target >= FFields.Count())
        return;
    // Identifier and value travel with the name, and the selection follows to target.
    FFields.Exchange(row, target);
    FillList(target);
}

void TDlgVideoFelder::done(int result)
{
    // Escape and the window's close button also go through done, so the names are saved on every
    // close while the box is checked.
    if (cbStandard->isChecked())
        FFields.SaveNames();
    QDialog::done(result);
}

void TDlgVideoFelder::Execute(TFeldListe& fields, QWidget* parent)
{
    TDlgVideoFelder dialog(parent);
    dialog.SetFields(fields);
    dialog.exec();
    // Edits are kept even when the dialog was rejected.
    fields.Assign(dialog.Fields());
}

void InstallFieldListDialog()
{
    // With no active window the dialog opens without a parent.
    SetFieldListDialogHandler([](TFeldListe& fields) { TDlgVideoFelder::Execute(fields, QApplication::activeWindow()); });
}
