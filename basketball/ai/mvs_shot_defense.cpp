#include "basketball/ai/mvs_shot_defense.h"

#include <cmath>

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/rangemap.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"

namespace {

constexpr float kDefenseGameMinutes = 48.0f;
constexpr int32_t kDefenseFoulTuningRule = 14;
constexpr float kDefenseAwayFromBasketSquared = 8361.274f;  // 91.44 cm
constexpr float kDefenseContestWindow = 0.15f;
constexpr uint32_t kDefenseNoContestFlags = 0x2u | 0x8u | 0x10u;
constexpr float kDefenseNearBasket = 304.8f;

// A piecewise-linear curve over sorted points, flat outside them.
float DefenseCurve(const float (*points)[2], int32_t count, float x) {
    if (x <= points[0][0]) return points[0][1];
    for (int32_t i = 1; i < count; ++i) {
        if (x <= points[i][0]) {
            const float u = (x - points[i - 1][0]) / (points[i][0] - points[i - 1][0]);
            return points[i - 1][1] + (points[i][1] - points[i - 1][1]) * u;
        }
    }
    return points[count - 1][1];
}

float DefenseFoulTuning(AI_TEAM* team) {
    (void)team;
    const int32_t value = GameType_GetRuleValue(kDefenseFoulTuningRule);
    return value > 0 ? static_cast<float>(value) / 100.0f : 0.5f;
}

}  // namespace

float Foul_ComputeTeamFoulBudget(float tuning, float minutes, int32_t team_fouls) {
    const float lo = RangeMap2_Evaluate(RANGE_MAP2{0.0f, 2.0f, 0.5f, 7.5f, 1.0f, 20.0f}, tuning) * minutes /
                     kDefenseGameMinutes;
    const float hi = RangeMap2_Evaluate(RANGE_MAP2{0.0f, 4.0f, 0.5f, 15.0f, 1.0f, 40.0f}, tuning) * minutes /
                     kDefenseGameMinutes;
    if (hi == lo) return 0.0f;
    const float budget = 1.0f - (static_cast<float>(team_fouls) + 0.5f - lo) / (hi - lo);
    if (std::isnan(budget)) return 0.0f;
    return std::fmin(std::fmax(budget, 0.0f), 1.0f);
}

float Foul_GetTeamFoulBudget(AI_TEAM* team) {
    if (!team) return 1.0f;
    const float length = GameClock_GetPeriodLength();
    const int period = GameClock_GetPeriod();
    const float elapsed = length - GameClock_GetPeriodTimeLeft();
    const float minutes = (elapsed + static_cast<float>(period > 0 ? period - 1 : 0) * length) / 60.0f;
    const int32_t fouls = team->game_record ? team->game_record->period_fouls : 0;
    return Foul_ComputeTeamFoulBudget(DefenseFoulTuning(team), minutes, fouls);
}

float Foul_GetShootingFoulChance(AI_ACTOR* defender, uint32_t flags) {
    float b = 0.0f;
    float c;
    if (flags & 1u) {
        b = 0.25f;
        c = 0.1f;
    } else {
        c = (flags & 2u) ? 0.5f : 0.1f;
        if (flags & 4u) c = std::fmax(c, 0.7f);
        if (flags & 8u) c = std::fmax(c, 1.0f);
        if (flags & 0x10u) return 1.0f;
    }
    if (c >= 1.0f) return 1.0f;
    AI_QBL_ACTOR* qbl = defender ? defender->AsQblActor() : nullptr;
    AI_TEAM* team = qbl ? qbl->team : nullptr;
    const float tuning = RangeMap2_Evaluate(RANGE_MAP2{0.0f, 0.0f, 0.7f, 1.0f, 1.0f, 1.6f}, DefenseFoulTuning(team));
    return (tuning + Foul_GetTeamFoulBudget(team)) * (b + c) / 2.0f;
}

float Shot_GetContestHeightScale(float shooter_height, float contester_height) {
    static const float kPoints[3][2] = {{-20.32f, 1.0f}, {0.0f, 1.0f}, {20.32f, 0.8f}};
    return DefenseCurve(kPoints, 3, shooter_height - contester_height);
}

bool Ball_IsAwayFromTeamBasket(AI_ACTOR* actor, const float ball[3]) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    if (!qbl) return false;
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(qbl);
    const float dx = ball[0] - basket.x;
    const float dz = ball[2] - basket.z;
    return dx * dx + dz * dz >= kDefenseAwayFromBasketSquared;
}

bool ContactDefense_ShouldRequestContest(bool port_bound, bool command_pending, bool contest_asked,
                                         uint32_t shot_flags, float time_to_release) {
    return port_bound && !command_pending && contest_asked && !(shot_flags & kDefenseNoContestFlags) &&
           time_to_release < kDefenseContestWindow;
}

int32_t Mvs_RemapShotKindFor(int32_t kind, const SHOT_REMAP_FACTS& f) {
    const bool dunk_side = f.button_flag && f.kind_in_2_to_4;
    if (kind == 22) return dunk_side ? 32 : 28;
    if (kind == 26) {
        if (!f.dunk_approach && !f.after_post_up_near) return 28;
        if (f.flag_argument) return 41;
    }
    if (kind == 32 && f.ai_dunk_choice) return 34;
    if ((kind == 37 || kind == 38) && f.kind_in_2_to_4 && f.button_flag && f.open_lane_dunk) return 32;
    const bool near_kind = kind == 26 || kind == 27 || (kind >= 41 && kind <= 44);
    if (near_kind && f.distance < kDefenseNearBasket) return dunk_side ? 32 : 28;
    return kind;
}

float Dribble_ComputePlayRate(float handling, float size, float speed_slider, bool fixed_rate_node) {
    if (fixed_rate_node) return 1.0f;
    static const float kHandling[3][2] = {{0.25f, 0.8f}, {0.75f, 0.95f}, {0.9f, 1.0f}};
    static const float kSize[4][2] = {{0.9f, 0.9f}, {0.95f, 1.0f}, {1.05f, 1.0f}, {1.17f, 1.1f}};
    const float a = DefenseCurve(kHandling, 3, handling);
    const float b = DefenseCurve(kSize, 4, size);
    const float d = RangeMap2_Evaluate(RANGE_MAP2{0.0f, 0.8333f, 0.5f, 1.0f, 1.0f, 1.2f}, speed_slider);
    return std::fmin(std::fmax(d * a / b, 0.87f), 1.07f);
}
