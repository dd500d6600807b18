#include "printing/dialogs/PrinterGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "figures/FillData.h"
#include "platform/Errors.h"
#include "platform/UiServices.h"
#include "printing/PrinterOptions.h"
#include "printing/TPrinterSupport.h"
#include "printing/dialogs/PrinterProperties.h"

TPrinterGroup::TPrinterGroup(bool sorted, bool withInfo, const QString& propertiesCaption, QWidget* parent)
    : QGroupBox(QStringLiteral("Drucker"), parent),
      FSavedPrinter(PrinterSupport().PrinterName()),
      FSaved(PrinterSupport().SaveDeviceSettings())
{
    setObjectName(QStringLiteral("gbDrucker"));
    FPrinters = new QComboBox(this);
    FPrinters->setObjectName(QStringLiteral("cbDrucker"));
    QStringList names = PrinterSupport().InstalledPrinters();
    if (sorted)
        names.sort(Qt::CaseInsensitive);
    FPrinters->addItems(names);
    FPrinters->setCurrentIndex(std::max<int>(0, int(names.indexOf(PrinterSupport().PrinterName()))));
    connect(FPrinters, &QComboBox::currentIndexChanged, this, &TPrinterGroup::Chosen);

    auto* properties = new QPushButton(propertiesCaption, this);
    properties->setObjectName(QStringLiteral("cmdEigenschaften"));
    properties->setAutoDefault(false);
    connect(properties, &QPushButton::clicked, this, &TPrinterGroup::Properties);

    FScanlines = new QCheckBox(QStringLiteral("Bitmaps zeilenweise ausgeben"), this);
    FScanlines->setObjectName(QStringLiteral("cbBMPScanlines"));
    // The fill drawing follows every click at once.
    connect(FScanlines, &QCheckBox::toggled, this, [](bool on) { SetFillScanlines(on); });
    auto* hint = new QLabel(QStringLiteral("(bei Druckproblemen)"), this);
    hint->setObjectName(QStringLiteral("lblDruckprobleme"));

    auto* top = new QHBoxLayout;
    top->addWidget(FPrinters, 1);
    top->addWidget(properties);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    if (withInfo) {
        FTyp = new QLabel(this);
        FTyp->setObjectName(QStringLiteral("lblTyp"));
        FOrt = new QLabel(this);
        FOrt->setObjectName(QStringLiteral("lblOrt"));
        FKommentar = new QLabel(this);
        FKommentar->setObjectName(QStringLiteral("lblKommentar"));
        auto* info = new QFormLayout;
        const auto addRow = [&](const char* name, const QString& caption, QLabel* value) {
            auto* label = new QLabel(caption, this);
            label->setObjectName(QString::fromLatin1(name));
            info->addRow(label, value);
        };
        addRow("lblTypTitel", QStringLiteral("Typ:"), FTyp);
        addRow("lblOrtTitel", QStringLiteral("Ort:"), FOrt);
        addRow("lblKommentarTitel", QStringLiteral("Kommentar:"), FKommentar);
        layout->addLayout(info);
    }
    auto* option = new QHBoxLayout;
    option->addWidget(FScanlines);
    option->addWidget(hint);
    option->addStretch();
    layout->addLayout(option);
    Refresh();
}

void TPrinterGroup::Chosen(int index)
{
    if (index < 0)
        return;
    TPrinterSupport& support = PrinterSupport();
    if (!support.SelectPrinter(FPrinters->itemText(index))) {
        // The printer went away since the list was made.
        const QSignalBlocker block(FPrinters);
        FPrinters->setCurrentIndex(FPrinters->findText(support.PrinterName()));
    }
    Refresh();
    emit PrinterChanged();
}

void TPrinterGroup::Refresh()
{
    const bool on = LoadScanlineOption();
    {
        const QSignalBlocker block(FScanlines);
        FScanlines->setChecked(on);
    }
    if (FTyp) {
        const TPrinterInfo info = PrinterSupport().GetPrinterInfo();
        FTyp->setText(info.DriverName);
        FOrt->setText(info.PortName);
        FKommentar->setText(info.Comment);
    }
}

void TPrinterGroup::Properties()
{
    try {
        ShowPrinterProperties(window());
    } catch (const ELocalizedError& e) {
        UiServices().ShowError(e.Message());
    }
}

void TPrinterGroup::StoreOptions()
{
    SaveScanlineOption(FScanlines->isChecked());
}

void TPrinterGroup::RestorePrinter()
{
    if (PrinterSupport().PrinterName() != FSavedPrinter)
        PrinterSupport().SelectPrinter(FSavedPrinter);
    PrinterSupport().RestoreDeviceSettings(FSaved);
}
