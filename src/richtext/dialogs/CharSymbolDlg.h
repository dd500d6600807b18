#pragma once
// "Symbol": a font, optionally only the symbol fonts, and one of its characters in a table.
// The choice of font and filter is kept in the settings section "CharSymbolDlg".

#include <QDialog>

#include "richtext/CharSymbol.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QTableWidget;

class TCharSymbolDlg : public QDialog {
    Q_OBJECT
public:
    explicit TCharSymbolDlg(QWidget* parent = nullptr);

    // The chosen font and character; code 0 while none is chosen.
    TCharSymbolChoice Choice() const;

    // Runs the dialog modally; true and the choice when confirmed with a character.
    static bool Execute(TCharSymbolChoice& choice, QWidget* parent = nullptr);

    QComboBox* cbFont = nullptr;
    QCheckBox* cbNurSymbole = nullptr;
    QTableWidget* grdZeichen = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

public slots:
    void done(int result) override;

private:
    // Refills the font list, keeping the chosen font when it is still listed.
    void FillFonts(const QString& wanted);
    // The characters of the chosen font.
    void FillCharacters();
};

// Makes symbol figures' Edit open this dialog over the active window.
void InstallCharSymbolDialog();
