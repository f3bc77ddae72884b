#include "basketball/ai/ai_difficulty.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_world.h"
#include "common/settings/gamesettings.h"

namespace {
constexpr float kFrozenSeconds = 360000.0f;
}  // namespace

float AI_GetDifficultyFraction() { return std::clamp(GameSettings_GetDifficulty(), 0.0f, 1.0f); }

float AI_EvaluateDifficultyCurve(const float curve[5]) {
    return AI_EvaluateDifficultyCurveAt(curve, AI_GetDifficultyFraction());
}

float AI_EvaluateDifficultyCurveAt(const float curve[5], float fraction) {
    if (fraction <= 0.0f) return curve[0];
    if (fraction >= 1.0f) return curve[4];
    const auto i = static_cast<int>(std::floor(4.0f * fraction));
    return curve[i] + (curve[i + 1] - curve[i]) * (4.0f * fraction - static_cast<float>(i));
}

void AI_FreezeWorldTime(AI_TIME_SCALE_RECORD* record) {
    record->slow_motion_active = 1;
    record->spare = 1;
    record->slow_scale = 0.0f;
    record->time_left = kFrozenSeconds;
    record->length = kFrozenSeconds;
    record->ease_in = 0.0f;
    record->ease_out = 0.0f;
    record->ease_out_elapsed = 0.0f;
}

void AI_UnfreezeWorldTime(AI_TIME_SCALE_RECORD* record) {
    record->time_left = 0.0f;
    record->spare = 0;
}
