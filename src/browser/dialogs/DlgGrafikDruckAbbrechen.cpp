/*
 * Builds the gallery printing progress window and answers the printing code through three calls.
 * Show fills the labels and the bar. Cancelled lets waiting events run before it reads the flag.
 * ConfirmNextPage holds printing in a modal message box until the user answers it.
 */
#include "browser/dialogs/DlgGrafikDruckAbbrechen.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "locale/Localizer.h"

TDlgGrafikDruckAbbrechen::TDlgGrafikDruckAbbrechen(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TDlgGrafikDruckAbbrechen"));
    setWindowTitle(QStringLiteral("Grafiken drucken"));
    auto* layout = new QVBoxLayout(this);
    lGrafik = new QLabel(this);
    lGrafik->setObjectName(QStringLiteral("lGrafik"));
    lSeite = new QLabel(this);
    lSeite->setObjectName(QStringLiteral("lSeite"));
    pbFortschritt = new QProgressBar(this);
    pbFortschritt->setObjectName(QStringLiteral("pbFortschritt"));
    pbFortschritt->setRange(0, 100);
    BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    BtnAbbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));
    // The flag is only ever set, never cleared, so after one click every later Cancelled call
    // reports true for the life of the dialog.
    connect(BtnAbbrechen, &QPushButton::clicked, this, [this] { FCancelled = true; });
    layout->addWidget(lGrafik);
    layout->addWidget(lSeite);
    layout->addWidget(pbFortschritt);
    layout->addWidget(BtnAbbrechen, 0, Qt::AlignRight);
    setMinimumWidth(360);
}

void TDlgGrafikDruckAbbrechen::Show(const QString& picture, const QString& page, int percent)
{
    lGrafik->setText(picture);
    lSeite->setText(page);
    pbFortschritt->setValue(percent);
}

bool TDlgGrafikDruckAbbrechen::Cancelled()
{
    // Printing runs on the GUI thread, so without this the click would wait in the event queue and
    // the flag would never be set while the job runs.
    QCoreApplication::processEvents();
    return FCancelled;
}

void TDlgGrafikDruckAbbrechen::ConfirmNextPage()
{
    QMessageBox box(QMessageBox::Information, windowTitle(),
                    Localizer().GetText(QStringLiteral("IDS_DLGSELGRAFIK32")), QMessageBox::Yes, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
