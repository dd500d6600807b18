#pragma once
// The client of an online CD database server: commands of the CDDB protocol (level 4) sent as
// HTTP POSTs, the lookup of a disc (query, choice among several matches, read), and the
// server and proxy settings. Requests run synchronously in a local event loop, so the user
// interface stays live: each one times out, is cut off past the size cap, and can be cancelled.

#include <QNetworkProxy>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "disc/CDDBEntry.h"

class QNetworkAccessManager;
class QNetworkReply;
class TKtRegIniFile;
struct TCDToc;

// Chooses one of several matches (the lines "category discid title"); -1 for none. The
// program installs its dialog ("Treffer auswählen"); without one a choice counts as cancelled.
using TCDDBMatchChooser = std::function<int(const QStringList& lines)>;
void SetCDDBMatchChooser(TCDDBMatchChooser chooser);

// The server line used when the settings name none: host, protocol, port, path, latitude,
// longitude, description. An installation may set "freedb"/"DefaultServer".
QString DefaultCddbServerLine(TKtRegIniFile& settings);

class TCDDBConnect : public QObject {
    Q_OBJECT
public:
    explicit TCDDBConnect(QObject* parent = nullptr);
    ~TCDDBConnect() override;

    QString UserName = QStringLiteral("Unknown");
    QString HostName = QStringLiteral("Unknown");
    QString ClientName;
    QString ClientVersion = QStringLiteral("1.0");
    QString Server;   // host, or http://host[:port]
    QString CGIPath = QStringLiteral("/~cddb/cddb.cgi");
    QString ProxyServer;
    int ProxyPort = 80;
    QString ProxyUser;
    QString ProxyPassword;
    int TimeoutMs = 30000;

    // Server, path and (when "UseProxy") the proxy from section "freedb"; the proxy password
    // from the keychain (see ProxyPassword.h). Values that fail the checks keep the defaults.
    void LoadSettings(TKtRegIniFile& settings);
    // Takes server and path from a server line when it has more than four fields and its host
    // and path pass the checks; false otherwise.
    bool UseServerLine(const QString& line);
    QString Url() const;

    // Sends one command ("cddb query ..." or with "+" for spaces) and returns the answer's
    // lines. Raises ELocalizedError: IDS_CDDBTIMEOUT, IDS_CDDBCANCELLED, IDS_CDDBTOOLARGE, or
    // IDS_CDDBNETERROR with the network's message.
    QStringList Command(const QString& cmd);
    QStringList Sites();
    int ResponseCode() const { return FResponseCode; }
    const QByteArray& LastAnswer() const { return FLastAnswer; }

    // Asks the server for the disc and reads its entry; true when an entry was read (and
    // stored in the cache). Raises IDS_CDINFO3 for no match, IDS_CDINFO4 for an unexpected
    // answer, IDS_CDDBBADANSWER for a match whose category or identifier fails the checks.
    bool Lookup(const TCDToc& toc, TCDDBEntry& entry);
    // The request under way ends with IDS_CDDBCANCELLED (callable from the user interface
    // while a request runs).
    void Cancel();
    bool Busy() const { return FReply != nullptr; }

    static QString QueryCommand(const TCDToc& toc);

signals:
    void SendData(const QByteArray& body);
    void ReceiveData(const QByteArray& answer);
    void Started();
    void Finished();

private:
    int ChooseMatch(const QStringList& lines);

    QNetworkAccessManager* FNet = nullptr;
    QNetworkReply* FReply = nullptr;
    QByteArray FLastAnswer;
    int FResponseCode = 0;
    bool FCancelled = false;
};
