#include "printing/dialogs/PrinterProperties.h"

#include <QApplication>
#include <QPageSetupDialog>
#include <memory>

#include "platform/Errors.h"
#include "platform/PrinterDevice.h"
#include "printing/TPrinterSupport.h"

bool ShowPrinterProperties(QWidget* owner, bool busyCursor)
{
    if (!PrinterSupport().HasDeviceSettings())
        throw ELocalizedError(QStringLiteral("IDS_PRINTSUPP1"));
    if (busyCursor)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    auto dialog = std::make_unique<QPageSetupDialog>(&CurrentPrinter().Printer(), owner);
    if (busyCursor)
        QApplication::restoreOverrideCursor();
    // The dialog writes into the printer only when it is accepted.
    return dialog->exec() == QDialog::Accepted;
}
