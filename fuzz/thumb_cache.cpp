// A thumbnail as the cache hands it back: arbitrary bytes stored as one picture's entry, then
// loaded. A load either fails or gives a thumbnail no larger than the browser ever stores.

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "browser/ThumbManager.h"
#include "media/TXCompoundFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/thumb-fuzz-XXXXXX")
                                                                        : QDir::tempPath() + QStringLiteral("/thumb-fuzz-XXXXXX"));
    static const QString cacheFile = dir.filePath(QStringLiteral("TXTHUMB.DAT"));
    static const QString picture = dir.filePath(QStringLiteral("Photo:1\\a.jpg"));
    static const bool quiet = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("vornix.compound.warning=false"));
        TThumbManager::Instance().SetCacheFile(cacheFile);
        return true;
    }();
    (void)quiet;
    TThumbManager& cache = TThumbManager::Instance();
    cache.Flush();
    QFile::remove(cacheFile);
    {
        TTXCompoundFile file;
        file.Open(cacheFile, TTXCompoundFile::TMode::CreateNew);
        file.WriteSubfile(ThumbCacheKey(picture),
                          QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), 0);
        file.Close();
    }
    QImage thumb;
    if (cache.LoadThumb(picture, thumb, 45000)) {
        if (thumb.isNull() || thumb.width() > TThumbManager::kThumbSize || thumb.height() > TThumbManager::kThumbSize)
            std::abort();
    }
    cache.Flush();
    return 0;
}
