#pragma once
// "Größe und Position": centre, width and height, and angle of one figure. A mode chooses
// the parts shown (centre, free size, size with a fixed aspect ratio, angle).

#include <QDialog>

#include "figures/PositionDialog.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

class TDlgPosition : public QDialog {
    Q_OBJECT
public:
    explicit TDlgPosition(QWidget* parent = nullptr);

    // Bits of pmCentre, pmSize, pmFixedRatio, pmAngle.
    void SetMode(int mode);
    int Mode() const { return FMode; }
    // Fills the edits, each rounded to one decimal; with a fixed ratio, takes the ratio of
    // the width to the height.
    void SetValues(const TPositionValues& values);
    // The edits' values; a part that is not shown, or an edit that holds no number, gives
    // the value it was set to.
    TPositionValues Values() const;

    // Runs the dialog modally; true and the edited values when confirmed.
    static bool Execute(int mode, TPositionValues& values, QWidget* parent = nullptr);

    QGroupBox* gbPosition = nullptr;
    QLineEdit* edHori = nullptr;
    QLineEdit* edVert = nullptr;
    QGroupBox* gbSize = nullptr;
    QLineEdit* edWidth = nullptr;
    QLineEdit* edHeight = nullptr;
    QGroupBox* gbWinkel = nullptr;
    QLineEdit* edWinkel = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    void WidthLeft();
    void HeightLeft();
    QString FormatNumber(double value, int decimals) const;
    bool ParseNumber(const QLineEdit* edit, double& value) const;

    int FMode = pmCentre | pmSize | pmAngle;
    TPositionValues FValues;
    double FRatio = 1;
};

// Makes figures' EditPosition open this dialog over the active window.
void InstallPositionDialog();
