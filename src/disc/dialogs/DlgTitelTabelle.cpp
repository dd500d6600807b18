/*
 * Edits a track table in a fixed grid of kRows rows: a read-only number column, then title and
 * playing time. SetData fills the title and time cells, Data reads them back up to the last filled
 * row, and Execute runs the dialog modally and writes back only on OK. AudioCdEinlesen overwrites
 * both text columns with the rows of the "Tracks einlesen" dialog. An event filter on the grid and
 * its viewport turns Enter into a queued MoveOn, which steps from title to time to the next title.
 */
#include "disc/dialogs/DlgTitelTabelle.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

#include "disc/CDInfo.h"
#include "disc/dialogs/DlgTrackEinlesen.h"
#include "platform/Errors.h"
#include "platform/UiServices.h"
#include "platform/dialogs/OkCancelButtons.h"

namespace {

// One row per possible CD track, so every track list a disc can give fits; the grid never grows or
// shrinks.
constexpr int kRows = kCDMaxTracks;

// A cell never filled has no item and reads as an empty string.
QString CellText(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

// An existing item keeps its flags and only gets new text; a cell without one gets a new item.
void SetCell(QTableWidget* grid, int row, int column, const QString& text)
{
    if (QTableWidgetItem* item = grid->item(row, column))
        item->setText(text);
    else
        grid->setItem(row, column, new QTableWidgetItem(text));
}

} // namespace

TDlgTitelTabelle::TDlgTitelTabelle(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TDlgTitelTabelle"));
    setWindowTitle(QStringLiteral("Titeltabelle"));
    auto* layout = new QVBoxLayout(this);
    grdTitel = new QTableWidget(kRows, 3, this);
    grdTitel->setObjectName(QStringLiteral("grdTitel"));
    grdTitel->setHorizontalHeaderLabels(TrackTableHeaders());
    grdTitel->verticalHeader()->hide();
    grdTitel->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    for (int row = 0; row < kRows; ++row) {
        auto* number = new QTableWidgetItem(QString::number(row + 1));
        number->setFlags(Qt::ItemIsEnabled); // the numbers can be neither chosen nor changed
        grdTitel->setItem(row, 0, number);
    }
    // Typing on the current cell starts editing it without a double-click.
    grdTitel->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                              | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    grdTitel->installEventFilter(this);
    grdTitel->viewport()->installEventFilter(this);
    layout->addWidget(grdTitel);

    auto* row = new QHBoxLayout;
    cbTracknummer = new QCheckBox(QStringLiteral("Tracknummer"), this);
    cbTracknummer->setObjectName(QStringLiteral("cbTracknummer"));
    cbSpieldauer = new QCheckBox(QStringLiteral("Spieldauer"), this);
    cbSpieldauer->setObjectName(QStringLiteral("cbSpieldauer"));
    btnAudioCD = new QPushButton(QStringLiteral("Audio-CD einlesen"), this);
    btnAudioCD->setObjectName(QStringLiteral("btnAudioCD"));
    row->addWidget(cbTracknummer);
    row->addWidget(cbSpieldauer);
    row->addStretch();
    row->addWidget(btnAudioCD);
    layout->addLayout(row);
    const TOkCancelButtons buttons = MakeOkCancelButtons(this, QStringLiteral("btnOK"), QStringLiteral("btnCancel"));
    btnOK = buttons.Ok;
    btnCancel = buttons.Cancel;
    layout->addLayout(buttons.Row);
    connect(btnAudioCD, &QPushButton::clicked, this, &TDlgTitelTabelle::AudioCdEinlesen);
    // Gives every title and time cell an item before the caller's own SetData.
    SetData(TKtTrackTabelleData{});
    // Starts on the first title, since the number column cannot be chosen.
    grdTitel->setCurrentCell(0, 1);
    resize(520, 480);
}

void TDlgTitelTabelle::SetData(const TKtTrackTabelleData& data)
{
    cbTracknummer->setChecked(data.ShowNumbers);
    cbSpieldauer->setChecked(data.ShowDurations);
    for (int row = 0; row < kRows; ++row) {
        SetCell(grdTitel, row, 1, data.Title(row));
        SetCell(grdTitel, row, 2, data.Duration(row));
    }
}

TKtTrackTabelleData TDlgTitelTabelle::Data() const
{
    TKtTrackTabelleData data;
    data.ShowNumbers = cbTracknummer->isChecked();
    data.ShowDurations = cbSpieldauer->isChecked();
    // Example: text in rows 0 and 4 only gives last = 4 and five rows, with rows 1 to 3 empty; an
    // empty grid leaves last at -1 and adds no row.
    int last = -1;
    for (int row = 0; row < kRows; ++row)
        if (!CellText(grdTitel, row, 1).isEmpty() || !CellText(grdTitel, row, 2).isEmpty())
            last = row;
    for (int row = 0; row <= last; ++row)
        data.Add(CellText(grdTitel, row, 1), CellText(grdTitel, row, 2));
    return data;
}

void TDlgTitelTabelle::AudioCdEinlesen()
{
    // An empty DiscSource leaves the choice of drive to TCDInfo's default constructor.
    std::unique_ptr<TCDInfo> info =
        DiscSource.isEmpty() ? std::make_unique<TCDInfo>() : std::make_unique<TCDInfo>(DiscSource);
    try {
        // A failure is shown as its localized message, and the table stays untouched.
        info->CheckAudioDisc();
    } catch (const ELocalizedError& e) {
        UiServices().ShowError(e.Message());
        return;
    }
    TDlgTrackEinlesen dialog(*info, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Every row is rewritten: with 12 tracks, rows 0 to 11 take the dialog's title and time and
    // rows 12 onward are emptied, so no row from an earlier disc remains. The disc title and
    // artist are not taken over.
    for (int row = 0; row < kRows; ++row) {
        SetCell(grdTitel, row, 1, row < dialog.TrackCount() ? dialog.Title(row) : QString());
        SetCell(grdTitel, row, 2, row < dialog.TrackCount() ? dialog.Duration(row) : QString());
    }
}

// Enter moves on to the next column, from the last to the next row's title.
void TDlgTitelTabelle::MoveOn()
{
    // With no current cell, row -1 counts as the first row.
    const int row = std::max(grdTitel->currentRow(), 0);
    const int column = grdTitel->currentColumn();
    // A title (column 1) moves to its time; a time moves to the next row's title, and the last
    // row's time goes back to row 0.
    if (column < 2)
        grdTitel->setCurrentCell(row, column + 1);
    else
        grdTitel->setCurrentCell(row + 1 < kRows ? row + 1 : 0, 1);
}

bool TDlgTitelTabelle::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == grdTitel || watched == grdTitel->viewport()) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // An open editor first hands its text over (queued by its delegate).
            QMetaObject::invokeMethod(this, &TDlgTitelTabelle::MoveOn, Qt::QueuedConnection);
            // Consumed here, so neither the table nor the dialog acts on Enter itself.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TDlgTitelTabelle::Execute(TKtTrackTabelleData& data, QWidget* parent)
{
    TDlgTitelTabelle dialog(parent);
    dialog.SetData(data);
    // On Cancel the caller's data is left as it was.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    data = dialog.Data();
    return true;
}

void InstallTrackTableDialog()
{
    // The active window is looked up at each call, so the dialog opens over whichever window
    // asked.
    SetTrackTableDialogHandler(
        [](TKtTrackTabelleData& data) { return TDlgTitelTabelle::Execute(data, QApplication::activeWindow()); });
}
