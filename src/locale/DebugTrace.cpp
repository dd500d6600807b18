#include "locale/DebugTrace.h"

#include <QDateTime>

Q_LOGGING_CATEGORY(lcTrace, "vornix.trace", QtInfoMsg)

TDebugTrace::TDebugTrace()
{
    FClock.start();
    Send(QStringLiteral("Debug.Create"));
    Send(QStringLiteral("**** BEGINN ****\t") + QDateTime::currentDateTime().toString(Qt::ISODate)
         + QStringLiteral(" **** "));
}

TDebugTrace::~TDebugTrace()
{
    Send(QStringLiteral("**** ENDE ****\t") + QDateTime::currentDateTime().toString(Qt::ISODate) + QStringLiteral(" **** "));
    Send(QStringLiteral("Debug.Destroy"));
}

void TDebugTrace::Send(const QString& text)
{
    qCDebug(lcTrace).noquote() << FormatLine(FClock.elapsed(), text);
}

QString TDebugTrace::FormatLine(qint64 milliseconds, const QString& text)
{
    return QStringLiteral("%1 %2").arg(milliseconds, 4, 10, QLatin1Char('0')).arg(text);
}
