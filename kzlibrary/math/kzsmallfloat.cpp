#include "kzlibrary/math/kzsmallfloat.h"

#include <bit>
#include <cmath>

float KZMath_HalfToFloat(uint16_t half)
{
    return KZMath_SmallFloatToFloat(half, 16, 10, 5, 15);
}

float KZMath_SmallFloatToFloat(uint32_t bits, uint32_t total_bits, uint32_t mantissa_bits,
                               uint32_t exponent_bits, int32_t exponent_bias)
{
    const uint32_t mantissa = bits & ((1u << mantissa_bits) - 1u);
    const uint32_t exponent = (bits >> mantissa_bits) & ((1u << exponent_bits) - 1u);
    const bool has_sign = total_bits > mantissa_bits + exponent_bits;
    const bool negative = has_sign && ((bits >> (mantissa_bits + exponent_bits)) & 1u) != 0;
    const uint32_t exponent_max = (1u << exponent_bits) - 1u;
    float magnitude;
    if (exponent == exponent_max)
    {
        if (mantissa != 0)
            return std::bit_cast<float>(0x7FFFFFFFu);
        magnitude = INFINITY;
    }
    else if (exponent == 0)
    {
        magnitude = std::ldexp(static_cast<float>(mantissa), 1 - exponent_bias - static_cast<int>(mantissa_bits));
    }
    else
    {
        const float significand = static_cast<float>((1u << mantissa_bits) | mantissa);
        magnitude = std::ldexp(significand, static_cast<int>(exponent) - exponent_bias - static_cast<int>(mantissa_bits));
    }
    return negative ? -magnitude : magnitude;
}

uint32_t KZMath_FloatToSmallFloat(float value, uint32_t total_bits, uint32_t mantissa_bits,
                                  uint32_t exponent_bits, int32_t exponent_bias)
{
    const bool has_sign = total_bits > mantissa_bits + exponent_bits;
    if (std::isnan(value) || (!has_sign && value < 0.0f) || value == 0.0f)
        return 0;
    const uint32_t sign = (has_sign && value < 0.0f) ? 1u << (mantissa_bits + exponent_bits) : 0u;
    const double magnitude = std::fabs(static_cast<double>(value));
    const int exponent_field_max = (1 << exponent_bits) - 2;  // all ones is infinity
    const uint32_t mantissa_mask = (1u << mantissa_bits) - 1u;
    const uint32_t largest = (static_cast<uint32_t>(exponent_field_max) << mantissa_bits) | mantissa_mask;

    if (std::isinf(magnitude))
        return sign | largest;
    int binary_exponent = 0;
    std::frexp(magnitude, &binary_exponent);  // magnitude = f × 2^e, f in [0.5, 1)
    int field = binary_exponent - 1 + exponent_bias;
    if (field > exponent_field_max)
        return sign | largest;
    if (field < 1)
    {
        // Subnormal: the value in units of the smallest subnormal, truncated.
        const double units = std::ldexp(magnitude, exponent_bias - 1 + static_cast<int>(mantissa_bits));
        return sign | static_cast<uint32_t>(units);
    }
    const double scaled = std::ldexp(magnitude, static_cast<int>(mantissa_bits) - (binary_exponent - 1));
    const uint32_t mantissa = static_cast<uint32_t>(scaled) & mantissa_mask;  // truncation
    return sign | (static_cast<uint32_t>(field) << mantissa_bits) | mantissa;
}
