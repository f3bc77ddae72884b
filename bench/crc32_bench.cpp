// CRC-32 of byte buffers: the engine's checksum against the system zlib's, side
// by side in one run.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <random>
#include <vector>

#include "kzlibrary/core/kzcrc.h"

namespace {

std::vector<uint8_t> RandomBuffer(size_t size) {
    std::mt19937 random(static_cast<unsigned>(size));
    std::vector<uint8_t> bytes(size);
    for (auto& byte : bytes) byte = static_cast<uint8_t>(random());
    return bytes;
}

void BM_KzCrc32(benchmark::State& state) {
    const std::vector<uint8_t> bytes = RandomBuffer(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(KZCrc32_Compute(bytes.data(), bytes.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_ZlibCrc32(benchmark::State& state) {
    const std::vector<uint8_t> bytes = RandomBuffer(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

BENCHMARK(BM_KzCrc32)->Arg(4 << 10)->Arg(1 << 20);
BENCHMARK(BM_ZlibCrc32)->Arg(4 << 10)->Arg(1 << 20);

// Both checksums timed in turn within each iteration, so that the ratio of
// their throughputs (engine over zlib; the goal is at least 0.9) is measured
// under the same conditions and printed as a counter.
void BM_Crc32EngineOverZlib(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::vector<uint8_t> bytes = RandomBuffer(static_cast<size_t>(state.range(0)));
    const int repeats = bytes.size() < (64 << 10) ? 64 : 1;
    Clock::duration engine{}, zlib{};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < repeats; ++i) benchmark::DoNotOptimize(KZCrc32_Compute(bytes.data(), bytes.size()));
        const auto middle = Clock::now();
        for (int i = 0; i < repeats; ++i)
            benchmark::DoNotOptimize(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
        engine += middle - start;
        zlib += Clock::now() - middle;
    }
    state.counters["ratio"] = engine.count() > 0 ? static_cast<double>(zlib.count()) / engine.count() : 0.0;
}

BENCHMARK(BM_Crc32EngineOverZlib)->Arg(4 << 10)->Arg(1 << 20);

}  // namespace
