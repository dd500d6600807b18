#pragma once
// "Drucker auswählen": the installed printers with the current one marked. Picking one makes
// it the current printer at once, keeping paper and orientation; "Einstellungen..." opens
// its settings. The caller then sets its sheet's paper and recomputes the printer borders.

#include <QDialog>

class QListWidget;

class TDlgSelPrinter : public QDialog {
    Q_OBJECT
public:
    explicit TDlgSelPrinter(QWidget* parent = nullptr);

private:
    void PrinterChosen(int row);
    void Einstellungen();

    QListWidget* FDrucker = nullptr;
};
