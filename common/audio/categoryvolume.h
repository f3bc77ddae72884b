// Volume levels of the game-audio categories (category 11 is the menu music).
#pragma once

#include <cstdint>

// Fades the category to the level (0..1) over the seconds.
void GameAudio_SetCategoryVolume(int32_t category, float level, float seconds);
// Fades the category back to its full level over the seconds.
void GameAudio_RestoreCategoryVolume(int32_t category, float seconds);
// The level a category was last told to reach (1 when never told).
float GameAudio_GetCategoryTarget(int32_t category);
