#pragma once
// The program's trace: lines "%.4d %s" (milliseconds since the trace began, text) on the
// logging category "vornix.trace", which is off unless enabled with QT_LOGGING_RULES
// ("vornix.trace.debug=true"). It never starts a program or looks for a window.

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcTrace)

class TDebugTrace {
public:
    // Writes "Debug.Create" and the start line with date and time.
    TDebugTrace();
    // Writes the end line and "Debug.Destroy".
    ~TDebugTrace();
    TDebugTrace(const TDebugTrace&) = delete;
    TDebugTrace& operator=(const TDebugTrace&) = delete;

    void Send(const QString& text);
    // The line as sent: milliseconds with at least four digits, a blank, the text.
    static QString FormatLine(qint64 milliseconds, const QString& text);

private:
    QElapsedTimer FClock;
};
