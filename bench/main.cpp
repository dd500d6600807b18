// Runs the benchmarks inside a headless application with widgets, since drawing needs fonts,
// paint devices and the document window.

#include <QApplication>
#include <benchmark/benchmark.h>

#include "BenchKeep.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ReleaseKept();
    return 0;
}
