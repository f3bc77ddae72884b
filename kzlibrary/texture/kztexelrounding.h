// The rounding rules of the texel codecs, shared by every pixel format.
#pragma once

#include <cmath>
#include <cstdint>

// Converted toward zero after the clamp; NaN gives the low end.
inline int64_t KZTexel_ClampTruncate(float value, int64_t low, int64_t high)
{
    if (!(value > static_cast<float>(low)))
        return low;
    if (value >= static_cast<float>(high))
        return high;
    return static_cast<int64_t>(value);
}

// Rounded half to even, then clamped; NaN gives 0.
inline int64_t KZTexel_ClampRound(float value, int64_t low, int64_t high)
{
    if (std::isnan(value))
        return 0;
    return KZTexel_ClampTruncate(std::nearbyint(value), low, high);
}
