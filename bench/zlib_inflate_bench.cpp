// Inflating 16 MiB through the engine's decoder stream against zlib called
// directly, side by side in one run.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <new>
#include <random>
#include <vector>

#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/zlib/kzzlib.h"

namespace {

constexpr size_t kSize = 16u << 20;

// Text-like data that deflates to about a third.
const std::vector<uint8_t>& Plain() {
    static const std::vector<uint8_t> plain = [] {
        std::mt19937 random(16);
        const char* words[] = {"court ", "dribble ", "rebound ", "assist ", "three ", "block ", "foul ", "pass "};
        std::vector<uint8_t> bytes;
        bytes.reserve(kSize);
        while (bytes.size() < kSize) {
            const char* word = words[random() % 8];
            bytes.insert(bytes.end(), word, word + std::strlen(word));
            if (random() % 5 == 0) bytes.push_back(static_cast<uint8_t>(random()));
        }
        bytes.resize(kSize);
        return bytes;
    }();
    return plain;
}

const std::vector<uint8_t>& Packed() {
    static const std::vector<uint8_t> packed = [] {
        std::vector<uint8_t> out(compressBound(kSize));
        uLongf length = out.size();
        compress2(out.data(), &length, Plain().data(), kSize, 6);
        out.resize(length);
        return out;
    }();
    return packed;
}

void BM_InflateThroughDecoder(benchmark::State& state) {
    const std::vector<uint8_t>& packed = Packed();
    std::vector<uint8_t> out(kSize);
    auto* decoder = new (KZ_ALLOCATE_ALIGNED(sizeof(KZZLIB_DECODER), 16)) KZZLIB_DECODER();
    for (auto _ : state) {
        void* buffer = out.data();
        uint64_t size = out.size();
        if (decoder->InflateBuffer(&buffer, &size, packed.data(), packed.size(), KZZLIB_FORMAT_ZLIB, 0) != kSize) {
            state.SkipWithError("inflate failed");
        }
        benchmark::DoNotOptimize(out.data());
    }
    decoder->~KZZLIB_DECODER();
    KZHeap_Free(decoder);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kSize));
}

void BM_InflateZlibDirectly(benchmark::State& state) {
    const std::vector<uint8_t>& packed = Packed();
    std::vector<uint8_t> out(kSize);
    for (auto _ : state) {
        uLongf length = out.size();
        if (uncompress(out.data(), &length, packed.data(), packed.size()) != Z_OK || length != kSize) {
            state.SkipWithError("uncompress failed");
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kSize));
}

}  // namespace

BENCHMARK(BM_InflateThroughDecoder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateZlibDirectly)->Unit(benchmark::kMillisecond);
