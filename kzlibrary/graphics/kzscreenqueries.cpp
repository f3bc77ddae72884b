#include "kzlibrary/graphics/kzscreenqueries.h"

#include <cmath>

extern const float KZScreen_AspectRatios[KZSCREEN_ASPECT_RATIO_COUNT] = {
    1.0f,   1.3333334f, 1.6666666f, 1.25f,      1.5f,       1.8962f, 1.7777778f, 1.6f,   2.3333333f, 1.5625f,
    0.75f,  0.6f,       0.8f,       0.6666667f, 0.5273705f, 0.5625f, 0.625f,     0.4285714f, 0.64f,
};

uint32_t KZScreen_FindAspectRatio(int32_t width, int32_t height, int32_t any_ratio)
{
    if (width <= 0 || height <= 0) return 0;
    float ratio = float(width) / float(height);
    uint32_t nearest = 0;
    float nearest_difference = std::fabs(ratio - KZScreen_AspectRatios[0]);
    for (uint32_t index = 1; index < KZSCREEN_ASPECT_RATIO_COUNT; ++index) {
        float difference = std::fabs(ratio - KZScreen_AspectRatios[index]);
        if (difference < nearest_difference) {
            nearest = index;
            nearest_difference = difference;
        }
    }
    return any_ratio || nearest_difference <= 0.01f ? nearest : 0;
}
