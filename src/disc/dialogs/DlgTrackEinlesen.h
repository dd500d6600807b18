#pragma once
// "Tracks einlesen": the tracks of the audio CD with their lengths; titles come from the
// local cache or, on request, from the online CD database.

#include <QDialog>
#include <QStringList>

#include "disc/CDDBConnect.h"
#include "disc/CDInfo.h"

class QPushButton;
class QTableWidget;

// The column titles of the track grids: number, title, playing time.
QStringList TrackTableHeaders();

class TDlgTrackEinlesen : public QDialog {
    Q_OBJECT
public:
    // The client's server and proxy come from the program's settings.
    explicit TDlgTrackEinlesen(const TCDInfo& info, QWidget* parent = nullptr);

    int TrackCount() const;
    QString Title(int i) const;
    QString Duration(int i) const;
    QString DiscTitle() const { return FDiscTitle; }
    QString Artist() const { return FArtist; }

    // Asks the online database; false (with the message shown) when it fails.
    bool Einlesen();
    // Ignored while a request runs.
    void reject() override;

    TCDDBConnect Client;
    QTableWidget* grdTracks = nullptr;
    QPushButton* btnEinlesen = nullptr;
    QPushButton* btnOptionen = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void TakeEntry(const TCDDBEntry& entry);
    void SetButtonsEnabled(bool enabled);

    TCDToc FToc;
    QString FDiscTitle;
    QString FArtist;
};
