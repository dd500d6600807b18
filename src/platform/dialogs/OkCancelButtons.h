#pragma once
// The OK and cancel buttons at the foot of a dialog: right-aligned, OK the default button,
// cancel rejecting. OK accepts unless the dialog checks its input first (acceptOnOk false:
// it connects OK itself).

#include <QString>

class QDialog;
class QHBoxLayout;
class QPushButton;

struct TOkCancelButtons {
    QPushButton* Ok = nullptr;
    QPushButton* Cancel = nullptr;
    QHBoxLayout* Row = nullptr; // not yet in any layout
};

TOkCancelButtons MakeOkCancelButtons(QDialog* dialog, const QString& okName, const QString& cancelName,
                                     bool acceptOnOk = true);
