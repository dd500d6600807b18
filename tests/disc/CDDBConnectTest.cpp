/*
 * Tests the CDDB network client against a local test server, plus how proxy settings and proxy
 * passwords are loaded. Each test points a client at a TCddbTestServer whose handler chooses the
 * answer for every command. It then checks what the client sent, the result or error key of Lookup
 * and Command, and what reached the shared FreeDB cache. The chooser, secret store, password
 * prompt and password session are process-wide hooks. The fixtures and guards set them per test
 * and always clear them, so no test sees another's hooks.
 */
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "CddbTestServer.h"
#include "disc/CDDBConnect.h"
#include "disc/CDInfo.h"
#include "disc/FreeDBCache.h"
#include "disc/ProxyPassword.h"
#include "platform/Errors.h"
#include "settings/KtRegIniFile.h"

namespace {

QByteArray ReadData(const QString& name)
{
    // Test files are found under the build-defined data folder. A missing file is reported as a
    // test failure rather than a crash, and an empty array is returned.
    QFile f(QStringLiteral(VORNIX_TEST_DATA "/cddb/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

// The disc of the recorded answers (940aac0d).
TCDToc FamilyJewels()
{
    // The starts are frame offsets that already include the 150-frame lead-in. Every track is
    // marked as audio.
    TCDToc toc;
    for (int s : {150, 15239, 29625, 45763, 61420, 75862, 91642, 108918, 123698, 139895, 153589, 169239, 188495})
        toc.Tracks.push_back({s, true});
    // 2734 seconds of 75 frames plus 30 frames. The query divides this by 75, which leaves the
    // trailing length argument 2734.
    toc.LeadOutFrame = 2734 * 75 + 30;
    return toc;
}

// Returns the key of the ELocalizedError that f throws, or an empty string if f returns normally.
// A passing case can therefore be checked with an empty expected key.
QString ErrorKey(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ELocalizedError& e) {
        return e.Key();
    }
    return {};
}

// Installs a match chooser for one scope and resets it to null on exit, so later lookups in the
// same process never reuse a lambda whose captures are gone.
struct TChooserGuard {
    explicit TChooserGuard(TCDDBMatchChooser c) { SetCDDBMatchChooser(std::move(c)); }
    ~TChooserGuard() { SetCDDBMatchChooser(nullptr); }
};

class CDDBConnectTest : public ::testing::Test {
protected:
    // The cache is a process-wide singleton backed by a file. Removing that file keeps entries
    // written by one test from satisfying another.
    void SetUp() override { QFile::remove(TFreeDBCache::Instance().FileName()); }

    void PointAt(TCDDBConnect& client, const TCddbTestServer& server)
    {
        client.Server = server.Host();
        client.CGIPath = "/~cddb/cddb.cgi";
        // A short timeout keeps failing cases fast, while the local server answers well within it.
        client.TimeoutMs = 2000;
    }
    TCDDBConnect Client;
};

} // namespace

TEST_F(CDDBConnectTest, ExactMatchIsReadAndCached)
{
    ASSERT_EQ(CddbDiscIdText(CddbDiscId(FamilyJewels())), "940aac0d");
    // The query command gets the recorded query answer and every other command gets the recorded
    // read answer, so one lookup costs exactly two requests.
    TCddbTestServer server([](const QString& cmd) {
        if (cmd.startsWith("cddb+query+"))
            return TCddbReply{ReadData("cddb-query-proto-1.answer")};
        return TCddbReply{ReadData("cddb-read-proto-5.answer")};
    });
    PointAt(Client, server);
    Client.UserName = "joe";
    Client.HostName = "my.host";
    Client.ClientName = "VornixLabel";
    TCDDBEntry entry;
    ASSERT_TRUE(Client.Lookup(FamilyJewels(), entry));
    EXPECT_EQ(entry.Title, "The Family Jewels");
    EXPECT_EQ(entry.TrackCount(), 13);
    ASSERT_EQ(server.Bodies.size(), 2);
    // The form body carries the disc id, the track count, each start frame, and the length in
    // seconds. It is followed by the hello words built from UserName, HostName and ClientName,
    // then protocol level 4.
    EXPECT_EQ(server.Bodies[0], "cmd=cddb+query+940aac0d+13+150+15239+29625+45763+61420+75862+91642+108918+"
                                "123698+139895+153589+169239+188495+2734&hello=joe+my.host+VornixLabel+1.0&proto=4");
    EXPECT_EQ(server.Commands[1], "cddb+read+data+940aac0d");
    EXPECT_TRUE(server.RequestLines[0].startsWith("POST /~cddb/cddb.cgi "));

    // Found again with no server at all.
    TCDDBEntry cached;
    ASSERT_TRUE(TFreeDBCache::Instance().FindEntry("940aac0d", cached));
    EXPECT_EQ(cached.Artist, "Marina & The Diamonds");
    EXPECT_EQ(cached.TrackTitles, entry.TrackTitles);
}

TEST_F(CDDBConnectTest, SeveralMatchesAreChosenFrom)
{
    TCddbTestServer server([](const QString& cmd) {
        if (cmd.startsWith("cddb+query+"))
            return TCddbReply{"211 close matches found\r\nrock 940aac0d A / B\r\nmisc 12345678 C / D\r\n.\r\n"};
        return TCddbReply{ReadData("cddb-read-proto-5.answer")};
    });
    PointAt(Client, server);
    QStringList shown;
    {
        TChooserGuard chooser([&](const QStringList& lines) {
            shown = lines;
            // The chooser gets the match lines without the status line or terminator. Index 1
            // selects the second match.
            return 1;
        });
        TCDDBEntry entry;
        ASSERT_TRUE(Client.Lookup(FamilyJewels(), entry));
        // The read used the chosen match's category and id, yet the result keeps the id computed
        // from the disc itself.
        EXPECT_EQ(entry.DiscId, "940aac0d") << "cached under the disc's own identifier";
    }
    EXPECT_EQ(shown, (QStringList{"rock 940aac0d A / B", "misc 12345678 C / D"}));
    EXPECT_EQ(server.Commands.last(), "cddb+read+misc+12345678");

    // Cancelled: nothing is read.
    TChooserGuard cancel([](const QStringList&) { return -1; });
    TCDDBEntry entry;
    const int before = int(server.Commands.size());
    EXPECT_FALSE(Client.Lookup(FamilyJewels(), entry));
    EXPECT_EQ(server.Commands.size(), before + 1);
}

TEST_F(CDDBConnectTest, AnswersThatWouldSteerTheReadAreChecked)
{
    QByteArray query;
    TCddbTestServer server([&](const QString&) { return TCddbReply{query}; });
    PointAt(Client, server);
    // Index 0 selects the first line of any list. The 210 and 211 cases therefore reach the point
    // where a read would be built from the answer.
    TChooserGuard chooser([](const QStringList&) { return 0; });
    struct TCase {
        const char* Query;
        const char* Key;
    } cases[] = {
        {"200 ../../x 940aac0d A / B\r\n", "IDS_CDDBBADANSWER"},
        {"200 rock&cmd=x 940aac0d A / B\r\n", "IDS_CDDBBADANSWER"},
        {"210 found\r\nrock 940aac0d+x A\r\n.\r\n", "IDS_CDDBBADANSWER"},
        {"211 found\r\nrock 940aac0d A\r\n", "IDS_CDDBTRUNCATED"},
        {"202 No match\r\n", "IDS_CDINFO3"},
        {"403 Database entry is corrupt\r\n", "IDS_CDINFO4"},
        {"abc\r\n", "IDS_CDINFO4"},
    };
    for (const TCase& c : cases) {
        query = c.Query;
        const int before = int(server.Commands.size());
        TCDDBEntry entry;
        // Every bad answer must raise its key before any read is sent. That is why the server only
        // ever sees the query (before + 1).
        EXPECT_EQ(ErrorKey([&] { Client.Lookup(FamilyJewels(), entry); }), c.Key) << c.Query;
        EXPECT_EQ(server.Commands.size(), before + 1) << "no read after " << c.Query;
    }
    query = "abc\r\n";
    try {
        TCDDBEntry entry;
        Client.Lookup(FamilyJewels(), entry);
    } catch (const ELocalizedError& e) {
        // Output in the catch block checks that an unparseable status leaves ResponseCode at 0.
        // The message carries the raw answer after a localized prefix.
        EXPECT_EQ(Client.ResponseCode(), 0);
        EXPECT_EQ(e.Message(), "Unerwartete Antwort - abc\r\n");
    }
}

TEST_F(CDDBConnectTest, FailedReadsLeaveTheCacheAlone)
{
    QByteArray read;
    TCddbTestServer server([&](const QString& cmd) {
        if (cmd.startsWith("cddb+query+"))
            return TCddbReply{ReadData("cddb-query-proto-1.answer")};
        return TCddbReply{read};
    });
    PointAt(Client, server);
    const QByteArray good = ReadData("cddb-read-proto-5.answer");
    // Dropping the last four bytes removes the terminating dot line, so the answer is incomplete
    // and must be refused as truncated.
    read = good.left(good.size() - 4); // no terminator
    TCDDBEntry entry;
    EXPECT_EQ(ErrorKey([&] { Client.Lookup(FamilyJewels(), entry); }), "IDS_CDDBTRUNCATED");
    read = "401 Specified CDDB entry not found.\r\n";
    // A 401 read answer is a plain "not found": Lookup returns false without throwing and leaves
    // the entry empty.
    EXPECT_FALSE(Client.Lookup(FamilyJewels(), entry));
    EXPECT_TRUE(entry.Title.isEmpty());
    QStringList lines;
    // Neither the truncated nor the refused read may write the disc id into the cache.
    EXPECT_FALSE(TFreeDBCache::Instance().Find("940aac0d", lines));
}

TEST_F(CDDBConnectTest, TransportFailures)
{
    TCddbReply reply;
    TCddbTestServer server([&](const QString&) { return reply; });
    PointAt(Client, server);
    Client.TimeoutMs = 300;

    // Never mode sends no bytes at all, so the 300 ms timeout has to fire.
    reply = {"200 misc 940aac0d x\r\n", 200, TCddbReply::TMode::Never};
    EXPECT_EQ(ErrorKey([&] { Client.Command("sites"); }), "IDS_CDDBTIMEOUT");

    // The body is 10 bytes over the client's answer limit.
    reply = {QByteArray(kCddbMaxAnswerBytes + 10, 'x')};
    EXPECT_EQ(ErrorKey([&] { Client.Command("sites"); }), "IDS_CDDBTOOLARGE");

    // CutOff announces a Content-Length twice the body plus 100, then closes early, so the client
    // sees the connection end mid-body.
    reply = {"210 misc 940aac0d\r\nDTITLE=x\r\n", 200, TCddbReply::TMode::CutOff};
    EXPECT_EQ(ErrorKey([&] { Client.Command("sites"); }), "IDS_CDDBNETERROR");

    reply = {"Not here", 404};
    EXPECT_EQ(ErrorKey([&] { Client.Command("sites"); }), "IDS_CDDBNETERROR");

    // Slow but steady: every piece comes within the time, the whole answer does not.
    reply = {"210 ok\r\nx\r\n.\r\n", 200, TCddbReply::TMode::Slow, 5, 150};
    QStringList lines;
    EXPECT_EQ(ErrorKey([&] { lines = Client.Command("sites"); }), "");
    // The three lines are the status line, "x" and the terminating dot.
    EXPECT_EQ(lines.size(), 3);
    EXPECT_EQ(Client.ResponseCode(), 210);

    // No one listening.
    Client.Server = "http://127.0.0.1:1";
    EXPECT_EQ(ErrorKey([&] { Client.Command("sites"); }), "IDS_CDDBNETERROR");
}

TEST_F(CDDBConnectTest, ARequestCanBeCancelled)
{
    TCddbTestServer server([](const QString&) { return TCddbReply{"", 200, TCddbReply::TMode::Never}; });
    PointAt(Client, server);
    Client.TimeoutMs = 30000;
    // Cancel is scheduled from the Started signal, so it runs inside the request's own event loop
    // while the server stays silent.
    QObject::connect(&Client, &TCDDBConnect::Started, &Client, [this] {
        QTimer::singleShot(100, &Client, [this] { Client.Cancel(); });
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(ErrorKey([&] { Client.Command("sites"); }), "IDS_CDDBCANCELLED");
    // Far below the 30 s timeout, so the error must have come from Cancel and not from the timer.
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_FALSE(Client.Busy());
}

TEST_F(CDDBConnectTest, ProxyIsUsedWhenSet)
{
    TCddbTestServer proxy([](const QString&) { return TCddbReply{"210 ok\r\n.\r\n"}; });
    // The named server is never contacted directly. Only the proxy's port is reachable.
    Client.Server = "cddb.example.org";
    Client.ProxyServer = "127.0.0.1";
    Client.ProxyPort = proxy.Port();
    Client.TimeoutMs = 2000;
    Client.Command("sites");
    ASSERT_EQ(proxy.RequestLines.size(), 1);
    // Through a proxy the request line carries the absolute URL of the real server instead of just
    // the path.
    EXPECT_EQ(proxy.RequestLines[0], "POST http://cddb.example.org/~cddb/cddb.cgi HTTP/1.1");
}

namespace {

// An in-memory secret store. When Available is false every call reports failure, and Write then
// stores nothing. Read still fills found and value from Values.
class TFakeSecrets : public TSecretStore {
public:
    bool Available = true;
    QMap<QString, QString> Values;
    int Reads = 0;
    bool Read(const QString& key, QString& value, bool& found) override
    {
        ++Reads;
        found = Values.contains(key);
        value = Values.value(key);
        return Available;
    }
    bool Write(const QString& key, const QString& value) override
    {
        if (Available)
            Values[key] = value;
        return Available;
    }
    bool Remove(const QString& key) override
    {
        Values.remove(key);
        return Available;
    }
};

class ProxySettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears any password remembered from an earlier test before the settings are read.
        ResetProxyPasswordSession();
        SetSecretStore(&Secrets);
        Store = std::make_unique<TKtRegIniFile>(Dir.filePath("settings.ini"));
        // Every test starts from proxy use turned on, with a host, port and user in the freedb
        // section of an ini file in a temporary folder.
        Store->WriteBool("freedb", "UseProxy", true);
        Store->WriteString("freedb", "Proxyserver", "proxy.example.org");
        Store->WriteString("freedb", "Proxyport", "3128");
        Store->WriteString("freedb", "ProxyUser", "anna");
    }
    void TearDown() override
    {
        // Unregisters the hooks before Secrets and the prompt's captures are destroyed with the
        // fixture.
        SetSecretStore(nullptr);
        SetProxyPasswordPrompt(nullptr);
        ResetProxyPasswordSession();
    }
    QTemporaryDir Dir;
    TFakeSecrets Secrets;
    std::unique_ptr<TKtRegIniFile> Store;
};

} // namespace

TEST(ProxyPasswordScramble, RoundTripAndDamagedValues)
{
    const QString hex = EncodeOldProxyPassword("geheim!");
    // Two hex digits per character of the seven-character password.
    EXPECT_EQ(hex.size(), 14);
    // The encoded form differs from plain hex of the text.
    EXPECT_NE(hex.toLower(), QString("geheim!").toLatin1().toHex());
    EXPECT_EQ(DecodeOldProxyPassword(hex), "geheim!");
    // Decoding refuses an odd number of digits or a non-hex digit by returning an empty string.
    EXPECT_EQ(DecodeOldProxyPassword(hex.left(13)), "") << "odd length";
    EXPECT_EQ(DecodeOldProxyPassword(QString(hex).replace(0, 1, "Z")), "") << "invalid digit";
}

TEST_F(ProxySettingsTest, OldValueMovesToTheKeychainOnce)
{
    Store->WriteString("freedb", "ProxyPWD", EncodeOldProxyPassword("secret"));
    TCDDBConnect client;
    // Loading finds the old scrambled value, decodes it, moves it to the secret store and deletes
    // it from the ini file.
    client.LoadSettings(*Store);
    EXPECT_EQ(client.ProxyServer, "proxy.example.org");
    EXPECT_EQ(client.ProxyPort, 3128);
    EXPECT_EQ(client.ProxyUser, "anna");
    EXPECT_EQ(client.ProxyPassword, "secret");
    EXPECT_EQ(Store->ReadString("freedb", "ProxyPWD", "gone"), "gone");
    EXPECT_EQ(Secrets.Values.size(), 1);
    QFile ini(Store->FileName());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // Checks the raw file too, so the password cannot survive in another key.
    EXPECT_FALSE(ini.readAll().contains("secret"));

    TCDDBConnect again;
    // A second load finds no ini value and takes the password from the secret store.
    again.LoadSettings(*Store);
    EXPECT_EQ(again.ProxyPassword, "secret");
}

TEST_F(ProxySettingsTest, WithoutAKeychainThePasswordIsAskedOncePerRun)
{
    Secrets.Available = false;
    int asked = 0;
    SetProxyPasswordPrompt([&](const QString& user, QString& password) {
        ++asked;
        EXPECT_EQ(user, "anna");
        password = "typed";
        return true;
    });
    Store->WriteString("freedb", "ProxyPWD", EncodeOldProxyPassword("old"));
    TCDDBConnect first;
    // The store refuses the write, yet the decoded old value is still used and still removed from
    // the ini file. No prompt is shown.
    first.LoadSettings(*Store);
    EXPECT_EQ(first.ProxyPassword, "old") << "the old value serves this run";
    EXPECT_EQ(Store->ReadString("freedb", "ProxyPWD", "gone"), "gone");
    EXPECT_EQ(asked, 0);

    ResetProxyPasswordSession(); // the next run
    TCDDBConnect second, third;
    second.LoadSettings(*Store);
    third.LoadSettings(*Store);
    // The prompt runs on the second load, and the third load reuses the answer kept for the
    // session, so it was asked once.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(third.ProxyPassword, "typed");
    QFile ini(Store->FileName());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // A typed password is never written to the ini file.
    EXPECT_FALSE(ini.readAll().contains("typed"));
}

TEST_F(ProxySettingsTest, ServerLinesAndDamagedValues)
{
    // A server line has the form host, protocol, port, CGI path, two coordinates, then a
    // description. The URL is built from the first, third and fourth words.
    Store->WriteString("freedb", "Server", "mirror.example.org http 8080 /cgi-bin/cddb.cgi N1 W2 A mirror");
    Store->WriteString("freedb", "Proxyport", "lots");
    // A non-numeric port falls back to 80. A proxy host containing a user, port or path is
    // dropped, which leaves the proxy unset.
    Store->WriteString("freedb", "Proxyserver", "user@evil:1/x");
    TCDDBConnect client;
    client.LoadSettings(*Store);
    EXPECT_EQ(client.Url(), "http://mirror.example.org:8080/cgi-bin/cddb.cgi");
    EXPECT_EQ(client.ProxyPort, 80);
    EXPECT_EQ(client.ProxyServer, "");

    // A server line with an invalid host is ignored and the default gnudb URL is used.
    Store->WriteString("freedb", "Server", "evil.org/x http 80 /cgi N1 W2 bad host");
    client.LoadSettings(*Store);
    EXPECT_EQ(client.Url(), "http://gnudb.gnudb.org/~cddb/cddb.cgi");
    // With UseProxy off, no proxy host is loaded even though Proxyserver is still set.
    Store->WriteString("freedb", "UseProxy", "0");
    client.LoadSettings(*Store);
    EXPECT_EQ(client.ProxyServer, "");
}
