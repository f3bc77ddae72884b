#include "basketball/ai/attribute_curves.h"

#include <algorithm>
#include <iterator>

#include "basketball/ai/ai_difficulty.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/arena/arena_hooks.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/ratings.h"

namespace {

constexpr MATH_POINT kCurveA[] = {{0, 1}, {1, 0}};
constexpr MATH_POINT kCurveB[] = {{0, -1}, {0.5f, 0}, {1, 1}};
constexpr MATH_POINT kCurveC[] = {{0, 0}, {50, 0.6f}, {75, 0.85f}, {99, 1}};
constexpr MATH_POINT kCurveD[] = {{0, 0}, {5, 0.3f}, {50, 0.7f}, {99, 0.99f}};
constexpr MATH_POINT kCurveE[] = {{0, 0}, {50, 0.3f}, {99, 0.6f}};
constexpr MATH_POINT kCurveF[] = {{0, 0}, {0.5f, 1}, {1, 1.5f}};
constexpr MATH_POINT kCurveG[] = {{0, 0.001f}, {50, 0.0125f}, {75, 0.025f}, {90, 0.05f}, {100, 0.1f}};
constexpr MATH_POINT kCurveH[] = {{0, 0.2f}, {25, 0.5f}, {50, 0.7f}, {75, 0.8f}, {90, 0.9f}, {100, 1}};
constexpr MATH_POINT kCurveI[] = {{0, 0.7f}, {25, 0.8f}, {50, 0.85f}, {75, 0.9f}, {90, 0.95f}, {100, 1}};

struct ATTRIBUTE_CURVE_ENTRY {
    const MATH_POINT* points;
    int32_t count;
};
constexpr ATTRIBUTE_CURVE_ENTRY kCurves[AI_CURVE_COUNT] = {
    {kCurveA, 2}, {kCurveB, 3}, {kCurveC, 4}, {kCurveD, 4}, {kCurveE, 3},
    {kCurveF, 3}, {kCurveG, 5}, {kCurveH, 6}, {kCurveI, 6},
};

constexpr float kDifficultyOffsets[5] = {-15.0f, 0.0f, 10.0f, 20.0f, 30.0f};
constexpr int32_t kTuningSlider48 = 48;
constexpr int32_t kTuningSlider51 = 51;
constexpr int kModeKindSix = 6;

int32_t AttributeCurves_SideOf(const AI_PLAYER* player) {
    const AI_TEAM* team = player ? player->team : nullptr;
    return team && team->coaching_record && (team->coaching_record[0] & 1u) ? 1 : 0;
}

// The roster attribute as the player's side slider scales it.
float AttributeCurves_ScaledRating(const AI_PLAYER* player, int32_t attribute) {
    const int rating = player && player->roster_record ? Player_GetRating(player->roster_record, attribute) : 0;
    return TuneData_ScaleRatingBySideSlider(AttributeCurves_SideOf(player), static_cast<float>(rating));
}

}  // namespace

const MATH_POINT* AI_GetAttributeCurve(int32_t curve, int32_t* count) {
    if (curve < 0 || curve >= AI_CURVE_COUNT) {
        if (count) *count = 0;
        return nullptr;
    }
    if (count) *count = kCurves[curve].count;
    return kCurves[curve].points;
}

float AI_EvaluateAttributeCurve(int32_t curve, float x) {
    int32_t count = 0;
    const MATH_POINT* points = AI_GetAttributeCurve(curve, &count);
    return points ? Math_LookupPiecewiseLinear(x, points, count) : 0.0f;
}

float AI_GetAttributeDifficultyOffset() {
    return AI_EvaluateDifficultyCurveAt(kDifficultyOffsets, AI_GetDifficultyFraction());
}

float AI_GetSliderScaledAttribute107(AI_PLAYER* player) { return AttributeCurves_ScaledRating(player, 107); }

float AI_GetSlider48Weight(AI_PLAYER* player) {
    (void)player;
    return AI_EvaluateAttributeCurve(AI_CURVE_A, TuneData_GetSlider(kTuningSlider48));
}

float AI_AddSlider48Bias(AI_PLAYER* player, float x) {
    (void)player;
    return std::clamp(x + AI_EvaluateAttributeCurve(AI_CURVE_B, TuneData_GetSlider(kTuningSlider48)), 0.0f, 0.99f);
}

float AI_GetAttributeChance124(AI_PLAYER* player) {
    return AI_EvaluateAttributeCurve(AI_CURVE_C, AttributeCurves_ScaledRating(player, 124));
}

float AI_GetAttributeChance124ForMode(AI_PLAYER* player) {
    const int32_t curve = GameMode_GetSetupMode() == kModeKindSix ? AI_CURVE_D : AI_CURVE_E;
    return AI_EvaluateAttributeCurve(curve, AttributeCurves_ScaledRating(player, 124));
}

float AI_ScaleBySlider51(AI_PLAYER* player, float x) {
    (void)player;
    return std::min(x * AI_EvaluateAttributeCurve(AI_CURVE_F, TuneData_GetSlider(kTuningSlider51)), 1.0f);
}

float AI_GetAttributeChance128(AI_PLAYER* player) {
    return AI_EvaluateAttributeCurve(AI_CURVE_G, AttributeCurves_ScaledRating(player, 128));
}

float AI_GetAttributeChance129(AI_PLAYER* player) {
    return AI_EvaluateAttributeCurve(AI_CURVE_H,
                                     AttributeCurves_ScaledRating(player, 129) + AI_GetAttributeDifficultyOffset());
}

float AI_GetAttributeChance129Floor(AI_PLAYER* player) {
    return AI_EvaluateAttributeCurve(AI_CURVE_I,
                                     AttributeCurves_ScaledRating(player, 129) + AI_GetAttributeDifficultyOffset());
}
