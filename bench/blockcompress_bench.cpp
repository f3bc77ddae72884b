// Block compression of a 2048 × 2048 image to BC1 and BC3, with the engine's
// real-time encoder and with libsquish (its default cluster fit and its range
// fit), through the converters' block walk.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "kzlibrary/texture/kzblockcompress.h"

namespace {

constexpr int32_t kSize = 2048;

// A photo-like image: smooth gradients with a little noise and varying alpha.
const std::vector<uint32_t>& Image() {
    static const std::vector<uint32_t> image = [] {
        std::vector<uint32_t> texels(size_t(kSize) * kSize);
        std::mt19937 random(2048);
        for (int32_t y = 0; y < kSize; ++y)
            for (int32_t x = 0; x < kSize; ++x) {
                const uint32_t noise = random() & 15;
                const uint32_t r = (uint32_t(x) / 8 + noise) & 0xFF, g = (uint32_t(y) / 8 + noise) & 0xFF;
                const uint32_t b = (uint32_t(x + y) / 16) & 0xFF, a = (uint32_t(x ^ y) >> 3) & 0xFF;
                texels[size_t(y) * kSize + size_t(x)] = r | g << 8 | b << 16 | a << 24;
            }
        return texels;
    }();
    return image;
}

void Compress(benchmark::State& state, uint32_t format, uint32_t codec, uint32_t quality) {
    KZBC_SELECTION selection;
    if (!KZBlockCompress_Select(format, KZBlockCompress_RequestFlags(0, codec, quality), &selection)) {
        state.SkipWithError("codec refused");
        return;
    }
    const std::vector<uint32_t>& image = Image();
    const uint64_t row_pitch = uint64_t(kSize / 4) * selection.bytes_per_block;
    std::vector<uint8_t> blocks(row_pitch * (kSize / 4));
    const KZBC_SURFACE surface = {kSize, kSize, 1, row_pitch, row_pitch * (kSize / 4), blocks.data()};
    const KZBC_TEXELS source = {&KZBC_RGBA8_TEXELS, const_cast<uint32_t*>(image.data()), 4 * uint64_t(kSize),
                                4 * uint64_t(kSize) * kSize};
    for (auto _ : state) benchmark::DoNotOptimize(KZBlockCompress_Encode(selection, surface, source));
    state.SetItemsProcessed(int64_t(state.iterations()) * kSize * kSize);
}

void BM_RealtimeBC1(benchmark::State& state) { Compress(state, 71, KZBC_CODEC_REALTIME, 0); }
void BM_RealtimeBC1Pair(benchmark::State& state) { Compress(state, 71, KZBC_CODEC_REALTIME, 1); }
void BM_RealtimeBC3(benchmark::State& state) { Compress(state, 77, KZBC_CODEC_REALTIME, 0); }
void BM_SquishBC1(benchmark::State& state) { Compress(state, 71, KZBC_CODEC_SQUISH, 0); }
void BM_SquishBC3(benchmark::State& state) { Compress(state, 77, KZBC_CODEC_SQUISH, 0); }
void BM_SquishRangeFitBC1(benchmark::State& state) { Compress(state, 71, KZBC_CODEC_SQUISH, 2); }
void BM_SquishRangeFitBC3(benchmark::State& state) { Compress(state, 77, KZBC_CODEC_SQUISH, 2); }

BENCHMARK(BM_RealtimeBC1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealtimeBC1Pair)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealtimeBC3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SquishBC1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SquishBC3)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SquishRangeFitBC1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SquishRangeFitBC3)->Unit(benchmark::kMillisecond);

}  // namespace
