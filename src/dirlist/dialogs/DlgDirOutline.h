#pragma once
// "Verzeichnisbaum": the layout of an older directory outline (plus signs, folder pictures,
// branch lines, columns) with a preview of the figure's entries.

#include <QDialog>

#include "dirlist/DirOutline.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

class TDlgDirOutline : public QDialog {
    Q_OBJECT
public:
    explicit TDlgDirOutline(QWidget* parent = nullptr);

    void SetLayout(const TDirOutlineLayout& layout);
    TDirOutlineLayout Layout() const;

    static bool Execute(TDirOutlineLayout& layout, QWidget* parent = nullptr);

    QCheckBox* cbPlus = nullptr;
    QCheckBox* cbOrdner = nullptr;
    QCheckBox* cbLinien = nullptr;
    QLabel* lblSpalten = nullptr;
    QSpinBox* seSpalten = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};

// Makes older outline figures' Edit open this dialog over the active window.
void InstallDirOutlineDialog();
