#pragma once
// "Titeltabelle": the titles and playing times of a track table typed in a grid of 99 rows,
// or read from an audio CD.

#include <QDialog>

#include "disc/Tracktabelle.h"

class QCheckBox;
class QPushButton;
class QTableWidget;

class TDlgTitelTabelle : public QDialog {
    Q_OBJECT
public:
    explicit TDlgTitelTabelle(QWidget* parent = nullptr);

    void SetData(const TKtTrackTabelleData& data);
    // The rows up to the last one with a title or duration; empty rows before it stay.
    TKtTrackTabelleData Data() const;

    // Reads the disc: the dialog "Tracks einlesen" on it, its rows copied on OK. Says
    // plainly when there is no drive or no audio disc.
    void AudioCdEinlesen();

    static bool Execute(TKtTrackTabelleData& data, QWidget* parent = nullptr);

    // The drive or disc image read; empty for the first drive with an audio disc.
    QString DiscSource;

    QTableWidget* grdTitel = nullptr;
    QCheckBox* cbTracknummer = nullptr;
    QCheckBox* cbSpieldauer = nullptr;
    QPushButton* btnAudioCD = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MoveOn();
};

// Makes track tables' Edit open this dialog over the active window.
void InstallTrackTableDialog();
