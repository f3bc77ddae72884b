// 2:1 reductions of 8-bit four-channel texels, for building mip chains on the
// CPU. Linear kernels average bytes rounding up; gamma kernels average the
// squares of red, green and blue (alpha stays linear) and round to nearest.
#pragma once

#include <cstdint>

// count output texels; each averages the texel at the source and the one a
// source step further, the source advancing two steps per output.
void KZTexture_Reduce2Linear(void* destination, uint32_t count, uint64_t destination_step, const void* source,
                             uint64_t source_step);
void KZTexture_Reduce2Gamma(void* destination, uint32_t count, uint64_t destination_step, const void* source,
                            uint64_t source_step);
// width × height output texels from 2×2 groups of the source.
void KZTexture_Reduce2x2Linear(void* destination, uint32_t width, uint32_t height, uint64_t destination_pitch,
                               const void* source, uint64_t source_pitch);
void KZTexture_Reduce2x2Gamma(void* destination, uint32_t width, uint32_t height, uint64_t destination_pitch,
                              const void* source, uint64_t source_pitch);
