#pragma once
// The range ("Druckbereich": all, or the selection) and copies ("Anzahl") groups of the print
// dialogs for single labels and disc labels.

class QDialog;
class QGroupBox;
class QRadioButton;
class QSpinBox;
class QVBoxLayout;

struct TPrintRangeBoxes {
    QGroupBox* Range = nullptr;
    QRadioButton* Alle = nullptr;      // checked
    QRadioButton* Markierung = nullptr; // disabled until the dialog knows of a selection
    QVBoxLayout* RangeLayout = nullptr; // further choices go below
    QGroupBox* Copies = nullptr;
    QSpinBox* Anzahl = nullptr; // 1 ... 1000
};

TPrintRangeBoxes MakePrintRangeBoxes(QDialog* dialog);
