#include "printing/dialogs/TDlgSelPrinter.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Errors.h"
#include "platform/UiServices.h"
#include "printing/TPrinterSupport.h"
#include "printing/dialogs/PrinterProperties.h"

TDlgSelPrinter::TDlgSelPrinter(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgSelPrinter"));
    setWindowTitle(QStringLiteral("Drucker auswählen"));

    FDrucker = new QListWidget(this);
    FDrucker->setObjectName(QStringLiteral("lbDrucker"));
    TPrinterSupport& support = PrinterSupport();
    FDrucker->addItems(support.InstalledPrinters());
    const auto current = FDrucker->findItems(support.PrinterName(), Qt::MatchExactly);
    if (!current.isEmpty())
        FDrucker->setCurrentItem(current.first());
    // Connected after the current printer is marked, so that opening changes nothing.
    connect(FDrucker, &QListWidget::currentRowChanged, this, &TDlgSelPrinter::PrinterChosen);

    auto* settings = new QPushButton(QStringLiteral("&Einstellungen..."), this);
    settings->setObjectName(QStringLiteral("cmdEinstellung"));
    settings->setAutoDefault(false);
    connect(settings, &QPushButton::clicked, this, &TDlgSelPrinter::Einstellungen);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(settings);
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FDrucker);
    layout->addLayout(buttons);
}

void TDlgSelPrinter::PrinterChosen(int row)
{
    if (row < 0)
        return;
    TPrinterSupport& support = PrinterSupport();
    if (support.SelectPrinter(FDrucker->item(row)->text()))
        return;
    // The printer went away since the list was made: mark the current one again.
    const auto current = FDrucker->findItems(support.PrinterName(), Qt::MatchExactly);
    const QSignalBlocker block(FDrucker);
    FDrucker->setCurrentItem(current.isEmpty() ? nullptr : current.first());
}

void TDlgSelPrinter::Einstellungen()
{
    try {
        ShowPrinterProperties(this, true);
    } catch (const ELocalizedError& e) {
        UiServices().ShowError(e.Message());
    }
}
