#pragma once
// Runs the command-line tool as a separate process (it inherits the test's private XDG
// folders) and writes small input files.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

struct TCliRun {
    int exitCode = -1;
    QByteArray out, err;
};

inline TCliRun RunCli(const QStringList& args)
{
    QProcess p;
    p.start(VORNIX_CLI_PATH, args);
    p.waitForFinished(120000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

inline QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return f.fileName();
}
