#pragma once
// "Treffer auswählen": the server found several entries for the disc; the user picks one.

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

class TDlgTrefferAuswahl : public QDialog {
    Q_OBJECT
public:
    explicit TDlgTrefferAuswahl(QWidget* parent = nullptr);

    // One row per match line; the first is selected.
    void SetMatches(const QStringList& lines);
    // The selected row; -1 when none.
    int Choice() const;

    QListWidget* lbTreffer = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};

// Shows the dialog; the chosen index, or -1 when cancelled.
int ChooseCDDBMatch(QWidget* parent, const QStringList& lines);
// Makes the CD database client ask through this dialog, and for the proxy password (once per
// run, when the system has no keychain) through a password box.
void InstallCDDBDialogs();
