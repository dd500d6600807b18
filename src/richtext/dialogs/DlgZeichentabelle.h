#pragma once
// The character map: the characters a face has, as a grid; the chosen one goes into the text
// in that face.

#include <QDialog>

#include "locale/dialogs/FormLocalizer.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

class TDlgZeichentabelle : public QDialog, public TLocalizerForm {
    Q_OBJECT
public:
    explicit TDlgZeichentabelle(QWidget* parent = nullptr);

    // Shows the characters of the face (a face the system lacks shows what its stand-in has).
    void SetFace(const QString& face);
    QString Face() const;
    // The chosen character; empty while none is chosen.
    QString Character() const;
    // Picks the cell of a character; false when the face lacks it.
    bool SelectCharacter(QChar character);

    // Runs the dialog starting at the face; true with face and character on OK.
    static bool ChooseCharacter(QWidget* parent, QString& face, QString& character);

    QComboBox* cbSchrift = nullptr;
    QTableWidget* grZeichen = nullptr;
    QLabel* lblZeichen = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void SelectionChanged();
};
