#include "platform/dialogs/QtUiServices.h"

#include <QApplication>
#include <QMessageBox>

#include "locale/Localizer.h"

void TQtUiServices::ShowMessage(const QString& text)
{
    QMessageBox::information(FParent, QApplication::applicationDisplayName(), text);
}

void TQtUiServices::ShowWarning(const QString& text)
{
    QMessageBox::warning(FParent, QApplication::applicationDisplayName(), text);
}

void TQtUiServices::ShowError(const QString& text)
{
    QMessageBox::critical(FParent, QApplication::applicationDisplayName(),
                          Localizer().GetText("IDS_ERROR") + "\n" + text);
}

bool TQtUiServices::Question(const QString& text)
{
    return QMessageBox::question(FParent, QApplication::applicationDisplayName(), text)
        == QMessageBox::Yes;
}

void TQtUiServices::Beep()
{
    QApplication::beep();
}
