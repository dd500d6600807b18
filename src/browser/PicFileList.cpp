/*
 * Lists the pictures of one folder and loads their thumbnails on worker threads. ScanFolder fills
 * the entries. StartLoading puts each unloaded index on a pending stack with the first entry on
 * top, gives the workers a shared copy of names and dates, and starts them. Each worker pops an
 * index under the lock, takes the thumbnail from the cache or makes and stores one, and sends it
 * back by a queued signal. TakeThumb then runs on the list's thread and drops results from an
 * older generation. Prioritize may push an index again; the claimed flags keep any index from
 * being handed out twice.
 */
#include "browser/PicFileList.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "browser/ThumbManager.h"

const QStringList& BrowserPictureExtensions()
{
    static const QStringList extensions{QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                        QStringLiteral("tif"), QStringLiteral("gif"), QStringLiteral("png"),
                                        QStringLiteral("wmf"), QStringLiteral("emf")};
    return extensions;
}

// Example: clientWidth 500 with no bar, bar width 17, cellWidth 120 gives 483 / 120 = 4 columns,
// cut to 3 when count is 3. A cellWidth of 0 or less gives 1.
int GridColumns(int clientWidth, bool hasVerticalScrollBar, int scrollBarWidth, int cellWidth, int count)
{
    const int width = clientWidth - (hasVerticalScrollBar ? 0 : scrollBarWidth);
    int columns = cellWidth > 0 ? width / cellWidth : 1;
    if (count > 0)
        columns = std::min(columns, count);
    return std::max(columns, 1);
}

// Rounds up: count 7 in 3 columns gives 6 / 3 + 1 = 3 rows. An empty list has 0 rows, and columns
// below 1 count as 1.
int GridRows(int count, int columns)
{
    return count <= 0 ? 0 : (count - 1) / std::max(columns, 1) + 1;
}

TPicLoadThread::TPicLoadThread(TPicFileList* list, quint64 generation,
                               std::shared_ptr<const std::vector<std::pair<QString, double>>> files)
    : FList(list), FGeneration(generation), FFiles(std::move(files))
{
}

// Runs until interrupted or the stack is empty. A null thumbnail is still emitted, so the entry
// counts as tried. WorkerDone runs on both ways out.
void TPicLoadThread::run()
{
    TThumbManager& cache = TThumbManager::Instance();
    int index = 0;
    // Names come from FFiles, not FEntries, because the list's thread may change FEntries while
    // this runs.
    while (!isInterruptionRequested() && FList->PopPending(index)) {
        const auto& [file, date] = FFiles->at(std::size_t(index));
        QImage thumb;
        if (!cache.LoadThumb(file, thumb, date)) {
            thumb = MakeThumbnail(file);
            if (!thumb.isNull())
                cache.SaveThumb(file, thumb, date);
        }
        emit ThumbReady(FGeneration, index, thumb);
    }
    FList->WorkerDone();
}

TPicFileList::TPicFileList(QObject* parent) : QObject(parent) {}

TPicFileList::~TPicFileList()
{
    StopLoading();
}

void TPicFileList::Clear()
{
    // Workers must be gone before the stacks they pop from are cleared.
    StopLoading();
    FEntries.clear();
    QMutexLocker lock(&FLock);
    FPending.clear();
    FClaimed.clear();
}

void TPicFileList::ScanFolder(const QString& folder)
{
    Clear();
    const QStringList& extensions = BrowserPictureExtensions();
    // Hidden files are asked for and then filtered by their leading dot instead.
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::NoSort);
    for (const QFileInfo& info : files) {
        if (info.fileName().startsWith(QLatin1Char('.')) || !extensions.contains(info.suffix(), Qt::CaseInsensitive))
            continue;
        TPicEntry entry;
        entry.FFileName = info.absoluteFilePath();
        entry.FFileDate = FileDateValue(info.lastModified().toUTC());
        entry.FFileSize = info.size();
        FEntries.push_back(std::move(entry));
    }
    std::sort(FEntries.begin(), FEntries.end(), [](const TPicEntry& a, const TPicEntry& b) {
        const int c = a.FFileName.compare(b.FFileName, Qt::CaseInsensitive);
        // Names that differ only in case fall back to a case-sensitive order, so their order is
        // fixed.
        return c != 0 ? c < 0 : a.FFileName < b.FFileName;
    });
}

void TPicFileList::StartLoading(int threads)
{
    StopLoading();
    // A new generation makes TakeThumb drop thumbnails still queued from an earlier run.
    ++FGeneration;
    FLoadedCount = 0;
    if (FEntries.empty())
        return;
    auto files = std::make_shared<std::vector<std::pair<QString, double>>>();
    files->reserve(FEntries.size());
    {
        QMutexLocker lock(&FLock);
        FPending.clear();
        FClaimed.assign(FEntries.size(), 0);
        // Pushed from last to first, so the top is entry 0. With 3 unloaded entries, FPending is
        // [2, 1, 0] and the first pop gives 0. Entries already loaded are claimed at once, so a
        // restart loads only the rest.
        for (int i = int(FEntries.size()) - 1; i >= 0; --i) {
            const TPicEntry& entry = FEntries[std::size_t(i)];
            if (entry.FLoaded)
                FClaimed[std::size_t(i)] = 1;
            else
                FPending.push_back(i);
        }
    }
    int pending = 0;
    for (const TPicEntry& entry : FEntries) {
        files->emplace_back(entry.FFileName, entry.FFileDate);
        if (entry.FLoaded)
            ++FLoadedCount;
        else
            ++pending;
    }
    if (pending == 0)
        return;
    if (threads <= 0)
        threads = std::max(1, QThread::idealThreadCount());
    // No more workers than pending entries: with 2 pending and 8 cores, only 2 start.
    threads = std::min(threads, pending);
    // Set before any worker starts, so an early WorkerDone cannot bring the count to 0 while
    // others are still to come.
    FRunning = threads;
    for (int i = 0; i < threads; ++i) {
        auto thread = std::make_unique<TPicLoadThread>(this, FGeneration, files);
        connect(thread.get(), &TPicLoadThread::ThumbReady, this, &TPicFileList::TakeThumb, Qt::QueuedConnection);
        thread->start(QThread::LowPriority);
        FThreads.push_back(std::move(thread));
    }
}

// All workers are asked first and then awaited, so they wind down together instead of one after
// another.
void TPicFileList::StopLoading()
{
    for (auto& thread : FThreads)
        thread->requestInterruption();
    for (auto& thread : FThreads)
        thread->wait();
    FThreads.clear();
}

bool TPicFileList::Loading() const
{
    return FRunning.load() > 0;
}

void TPicFileList::Prioritize(int first, int last)
{
    QMutexLocker lock(&FLock);
    last = std::min(last, int(FClaimed.size()) - 1);
    // Pushed from last down to first, so first ends on top. Indices already on the stack are
    // pushed again; PopPending skips any that a worker has claimed since. A last beyond the list
    // is clamped, and an empty list adds nothing.
    for (int i = last; i >= std::max(first, 0); --i)
        if (!FClaimed[std::size_t(i)])
            FPending.push_back(i);
}

bool TPicFileList::PopPending(int& index)
{
    QMutexLocker lock(&FLock);
    while (!FPending.empty()) {
        const int i = FPending.back();
        FPending.pop_back();
        // Entries pushed twice, or claimed since they were pushed, are skipped here.
        if (!FClaimed[std::size_t(i)]) {
            FClaimed[std::size_t(i)] = 1;
            index = i;
            return true;
        }
    }
    return false;
}

void TPicFileList::WorkerDone()
{
    // The last worker closes the cache, so the next folder or program sees what it stored.
    if (--FRunning == 0)
        TThumbManager::Instance().Flush();
}

void TPicFileList::TakeThumb(quint64 generation, int index, const QImage& thumb)
{
    if (generation != FGeneration || index < 0 || index >= int(FEntries.size()))
        return;
    TPicEntry& entry = FEntries[std::size_t(index)];
    // A thumbnail for an entry already marked loaded is ignored, so FLoadedCount reaches the entry
    // count only once.
    if (entry.FLoaded)
        return;
    entry.FDIB = thumb;
    entry.FLoaded = true;
    emit Loaded(index);
    if (++FLoadedCount == int(FEntries.size()))
        emit AllLoaded();
}
