#pragma once
// "Elemente ausrichten": how the selected figures are aligned and distributed. Returns the
// flags of TEinzelEtikett::Align. The distribution page is offered only for three or more
// figures and when the settings allow it; with fewer than two figures only the design
// area can be the reference.

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
class TKtRegIniFile;

class TDlgAusrichten : public QDialog {
    Q_OBJECT
public:
    // Reads "Verteilen" of section "Ausrichten" from the store (the program's store when none).
    explicit TDlgAusrichten(int selectedCount, QWidget* parent = nullptr, const TKtRegIniFile* store = nullptr);

    // The Align flags of the current choices; no distribution flags without that page.
    unsigned Flags() const;
    bool DistributionOffered() const { return FDistribution; }

    // Runs the dialog modally; true and the flags when confirmed.
    static bool Execute(int selectedCount, unsigned& flags, QWidget* parent = nullptr);

    QTabWidget* pcAusrichten = nullptr;
    QWidget* tsAusrichten = nullptr;
    QWidget* tsVerteilen = nullptr;
    QButtonGroup* rgHorizontal = nullptr;
    QButtonGroup* rgVertikal = nullptr;
    QButtonGroup* rgBezug = nullptr;
    QButtonGroup* rgVerteilenH = nullptr;
    QButtonGroup* rgVerteilenV = nullptr;
    QRadioButton* rbBezugAuswahl = nullptr;
    QRadioButton* rbBezugDesign = nullptr;
    QRadioButton* rbBezugLetztes = nullptr;
    QCheckBox* cbGanzesDesign = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    bool FDistribution = false;
};
