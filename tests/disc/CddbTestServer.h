/*
 * TCddbReply describes one answer: its body, HTTP status, and a mode for how it is sent.
 * TCddbTestServer owns the listening socket and one handler. For each connection, Serve gathers
 * bytes until a whole request has arrived, records the request line, body and cmd value, and
 * passes the cmd to the handler. Answer then writes the handler's reply according to its mode.
 * Tests read the recorded lists after the client call returns to see exactly what was sent.
 */
#pragma once
// A small HTTP server on 127.0.0.1 that answers as a CD database server does. Each request's
// form body goes to a handler that says what to send back and how: whole, cut off, in slow
// pieces, or never.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>
#include <functional>

struct TCddbReply {
    enum class TMode { Whole, CutOff, Slow, Never };
    QByteArray Body;
    int Status = 200;
    TMode Mode = TMode::Whole;
    // Used only in Slow mode: the body is split into this many pieces, each sent this many
    // milliseconds after the one before.
    int SlowPieces = 4;
    int SlowPauseMs = 100;
};

class TCddbTestServer : public QObject {
public:
    using THandler = std::function<TCddbReply(const QString& cmd)>;

    explicit TCddbTestServer(THandler handler) : FHandler(std::move(handler))
    {
        // Port 0 lets the system pick a free port, which Host and Port report.
        FServer.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&FServer, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = FServer.nextPendingConnection())
                Serve(s);
        });
    }
    QString Host() const { return QStringLiteral("http://127.0.0.1:%1").arg(FServer.serverPort()); }
    quint16 Port() const { return FServer.serverPort(); }

    QList<QByteArray> Bodies;      // form bodies in order
    QList<QByteArray> RequestLines; // "POST /path HTTP/1.1"
    QList<QByteArray> Commands;    // the cmd values, words joined with "+"

private:
    void Serve(QTcpSocket* s)
    {
        // Each connection gets its own buffer, freed with the socket when the client disconnects.
        auto* buffer = new QByteArray;
        QObject::connect(s, &QTcpSocket::disconnected, s, [s, buffer] {
            delete buffer;
            s->deleteLater();
        });
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
            *buffer += s->readAll();
            const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
            if (headerEnd < 0)
                return;
            const QByteArray head = buffer->left(headerEnd);
            qsizetype length = 0;
            for (const QByteArray& line : head.split('\n'))
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            // Waits for more data until the header, its blank line and the full body have all
            // arrived.
            if (buffer->size() < headerEnd + 4 + length)
                return;
            const QByteArray body = buffer->mid(headerEnd + 4, length);
            // Only the consumed request is removed, so bytes of a following request stay in the
            // buffer.
            buffer->remove(0, headerEnd + 4 + length);
            RequestLines << head.left(head.indexOf('\r'));
            Bodies << body;
            // FullyEncoded keeps the plus signs between words, so recorded commands look like
            // "cddb+read+misc+12345678".
            const QByteArray cmd = QUrlQuery(QString::fromLatin1(body)).queryItemValue(QStringLiteral("cmd"), QUrl::FullyEncoded).toLatin1();
            Commands << cmd;
            Answer(s, FHandler(QString::fromLatin1(cmd)));
        });
    }

    void Answer(QTcpSocket* s, const TCddbReply& r)
    {
        // Never mode leaves the socket open and silent, so the client has to time out or cancel.
        if (r.Mode == TCddbReply::TMode::Never)
            return;
        const QByteArray head = "HTTP/1.1 " + QByteArray::number(r.Status) + " X\r\nContent-Type: text/plain\r\n" +
                                "Content-Length: " +
                                QByteArray::number(r.Mode == TCddbReply::TMode::CutOff ? r.Body.size() * 2 + 100
                                                                                       : r.Body.size()) +
                                "\r\nConnection: close\r\n\r\n";
        if (r.Mode != TCddbReply::TMode::Slow) {
            s->write(head + r.Body);
            s->flush();
            s->disconnectFromHost();
            return;
        }
        s->write(head);
        // Rounds up, so the pieces cover the whole body. Example: 14 bytes in 5 pieces gives
        // pieces of 3, the last one 2 bytes.
        const qsizetype piece = (r.Body.size() + r.SlowPieces - 1) / r.SlowPieces;
        // The client may disconnect before a timer fires, which deletes the socket. The guarded
        // pointer then turns the late write into a no-op.
        QPointer<QTcpSocket> socket(s);
        for (int i = 0; i < r.SlowPieces; ++i) {
            const QByteArray part = r.Body.mid(i * piece, piece);
            const bool last = i == r.SlowPieces - 1;
            QTimer::singleShot((i + 1) * r.SlowPauseMs, s, [socket, part, last] {
                if (!socket)
                    return;
                socket->write(part);
                socket->flush();
                if (last)
                    socket->disconnectFromHost();
            });
        }
    }

    QTcpServer FServer;
    THandler FHandler;
};
