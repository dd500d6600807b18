/*
 * Shows the tracks of one audio CD, at most kCDMaxTracks of them, with editable titles and fixed
 * numbers and lengths taken from a TCDInfo; callers read the result through TrackCount, Title and
 * Duration. Titles start as TrackN. The constructor replaces them from the local cache when the
 * TOC is valid, and Einlesen replaces them from the online client; TakeEntry also keeps the disc
 * title and artist. While the client is busy, the buttons are off and the dialog stays open.
 */
#include "disc/dialogs/DlgTrackEinlesen.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "disc/FreeDBCache.h"
#include "disc/dialogs/DlgFreeDBOptionen.h"
#include "locale/Localizer.h"
#include "platform/Errors.h"
#include "platform/UiServices.h"
#include "platform/dialogs/OkCancelButtons.h"
#include "settings/KtRegIniFile.h"

namespace {

// Clears only the editable flag, so the cell can still be selected.
QTableWidgetItem* ReadOnlyItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

QStringList TrackTableHeaders()
{
    return {Localizer().GetText(QStringLiteral("IDS_TRACKTABELLE1")), Localizer().GetText(QStringLiteral("IDS_TRACKTABELLE2")),
            Localizer().GetText(QStringLiteral("IDS_TRACKTABELLE3"))};
}

TDlgTrackEinlesen::TDlgTrackEinlesen(const TCDInfo& info, QWidget* parent) : QDialog(parent), FToc(info.Toc())
{
    setObjectName(QStringLiteral("TDlgTrackEinlesen"));
    setWindowTitle(QStringLiteral("Tracks einlesen"));
    auto* layout = new QVBoxLayout(this);
    // Tracks beyond kCDMaxTracks are dropped, so the rows fit the title table.
    const int count = std::min(info.TrackCount(), kCDMaxTracks);
    grdTracks = new QTableWidget(count, 3, this);
    grdTracks->setObjectName(QStringLiteral("grdTracks"));
    grdTracks->setHorizontalHeaderLabels(TrackTableHeaders());
    grdTracks->verticalHeader()->hide();
    grdTracks->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    for (int i = 0; i < count; ++i) {
        const TMSF length = info.TrackLength(i + 1);
        grdTracks->setItem(i, 0, ReadOnlyItem(QString::number(i + 1)));
        grdTracks->setItem(i, 1, new QTableWidgetItem(QStringLiteral("Track%1").arg(i + 1)));
        // Lengths show as minutes and two-digit seconds: 3 minutes 7 seconds gives 3:07.
        grdTracks->setItem(i, 2, ReadOnlyItem(QStringLiteral("%1:%2").arg(length.Minutes).arg(length.Seconds, 2, 10, QLatin1Char('0'))));
    }
    layout->addWidget(grdTracks);

    auto* row = new QHBoxLayout;
    btnEinlesen = new QPushButton(QStringLiteral("Einlesen"), this);
    btnEinlesen->setObjectName(QStringLiteral("btnEinlesen"));
    btnOptionen = new QPushButton(QStringLiteral("Optionen..."), this);
    btnOptionen->setObjectName(QStringLiteral("btnOptionen"));
    row->addWidget(btnEinlesen);
    row->addWidget(btnOptionen);
    row->addStretch();
    layout->addLayout(row);
    const TOkCancelButtons buttons = MakeOkCancelButtons(this, QStringLiteral("btnOK"), QStringLiteral("btnCancel"));
    btnOK = buttons.Ok;
    btnCancel = buttons.Cancel;
    layout->addLayout(buttons.Row);

    connect(btnEinlesen, &QPushButton::clicked, this, [this] { Einlesen(); });
    connect(btnOptionen, &QPushButton::clicked, this, [this] {
        // The client's settings are reloaded only when the options dialog was confirmed.
        if (ShowCDDBOptions(this))
            Client.LoadSettings(Settings());
    });

    Client.LoadSettings(Settings());
    TCDDBEntry cached;
    // The cache is keyed by the text of the CDDB disc id computed from the TOC; a hit fills the
    // titles without going online.
    if (FToc.IsValid() && TFreeDBCache::Instance().FindEntry(CddbDiscIdText(CddbDiscId(FToc)), cached))
        TakeEntry(cached);
    resize(480, 420);
}

int TDlgTrackEinlesen::TrackCount() const
{
    return grdTracks->rowCount();
}

QString TDlgTrackEinlesen::Title(int i) const
{
    const QTableWidgetItem* item = grdTracks->item(i, 1);
    return item ? item->text() : QString();
}

QString TDlgTrackEinlesen::Duration(int i) const
{
    const QTableWidgetItem* item = grdTracks->item(i, 2);
    return item ? item->text() : QString();
}

void TDlgTrackEinlesen::TakeEntry(const TCDDBEntry& entry)
{
    FDiscTitle = entry.Title;
    FArtist = entry.Artist;
    // Only rows that both sides have are set: an entry of 12 titles on 10 rows sets 10, and with 8
    // titles rows 8 and 9 keep their text. Every row has a title item from the constructor.
    for (int i = 0; i < std::min(entry.TrackCount(), TrackCount()); ++i)
        grdTracks->item(i, 1)->setText(entry.TrackTitle(i));
}

void TDlgTrackEinlesen::SetButtonsEnabled(bool enabled)
{
    for (QPushButton* b : {btnEinlesen, btnOptionen, btnOK, btnCancel})
        b->setEnabled(enabled);
}

bool TDlgTrackEinlesen::Einlesen()
{
    // A second request while one is running is refused and reports false.
    if (Client.Busy())
        return false;
    // OK, Cancel and both action buttons stay off while Lookup runs and are switched back on
    // afterwards, also after a shown error.
    SetButtonsEnabled(false);
    bool ok = false;
    try {
        TCDDBEntry entry;
        ok = Client.Lookup(FToc, entry);
        if (ok)
            TakeEntry(entry);
    } catch (const ELocalizedError& e) {
        UiServices().ShowError(e.Message());
    }
    SetButtonsEnabled(true);
    return ok;
}

// A request under way keeps the dialog open.
void TDlgTrackEinlesen::closeEvent(QCloseEvent* event)
{
    if (Client.Busy())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

// Escape reaches the dialog through reject, so it is held back as well while Client is busy.
void TDlgTrackEinlesen::reject()
{
    if (!Client.Busy())
        QDialog::reject();
}
