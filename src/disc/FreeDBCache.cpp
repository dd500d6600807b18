/*
 * Keeps CD database answers in a compound file, one subfile per lower-cased disc identifier. Find
 * reads a subfile back into lines, Store writes lines joined by CR LF, and FindEntry parses a
 * cached answer into a TCDDBEntry. Each call opens and closes the file itself, so no handle is
 * held between calls.
 */
#include "disc/FreeDBCache.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include "disc/CDDBEntry.h"
#include "media/TXCompoundFile.h"
#include "settings/UserFolders.h"

Q_LOGGING_CATEGORY(lcCddbCache, "vornix.cddb.cache")

TFreeDBCache& TFreeDBCache::Instance()
{
    // A function-local static, so the path is fixed on first use.
    static TFreeDBCache cache(UserDataFolder() + QStringLiteral("FreeDBCache.dat"));
    return cache;
}

bool TFreeDBCache::Find(const QString& discId, QStringList& lines) const
{
    lines.clear();
    // A look-up creates nothing: the file comes with the first entry stored.
    if (!IsCddbDiscId(discId) || FFileName.isEmpty() || !QFileInfo::exists(FFileName))
        return false;
    try {
        TTXCompoundFile file;
        // A file held busy elsewhere counts as a miss.
        if (file.Open(FFileName) == TTXCompoundFile::TOpenResult::Busy)
            return false;
        double time = 0;
        QByteArray data;
        // Identifiers are lower-cased on both reading and writing, so "02003C01" and "02003c01"
        // find the same subfile.
        const bool found = file.ReadSubfile(discId.toLower(), time, data);
        file.Close();
        // Oversized subfiles are refused like a miss.
        if (!found || data.size() > kCddbMaxAnswerBytes)
            return false;
        lines = SplitCddbLines(QString::fromUtf8(data));
        return !lines.isEmpty();
    } catch (const std::exception& e) {
        qCDebug(lcCddbCache) << "read failed:" << e.what();
        lines.clear();
        return false;
    }
}

bool TFreeDBCache::Store(const QString& discId, const QStringList& lines)
{
    if (!IsCddbDiscId(discId) || FFileName.isEmpty())
        return false;
    try {
        TTXCompoundFile file;
        if (file.Open(FFileName) == TTXCompoundFile::TOpenResult::Busy)
            return false;
        // The time argument is written as 0.
        file.WriteSubfile(discId.toLower(), lines.join(QStringLiteral("\r\n")).toUtf8(), 0);
        file.Close();
        return true;
    } catch (const std::exception& e) {
        qCDebug(lcCddbCache) << "write failed:" << e.what();
        return false;
    }
}

bool TFreeDBCache::FindEntry(const QString& discId, TCDDBEntry& entry) const
{
    QStringList lines;
    if (!Find(discId, lines))
        return false;
    try {
        // The lines are joined with LF for the answer parser; a parse failure clears the entry.
        ReadCddbEntryAnswer(lines.join(QLatin1Char('\n')).toUtf8(), entry);
    } catch (const std::exception&) {
        entry.Clear();
        return false;
    }
    entry.DiscId = discId.toLower();
    return true;
}
