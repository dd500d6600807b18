/*
 * Talks to a CDDB server over HTTP. Each command is form-encoded together with a hello naming the
 * user, host and client, then posted to the URL built from Server and CGIPath. The caller waits in
 * a local event loop that a timeout, the size cap or Cancel can end. LoadSettings and
 * UseServerLine fill Server, CGIPath and the proxy before any Command is sent. Lookup chains two
 * Commands, a query and a read, lets the installed chooser pick among several matches, and stores
 * the read entry in the cache. FReply is set only while a request runs, so Cancel can abort it and
 * a nested Command is refused.
 */
#include "disc/CDDBConnect.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include "disc/CDInfo.h"
#include "disc/FreeDBCache.h"
#include "disc/ProxyPassword.h"
#include "platform/Errors.h"
#include "settings/KtRegIniFile.h"

Q_LOGGING_CATEGORY(lcCddb, "vornix.cddb")

namespace {

// Process-wide and empty until SetCDDBMatchChooser installs one; while it is empty, ChooseMatch
// reports no choice.
TCDDBMatchChooser gChooser;
const QString kSection = QStringLiteral("freedb");
const QString kBuiltInLine =
    QStringLiteral("gnudb.gnudb.org http 80 /~cddb/cddb.cgi N000.00 W000.00 Default server");

// Words of a command are joined with "+"; anything else that would change the form's meaning
// is percent-encoded.
QByteArray FormValue(const QString& text)
{
    // Splitting with SkipEmptyParts drops runs of spaces, and a '+' inside a word is kept as a
    // separator instead of being encoded, so "cddb  query+x" and "cddb query x" both give
    // "cddb+query+x".
    QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QByteArrayList encoded;
    for (const QString& w : words) {
        QByteArrayList parts;
        for (const QString& p : w.split(QLatin1Char('+')))
            parts << QUrl::toPercentEncoding(p, "~/");
        encoded << parts.join('+');
    }
    return encoded.join('+');
}

} // namespace

void SetCDDBMatchChooser(TCDDBMatchChooser chooser)
{
    gChooser = std::move(chooser);
}

QString DefaultCddbServerLine(TKtRegIniFile& settings)
{
    return settings.ReadString(kSection, QStringLiteral("DefaultServer"), kBuiltInLine);
}

TCDDBConnect::TCDDBConnect(QObject* parent) : QObject(parent), FNet(new QNetworkAccessManager(this))
{
    // Spaces are removed because FormValue would turn them into '+', which splits the client name
    // into two hello fields.
    ClientName = QCoreApplication::applicationName().remove(QLatin1Char('&')).remove(QLatin1Char(' '));
    if (ClientName.isEmpty())
        ClientName = QStringLiteral("Unknown");
    Server = kBuiltInLine.section(u' ', 0, 0);
}

TCDDBConnect::~TCDDBConnect()
{
    if (FReply)
        FReply->abort();
}

bool TCDDBConnect::UseServerLine(const QString& line)
{
    const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A line with fewer than five fields, a host that is not a plain name, or a path that is not
    // an absolute CGI path leaves Server and CGIPath unchanged.
    if (f.size() <= 4 || !IsPlainHostName(f[0]) || !IsAbsoluteCgiPath(f[3]))
        return false;
    bool ok = false;
    const int port = f[2].toInt(&ok);
    Server = f[0];
    if (ok && port > 0 && port < 65536 && port != 80)
        Server = QStringLiteral("http://%1:%2").arg(f[0]).arg(port);
    CGIPath = f[3];
    return true;
}

void TCDDBConnect::LoadSettings(TKtRegIniFile& settings)
{
    const QString fallback = DefaultCddbServerLine(settings);
    // When the stored line fails the checks, the default line is tried; if that fails too, the
    // earlier Server and CGIPath stay.
    if (!UseServerLine(settings.ReadString(kSection, QStringLiteral("Server"), fallback)))
        UseServerLine(fallback);
    // The proxy is reset on every load, so turning UseProxy off clears a proxy left from an
    // earlier call.
    ProxyServer.clear();
    ProxyUser.clear();
    ProxyPassword.clear();
    ProxyPort = 80;
    if (settings.ReadBool(kSection, QStringLiteral("UseProxy"), false)) {
        const QString host = settings.ReadString(kSection, QStringLiteral("Proxyserver"), QString()).trimmed();
        if (IsPlainHostName(host))
            ProxyServer = host;
        bool ok = false;
        const int port = settings.ReadString(kSection, QStringLiteral("Proxyport"), QStringLiteral("80")).toInt(&ok);
        if (ok && port > 0 && port < 65536)
            ProxyPort = port;
        ProxyUser = settings.ReadString(kSection, QStringLiteral("ProxyUser"), QString());
        // The keychain is consulted only when there is both a usable proxy host and a user name.
        if (!ProxyServer.isEmpty() && !ProxyUser.isEmpty())
            ProxyPassword = ::ProxyPassword(settings, ProxyUser);
    }
}

QString TCDDBConnect::Url() const
{
    QString base = Server;
    if (!base.contains(QLatin1String("://")))
        base = QStringLiteral("http://") + base;
    while (base.endsWith(u'/'))
        base.chop(1);
    return base + CGIPath;
}

QString TCDDBConnect::QueryCommand(const TCDToc& toc)
{
    return QStringLiteral("cddb+query+") + CddbQueryArguments(toc);
}

QStringList TCDDBConnect::Command(const QString& cmd)
{
    // The local event loop below keeps the user interface running, and with it a second Command
    // can be called; that call fails instead of replacing FReply.
    if (FReply)
        throw ELocalizedError(QStringLiteral("IDS_CDDBNETERROR"), {QStringLiteral("busy")});
    const QByteArray body = "cmd=" + FormValue(cmd) + "&hello=" + FormValue(UserName) + '+' + FormValue(HostName) +
                            '+' + FormValue(ClientName) + '+' + FormValue(ClientVersion) + "&proto=4";
    // Emitted before the URL is checked, so listeners see the body even when the request is
    // refused.
    emit SendData(body);

    const QUrl url(Url());
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        throw ELocalizedError(QStringLiteral("IDS_CDDBNETERROR"), {Url()});
    if (ProxyServer.isEmpty())
        FNet->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    else
        FNet->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, ProxyServer, quint16(ProxyPort), ProxyUser, ProxyPassword));

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    // With manual redirects and none allowed, a 3xx answer is not followed; its status is not 200,
    // so it ends as IDS_CDDBNETERROR.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setMaximumRedirectsAllowed(0);

    // Reset here because callers read ResponseCode and LastAnswer after each request.
    FCancelled = false;
    FLastAnswer.clear();
    FResponseCode = 0;
    bool tooLarge = false;
    bool timedOut = false;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QNetworkReply* reply = FNet->post(request, body);
    FReply = reply;
    emit Started();
    connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        // Reads at most one byte past the cap, so an answer that is too long shows up as
        // FLastAnswer exceeding kCddbMaxAnswerBytes without more being buffered.
        FLastAnswer += reply->read(kCddbMaxAnswerBytes + 1 - FLastAnswer.size());
        if (FLastAnswer.size() > kCddbMaxAnswerBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    // Every byte received starts the time again: a slow but steady answer is not cut off.
    connect(reply, &QNetworkReply::downloadProgress, &timer, [&] { timer.start(TimeoutMs); });
    connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(TimeoutMs);
    // The loop is entered only while the reply is still running, because finished is the only
    // thing that quits it.
    if (!reply->isFinished())
        loop.exec();
    timer.stop();
    // Collects the bytes that arrived after the last readyRead, under the same cap.
    if (!tooLarge && reply->error() == QNetworkReply::NoError)
        FLastAnswer += reply->read(kCddbMaxAnswerBytes + 1 - FLastAnswer.size());
    if (FLastAnswer.size() > kCddbMaxAnswerBytes)
        tooLarge = true;
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // FReply is cleared before Finished is emitted, so Busy() is already false in the slots of
    // that signal.
    FReply = nullptr;
    reply->deleteLater();
    emit Finished();

    // The cap is checked first and the answer dropped, so ReceiveData never gets an oversized
    // body; a cancel or timeout is raised only after listeners have seen what arrived.
    if (tooLarge) {
        FLastAnswer.clear();
        throw ELocalizedError(QStringLiteral("IDS_CDDBTOOLARGE"));
    }
    emit ReceiveData(FLastAnswer);
    if (FCancelled)
        throw ELocalizedError(QStringLiteral("IDS_CDDBCANCELLED"));
    if (timedOut)
        throw ELocalizedError(QStringLiteral("IDS_CDDBTIMEOUT"));
    if (error != QNetworkReply::NoError || status != 200) {
        qCDebug(lcCddb) << "request failed:" << error << status << errorText;
        throw ELocalizedError(QStringLiteral("IDS_CDDBNETERROR"), {errorText});
    }
    const QStringList lines = SplitCddbLines(DecodeCddbText(FLastAnswer));
    // FResponseCode is 0 for an empty answer or a first line that does not start with three
    // digits.
    FResponseCode = lines.isEmpty() ? 0 : CddbResponseCode(lines[0]);
    return lines;
}

void TCDDBConnect::Cancel()
{
    if (FReply) {
        FCancelled = true;
        FReply->abort();
    }
}

QStringList TCDDBConnect::Sites()
{
    return Command(QStringLiteral("sites"));
}

int TCDDBConnect::ChooseMatch(const QStringList& lines)
{
    if (!gChooser)
        return -1;
    const int choice = gChooser(lines);
    // A chooser result outside the list counts as no choice, the same as -1.
    return choice >= 0 && choice < lines.size() ? choice : -1;
}

bool TCDDBConnect::Lookup(const TCDToc& toc, TCDDBEntry& entry)
{
    entry.Clear();
    // The entry is cleared first, so it is empty on every false return and every exception.
    if (toc.Tracks.empty() || !toc.IsValid())
        throw ELocalizedError(QStringLiteral("IDS_CDINFO2"));
    // The entry and the cache key get this identifier, computed from the table of contents, even
    // when the read uses the identifier of a chosen match.
    const QString discId = CddbDiscIdText(CddbDiscId(toc));
    QStringList lines = Command(QueryCommand(toc));
    QString category;
    QString readId = discId;
    const auto unexpected = [&] {
        return ELocalizedError(QStringLiteral("IDS_CDINFO4"), {DecodeCddbText(FLastAnswer)});
    };
    switch (FResponseCode) {
    case 200: {
        TCDDBMatch match;
        // The match text follows the three-digit code. Its category and identifier are checked
        // before they go into the read command.
        if (!ParseCddbMatch(lines[0].mid(3).trimmed(), match))
            throw ELocalizedError(QStringLiteral("IDS_CDDBBADANSWER"));
        category = match.Category;
        break;
    }
    case 202:
        throw ELocalizedError(QStringLiteral("IDS_CDINFO3"));
    case 210:
    case 211: {
        // Without the terminating "." the list may be cut off, so no choice is offered from it.
        if (!HasCddbTerminator(lines))
            throw ELocalizedError(QStringLiteral("IDS_CDDBTRUNCATED"));
        const QStringList matches = CddbMatchLines(lines);
        if (matches.isEmpty())
            throw unexpected();
        const int choice = ChooseMatch(matches);
        if (choice < 0)
            return false;
        TCDDBMatch match;
        if (!ParseCddbMatch(matches[choice], match))
            throw ELocalizedError(QStringLiteral("IDS_CDDBBADANSWER"));
        category = match.Category;
        // With several matches, the chosen match's identifier is read, and it may differ from
        // discId.
        readId = match.DiscId;
        break;
    }
    default:
        throw unexpected();
    }
    Command(QStringLiteral("cddb+read+") + category + u'+' + readId);
    // Any read code other than 210 returns false without raising.
    if (FResponseCode != 210)
        return false;
    // The raw bytes are parsed again, so the checks on status line, terminator and DTITLE apply;
    // the returned lines end at the terminator and are what the cache stores.
    const QStringList read = ReadCddbEntryAnswer(FLastAnswer, entry);
    entry.DiscId = discId;
    TFreeDBCache::Instance().Store(discId, read);
    return true;
}
