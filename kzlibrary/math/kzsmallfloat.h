// Half floats and the small floats of packed texel and vertex formats
// (e.g. 11- and 10-bit channels with a 5-bit exponent and no sign).
//
// The formats are IEEE-like: an all-zero exponent field holds exact
// subnormals and an all-ones field infinity (zero mantissa) or NaN, so data
// read from files decodes as the hardware reads it.
#pragma once

#include <cstdint>

// Exact: subnormals as mantissa × 2^-24, ±infinity, every NaN the float NaN
// with bits 0x7FFFFFFF.
float KZMath_HalfToFloat(uint16_t half);

// Packs value into a float of total_bits (a sign bit when total_bits exceeds
// mantissa_bits + exponent_bits). The mantissa is truncated; values past the
// largest finite number (infinities included) saturate to it, NaN gives 0 and
// negative values give 0 when there is no sign bit. Zero stays zero and tiny
// values become subnormals.
uint32_t KZMath_FloatToSmallFloat(float value, uint32_t total_bits, uint32_t mantissa_bits,
                                  uint32_t exponent_bits, int32_t exponent_bias);

// The inverse of KZMath_FloatToSmallFloat for every bit pattern; bits above
// total_bits are ignored.
float KZMath_SmallFloatToFloat(uint32_t bits, uint32_t total_bits, uint32_t mantissa_bits,
                               uint32_t exponent_bits, int32_t exponent_bias);
