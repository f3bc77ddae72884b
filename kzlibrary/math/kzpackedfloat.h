// Number conversions of the texel codecs: float to half with round-to-nearest-
// even, the packed small floats of the 10- and 11-bit channels, and the sRGB
// transfer function with its 8-bit table forms.
#pragma once

#include <cstdint>

// Rounds to nearest even; overflow gives infinity, every NaN 0x7FFF.
uint16_t KZMath_FloatToHalf(float value);

// A small float of total_bits with the given mantissa and exponent widths
// (a sign bit when they leave room). The mantissa is truncated; a negative
// value without a sign bit gives 0.
uint32_t KZMath_PackSmallFloat(float value, uint32_t total_bits, uint32_t mantissa_bits, uint32_t exponent_bits);
float KZMath_UnpackSmallFloat(uint32_t value, uint32_t total_bits, uint32_t mantissa_bits, uint32_t exponent_bits);

// The sRGB transfer function and its inverse on 0-1 values.
float KZMath_SrgbEncode(float linear);
float KZMath_SrgbDecode(float encoded);

// Table forms for 8-bit channels: a linear value to its encoded byte, and an
// encoded byte to its linear value.
uint8_t KZMath_SrgbEncodeByte(float linear);
float KZMath_SrgbDecodeByte(uint8_t encoded);
