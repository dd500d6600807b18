#include "printing/dialogs/TCILDruckDlg.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "locale/Localizer.h"
#include "platform/PrinterDevice.h"
#include "platform/UiServices.h"
#include "platform/dialogs/OkCancelButtons.h"
#include "printing/PrinterOptions.h"
#include "printing/TPrinterSupport.h"
#include "printing/dialogs/PrintRangeBoxes.h"
#include "printing/dialogs/PrinterGroup.h"

TCILDruckDlg::TCILDruckDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CILDruckDlg"));
    setWindowTitle(QStringLiteral("Drucken"));
    FPrinter = new TPrinterGroup(false, true, QStringLiteral("&Eigenschaften"), this);
    connect(FPrinter, &TPrinterGroup::PrinterChanged, this, &TCILDruckDlg::ReadStyle);

    const TPrintRangeBoxes boxes = MakePrintRangeBoxes(this);
    FAlle = boxes.Alle;
    FMarkierung = boxes.Markierung;
    FAnzahl = boxes.Anzahl;

    auto* stil = new QGroupBox(QStringLiteral("Druckstil"), this);
    stil->setObjectName(QStringLiteral("gbDruckstil"));
    FNormal = new QRadioButton(QStringLiteral("Tintenstrahldrucker"), stil);
    FNormal->setObjectName(QStringLiteral("rbNormal"));
    FSeiteAlsBitmap = new QRadioButton(QStringLiteral("Laserdrucker (und bei Druckproblemen)"), stil);
    FSeiteAlsBitmap->setObjectName(QStringLiteral("rbSeiteAlsBitmap"));
    // Either may be unchecked until the style is known.
    auto* group = new QButtonGroup(stil);
    group->setExclusive(true);
    group->addButton(FNormal);
    group->addButton(FSeiteAlsBitmap);
    auto* ls = new QVBoxLayout(stil);
    ls->addWidget(FNormal);
    ls->addWidget(FSeiteAlsBitmap);

    const TOkCancelButtons buttons =
        MakeOkCancelButtons(this, QStringLiteral("cmdOK"), QStringLiteral("cmdAbbrechen"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FPrinter);
    layout->addWidget(boxes.Range);
    layout->addWidget(boxes.Copies);
    layout->addWidget(stil);
    layout->addLayout(buttons.Row);
    ReadStyle();
}

TCILDruckDlg::~TCILDruckDlg() = default;

void TCILDruckDlg::ReadStyle()
{
    int style = LoadDruckstil();
    if (style == dsNotAsked) {
        const QString driver = PrinterSupport().GetPrinterInfo().DriverName;
        const bool inkjet = UiServices().Question(Localizer().FormatText(QStringLiteral("IDS_DRUCKDLG1"), {driver}));
        style = inkjet ? dsInkjet : dsLaser;
        SaveDruckstil(style);
    }
    FNormal->setChecked(style == dsInkjet);
    FSeiteAlsBitmap->setChecked(style == dsLaser);
}

void TCILDruckDlg::SetSelectionEnabled(bool enabled)
{
    FMarkierung->setEnabled(enabled);
}

int TCILDruckDlg::Copies() const
{
    return FAnzahl->value();
}

TPrintRange TCILDruckDlg::Range() const
{
    return FMarkierung->isChecked() ? prSelection : prAll;
}

bool TCILDruckDlg::AsBitmap() const
{
    return FSeiteAlsBitmap->isChecked();
}

void TCILDruckDlg::accept()
{
    SaveDruckstil(FSeiteAlsBitmap->isChecked() ? dsLaser : FNormal->isChecked() ? dsInkjet : dsNotAsked);
    FPrinter->StoreOptions();
    CurrentPrinter().Printer().setCopyCount(Copies());
    QDialog::accept();
}

void TCILDruckDlg::reject()
{
    FPrinter->RestorePrinter();
    QDialog::reject();
}
