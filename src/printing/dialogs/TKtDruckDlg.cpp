#include "printing/dialogs/TKtDruckDlg.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/PrinterDevice.h"
#include "platform/dialogs/OkCancelButtons.h"
#include "printing/dialogs/PrintRangeBoxes.h"
#include "printing/dialogs/PrinterGroup.h"

TKtDruckDlg::TKtDruckDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("KtDruckDlg"));
    setWindowTitle(QStringLiteral("Drucken"));
    FPrinter = new TPrinterGroup(false, true, QStringLiteral("&Eigenschaften"), this);

    const TPrintRangeBoxes boxes = MakePrintRangeBoxes(this);
    QGroupBox* bereich = boxes.Range;
    FAlle = boxes.Alle;
    FMarkierung = boxes.Markierung;
    FAnzahl = boxes.Anzahl;
    FSeiten = new QRadioButton(QStringLiteral("Seiten von:"), bereich);
    FSeiten->setObjectName(QStringLiteral("rbSeiten"));
    FVon = new QLineEdit(bereich);
    FVon->setObjectName(QStringLiteral("edVon"));
    FBis = new QLineEdit(bereich);
    FBis->setObjectName(QStringLiteral("edBis"));
    auto* bis = new QLabel(QStringLiteral("bis:"), bereich);
    bis->setObjectName(QStringLiteral("lblBis"));
    for (QWidget* w : {static_cast<QWidget*>(FSeiten), static_cast<QWidget*>(FVon), static_cast<QWidget*>(FBis),
                       static_cast<QWidget*>(bis)})
        w->setVisible(false);
    FVon->installEventFilter(this);
    FBis->installEventFilter(this);
    // Typing selects the range, but only once the edit had the focus (not a preset).
    connect(FVon, &QLineEdit::textEdited, this, [this] {
        if (FVonFocused)
            FSeiten->setChecked(true);
    });
    connect(FBis, &QLineEdit::textEdited, this, [this] {
        if (FBisFocused)
            FSeiten->setChecked(true);
    });
    connect(FVon, &QLineEdit::editingFinished, this, [this] { EditLeft(FVon, FBis); });
    connect(FBis, &QLineEdit::editingFinished, this, [this] { EditLeft(FBis, FVon); });
    auto* pages = new QHBoxLayout;
    pages->addWidget(FSeiten);
    pages->addWidget(FVon);
    pages->addWidget(bis);
    pages->addWidget(FBis);
    boxes.RangeLayout->addLayout(pages);

    const TOkCancelButtons buttons =
        MakeOkCancelButtons(this, QStringLiteral("cmdOK"), QStringLiteral("cmdAbbrechen"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FPrinter);
    layout->addWidget(bereich);
    layout->addWidget(boxes.Copies);
    layout->addLayout(buttons.Row);
}

TKtDruckDlg::~TKtDruckDlg() = default;

void TKtDruckDlg::SetSelectionEnabled(bool enabled)
{
    FMarkierung->setEnabled(enabled);
}

void TKtDruckDlg::ShowPages(int designCount)
{
    const auto bereich = FSeiten->parentWidget()->findChildren<QWidget*>();
    for (QWidget* w : bereich)
        if (w != FAlle && w != FMarkierung)
            w->setVisible(true);
    FVon->setText(QStringLiteral("1"));
    FBis->setText(QString::number(designCount));
}

int TKtDruckDlg::Copies() const
{
    return FAnzahl->value();
}

TPrintRange TKtDruckDlg::Range() const
{
    if (FMarkierung->isChecked())
        return prSelection;
    if (FSeiten->isChecked())
        return prPages;
    return prAll;
}

int TKtDruckDlg::From() const
{
    return FVon->text().toInt();
}

int TKtDruckDlg::To() const
{
    return FBis->text().toInt();
}

bool TKtDruckDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == FVon)
            FVonFocused = true;
        else if (watched == FBis)
            FBisFocused = true;
    }
    return QDialog::eventFilter(watched, event);
}

void TKtDruckDlg::EditLeft(QLineEdit* edit, QLineEdit* other)
{
    if (edit->text().trimmed().isEmpty())
        edit->setText(other->text());
}

void TKtDruckDlg::accept()
{
    FPrinter->StoreOptions();
    CurrentPrinter().Printer().setCopyCount(Copies());
    QDialog::accept();
}

void TKtDruckDlg::reject()
{
    // Changes made in the properties dialog are undone, on the printer they were made for.
    FPrinter->RestorePrinter();
    QDialog::reject();
}
