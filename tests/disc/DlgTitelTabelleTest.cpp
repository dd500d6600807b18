// The title table and track reading dialogs through their widgets: typing titles, Enter,
// reading a disc image with titles from a local CD database server and from the cache.

#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "CddbTestServer.h"
#include "cli/CliTestSupport.h"
#include "DiscImage.h"
#include "disc/CDInfo.h"
#include "disc/FreeDBCache.h"
#include "disc/Tracktabelle.h"
#include "disc/dialogs/DlgTitelTabelle.h"
#include "disc/dialogs/DlgTrackEinlesen.h"
#include "figures/FigureTestSupport.h"
#include "support/FakeUiServices.h"
#include "support/ModalDialogs.h"

namespace {

// Types into a cell as a user does: the editor opens on the cell, the text goes in, Enter
// commits it.
void Type(QTableWidget* grid, int row, int column, const QString& text)
{
    // Editors closed by earlier calls are deleted later. Flushing deferred deletes first keeps a
    // stale editor out of the list taken next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The new editor is then found as the only line edit that was not there before editItem.
    const QList<QLineEdit*> before = grid->viewport()->findChildren<QLineEdit*>();
    grid->setCurrentCell(row, column);
    grid->editItem(grid->item(row, column));
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
        if (!before.contains(e))
            editor = e;
    ASSERT_NE(editor, nullptr);
    // Selecting all makes the typed text replace what the cell held, e.g. "Alt" in row 0.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets the commit and the move to the next cell run before the caller checks the grid.
    QApplication::processEvents();
}

class DlgTitelTabelleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Removes the shared cache file so the first lookup must ask the server. The database test
        // later relies on the cache being filled only by that lookup.
        QFile::remove(TFreeDBCache::Instance().FileName());
        TFakeUiServices::Instance().Clear();
        // Three tracks at frames 0, 15000 and 30000 in a 49500-sector image. At 75 frames per
        // second the first two last 15000 frames, i.e. 200 seconds, shown 3:20. The last runs
        // 19500 frames to the end, i.e. 260 seconds, shown 4:20.
        Cue = WriteCue(Dir, {0, 15000, 30000}, 45000 + 4500);
        // The fake server in the database test puts this identifier into its replies.
        DiscId = TCDInfo(Cue).DiscIdText();
    }
    // Removes the handler installed by InstallTrackTableDialog, so later tests see a figure
    // without a dialog.
    void TearDown() override { SetTrackTableDialogHandler(nullptr); }

    QTemporaryDir Dir;
    QString Cue;
    QString DiscId;
};

} // namespace

TEST_F(DlgTitelTabelleTest, TypedRowsAreStoredUpToTheLastFilledOne)
{
    // Makes the figure's Edit open the real title table dialog. WhenModalShows then drives that
    // dialog once it is shown modally.
    InstallTrackTableDialog();
    WhenModalShows<TDlgTitelTabelle>([](TDlgTitelTabelle& dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Titeltabelle"));
        // One row for each possible track, 99 in all. The number column holds read-only text.
        EXPECT_EQ(dlg.grdTitel->rowCount(), 99);
        EXPECT_EQ(dlg.grdTitel->item(98, 0)->text(), QStringLiteral("99"));
        EXPECT_FALSE(dlg.grdTitel->item(0, 0)->flags() & Qt::ItemIsSelectable);
        EXPECT_EQ(dlg.grdTitel->item(0, 1)->text(), QStringLiteral("Alt"));
        Type(dlg.grdTitel, 0, 1, QStringLiteral("Eins"));
        Type(dlg.grdTitel, 0, 2, QStringLiteral("1:00"));
        Type(dlg.grdTitel, 1, 1, QStringLiteral("Zwei"));
        // Row 2 gets only a duration and row 3 nothing, to show that gaps inside the filled range
        // are kept.
        Type(dlg.grdTitel, 2, 2, QStringLiteral("3:33"));
        // Row 4 is the last filled row, so five tracks are expected, the empty row 3 among them.
        Type(dlg.grdTitel, 4, 1, QStringLiteral("Fuenf"));
        // Clearing this box turns ShowDurations off, while ShowNumbers stays on.
        dlg.cbSpieldauer->setChecked(false);
        dlg.btnOK->click();
    });
    TKtTrackTabelleData data;
    data.Add(QStringLiteral("Alt"), QStringLiteral("9:99"));
    TFakeFigureDocument doc;
    auto table = MakeFigure<TTracktabelle>(&doc);
    // Seeds one track whose title shows in row 0 when the dialog opens. Its duration "9:99" is
    // replaced by the typed "1:00".
    table->TrackData() = data;
    ASSERT_TRUE(table->Edit());
    const TKtTrackTabelleData& d = table->TrackData();
    ASSERT_EQ(d.Count(), 5);
    EXPECT_EQ(d.Title(0), QStringLiteral("Eins"));
    EXPECT_EQ(d.Duration(0), QStringLiteral("1:00"));
    EXPECT_EQ(d.Duration(2), QStringLiteral("3:33"));
    EXPECT_TRUE(d.Title(3).isEmpty() && d.Duration(3).isEmpty());
    EXPECT_EQ(d.Title(4), QStringLiteral("Fuenf"));
    EXPECT_TRUE(d.ShowNumbers);
    EXPECT_FALSE(d.ShowDurations);

    // Cancel keeps the figure as it was.
    WhenModalShows<TDlgTitelTabelle>([](TDlgTitelTabelle& dlg) {
        Type(dlg.grdTitel, 0, 1, QStringLiteral("Weg"));
        dlg.btnCancel->click();
    });
    // Cancel makes Edit return false and leaves the typed "Weg" out of the figure.
    EXPECT_FALSE(table->Edit());
    EXPECT_EQ(table->TrackData().Title(0), QStringLiteral("Eins"));
}

TEST_F(DlgTitelTabelleTest, EnterMovesAcrossTheColumnsAndRows)
{
    TDlgTitelTabelle dlg;
    // Enter goes to the grid itself with no editor open, so only navigation is tested.
    auto enter = [&] {
        QTest::keyClick(dlg.grdTitel, Qt::Key_Return);
        QApplication::processEvents();
    };
    dlg.grdTitel->setCurrentCell(0, 1);
    enter();
    // From the title column, Enter moves to the duration column of the same row.
    EXPECT_EQ(dlg.grdTitel->currentColumn(), 2);
    enter();
    // From the duration column, it moves to the title column of the next row.
    EXPECT_EQ(dlg.grdTitel->currentRow(), 1);
    EXPECT_EQ(dlg.grdTitel->currentColumn(), 1);
    dlg.grdTitel->setCurrentCell(98, 2);
    enter();
    // From the last row's duration, the current cell wraps to row 0, title column.
    EXPECT_EQ(dlg.grdTitel->currentRow(), 0);
    EXPECT_EQ(dlg.grdTitel->currentColumn(), 1);
    // Typing, then Enter: the text is kept and the next column is current.
    Type(dlg.grdTitel, 3, 1, QStringLiteral("Vier"));
    EXPECT_EQ(dlg.grdTitel->item(3, 1)->text(), QStringLiteral("Vier"));
    // An Enter that commits an edit also moves on, here from the title to the duration of row 3.
    EXPECT_EQ(dlg.grdTitel->currentRow(), 3);
    EXPECT_EQ(dlg.grdTitel->currentColumn(), 2);
}

TEST_F(DlgTitelTabelleTest, DiscImageIsReadWithTitlesFromTheDatabaseThenFromTheCache)
{
    const QString id = DiscId;
    // Answers a query with one exact match naming the disc's identifier, and any other command
    // with the entry. The dialog splits that entry's DTITLE "Band / Album" into artist and disc
    // title.
    TCddbTestServer server([id](const QString& cmd) {
        if (cmd.startsWith("cddb+query+"))
            return TCddbReply{("200 rock " + id + " Band / Album\r\n").toUtf8()};
        return TCddbReply{("210 rock " + id + "\r\nDTITLE=Band / Album\r\nTTITLE0=Eins\r\nTTITLE1=Zwei\r\n"
                           "TTITLE2=Drei\r\n.\r\n").toUtf8()};
    });

    TDlgTitelTabelle dlg;
    dlg.DiscSource = Cue;
    // Row 5 is filled beforehand so the result can show that rows beyond the disc's three tracks
    // are cleared.
    dlg.grdTitel->item(5, 1)->setText(QStringLiteral("vorher"));
    QString discTitle, artist;
    WhenModalShows<TDlgTrackEinlesen>([&](TDlgTrackEinlesen& reading) {
        EXPECT_EQ(reading.windowTitle(), QStringLiteral("Tracks einlesen"));
        ASSERT_EQ(reading.TrackCount(), 3);
        // Before the lookup, the titles are placeholders and the durations come from the image, as
        // traced in SetUp.
        EXPECT_EQ(reading.Title(0), QStringLiteral("Track1"));
        EXPECT_EQ(reading.Duration(0), QStringLiteral("3:20"));
        EXPECT_EQ(reading.Duration(2), QStringLiteral("4:20"));
        // Points the client at the local server; 5000 ms keeps a failed lookup from stalling the
        // test.
        reading.Client.Server = server.Host();
        reading.Client.CGIPath = QStringLiteral("/~cddb/cddb.cgi");
        reading.Client.TimeoutMs = 5000;
        reading.btnEinlesen->click();
        EXPECT_TRUE(reading.btnOK->isEnabled());
        discTitle = reading.DiscTitle();
        artist = reading.Artist();
        reading.btnOK->click();
    });
    dlg.btnAudioCD->click();
    EXPECT_TRUE(TFakeUiServices::Instance().Errors.isEmpty()) << TFakeUiServices::Instance().Errors.join('\n').toStdString();
    EXPECT_EQ(discTitle, QStringLiteral("Album"));
    EXPECT_EQ(artist, QStringLiteral("Band"));
    const TKtTrackTabelleData d = dlg.Data();
    ASSERT_EQ(d.Count(), 3) << "rows beyond the disc are emptied";
    EXPECT_EQ(d.Title(1), QStringLiteral("Zwei"));
    EXPECT_EQ(d.Duration(1), QStringLiteral("3:20"));
    // One query and one read reached the server.
    ASSERT_EQ(server.Commands.size(), 2);

    // The filled table prints on a disc label: on the ring above the hole of the first disc.
    {
        TLabelDocument doc;
        doc.Sheet().SetName(QStringLiteral("CD/DVD-Etiketten 117 mm, 2 pro Blatt"));
        doc.Sheet().SetArticle(QStringLiteral("CD-2x117"));
        TEinzelEtikett& design = doc.Design(0);
        design.SetUndoSuspended(true);
        auto table = MakeFigure<TTracktabelle>(&doc);
        table->SetCenterX(105);
        table->SetCenterY(45);
        table->SetWidth(70);
        table->SetHeight(20);
        table->TrackData().Assign(d);
        design.AddFigure(std::move(table), false);
        const QString file = Dir.filePath("tracks.lab");
        // The label file is saved and printed into a PDF by the command-line tool. The text check
        // runs only where pdftotext is installed; otherwise only exit code 0 is required.
        ASSERT_TRUE(TEtikettFiler(&doc).SaveToFile(file));
        const QString pdf = Dir.filePath("tracks.pdf");
        const TCliRun run = RunCli({QStringLiteral("print"), file, QStringLiteral("-o"), pdf, QStringLiteral("-q")});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
            QProcess text;
            text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
            // Waits at most 60 seconds for the text extraction.
            text.waitForFinished(60000);
            const QString words = QString::fromUtf8(text.readAllStandardOutput());
            for (const char* title : {"Eins", "Zwei", "Drei", "3:20", "4:20"})
                EXPECT_TRUE(words.contains(QLatin1String(title))) << title << " in " << words.toStdString();
        }
    }

    // The second time the cache has the titles: no request at all.
    WhenModalShows<TDlgTrackEinlesen>([&](TDlgTrackEinlesen& reading) {
        EXPECT_EQ(reading.Title(2), QStringLiteral("Drei"));
        EXPECT_EQ(reading.Artist(), QStringLiteral("Band"));
        reading.btnCancel->click();
    });
    dlg.btnAudioCD->click();
    // Still two commands: the titles came from the cache filled by the first reading.
    EXPECT_EQ(server.Commands.size(), 2);
}

TEST_F(DlgTitelTabelleTest, WithoutADiscOrDriveItSaysSoPlainly)
{
    TDlgTitelTabelle dlg;
    // A cue file that does not exist must give exactly one error, and its text must not be empty.
    dlg.DiscSource = Dir.filePath(QStringLiteral("keine.cue"));
    dlg.btnAudioCD->click();
    ASSERT_EQ(TFakeUiServices::Instance().Errors.size(), 1);
    EXPECT_FALSE(TFakeUiServices::Instance().Errors[0].isEmpty());

    // A data disc is no audio disc.
    TFakeUiServices::Instance().Clear();
    QTemporaryDir other;
    // The first track is data (MODE1/2352), so the image is refused as an audio disc even though
    // its second track is audio.
    dlg.DiscSource = WriteCue(other, {0, 4500}, 9000, {"MODE1/2352", "AUDIO"});
    dlg.btnAudioCD->click();
    ASSERT_EQ(TFakeUiServices::Instance().Errors.size(), 1);
    EXPECT_EQ(TFakeUiServices::Instance().Errors[0], QStringLiteral("Es befindet sich keine Audio-CD im Laufwerk."));
}

TEST_F(DlgTitelTabelleTest, WhileTheDatabaseIsAskedTheDialogStaysOpenAndItsButtonsAreOff)
{
    // The server never answers, so the lookup runs until it is cancelled. The 30-second timeout
    // lies far beyond the 50 ms check.
    TCddbTestServer server([](const QString&) { return TCddbReply{"", 200, TCddbReply::TMode::Never}; });
    const TCDInfo disc(Cue);
    TDlgTrackEinlesen reading(disc);
    reading.Client.Server = server.Host();
    reading.Client.TimeoutMs = 30000;
    reading.show();
    bool checked = false;
    // The check is scheduled from the Started signal so it runs while the lookup is in progress.
    // Einlesen below keeps processing events until the cancel, which is why checked is true
    // afterwards.
    QObject::connect(&reading.Client, &TCDDBConnect::Started, &reading, [&] {
        QTimer::singleShot(50, &reading, [&] {
            for (QPushButton* b : {reading.btnEinlesen, reading.btnOptionen, reading.btnOK, reading.btnCancel})
                EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
            // Neither reject nor close may end the dialog while the request runs.
            reading.reject();
            EXPECT_FALSE(reading.close());
            EXPECT_TRUE(reading.isVisible());
            checked = true;
            // Cancel ends the lookup, so Einlesen returns false.
            reading.Client.Cancel();
        });
    });
    EXPECT_FALSE(reading.Einlesen());
    EXPECT_TRUE(checked);
    // After the cancel, the buttons are enabled again and the placeholder titles remain.
    EXPECT_TRUE(reading.btnOK->isEnabled());
    EXPECT_EQ(reading.Title(0), QStringLiteral("Track1"));
    ASSERT_EQ(TFakeUiServices::Instance().Errors.size(), 1); // cancelled, said once
}
