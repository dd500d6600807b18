#pragma once
// The pictures of one folder with their thumbnails, made by worker threads. The workers share
// only the stack of entries still to load (under a lock); they read their own copy of the file
// names and hand each thumbnail to the list's thread by a queued signal, which stores it and
// reports the entry. Stopping asks the workers to end and waits for them; they never wait for
// the list's thread, so that wait always ends. Thumbnails of a list that was cleared or
// refilled meanwhile are dropped on arrival.

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <memory>
#include <vector>

struct TPicEntry {
    QImage FDIB;          // the thumbnail; null when none could be made
    QString FFileName;    // full path
    double FFileDate = 0; // modification time as a date value
    qint64 FFileSize = 0;
    bool FLoaded = false; // a load was attempted
};

// The extensions the browser lists, in listing order.
const QStringList& BrowserPictureExtensions();

// Columns of the thumbnail grid: the client width (less a scroll bar's width when the grid has
// none yet) in cells of cellWidth, at least 1 and at most count.
int GridColumns(int clientWidth, bool hasVerticalScrollBar, int scrollBarWidth, int cellWidth, int count);
int GridRows(int count, int columns);

class TPicFileList;

class TPicLoadThread : public QThread {
    Q_OBJECT
public:
    TPicLoadThread(TPicFileList* list, quint64 generation, std::shared_ptr<const std::vector<std::pair<QString, double>>> files);

signals:
    void ThumbReady(quint64 generation, int index, const QImage& thumb);

protected:
    void run() override;

private:
    TPicFileList* FList;
    quint64 FGeneration;
    std::shared_ptr<const std::vector<std::pair<QString, double>>> FFiles;
};

class TPicFileList : public QObject {
    Q_OBJECT
public:
    explicit TPicFileList(QObject* parent = nullptr);
    ~TPicFileList() override;

    // Stops loading and empties the list.
    void Clear();
    // Lists the pictures of folder (names beginning with "." skipped), sorted by path without
    // regard to case.
    void ScanFolder(const QString& folder);
    // Loads every entry, the first first, on up to threads workers (0: one per core).
    void StartLoading(int threads = 0);
    void StopLoading();
    bool Loading() const;

    int Count() const { return int(FEntries.size()); }
    const TPicEntry& Entry(int index) const { return FEntries.at(std::size_t(index)); }
    // Entries first..last (in this order on top of the stack) load next.
    void Prioritize(int first, int last);

    // Worker side: the next index to load, false when there is none.
    bool PopPending(int& index);
    void WorkerDone();

signals:
    // A thumbnail load of the entry ended (with or without a thumbnail).
    void Loaded(int index);
    // Every entry has been tried.
    void AllLoaded();

private slots:
    void TakeThumb(quint64 generation, int index, const QImage& thumb);

private:
    std::vector<TPicEntry> FEntries;
    mutable QMutex FLock;          // guards FPending and FClaimed
    std::vector<int> FPending;     // top at the back
    std::vector<char> FClaimed;    // a worker took the entry
    std::vector<std::unique_ptr<TPicLoadThread>> FThreads;
    std::atomic<int> FRunning{0};
    quint64 FGeneration = 0;
    int FLoadedCount = 0;
};
