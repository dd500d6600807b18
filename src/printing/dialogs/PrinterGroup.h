#pragma once
// The printer part every print dialog has: the installed printers with the current one
// chosen, the driver's properties, and the per-printer option "Bitmaps zeilenweise ausgeben".
// Choosing a printer makes it current (keeping paper and orientation) and reads its options.

#include <QGroupBox>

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

signals:
    void PrinterChanged();

private:
    void Chosen(int index);
    void Refresh();
    void Properties();

    QComboBox* FPrinters = nullptr;
    QCheckBox* FScanlines = nullptr;
    QLabel* FTyp = nullptr;
    QLabel* FOrt = nullptr;
    QLabel* FKommentar = nullptr;
};
