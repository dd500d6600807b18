// Picture browser thumbnails of a folder of 12-megapixel JPEGs written by Qt (1000 unless
// VORNIX_BENCH_PHOTOS says otherwise): the first screen (30 cells) and the whole folder, with
// an empty cache and again from the cache; and Debian's vipsthumbnail making 80-pixel
// thumbnails of the same folder in the same run (skipped when it is not installed).

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

#include "browser/PicFileList.h"
#include "browser/ThumbManager.h"

namespace {

constexpr int kFirstScreen = 30;

int PhotoCount()
{
    bool ok = false;
    const int count = qEnvironmentVariableIntValue("VORNIX_BENCH_PHOTOS", &ok);
    return ok && count > 0 ? count : 1000;
}

QByteArray PhotoJpeg(int variant)
{
    // Smooth colours with fine detail, drawn by the painter (quick even in a sanitizer build).
    QImage photo(4000, 3000, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient gradient(0, 0, 4000, 3000);
    gradient.setColorAt(0, QColor::fromHsv(variant * 70 % 360, 200, 230));
    gradient.setColorAt(1, QColor::fromHsv((variant * 70 + 160) % 360, 160, 90));
    painter.fillRect(photo.rect(), gradient);
    painter.setPen(Qt::NoPen);
    for (int y = 0; y < 3000; y += 25 + variant)
        for (int x = (y / 25) % 2 * 25; x < 4000; x += 50)
            painter.fillRect(x, y, 25, 25, QColor(255, 255, 255, 40 + (x * y) % 60));
    painter.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPG", 85);
    return jpeg;
}

// The folder, written once per run: a few different photos, copied round.
struct TPhotoFolder {
    QTemporaryDir Dir;
    QString Photos;
    QString Cache;
    QStringList Files;
    TPhotoFolder()
    {
        Photos = Dir.filePath(QStringLiteral("photos"));
        Cache = Dir.filePath(QStringLiteral("cache"));
        QDir().mkpath(Photos);
        QDir().mkpath(Cache);
        std::vector<QByteArray> jpegs;
        for (int v = 0; v < 4; ++v)
            jpegs.push_back(PhotoJpeg(v));
        const int count = PhotoCount();
        for (int i = 0; i < count; ++i) {
            const QString path = QDir(Photos).filePath(QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(jpegs[std::size_t(i) % jpegs.size()]);
            Files << path;
        }
    }
};

TPhotoFolder& Folder()
{
    static TPhotoFolder folder;
    return folder;
}

bool FirstScreenLoaded(const TPicFileList& list)
{
    for (int i = 0; i < std::min(kFirstScreen, list.Count()); ++i)
        if (!list.Entry(i).FLoaded)
            return false;
    return true;
}

// Workers post their results; waiting for more events could outlast the last of them.
void Pump()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QThread::msleep(1);
}

bool AllLoaded(const TPicFileList& list)
{
    for (int i = 0; i < list.Count(); ++i)
        if (!list.Entry(i).FLoaded)
            return false;
    return true;
}

// cached: the cache holds the folder already; otherwise it starts empty.
void RunBrowser(benchmark::State& state, bool cached, bool firstScreenOnly)
{
    TPhotoFolder& folder = Folder();
    TThumbManager& cache = TThumbManager::Instance();
    const QString cacheFile = QDir(folder.Cache).filePath(QStringLiteral("TXTHUMB.DAT"));
    for (auto _ : state) {
        state.PauseTiming();
        cache.SetCacheFile(cacheFile);
        QFile::remove(cacheFile);
        if (cached) {
            TPicFileList warm;
            warm.ScanFolder(folder.Photos);
            warm.StartLoading();
            while (!AllLoaded(warm) || warm.Loading())
                Pump();
        }
        auto list = std::make_unique<TPicFileList>();
        state.ResumeTiming();
        list->ScanFolder(folder.Photos);
        list->StartLoading();
        while (!(firstScreenOnly ? FirstScreenLoaded(*list) : AllLoaded(*list)))
            Pump();
        state.PauseTiming();
        list.reset(); // stops the workers
        cache.Flush();
        state.ResumeTiming();
    }
    state.counters["photos"] = folder.Files.size();
}

void BM_BrowserFirstScreenEmptyCache(benchmark::State& state) { RunBrowser(state, false, true); }
void BM_BrowserAllThumbnailsEmptyCache(benchmark::State& state) { RunBrowser(state, false, false); }
void BM_BrowserFirstScreenCached(benchmark::State& state) { RunBrowser(state, true, true); }
void BM_BrowserAllThumbnailsCached(benchmark::State& state) { RunBrowser(state, true, false); }

void BM_VipsthumbnailAll(benchmark::State& state)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
    if (tool.isEmpty()) {
        state.SkipWithError("vipsthumbnail is not installed (package libvips-tools)");
        return;
    }
    TPhotoFolder& folder = Folder();
    QTemporaryDir out;
    for (auto _ : state) {
        QProcess vips;
        QStringList args{QStringLiteral("-s"), QStringLiteral("80"), QStringLiteral("-o"),
                         out.filePath(QStringLiteral("%s.jpg"))};
        args << folder.Files;
        vips.start(tool, args);
        if (!vips.waitForFinished(-1) || vips.exitCode() != 0) {
            state.SkipWithError("vipsthumbnail failed");
            return;
        }
    }
    state.counters["photos"] = folder.Files.size();
}

} // namespace

BENCHMARK(BM_BrowserFirstScreenEmptyCache)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrowserAllThumbnailsEmptyCache)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VipsthumbnailAll)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrowserFirstScreenCached)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrowserAllThumbnailsCached)->Iterations(1)->Unit(benchmark::kMillisecond);
