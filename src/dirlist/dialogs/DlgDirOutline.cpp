/*
 * A modal dialog that edits a TDirOutlineLayout: three check boxes for plus signs, folder pictures
 * and branch lines, and a spin box for the column count held to 1...3. Execute loads the caller's
 * layout into the widgets, runs the dialog and copies the widgets back only on OK.
 * InstallDirOutlineDialog registers Execute as the handler that older outline figures call.
 */
#include "dirlist/dialogs/DlgDirOutline.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/dialogs/OkCancelButtons.h"

// Builds the widgets top to bottom, then loads a default layout so every widget holds a valid
// value before Execute loads the caller's.
TDlgDirOutline::TDlgDirOutline(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TDlgDirOutline"));
    setWindowTitle(QStringLiteral("Verzeichnisbaum"));
    auto* layout = new QVBoxLayout(this);
    cbPlus = new QCheckBox(QStringLiteral("Plus Symbole drucken"), this);
    cbPlus->setObjectName(QStringLiteral("cbPlus"));
    cbOrdner = new QCheckBox(QStringLiteral("Ordnersymbole drucken"), this);
    cbOrdner->setObjectName(QStringLiteral("cbOrdner"));
    cbLinien = new QCheckBox(QStringLiteral("Astlinien drucken"), this);
    cbLinien->setObjectName(QStringLiteral("cbLinien"));
    for (QCheckBox* box : {cbPlus, cbOrdner, cbLinien})
        layout->addWidget(box);
    auto* row = new QHBoxLayout;
    lblSpalten = new QLabel(QStringLiteral("Spaltenanzahl (hier nicht dargestellt)"), this);
    lblSpalten->setObjectName(QStringLiteral("lblSpalten"));
    seSpalten = new QSpinBox(this);
    seSpalten->setObjectName(QStringLiteral("seSpalten"));
    seSpalten->setRange(1, 3);
    lblSpalten->setBuddy(seSpalten);
    row->addWidget(lblSpalten);
    row->addWidget(seSpalten);
    layout->addLayout(row);
    const TOkCancelButtons buttons = MakeOkCancelButtons(this, QStringLiteral("btnOK"), QStringLiteral("btnCancel"));
    btnOK = buttons.Ok;
    btnCancel = buttons.Cancel;
    layout->addLayout(buttons.Row);
    SetLayout(TDirOutlineLayout{});
}

void TDlgDirOutline::SetLayout(const TDirOutlineLayout& layout)
{
    cbPlus->setChecked(layout.PrintPlus);
    cbOrdner->setChecked(layout.PrintFolders);
    cbLinien->setChecked(layout.PrintLines);
    // A column count outside 1...3 is clamped by the spin box's range.
    seSpalten->setValue(layout.Columns);
}

TDirOutlineLayout TDlgDirOutline::Layout() const
{
    // The brace order must follow the field order of TDirOutlineLayout: plus, folders, lines,
    // columns.
    return TDirOutlineLayout{cbPlus->isChecked(), cbOrdner->isChecked(), cbLinien->isChecked(), seSpalten->value()};
}

bool TDlgDirOutline::Execute(TDirOutlineLayout& layout, QWidget* parent)
{
    TDlgDirOutline dialog(parent);
    dialog.SetLayout(layout);
    // On Cancel the caller's layout is left as it was.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    layout = dialog.Layout();
    return true;
}

void InstallDirOutlineDialog()
{
    // The dialog has no parent when no window is active, because activeWindow then returns null.
    SetDirOutlineDialogHandler(
        [](TDirOutlineLayout& layout) { return TDlgDirOutline::Execute(layout, QApplication::activeWindow()); });
}
