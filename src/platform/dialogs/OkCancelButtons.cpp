#include "platform/dialogs/OkCancelButtons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

TOkCancelButtons MakeOkCancelButtons(QDialog* dialog, const QString& okName, const QString& cancelName, bool acceptOnOk)
{
    TOkCancelButtons b;
    b.Ok = new QPushButton(QStringLiteral("OK"), dialog);
    b.Ok->setObjectName(okName);
    b.Ok->setDefault(true);
    b.Cancel = new QPushButton(QStringLiteral("Abbrechen"), dialog);
    b.Cancel->setObjectName(cancelName);
    b.Cancel->setAutoDefault(false);
    b.Row = new QHBoxLayout;
    b.Row->addStretch();
    b.Row->addWidget(b.Ok);
    b.Row->addWidget(b.Cancel);
    if (acceptOnOk)
        QObject::connect(b.Ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(b.Cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return b;
}
