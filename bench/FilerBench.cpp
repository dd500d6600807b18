// Writing and reading a million mixed tagged values: the heart of every load and save.

#include <benchmark/benchmark.h>

#include "document/Etifiler.h"

namespace {
constexpr int kValues = 1'000'000;

// One round of the mix: what figure records hold most (doubles, integers, flags, names).
void WriteMix(TEtikettFiler& filer, int i)
{
    switch (i % 6) {
    case 0: filer.WriteDouble(i * 0.25); break;
    case 1: filer.WriteInteger(i); break;
    case 2: filer.WriteSingle(float(i) * 0.5f); break;
    case 3: filer.WriteBoolean(i & 1); break;
    case 4: filer.WriteLongint(-i); break;
    default: filer.WriteString(QStringLiteral("Etikett Nummer")); break;
    }
}

void ReadMix(TEtikettFiler& filer, int i)
{
    switch (i % 6) {
    case 0: benchmark::DoNotOptimize(filer.ReadDouble()); break;
    case 1: benchmark::DoNotOptimize(filer.ReadInteger()); break;
    case 2: benchmark::DoNotOptimize(filer.ReadSingle()); break;
    case 3: benchmark::DoNotOptimize(filer.ReadBoolean()); break;
    case 4: benchmark::DoNotOptimize(filer.ReadLongint()); break;
    default: benchmark::DoNotOptimize(filer.ReadString()); break;
    }
}

TMemoryStream MakeStream()
{
    TMemoryStream stream;
    TEtikettFiler filer;
    filer.FStream = &stream;
    for (int i = 0; i < kValues; ++i)
        WriteMix(filer, i);
    return stream;
}

void BM_WriteTaggedValues(benchmark::State& state)
{
    std::int64_t bytes = 0;
    for (auto _ : state) {
        TMemoryStream stream;
        TEtikettFiler filer;
        filer.FStream = &stream;
        for (int i = 0; i < kValues; ++i)
            WriteMix(filer, i);
        bytes += stream.Size();
        benchmark::DoNotOptimize(stream.Memory());
    }
    state.SetItemsProcessed(state.iterations() * kValues);
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_WriteTaggedValues)->Unit(benchmark::kMillisecond);

void BM_ReadTaggedValues(benchmark::State& state)
{
    TMemoryStream stream = MakeStream();
    for (auto _ : state) {
        stream.SetPosition(0);
        TEtikettFiler filer;
        filer.FStream = &stream;
        for (int i = 0; i < kValues; ++i)
            ReadMix(filer, i);
    }
    state.SetItemsProcessed(state.iterations() * kValues);
    state.SetBytesProcessed(state.iterations() * stream.Size());
}
BENCHMARK(BM_ReadTaggedValues)->Unit(benchmark::kMillisecond);
} // namespace
