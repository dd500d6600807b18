/*
 * Builds the print range and copy count group boxes with their controls, all parented to the given
 * dialog so they are deleted with it.
 */
#include "printing/dialogs/PrintRangeBoxes.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

TPrintRangeBoxes MakePrintRangeBoxes(QDialog* dialog)
{
    TPrintRangeBoxes boxes;
    boxes.Range = new QGroupBox(QStringLiteral("Druckbereich"), dialog);
    boxes.Range->setObjectName(QStringLiteral("gbDruckbereich"));
    boxes.Alle = new QRadioButton(QStringLiteral("Alle"), boxes.Range);
    boxes.Alle->setObjectName(QStringLiteral("rbAlle"));
    // "Alle" is preselected and "Markierung" starts disabled, so only the whole range can be
    // chosen until the caller enables it.
    boxes.Alle->setChecked(true);
    boxes.Markierung = new QRadioButton(QStringLiteral("Markierung"), boxes.Range);
    boxes.Markierung->setObjectName(QStringLiteral("rbMarkierung"));
    boxes.Markierung->setEnabled(false);
    boxes.RangeLayout = new QVBoxLayout(boxes.Range);
    boxes.RangeLayout->addWidget(boxes.Alle);
    boxes.RangeLayout->addWidget(boxes.Markierung);

    boxes.Copies = new QGroupBox(QStringLiteral("Anzahl"), dialog);
    boxes.Copies->setObjectName(QStringLiteral("gbAnzahl"));
    boxes.Anzahl = new QSpinBox(boxes.Copies);
    boxes.Anzahl->setObjectName(QStringLiteral("edAnzahl"));
    // The spin box keeps the copy count from 1 to 1000, so it can never be 0.
    boxes.Anzahl->setRange(1, 1000);
    boxes.Anzahl->setValue(1);
    // The layout installs itself on the group box, so the local pointer need not be kept.
    auto* row = new QHBoxLayout(boxes.Copies);
    row->addWidget(boxes.Anzahl);
    return boxes;
}
