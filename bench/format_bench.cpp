// The placeholder formatter against snprintf, writing the same text.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "kzlibrary/text/kzformat.h"
#include "kzlibrary/text/kzprintf.h"

namespace {

// "item_0042 : 0x0000beef : name" — a typical composed resource name.
void BM_PlaceholderFormat(benchmark::State& state) {
    kzwchar out[128];
    int32_t index = 42;
    uint32_t hash = 0xBEEF;
    const char* name = "name";
    for (auto _ : state) {
        int32_t n = KZString_FormatWide(out, 128, u"item_{0:D4} : 0x{1:x8} : {2}", KZFormatArgs(index, hash, name));
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
        ++index;
    }
}
BENCHMARK(BM_PlaceholderFormat);

void BM_PlaceholderFormatNarrow(benchmark::State& state) {
    char out[128];
    int32_t index = 42;
    uint32_t hash = 0xBEEF;
    const char* name = "name";
    for (auto _ : state) {
        int32_t n = KZString_FormatNarrow(out, 128, u"item_{0:D4} : 0x{1:x8} : {2}", KZFormatArgs(index, hash, name));
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
        ++index;
    }
}
BENCHMARK(BM_PlaceholderFormatNarrow);

void BM_EnginePrintf(benchmark::State& state) {
    char out[128];
    int32_t index = 42;
    uint32_t hash = 0xBEEF;
    const char* name = "name";
    for (auto _ : state) {
        int32_t n = KZString_PrintfNarrowNarrow(out, 128, "item_%04d : 0x%08x : %s", KZFormatArgs(index, hash, name));
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
        ++index;
    }
}
BENCHMARK(BM_EnginePrintf);

void BM_Snprintf(benchmark::State& state) {
    char out[128];
    int index = 42;
    unsigned hash = 0xBEEF;
    const char* name = "name";
    for (auto _ : state) {
        int n = std::snprintf(out, sizeof out, "item_%04d : 0x%08x : %s", index, hash, name);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
        ++index;
    }
}
BENCHMARK(BM_Snprintf);

// Floats: "{0:F2}" against "%.2f".
void BM_PlaceholderFloat(benchmark::State& state) {
    kzwchar out[64];
    double value = 1234.5678;
    for (auto _ : state) {
        int32_t n = KZString_FormatWide(out, 64, u"Cur={0:F2} ms", KZFormatArgs(value));
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
        value += 0.25;
    }
}
BENCHMARK(BM_PlaceholderFloat);

void BM_SnprintfFloat(benchmark::State& state) {
    char out[64];
    double value = 1234.5678;
    for (auto _ : state) {
        int n = std::snprintf(out, sizeof out, "Cur=%.2f ms", value);
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
        value += 0.25;
    }
}
BENCHMARK(BM_SnprintfFloat);

}  // namespace
