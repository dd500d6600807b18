// A compound cache file from arbitrary bytes: opened (or set aside), read through, written to
// and closed. A file that opened as sound may not turn out damaged while it is read, and a
// file this code closed must open again as sound, holding what was written.

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "media/TXCompoundFile.h"

namespace {
// Reads every folder and subfile reachable from the root, at most a few thousand entries.
void ReadEverything(TTXCompoundFile& file)
{
    std::vector<TTXFolder*> pending{file.RootFolder()};
    int budget = 4000;
    while (!pending.empty() && budget > 0) {
        TTXFolder* folder = pending.back();
        pending.pop_back();
        const std::vector<TTXDirEntry> entries = file.Entries(folder);
        for (const TTXDirEntry& e : entries) {
            if (--budget <= 0)
                return;
            if (e.Kind == TTXEntryKind::Folder) {
                pending.push_back(file.AddFolder(folder, e.Name));
            } else {
                double time = 0;
                QByteArray data;
                if (!file.FindSubfile(folder, e.Name, time, data))
                    std::abort();
            }
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Memory-backed when available: every run writes, locks and renames files.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/compound-fuzz-XXXXXX")
                                                                        : QDir::tempPath() + QStringLiteral("/compound-fuzz-XXXXXX"));
    static const QString path = dir.filePath(QStringLiteral("fuzz.dat"));
    static const bool quiet = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("vornix.compound.warning=false"));
        return true;
    }();
    (void)quiet;
    QFile::remove(path + QStringLiteral(".damaged"));
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        out.write(reinterpret_cast<const char*>(data), qint64(size));
    }

    const QByteArray probe = QByteArray(reinterpret_cast<const char*>(data), qsizetype(std::min<std::size_t>(size, 64)))
                                 .repeated(int(size % 97) + 1);
    bool written = false;
    {
        TTXCompoundFile file;
        const TTXCompoundFile::TOpenResult result = file.Open(path);
        if (result == TTXCompoundFile::TOpenResult::Busy)
            std::abort();
        try {
            ReadEverything(file);
        } catch (const ECompoundFileDamaged&) {
            std::abort(); // the open-time check let damage through
        }
        try {
            file.WriteSubfile(QStringLiteral("fuzz\\probe"), probe, 1.0);
            file.Close();
            written = true;
        } catch (const ECompoundFileDamaged&) {
            std::abort();
        } catch (const ECompoundFileError&) {
            // A full file; the next open starts afresh.
        }
    }
    if (written) {
        TTXCompoundFile again;
        if (again.Open(path) != TTXCompoundFile::TOpenResult::Opened)
            std::abort();
        double time = 0;
        QByteArray back;
        if (!again.ReadSubfile(QStringLiteral("FUZZ\\probe"), time, back) || back != probe || time != 1.0)
            std::abort();
    }
    return 0;
}
