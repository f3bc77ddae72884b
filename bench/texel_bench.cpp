// Texel conversion of a 1024 × 1024 R8G8B8A8_UNORM image to float RGBA and
// back, and the plain copy path to 8-bit RGBA.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "kzlibrary/texture/kztexelformat.h"

namespace {

constexpr uint32_t kTexels = 1024 * 1024;
constexpr uint32_t kRgba8Unorm = 28;

std::vector<uint8_t> RandomImage() {
    std::mt19937 random(1024);
    std::vector<uint8_t> bytes(kTexels * 4);
    for (auto& byte : bytes) byte = static_cast<uint8_t>(random());
    return bytes;
}

struct BUFFERS {
    std::vector<uint8_t> image = RandomImage();
    std::vector<float> floats = std::vector<float>(kTexels * 4);
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kTexels * 4);
};

// Converts between the image (or its byte copy) and the float buffer, as asked.
void RunConversion(benchmark::State& state, const KZTEXEL_FORMAT_KEY& from, const KZTEXEL_FORMAT_KEY& to,
                   bool from_floats, bool to_floats) {
    BUFFERS buffers;
    const void* source = from_floats ? static_cast<const void*>(buffers.floats.data()) : buffers.image.data();
    void* destination = to_floats ? static_cast<void*>(buffers.floats.data()) : buffers.bytes.data();
    const uint32_t source_stride = from_floats ? 128 : 32, destination_stride = to_floats ? 128 : 32;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            KZTexelFormat_Convert(from, to, kTexels, source, 0, source_stride, destination, 0, destination_stride));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kTexels);
}

void BM_Rgba8ToFloat(benchmark::State& state) {
    RunConversion(state, KZTexelFormat_DxgiKey(kRgba8Unorm), KZTEXEL_KEY_RGBA_FLOAT, false, true);
}

void BM_FloatToRgba8(benchmark::State& state) {
    RunConversion(state, KZTEXEL_KEY_RGBA_FLOAT, KZTexelFormat_DxgiKey(kRgba8Unorm), true, false);
}

void BM_Rgba8CopyToBytes(benchmark::State& state) {
    RunConversion(state, KZTexelFormat_DxgiKey(kRgba8Unorm), KZTEXEL_KEY_RGBA8, false, false);
}

BENCHMARK(BM_Rgba8ToFloat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloatToRgba8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rgba8CopyToBytes)->Unit(benchmark::kMillisecond);

}  // namespace
