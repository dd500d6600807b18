#pragma once
// "Drucken" for disc labels printed into their regions: printer, range (all or the
// selection), copies and the print style, asked once per printer and kept for it.

#include <QDialog>

#include "printing/PrintJob.h"

class QRadioButton;
class QSpinBox;
class TPrinterGroup;

class TCILDruckDlg : public QDialog {
    Q_OBJECT
public:
    explicit TCILDruckDlg(QWidget* parent = nullptr);
    ~TCILDruckDlg() override;

    void SetSelectionEnabled(bool enabled);
    int Copies() const;
    TPrintRange Range() const;
    // Laser style: the page goes to the printer as a bitmap.
    bool AsBitmap() const;

    void accept() override;
    void reject() override;

private:
    // Reads the printer's style, asking when it was never asked for this printer.
    void ReadStyle();

    TPrinterGroup* FPrinter = nullptr;
    QRadioButton* FAlle = nullptr;
    QRadioButton* FMarkierung = nullptr;
    QRadioButton* FNormal = nullptr;
    QRadioButton* FSeiteAlsBitmap = nullptr;
    QSpinBox* FAnzahl = nullptr;
};
