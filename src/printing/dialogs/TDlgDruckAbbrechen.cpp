#include "printing/dialogs/TDlgDruckAbbrechen.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Input is looked at this often while figures are drawn, so that a click is seen at once
// without slowing the job down.
constexpr int kPollMs = 30;
} // namespace

TDlgDruckAbbrechen::TDlgDruckAbbrechen(QWidget* owner)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      FOwner(owner)
{
    setObjectName(QStringLiteral("DlgDruckAbbrechen"));
    setWindowTitle(QStringLiteral("Drucken"));
    FText = new QLabel(this);
    FText->setObjectName(QStringLiteral("lText"));
    FText->setAlignment(Qt::AlignCenter);
    FText->setMinimumWidth(280);
    FBar = new QProgressBar(this);
    FBar->setObjectName(QStringLiteral("pbFortschritt"));
    FBar->setRange(0, 0);
    FAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    FAbbrechen->setObjectName(QStringLiteral("cmdAbbrechen"));
    connect(FAbbrechen, &QPushButton::clicked, this, &TDlgDruckAbbrechen::Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FText);
    layout->addWidget(FBar);
    layout->addWidget(FAbbrechen, 0, Qt::AlignHCenter);
}

TDlgDruckAbbrechen::~TDlgDruckAbbrechen()
{
    if (FOwner)
        FOwner->setEnabled(true);
}

void TDlgDruckAbbrechen::Start()
{
    FCancelled = false;
    FAbbrechen->setEnabled(true);
    if (FOwner)
        FOwner->setEnabled(false);
    setWindowModality(Qt::ApplicationModal);
    show();
    FSincePoll.start();
    ProcessEvents(true);
}

void TDlgDruckAbbrechen::SetText(const QString& text)
{
    if (FText->text() == text)
        return;
    FText->setText(text);
    FText->repaint();
}

void TDlgDruckAbbrechen::SetProgress(int done, int total)
{
    if (total <= 0)
        return;
    FBar->setRange(0, total);
    FBar->setValue(done);
}

bool TDlgDruckAbbrechen::Cancelled()
{
    ProcessEvents(false);
    return FCancelled;
}

void TDlgDruckAbbrechen::Finish()
{
    hide();
    if (FOwner)
        FOwner->setEnabled(true);
}

void TDlgDruckAbbrechen::reject()
{
    // The window stays until the job has stopped; hiding it would leave no way to cancel.
    Cancel();
}

void TDlgDruckAbbrechen::Cancel()
{
    FCancelled = true;
    FAbbrechen->setEnabled(false);
}

QString TDlgDruckAbbrechen::Text() const
{
    return FText->text();
}

void TDlgDruckAbbrechen::ProcessEvents(bool now)
{
    if (!now && FSincePoll.isValid() && FSincePoll.elapsed() < kPollMs)
        return;
    FSincePoll.restart();
    QApplication::processEvents(QEventLoop::AllEvents);
}
