// The game-audio categories are not mixed yet: each keeps the level it was
// last told to reach, and nothing is faded.
#include "common/audio/categoryvolume.h"

namespace {
constexpr int32_t kAudioCategories = 32;
float g_audio_category_targets[kAudioCategories] = {};
bool g_audio_category_told[kAudioCategories] = {};
}  // namespace

void GameAudio_SetCategoryVolume(int32_t category, float level, float) {
    if (category < 0 || category >= kAudioCategories) return;
    g_audio_category_targets[category] = level;
    g_audio_category_told[category] = true;
}

void GameAudio_RestoreCategoryVolume(int32_t category, float seconds) { GameAudio_SetCategoryVolume(category, 1.0f, seconds); }

float GameAudio_GetCategoryTarget(int32_t category) {
    if (category < 0 || category >= kAudioCategories || !g_audio_category_told[category]) return 1.0f;
    return g_audio_category_targets[category];
}
