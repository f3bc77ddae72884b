#include "basketball/specialevents/ease.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

float Anm_EaseProgress(float elapsed, float duration, int mode) {
    if (std::fabs(duration) < FLT_EPSILON) return 1.0f;
    // Held before shaping: a negative fraction would give the square root a
    // negative argument.
    float p = std::clamp(elapsed / duration, 0.0f, 1.0f);
    switch (mode) {
        case EASE_LINEAR: return p;
        case EASE_QUADRATIC: return p * p;
        case EASE_SQUARE_ROOT: return std::sqrt(p);
        case EASE_SMOOTHSTEP: return p * p * (3.0f - 2.0f * p);
        default: return 1.0f;
    }
}

float Mvs_EaseFraction(float elapsed, float duration, int mode) { return Anm_EaseProgress(elapsed, duration, mode); }
