#pragma once
// "Feld auswählen": the field a field text shows, and that field's value. The dialog keeps a
// working copy of the values: choosing another entry shows its value, typing changes the
// copy; only the chosen entry's value is returned.

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;

class TDlgFeldAuswahl : public QDialog {
    Q_OBJECT
public:
    explicit TDlgFeldAuswahl(QWidget* parent = nullptr);

    // The names and values to choose from, and the entry selected first.
    void SetFields(const QStringList& names, const QStringList& values, int selected);
    int Selected() const;
    QString Value() const;

    QListWidget* lbFelder = nullptr;
    QLineEdit* edInhalt = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void ShowSelected();

    QStringList FValues;
};

// Makes TFieldText::EditField open this dialog over the active window.
void InstallFieldChoiceDialog();
