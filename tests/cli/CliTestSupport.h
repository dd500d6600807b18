#pragma once
// Runs the command-line tool as a separate process (it inherits the test's private XDG
// folders) and writes small input files.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include "document/Etifiler.h"
#include "document/TEinzelEtikett.h"
#include "document/TLabelDocument.h"
#include "figures/Ellipse.h"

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

// The stock "CD/DVD-Etiketten 117 mm, 2 pro Blatt" (rings of 117 mm with a 41 mm hole around
// (105, 76) and (105, 216)) with a black disc of 100 mm on ring 1: its centre lies in the hole.
inline QString WriteDiscFile(const QTemporaryDir& dir)
{
    TLabelDocument doc;
    doc.Sheet().SetName(QStringLiteral("CD/DVD-Etiketten 117 mm, 2 pro Blatt"));
    doc.Sheet().SetArticle(QStringLiteral("CD-2x117"));
    TEinzelEtikett& design = doc.Design(0);
    design.SetUndoSuspended(true);
    auto disc = MakeFigure<TEllipse>(&doc);
    disc->SetCenterX(105);
    disc->SetCenterY(76);
    disc->SetWidth(100);
    disc->SetHeight(100);
    disc->SetPenColor(clNoColor);
    disc->SetFillColor(clBlack);
    design.AddFigure(std::move(disc), false);
    const QString file = dir.filePath("disc.lab");
    TEtikettFiler(&doc).SaveToFile(file);
    return file;
}
