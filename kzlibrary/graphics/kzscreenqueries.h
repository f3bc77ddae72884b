// Small questions about the screen that the rest of the program asks.
#pragma once

#include <cstdint>

// The standard aspect ratios, indexed 0-18.
constexpr uint32_t KZSCREEN_ASPECT_RATIO_COUNT = 19;
extern const float KZScreen_AspectRatios[KZSCREEN_ASPECT_RATIO_COUNT];

// The index of the standard ratio nearest to width / height (the first on
// ties); 0 when a size is not positive, or when the nearest is more than 0.01
// away and any_ratio is 0.
uint32_t KZScreen_FindAspectRatio(int32_t width, int32_t height, int32_t any_ratio);
