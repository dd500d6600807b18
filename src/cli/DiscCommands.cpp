/*
 * Two commands that report on stdout as indented JSON. One reads a disc's table of contents from a
 * cue or toc image or a device and prints its disc id, track start frames, audio flags and length.
 * The other parses a saved CDDB entry answer and prints its fields. Both print errors the same way
 * and exit with 2 for wrong arguments, 1 for unreadable input or a parse error, and 0 otherwise.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

#include "cli/Commands.h"
#include "disc/CDDBEntry.h"
#include "disc/CDInfo.h"
#include "platform/Errors.h"

namespace {

void PrintError(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

void PrintJson(const QJsonObject& o)
{
    std::fputs(QJsonDocument(o).toJson(QJsonDocument::Indented).constData(), stdout);
}

} // namespace

int RunDiscId(const QStringList& args)
{
    if (args.size() != 1 || args[0].startsWith('-')) {
        std::fputs("usage: vornixlabel-cli disc-id IMAGE.cue|IMAGE.toc|DEVICE\n", stderr);
        return 2;
    }
    const QString source = args[0];
    if (!QFileInfo::exists(source)) {
        PrintError(ELocalizedError("IDS_CANNOTREADFILE", {source}).Message());
        return 1;
    }
    // A TOC file names its data files relative to the current folder.
    const QFileInfo sourceInfo(source);
    // This changes the process's current folder for the rest of the run; a source that is not a
    // plain file leaves it as it is.
    if (sourceInfo.isFile())
        QDir::setCurrent(sourceInfo.absolutePath());
    const TCDInfo info(sourceInfo.absoluteFilePath());
    // A source that exists but yields no readable disc is reported as an unreadable file, just
    // like a missing one.
    if (!info.DrivePresent()) {
        PrintError(ELocalizedError("IDS_CANNOTREADFILE", {source}).Message());
        return 1;
    }
    try {
        const QString id = info.DiscIdText();
        QJsonArray offsets;
        QJsonArray audio;
        for (const TCDTrack& t : info.Toc().Tracks) {
            offsets.append(t.StartFrame);
            audio.append(t.Audio);
        }
        PrintJson({
            {"discId", id},
            {"trackCount", info.TrackCount()},
            {"offsets", offsets}, // frames, the lead-in of 150 included
            {"audio", audio},
            {"leadOut", info.Toc().LeadOutFrame},
            {"lengthSeconds", info.DiscLength()},
        });
    } catch (const ELocalizedError& e) {
        PrintError(e.Message());
        return 1;
    }
    return 0;
}

int RunCddbEntry(const QStringList& args)
{
    if (args.size() != 1 || args[0].startsWith('-')) {
        std::fputs("usage: vornixlabel-cli cddb-entry FILE\n", stderr);
        return 2;
    }
    const QString fileName = args[0];
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        PrintError(ELocalizedError("IDS_CANNOTREADFILE", {fileName}).Message());
        return 1;
    }
    // One byte past the cap is enough to refuse it as the client does.
    const QByteArray bytes = file.read(kCddbMaxAnswerBytes + 1);
    TCDDBEntry entry;
    try {
        ReadCddbEntryAnswer(bytes, entry);
    } catch (const ELocalizedError& e) {
        PrintError(e.Message());
        return 1;
    }
    QJsonArray tracks;
    for (const QString& t : entry.TrackTitles)
        tracks.append(t);
    // An entry with no genre of its own reports its category as the genre.
    PrintJson({
        {"discId", entry.DiscId},
        {"category", entry.Category},
        {"artist", entry.Artist},
        {"title", entry.Title},
        {"year", entry.Year},
        {"genre", entry.Genre.isEmpty() ? entry.Category : entry.Genre},
        {"tracks", tracks},
    });
    return 0;
}
