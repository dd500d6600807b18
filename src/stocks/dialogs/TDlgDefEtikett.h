#pragma once
// "Etikett definieren": the measures and name of an own label stock.

#include <QDialog>

class QLineEdit;
class QPushButton;
class QSpinBox;
class TEtikett;

class TDlgDefEtikett : public QDialog {
    Q_OBJECT
public:
    explicit TDlgDefEtikett(QWidget* parent = nullptr);

    // Fills the edits from a sheet (lengths with up to two decimals).
    void SetSheet(const TEtikett& sheet);
    // Takes over the entered measures and name, and the article made of the label size;
    // the paper and the other properties stay as they are.
    void ApplyTo(TEtikett& sheet) const;

    // Checks the entered stock; every failed check shows its message. OK closes only when
    // all pass.
    bool CheckValues();

    QLineEdit* edRX = nullptr;
    QLineEdit* edRY = nullptr;
    QLineEdit* edAX = nullptr;
    QLineEdit* edAY = nullptr;
    QLineEdit* edX = nullptr;
    QLineEdit* edY = nullptr;
    QSpinBox* edNX = nullptr;
    QSpinBox* edNY = nullptr;
    QLineEdit* edBezeichnung = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnAbbrechen = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    float Length(const QLineEdit* edit) const;
    QString FormatLength(float value) const;
};
