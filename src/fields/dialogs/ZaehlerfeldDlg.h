#pragma once
// "Zählerfeld": prefix, start value and postfix of a counter, its increment, fixed digit
// count and whether printing moves the start value on, with a preview of the first five
// values. Enter moves to the next control.

#include <QDialog>

#include "fields/Zaehlerfeld.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TZaehlerfeldDlg : public QDialog {
    Q_OBJECT
public:
    explicit TZaehlerfeldDlg(QWidget* parent = nullptr);

    void SetSettings(const TCounterSettings& settings);
    // The edits' values; an edit without a number keeps the value it was set to.
    TCounterSettings Settings() const;

    // Runs the dialog modally; true and the edited settings when confirmed.
    static bool Execute(TCounterSettings& settings, QWidget* parent = nullptr);

    QLineEdit* edPrefix = nullptr;
    QLineEdit* edStartwert = nullptr;
    QLineEdit* edPostfix = nullptr;
    QLineEdit* edInkrement = nullptr;
    QLineEdit* edStellenzahl = nullptr;
    QCheckBox* cbStartwertAktualisieren = nullptr;
    QPlainTextEdit* meVorschau = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdatePreview();

    TCounterSettings FSettings;
};

// Makes counters' Edit open this dialog over the active window.
void InstallCounterDialog();
