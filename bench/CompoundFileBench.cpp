// The compound cache file with 10,000 subfiles of thumbnail size in 100 folders: writing them
// into a new file, reading them all back, and the open-read-close of one entry that the
// thumbnail cache does per picture.

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "media/TXCompoundFile.h"

namespace {
constexpr int kSubfiles = 10'000;

QString PathOf(int i) { return QStringLiteral("home\\pictures\\album%1\\picture%2.jpg").arg(i % 100).arg(i); }

QByteArray DataOf(int i)
{
    QByteArray data(500 + (i * 37) % 3000, Qt::Uninitialized);
    char* p = data.data();
    for (qsizetype k = 0; k < data.size(); ++k)
        p[k] = char((k + i) & 0xFF);
    return data;
}

std::vector<QByteArray> MakeData()
{
    std::vector<QByteArray> data;
    for (int i = 0; i < kSubfiles; ++i)
        data.push_back(DataOf(i));
    return data;
}

std::int64_t TotalBytes(const std::vector<QByteArray>& data)
{
    std::int64_t total = 0;
    for (const QByteArray& d : data)
        total += d.size();
    return total;
}

void WriteAll(const QString& fileName, const std::vector<QByteArray>& data)
{
    TTXCompoundFile file;
    file.Open(fileName, TTXCompoundFile::TMode::CreateNew);
    for (int i = 0; i < kSubfiles; ++i)
        file.WriteSubfile(PathOf(i), data[std::size_t(i)], 40000.0 + i);
    file.Close();
}

void BM_CompoundWrite10000(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("cache.dat"));
    const std::vector<QByteArray> data = MakeData();
    for (auto _ : state)
        WriteAll(fileName, data);
    state.SetItemsProcessed(state.iterations() * kSubfiles);
    state.SetBytesProcessed(state.iterations() * TotalBytes(data));
}
BENCHMARK(BM_CompoundWrite10000)->Unit(benchmark::kMillisecond);

void BM_CompoundRead10000(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("cache.dat"));
    const std::vector<QByteArray> data = MakeData();
    WriteAll(fileName, data);
    for (auto _ : state) {
        TTXCompoundFile file;
        file.Open(fileName);
        double time = 0;
        QByteArray read;
        for (int i = 0; i < kSubfiles; ++i) {
            if (!file.ReadSubfile(PathOf(i), time, read)) {
                state.SkipWithError("subfile missing");
                return;
            }
            benchmark::DoNotOptimize(read.constData());
        }
        file.Close();
    }
    state.SetItemsProcessed(state.iterations() * kSubfiles);
    state.SetBytesProcessed(state.iterations() * TotalBytes(data));
}
BENCHMARK(BM_CompoundRead10000)->Unit(benchmark::kMillisecond);

// Open (with its full check of every chain), one lookup, close.
void BM_CompoundOpenReadOneClose(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("cache.dat"));
    WriteAll(fileName, MakeData());
    int i = 0;
    for (auto _ : state) {
        TTXCompoundFile file;
        file.Open(fileName);
        double time = 0;
        QByteArray read;
        benchmark::DoNotOptimize(file.ReadSubfile(PathOf(i), time, read));
        file.Close();
        i = (i + 7919) % kSubfiles;
    }
}
BENCHMARK(BM_CompoundOpenReadOneClose)->Unit(benchmark::kMicrosecond);
} // namespace
