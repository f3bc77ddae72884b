#include "kzlibrary/texture/kztexturereduce.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kChannels = 4;
constexpr int kReduceAlpha = 3;

uint8_t Up(uint32_t a, uint32_t b) { return static_cast<uint8_t>((a + b + 1) >> 1); }

// Rounded to nearest and kept within a byte.
uint8_t RootOfMeanSquare(uint32_t sum_of_squares, uint32_t count) {
    double value = std::sqrt(static_cast<double>(sum_of_squares) / count);
    return static_cast<uint8_t>(std::min(255.0, std::floor(value + 0.5)));
}

void GammaTexel(uint8_t* out, const uint8_t* const* texels, uint32_t count) {
    for (int c = 0; c < kChannels; ++c) {
        uint32_t sum = 0;
        for (uint32_t i = 0; i < count; ++i) sum += c == kReduceAlpha ? texels[i][c] : uint32_t{texels[i][c]} * texels[i][c];
        out[c] = c == kReduceAlpha ? static_cast<uint8_t>((sum + count / 2) / count) : RootOfMeanSquare(sum, count);
    }
}

void LinearPair(uint8_t* out, const uint8_t* const* texels) {
    for (int c = 0; c < kChannels; ++c) out[c] = Up(texels[0][c], texels[1][c]);
}

void LinearQuad(uint8_t* out, const uint8_t* const* texels) {
    for (int c = 0; c < kChannels; ++c) out[c] = Up(Up(texels[0][c], texels[1][c]), Up(texels[2][c], texels[3][c]));
}

void GammaPair(uint8_t* out, const uint8_t* const* texels) { GammaTexel(out, texels, 2); }
void GammaQuad(uint8_t* out, const uint8_t* const* texels) { GammaTexel(out, texels, 4); }

using TEXEL_KERNEL = void (*)(uint8_t*, const uint8_t* const*);

void ReduceRow(TEXEL_KERNEL kernel, void* destination, uint32_t count, uint64_t destination_step, const void* source,
               uint64_t source_step) {
    auto* out = static_cast<uint8_t*>(destination);
    const auto* in = static_cast<const uint8_t*>(source);
    for (uint32_t i = 0; i < count; ++i, out += destination_step, in += 2 * source_step) {
        const uint8_t* pair[2] = {in, in + source_step};
        kernel(out, pair);
    }
}

void ReduceGrid(TEXEL_KERNEL kernel, void* destination, uint32_t width, uint32_t height, uint64_t destination_pitch,
                const void* source, uint64_t source_pitch) {
    for (uint32_t y = 0; y < height; ++y) {
        auto* out = static_cast<uint8_t*>(destination) + y * destination_pitch;
        const auto* top = static_cast<const uint8_t*>(source) + 2 * y * source_pitch;
        for (uint32_t x = 0; x < width; ++x, out += kChannels, top += 2 * kChannels) {
            const uint8_t* quad[4] = {top, top + kChannels, top + source_pitch, top + source_pitch + kChannels};
            kernel(out, quad);
        }
    }
}

}  // namespace

void KZTexture_Reduce2Linear(void* destination, uint32_t count, uint64_t destination_step, const void* source,
                             uint64_t source_step) {
    ReduceRow(LinearPair, destination, count, destination_step, source, source_step);
}

void KZTexture_Reduce2Gamma(void* destination, uint32_t count, uint64_t destination_step, const void* source,
                            uint64_t source_step) {
    ReduceRow(GammaPair, destination, count, destination_step, source, source_step);
}

void KZTexture_Reduce2x2Linear(void* destination, uint32_t width, uint32_t height, uint64_t destination_pitch,
                               const void* source, uint64_t source_pitch) {
    ReduceGrid(LinearQuad, destination, width, height, destination_pitch, source, source_pitch);
}

void KZTexture_Reduce2x2Gamma(void* destination, uint32_t width, uint32_t height, uint64_t destination_pitch,
                              const void* source, uint64_t source_pitch) {
    ReduceGrid(GammaQuad, destination, width, height, destination_pitch, source, source_pitch);
}
