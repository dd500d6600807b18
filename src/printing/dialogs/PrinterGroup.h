#pragma once
// The printer part every print dialog has: the installed printers with the current one
// chosen, the driver's properties, and the per-printer option "Bitmaps zeilenweise ausgeben".
// Choosing a printer makes it current (keeping paper and orientation) and reads its options.

#include <QGroupBox>

#include "printing/TPrinterSupport.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class TPrinterGroup : public QGroupBox {
    Q_OBJECT
public:
    // sorted: the list in name order; withInfo: the driver, port and comment lines.
    TPrinterGroup(bool sorted, bool withInfo, const QString& propertiesCaption, QWidget* parent = nullptr);

    QComboBox* Printers() const { return FPrinters; }
    QCheckBox* Scanlines() const { return FScanlines; }
    // Stores the option check box for the current printer.
    void StoreOptions();
    // Makes the printer current again that was current when the group was made, with the
    // device settings it had then (a cancelled dialog undoes its properties dialog).
    void RestorePrinter();

signals:
    void PrinterChanged();

private:
    void Chosen(int index);
    void Refresh();
    void Properties();

    QString FSavedPrinter;
    TDeviceSettings FSaved;
    QComboBox* FPrinters = nullptr;
    QCheckBox* FScanlines = nullptr;
    QLabel* FTyp = nullptr;
    QLabel* FOrt = nullptr;
    QLabel* FKommentar = nullptr;
};
