#pragma once
// "Drucken" for stocks with one label per page: printer, range (all, the selection, designs
// from ... to) and copies. Cancelling gives the printer back the settings it had.

#include <QDialog>

#include "printing/PrintJob.h"

class QLineEdit;
class QRadioButton;
class QSpinBox;
class TPrinterGroup;

class TKtDruckDlg : public QDialog {
    Q_OBJECT
public:
    explicit TKtDruckDlg(QWidget* parent = nullptr);
    ~TKtDruckDlg() override;

    // Before showing: the selection choice, and the pages choice with its preset 1 ... count.
    void SetSelectionEnabled(bool enabled);
    void ShowPages(int designCount);

    int Copies() const;
    TPrintRange Range() const;
    int From() const;
    int To() const;

    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EditLeft(QLineEdit* edit, QLineEdit* other);

    TPrinterGroup* FPrinter = nullptr;
    QRadioButton* FAlle = nullptr;
    QRadioButton* FMarkierung = nullptr;
    QRadioButton* FSeiten = nullptr;
    QLineEdit* FVon = nullptr;
    QLineEdit* FBis = nullptr;
    QSpinBox* FAnzahl = nullptr;
    bool FVonFocused = false;
    bool FBisFocused = false;
};
