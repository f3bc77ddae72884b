// Shared between the PNG codec's files.
#pragma once

#include "kzlibrary/png/kzpng.h"

namespace kzpng {

inline uint32_t ReadBig32(const uint8_t* bytes) {
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
}

inline void WriteBig32(uint8_t* bytes, uint32_t value) {
    bytes[0] = uint8_t(value >> 24);
    bytes[1] = uint8_t(value >> 16);
    bytes[2] = uint8_t(value >> 8);
    bytes[3] = uint8_t(value);
}

inline uint32_t BitsPerPixel(const KZPNG_HEADER& header) {
    return KZPng_GetChannels(header.colour_type) * header.bit_depth;
}

// Bytes of one row of the pass, filter byte included (0 for an empty pass).
inline uint64_t PassRowBytes(const KZPNG_PASS& pass, const KZPNG_HEADER& header) {
    uint64_t width = KZPng_GetPassWidth(pass, ReadBig32(header.width));
    if (!width || !KZPng_GetPassHeight(pass, ReadBig32(header.height))) return 0;
    return ((uint64_t(BitsPerPixel(header)) * width + 7) >> 3) + 1;
}

inline const KZPNG_PASS* Passes(const KZPNG_HEADER& header, uint32_t* count) {
    *count = header.interlace_method ? 7 : 1;
    return header.interlace_method ? KZPNG_ADAM7_PASSES : &KZPNG_SINGLE_PASS;
}

// Samples of depth 1..57 at any bit position, most significant bit first.
uint64_t GetBits(const uint8_t* row, uint64_t bit_offset, uint32_t depth);
void SetBits(uint8_t* row, uint64_t bit_offset, uint32_t depth, uint64_t value);
// Copies count bits; whole bytes are moved at once when both sides are aligned.
void CopyBits(uint8_t* to, uint64_t to_bit, const uint8_t* from, uint64_t from_bit, uint64_t count);

}  // namespace kzpng
