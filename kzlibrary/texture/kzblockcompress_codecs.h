// Inside the block-compression converters: the engine's own block encoders
// and the shared colour packing.
#pragma once

#include <cstdint>

struct KZBC_BLOCK;

// int(x * 255 + 0.5) per channel, clamped to 0-255 (NaN gives 0).
uint32_t KZBlockCompress_PackColor(const float vector[4]);

// Encoders for kinds outside libsquish: BC4 and BC5 (both signs) by the
// nearest of the eight values between the channel's extremes, BC6H in its
// single-region mode with 10-bit endpoints, BC7 in mode 6. 1 when written.
int KZBlockCompress_EncodeOwnBlock(uint8_t kind, const KZBC_BLOCK& texels, uint8_t* block);
