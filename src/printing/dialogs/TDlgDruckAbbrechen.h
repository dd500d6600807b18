#pragma once
// The small window shown while a job is printed: what is being printed, how far the job is,
// and "Abbrechen", which stops the job after the figure in progress. The owner window is
// disabled while it shows.

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>

#include "printing/PrintJob.h"

class QLabel;
class QProgressBar;
class QPushButton;

class TDlgDruckAbbrechen : public QDialog, public TPrintProgress {
    Q_OBJECT
public:
    explicit TDlgDruckAbbrechen(QWidget* owner = nullptr);
    ~TDlgDruckAbbrechen() override;

    void Start() override;
    void SetText(const QString& text) override;
    void SetProgress(int done, int total) override;
    bool Cancelled() override;
    void Finish() override;

    QString Text() const;

    // Escape and the window's close ask for the same as the button: the job stops.
    void reject() override;

private:
    void Cancel();
    void ProcessEvents(bool now);

    QPointer<QWidget> FOwner;
    QLabel* FText = nullptr;
    QProgressBar* FBar = nullptr;
    QPushButton* FAbbrechen = nullptr;
    QElapsedTimer FSincePoll;
    bool FCancelled = false;
};
