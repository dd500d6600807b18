/*
 * Tests the dialog that picks one of several CD database matches. ChooseCDDBMatch shows it modally
 * and returns the chosen row, or -1 on Cancel. After InstallCDDBDialogs, the client's lookup asks
 * through it when the server reports several matches.
 */
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "CddbTestServer.h"
#include "disc/CDDBConnect.h"
#include "disc/CDInfo.h"
#include "disc/ProxyPassword.h"
#include "disc/dialogs/DlgTrefferAuswahl.h"
#include "support/ModalDialogs.h"

namespace {
// Match lines as the server sends them. The second holds markup that the list must show as plain
// text.
const QStringList kMatches{"rock 940aac0d A / B", "misc 12345678 <b>C</b> / D", "data 0badf00d E / F"};
}

TEST(DlgTrefferAuswahl, FirstMatchIsPreselectedAndOkChoosesIt)
{
    WhenModalShows<TDlgTrefferAuswahl>([](TDlgTrefferAuswahl& dlg) {
        EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("Treffer auswählen"));
        EXPECT_EQ(dlg.lbTreffer->count(), 3);
        EXPECT_EQ(dlg.lbTreffer->currentRow(), 0);
        EXPECT_EQ(dlg.lbTreffer->item(1)->text(), kMatches[1]) << "shown as it came";
        dlg.btnOK->click();
    });
    // OK with the preselected first row gives index 0.
    EXPECT_EQ(ChooseCDDBMatch(nullptr, kMatches), 0);
}

TEST(DlgTrefferAuswahl, DoubleClickChoosesAndCancelChoosesNone)
{
    WhenModalShows<TDlgTrefferAuswahl>([](TDlgTrefferAuswahl& dlg) {
        QListWidgetItem* item = dlg.lbTreffer->item(2);
        const QRect r = dlg.lbTreffer->visualItemRect(item);
        QTest::mouseDClick(dlg.lbTreffer->viewport(), Qt::LeftButton, {}, r.center());
        // If the synthetic double click did not close the dialog, the test emits the signal
        // itself, so the result does not depend on the platform.
        if (dlg.isVisible()) { // a double click the platform did not deliver
            dlg.lbTreffer->setCurrentRow(2);
            emit dlg.lbTreffer->itemDoubleClicked(item);
        }
    });
    EXPECT_EQ(ChooseCDDBMatch(nullptr, kMatches), 2);

    WhenModalShows<TDlgTrefferAuswahl>([](TDlgTrefferAuswahl& dlg) {
        dlg.lbTreffer->setCurrentRow(1);
        dlg.btnCancel->click();
    });
    // Cancel gives -1 even though row 1 is selected.
    EXPECT_EQ(ChooseCDDBMatch(nullptr, kMatches), -1);
}

TEST(DlgTrefferAuswahl, TheClientAsksThroughTheInstalledDialog)
{
    InstallCDDBDialogs();
    TCddbTestServer server([](const QString& cmd) {
        if (cmd.startsWith("cddb+query+"))
            return TCddbReply{"211 close matches found\r\nrock 940aac0d A / B\r\nmisc 12345678 C / D\r\n.\r\n"};
        return TCddbReply{"210 misc 12345678\r\nDTITLE=C / D\r\nTTITLE0=x\r\n.\r\n"};
    });
    TCDDBConnect client;
    client.Server = server.Host();
    client.TimeoutMs = 5000;
    WhenModalShows<TDlgTrefferAuswahl>([](TDlgTrefferAuswahl& dlg) {
        EXPECT_EQ(dlg.lbTreffer->count(), 2);
        dlg.lbTreffer->setCurrentRow(1);
        dlg.btnOK->click();
    });
    TCDToc toc;
    // One audio track starting at frame 150, with the lead-out at 9000, is enough for a query.
    toc.Tracks = {{150, true}};
    toc.LeadOutFrame = 9000;
    TCDDBEntry entry;
    EXPECT_TRUE(client.Lookup(toc, entry));
    // Choosing row 1 makes the client read the misc entry.
    EXPECT_EQ(server.Commands.last(), "cddb+read+misc+12345678");
    EXPECT_EQ(entry.Artist, "C");
    // The chooser and the proxy password prompt are cleared so later tests run without these
    // dialogs.
    SetCDDBMatchChooser(nullptr);
    SetProxyPasswordPrompt(nullptr);
}
