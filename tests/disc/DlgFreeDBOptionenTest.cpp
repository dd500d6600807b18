/*
 * Drives the CD database options dialog through its widgets, against a settings file in a
 * temporary folder and an in-memory secret store. SetUp writes a default server, three site lines
 * and a chosen server, so each dialog opens on a known list. The tests check which lines are
 * listed and selected, and how the proxy fields enable and validate. They also check what OK
 * writes to the settings file and the secret store, and how a server list fetched from a local
 * test server is filtered.
 */
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "CddbTestServer.h"
#include "disc/ProxyPassword.h"
#include "disc/dialogs/DlgFreeDBOptionen.h"
#include "settings/KtRegIniFile.h"

namespace {

// Keeps secrets in a map so a test can read back exactly what the dialog stored. Every call
// reports success, and Read sets found only when the key is present.
class TMemorySecrets : public TSecretStore {
public:
    QMap<QString, QString> Values;
    bool Read(const QString& key, QString& value, bool& found) override
    {
        found = Values.contains(key);
        value = Values.value(key);
        return true;
    }
    bool Write(const QString& key, const QString& value) override
    {
        Values[key] = value;
        return true;
    }
    bool Remove(const QString& key) override
    {
        Values.remove(key);
        return true;
    }
};

class DlgFreeDBOptionenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts from a reset proxy password session, and TearDown resets it again.
        ResetProxyPasswordSession();
        // Points the code at this fixture's store. TearDown must undo this because Secrets is
        // destroyed after TearDown returns.
        SetSecretStore(&Secrets);
        Store = std::make_unique<TKtRegIniFile>(Dir.filePath("settings.ini"));
        Store->WriteString("freedb", "DefaultServer", "default.example.org http 80 /~cddb/cddb.cgi N0 W0 Default");
        // Site 101 has the default's host, protocol, port and path, with only another description.
        // The first test shows it is not listed a second time.
        Store->WriteString("freedb\\Sites", "101", "default.example.org http 80 /~cddb/cddb.cgi N0 W0 Again");
        Store->WriteString("freedb\\Sites", "102", "mirror.example.org http 80 /cgi N1 W1 The mirror");
        // A line with fewer than the seven fields, which is listed as it stands.
        Store->WriteString("freedb\\Sites", "103", "short line");
        // The chosen server is the mirror, so row 1 is expected to be selected.
        Store->WriteString("freedb", "Server", "mirror.example.org http 80 /cgi N1 W1 The mirror");
    }
    void TearDown() override
    {
        SetSecretStore(nullptr);
        ResetProxyPasswordSession();
    }
    QTemporaryDir Dir;
    TMemorySecrets Secrets;
    // Declared after Dir, so it is destroyed before the temporary folder is removed.
    std::unique_ptr<TKtRegIniFile> Store;
};

} // namespace

TEST_F(DlgFreeDBOptionenTest, ListStartsWithTheBuiltInServerAndSelectsTheSetting)
{
    TDlgFreeDBOptionen dlg(*Store);
    // Three rows, not five: the built-in default first, the duplicate of it dropped, then the
    // mirror and the short line. Each row shows the host and the description from the seventh
    // field on, e.g. "mirror.example.org The mirror".
    ASSERT_EQ(dlg.lbServer->count(), 3);
    EXPECT_EQ(dlg.lbServer->item(0)->text(), "default.example.org Default");
    EXPECT_EQ(dlg.lbServer->item(1)->text(), "mirror.example.org The mirror");
    EXPECT_EQ(dlg.lbServer->item(2)->text(), "short line");
    EXPECT_EQ(dlg.lbServer->currentRow(), 1);
}

TEST_F(DlgFreeDBOptionenTest, ProxyFieldsFollowTheCheckBoxAndAreChecked)
{
    TDlgFreeDBOptionen dlg(*Store);
    // The proxy fields start disabled because UseProxy is not set, and OK is allowed while no
    // proxy is used.
    EXPECT_FALSE(dlg.edProxyServer->isEnabled());
    EXPECT_TRUE(dlg.btnOK->isEnabled());
    dlg.cbProxy->click();
    EXPECT_TRUE(dlg.edProxyServer->isEnabled());
    EXPECT_TRUE(dlg.edPassword->isEnabled());
    EXPECT_EQ(dlg.edPassword->echoMode(), QLineEdit::Password);
    // A host text carrying a port and an at-sign is refused, which disables OK.
    dlg.edProxyServer->setText("proxy:8080@evil");
    EXPECT_FALSE(dlg.btnOK->isEnabled());
    dlg.edProxyServer->setText("proxy.example.org");
    // Port 0 also disables OK; 3128 enables it again.
    dlg.edProxyPort->setText("0");
    EXPECT_FALSE(dlg.btnOK->isEnabled());
    dlg.edProxyPort->setText("3128");
    EXPECT_TRUE(dlg.btnOK->isEnabled());
}

TEST_F(DlgFreeDBOptionenTest, OkStoresTheSettingsAndThePasswordInTheKeychain)
{
    TDlgFreeDBOptionen dlg(*Store);
    dlg.cbProxy->click();
    dlg.edProxyServer->setText("proxy.example.org");
    dlg.edProxyPort->setText("3128");
    dlg.edUserName->setText("anna");
    // Key clicks rather than setText, so the password goes in as typed.
    QTest::keyClicks(dlg.edPassword, "pa55");
    dlg.lbServer->setCurrentRow(0);
    dlg.btnOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(Store->ReadBool("freedb", "UseProxy", false));
    EXPECT_EQ(Store->ReadString("freedb", "Proxyserver", ""), "proxy.example.org");
    EXPECT_EQ(Store->ReadString("freedb", "Proxyport", ""), "3128");
    EXPECT_EQ(Store->ReadString("freedb", "ProxyUser", ""), "anna");
    // Row 0 was chosen, so Server becomes the full default line, not just the shown text.
    EXPECT_EQ(Store->ReadString("freedb", "Server", ""), "default.example.org http 80 /~cddb/cddb.cgi N0 W0 Default");
    QStringList names;
    Store->ReadSection("freedb\\Sites", names);
    // Saving leaves the site section as it was.
    EXPECT_EQ(names, (QStringList{"101", "102", "103"}));
    // Exactly one secret, the password, lands in the store, and the settings file holds no copy of
    // it.
    EXPECT_EQ(Secrets.Values.values(), QStringList{"pa55"});
    QFile ini(Store->FileName());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains("pa55"));
}

TEST_F(DlgFreeDBOptionenTest, ServerListIsFetchedAndReadInMemory)
{
    // The fake server answers the sites command with three lines. The cddbp line is expected to be
    // dropped and the two http lines kept.
    TCddbTestServer server([](const QString& cmd) {
        EXPECT_EQ(cmd, "sites");
        return TCddbReply{"210 Ok, site information follows\r\n"
                          "a.example.org http 80 /~cddb/cddb.cgi N0 W0 Server A\r\n"
                          "b.example.org cddbp 8880 - N0 W0 Not http\r\n"
                          "c.example.org http 8080 /cgi N0 W0 Server C\r\n.\r\n"};
    });
    // The dialog fetches from the configured default server, so that server is pointed at the
    // local server's port.
    Store->WriteString("freedb", "DefaultServer",
                       QStringLiteral("127.0.0.1 http %1 /~cddb/cddb.cgi N0 W0 Local").arg(server.Port()));
    const QString before = QDir::currentPath();
    QTemporaryDir cwd;
    // Runs the fetch from an empty temporary folder so the last check can see that nothing was
    // written to the current folder. The old folder is restored right after the click.
    QDir::setCurrent(cwd.path());
    TDlgFreeDBOptionen dlg(*Store);
    dlg.btnServerliste->click();
    QDir::setCurrent(before);
    EXPECT_EQ(dlg.ServerLines(), (QStringList{"a.example.org http 80 /~cddb/cddb.cgi N0 W0 Server A",
                                              "c.example.org http 8080 /cgi N0 W0 Server C"}));
    // After a fetch, the first listed server is selected.
    EXPECT_EQ(dlg.lbServer->currentRow(), 0);
    EXPECT_TRUE(QDir(cwd.path()).entryList(QDir::Files).isEmpty()) << "nothing written to the current folder";
}
