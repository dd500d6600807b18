#pragma once
// "Felder bearbeiten": adds, renames, deletes and reorders the fields of a field list. It
// works on its own copy; however it is closed, the copy is the result. With cbStandard
// checked on closing, the names also become the default for new field lists.

#include <QDialog>

#include "fields/TFeldListe.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class QToolButton;

class TDlgVideoFelder : public QDialog {
    Q_OBJECT
public:
    explicit TDlgVideoFelder(QWidget* parent = nullptr);

    // Takes a copy of fields and shows its names, the first one selected.
    void SetFields(const TFeldListe& fields);
    const TFeldListe& Fields() const { return FFields; }

    // Runs the dialog modally on a copy of fields, then hands the copy back into fields.
    static void Execute(TFeldListe& fields, QWidget* parent = nullptr);

    // A one-line text prompt; true and the text when confirmed.
    static bool InputQuery(QWidget* parent, const QString& caption, const QString& prompt, QString& value);

    QListWidget* lbFelder = nullptr;
    QPushButton* btnNeu = nullptr;
    QPushButton* btnUmbenennen = nullptr;
    QPushButton* btnLoeschen = nullptr;
    QToolButton* btnRauf = nullptr;
    QToolButton* btnRunter = nullptr;
    QPushButton* btnSchliessen = nullptr;
    QCheckBox* cbStandard = nullptr;

public slots:
    void done(int result) override;

private:
    void Neu();
    void Umbenennen();
    void Loeschen();
    void Verschieben(int delta);
    void FillList(int selected);

    TFeldListe FFields;
};

// Makes TFeldListe::Edit open this dialog over the active window.
void InstallFieldListDialog();
