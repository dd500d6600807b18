#include "platform/dialogs/QtUiServices.h"

#include <QApplication>
#include <QMessageBox>

#include "locale/Localizer.h"

namespace {

// Messages carry file names and other outside text: always shown as plain text, never as
// markup.
int ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, QApplication::applicationDisplayName(), text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}

} // namespace

void TQtUiServices::ShowMessage(const QString& text)
{
    ShowBox(FParent, QMessageBox::Information, text, QMessageBox::Ok);
}

void TQtUiServices::ShowWarning(const QString& text)
{
    ShowBox(FParent, QMessageBox::Warning, text, QMessageBox::Ok);
}

void TQtUiServices::ShowError(const QString& text)
{
    ShowBox(FParent, QMessageBox::Critical, Localizer().GetText("IDS_ERROR") + "\n" + text, QMessageBox::Ok);
}

bool TQtUiServices::Question(const QString& text)
{
    return ShowBox(FParent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void TQtUiServices::Beep()
{
    QApplication::beep();
}

int AskYesNoCancel(QWidget* parent, const QString& text)
{
    return ShowBox(parent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}
