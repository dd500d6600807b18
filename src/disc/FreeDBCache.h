#pragma once
// Every CD database entry read once, kept in a compound file in the user data folder so a
// disc is recognised again without a connection. One subfile per disc, named by its
// identifier, holding the entry's lines joined by CR LF (UTF-8). Any failure of the file is a
// miss on reading and leaves the cache as it was on writing.

#include <QString>
#include <QStringList>

class TCDDBEntry;

class TFreeDBCache {
public:
    // The process-wide cache ("FreeDBCache.dat" in the user data folder).
    static TFreeDBCache& Instance();

    explicit TFreeDBCache(QString fileName) : FFileName(std::move(fileName)) {}
    QString FileName() const { return FFileName; }

    // False for identifiers that are not 8 hexadecimal digits.
    bool Find(const QString& discId, QStringList& lines) const;
    bool Store(const QString& discId, const QStringList& lines);
    // A cached entry, parsed; false on a miss or an entry the client would not accept.
    bool FindEntry(const QString& discId, TCDDBEntry& entry) const;

private:
    QString FFileName;
};
