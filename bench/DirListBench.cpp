// Directory listings: a tree of 10 x 10 folders with 100 files each (10,000 files) listed
// as the dialog's worker lists it, turned into the figure's data, and laid out (every row
// placed and its texts fitted) and drawn in a listing of 3 columns on a 280 x 100 mm box at
// 300 dpi, where all 10,000 entries are checked but only those that fit are drawn.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "dirlist/DirIcons.h"
#include "dirlist/DirScanner.h"
#include "dirlist/KtTreeData.h"
#include "figures/BmpScaleCanvas.h"

namespace {

QTemporaryDir& BigTree()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        for (int a = 0; a < 10; ++a)
            for (int b = 0; b < 10; ++b) {
                const QString folder = QStringLiteral("%1/d%2/e%3").arg(dir.path()).arg(a).arg(b);
                QDir().mkpath(folder);
                for (int f = 0; f < 100; ++f) {
                    QFile file(QStringLiteral("%1/Datei Nummer %2.txt").arg(folder).arg(f));
                    file.open(QIODevice::WriteOnly);
                }
            }
        made = true;
    }
    return dir;
}

TFont ListingFont()
{
    TFont font;
    font.Name = QStringLiteral("Arial");
    font.PixelsPerInch = 72;
    font.SetSize(8);
    return font;
}

TKtTreeData ListedData()
{
    TDirScanState state;
    auto root = ScanFolder(BigTree().path(), state);
    TKtTreeData data;
    data.BuildFrom(*root);
    data.SetImages({DefaultFolderIcon(), DefaultFileIcon()});
    data.SetColumns(3);
    return data;
}

void BM_ListTenThousandFiles(benchmark::State& state)
{
    BigTree();
    int entries = 0;
    for (auto _ : state) {
        TDirScanState scan;
        auto root = ScanFolder(BigTree().path(), scan);
        entries = scan.Entries.load();
        benchmark::DoNotOptimize(root.get());
    }
    state.counters["entries"] = entries;
    state.SetItemsProcessed(state.iterations() * entries);
}
BENCHMARK(BM_ListTenThousandFiles)->Unit(benchmark::kMillisecond);

void BM_BuildListingData(benchmark::State& state)
{
    TDirScanState scan;
    auto root = ScanFolder(BigTree().path(), scan);
    for (auto _ : state) {
        TKtTreeData data;
        data.BuildFrom(*root);
        benchmark::DoNotOptimize(data.Items.data());
    }
}
BENCHMARK(BM_BuildListingData)->Unit(benchmark::kMillisecond);

void BM_LayOutListing(benchmark::State& state)
{
    const TKtTreeData data = ListedData();
    const TFont font = ListingFont();
    std::size_t rows = 0;
    for (auto _ : state) {
        const TKtTreeLayout layout = data.LayOut(font, 280, 100);
        rows = layout.Rows.size();
        benchmark::DoNotOptimize(layout.Rows.data());
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_LayOutListing)->Unit(benchmark::kMillisecond);

void BM_DrawListingAt300Dpi(benchmark::State& state)
{
    const TKtTreeData data = ListedData();
    const TFont font = ListingFont();
    const double ppmm = 300 / 25.4;
    TBmpScaleCanvas canvas(int(280 * ppmm) + 1, int(100 * ppmm) + 1);
    canvas.SetPixelsPerMMX(ppmm);
    canvas.SetPixelsPerMMY(ppmm);
    for (auto _ : state)
        data.Draw(canvas, font, 0, 100, 280, 50, 140);
}
BENCHMARK(BM_DrawListingAt300Dpi)->Unit(benchmark::kMillisecond);

} // namespace
