#include "basketball/ai/defense_screen_reads.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "basketball/ai/actor_queries.h"
#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/defense_pressure.h"
#include "basketball/ai/double_team_services.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/guard_adjust.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/offense_play_services.h"
#include "basketball/ai/player_choice_services.h"

namespace {

constexpr int32_t kReadsPostUpType = 34;
constexpr float kReadsTargetMargin = 152.4f;
constexpr int32_t kReadsHalfTurn = 0x8000;

const DEFENSE_TUNING kDefenseTuningDefaults = {
    {{-91.44f, 243.84f, 0.5f, 182.88f, 10923, 152.4f}, {-152.4f, 304.8f, 0.5f, 182.88f, 10923, 152.4f}},
    {{76.2f, 2.0f, 152.4f, 1.0f, 396.24f, 0.0f},
     {60.96f, 2.0f, 121.92f, 1.0f, 243.84f, 0.0f},
     {45.72f, 2.0f, 91.44f, 1.0f, 152.4f, 0.0f}},
    {60.96f, 0.0f, 243.84f, 1.0f, 548.64f, 0.0f},
    {30.0f, 0.0f, 90.0f, 30.0f, 180.0f, 45.0f},
};

DEFENSE_TUNING g_defense_tuning = kDefenseTuningDefaults;

float ReadsLength(float x, float z) { return std::hypot(x, z); }

// The velocity component of the actor toward the point.
float ReadsSpeedToward(const AI_ACTOR* actor, const KZVECTOR4& point) {
    const float dx = point.x - actor->position.x;
    const float dz = point.z - actor->position.z;
    const float length = ReadsLength(dx, dz);
    return length > 0.0f ? (actor->velocity.x * dx + actor->velocity.z * dz) / length : 0.0f;
}

bool ReadsHoldsBall(AI_ACTOR* player) { return player != nullptr && AI_GetGameBallHoldingPlayer() == player; }

bool ReadsFacesScreener(AI_ACTOR* screened, AI_ACTOR* screener, const DEFENSE_SCREEN_TUNING& tuning) {
    const float speed = ReadsLength(screened->velocity.x, screened->velocity.z);
    const uint32_t heading = speed > tuning.runningHeadingSpeed
                                 ? AI_HeadingOf(screened->velocity.x, screened->velocity.z)
                                 : Mvs_GetActorDirection(screened) & 0xFFFFu;
    const uint32_t toward = AI_HeadingOf(screener->position.x - screened->position.x,
                                         screener->position.z - screened->position.z);
    return std::abs(AI_AngleDifference(toward, heading)) <= tuning.headingTolerance;
}

bool ReadsScreenerHeadsAway(AI_ACTOR* screener, AI_ACTOR* screened) {
    AI_QBL_ACTOR* qbl = screener->AsQblActor();
    AI_PLAYER* player = qbl ? qbl->AsPlayer() : nullptr;
    const KZVECTOR4 target = player ? Mvs_GetMovementTarget(player) : screener->position;
    const float to_target = ReadsLength(target.x - screener->position.x, target.z - screener->position.z);
    const float to_screened =
        ReadsLength(screened->position.x - screener->position.x, screened->position.z - screener->position.z);
    return to_target - to_screened >= kReadsTargetMargin;
}

bool ReadsDefenderFollowsToBasket(AI_ACTOR* defender, AI_ACTOR* screened, const DEFENSE_SCREEN_TUNING& tuning) {
    KZVECTOR4 to_basket{};
    AI_GetVectorToAttackedBasket(screened, &to_basket);
    const float length = ReadsLength(to_basket.x, to_basket.z);
    if (length <= 0.0f) return false;
    const float along = (defender->velocity.x * to_basket.x + defender->velocity.z * to_basket.z) / length;
    return along >= tuning.basketLineSpeed;
}

// The team's bound opponents, else the other of the game's two teams.
AI_TEAM* ReadsOpponentsOf(const AI_TEAM* team) {
    if (team == nullptr) return nullptr;
    if (team->opponent != nullptr) return team->opponent;
    return AI_GetTeam(0) == team ? AI_GetTeam(1) : AI_GetTeam(0);
}

bool ReadsEngaged(AI_ACTOR* screener, AI_ACTOR* teammate) {
    AI_ACTOR* defender = teammate ? AI_GetPlayerMatchedAgainst(teammate) : nullptr;
    return defender != nullptr && ScreenDefense_IsScreenEngaged(AI_GetPlayerMatchedAgainst(screener), screener,
                                                                teammate, defender, 0);
}

}  // namespace

DEFENSE_TUNING* Defense_GetTuning() { return &g_defense_tuning; }
void Defense_ResetTuning() { g_defense_tuning = kDefenseTuningDefaults; }

bool ScreenDefense_IsScreenEngaged(AI_ACTOR* screener_defender, AI_ACTOR* screener, AI_ACTOR* screened,
                                   AI_ACTOR* screened_defender, int32_t strict) {
    (void)screener_defender;
    if (screener == nullptr || screened == nullptr || screened_defender == nullptr) return false;
    if (screened_defender == Transition_GetFirstDefender()) return true;
    const DEFENSE_SCREEN_TUNING& tuning = g_defense_tuning.screen[strict ? 1 : 0];
    const bool with_ball = ReadsHoldsBall(screened);
    if (!with_ball && !ReadsFacesScreener(screened, screener, tuning)) return false;
    if (ReadsSpeedToward(screened, screener->position) < tuning.minApproachSpeed) return false;
    if (ReadsSpeedToward(screened_defender, screener->position) < tuning.minApproachSpeed) return false;
    if (!with_ball) {
        if (!ReadsScreenerHeadsAway(screener, screened)) return false;
        if (!ReadsDefenderFollowsToBasket(screened_defender, screened, tuning)) return false;
    }
    KZVECTOR4 ahead{};
    AI_PredictActorFloorPosition(&ahead, screened_defender, tuning.predictTime);
    return ReadsLength(ahead.x - screener->position.x, ahead.z - screener->position.z) <= tuning.catchRadius;
}

AI_ACTOR* ScreenDefense_FindScreenedTeammate(AI_ACTOR* screener_defender, AI_ACTOR* screener, AI_ACTOR* preferred) {
    AI_QBL_ACTOR* screener_actor = screener ? screener->AsQblActor() : nullptr;
    if (screener_actor == nullptr || Defense_IsExcludedFromScreenReads(screener_defender)) return nullptr;
    if (!Mvs_IsFreeMovingOrScreening(screener_actor, screener_defender == nullptr ? 1 : 0)) return nullptr;
    AI_ACTOR* nearest = AI_GetNearestTeammate(screener_actor);
    AI_ACTOR* candidate = preferred ? preferred : nearest;
    if (candidate == nullptr || Mvs_HasMotionFlagBit7(candidate)) return nullptr;
    if (ReadsEngaged(screener, candidate)) return candidate;
    if (nearest != nullptr && nearest != preferred && ReadsEngaged(screener, nearest)) return nearest;
    return nullptr;
}

float Defense_RateDriveLine(AI_ACTOR* defender, AI_ACTOR* driver, const KZVECTOR4& direction) {
    if (defender == nullptr || driver == nullptr) return -1.0f;
    const float dx = defender->position.x - driver->position.x;
    const float dz = defender->position.z - driver->position.z;
    const float ahead = dx * direction.x + dz * direction.z;
    if (ahead < 0.0f) return -1.0f;
    const float lateral = std::fabs(dx * direction.z - dz * direction.x);
    AI_ACTOR* man = AI_GetMatchupOpponent(defender);
    const int32_t level = man ? std::clamp(Def_GetPressureLevel(defender, man), 0, 4) : 1;
    const RANGE_MAP2& lateral_map = g_defense_tuning.driveLateral[level <= 2 ? 0 : level - 2];
    return RangeMap2_Evaluate(lateral_map, lateral) * RangeMap2_Evaluate(g_defense_tuning.driveAhead, ahead);
}

float Defense_GetCutoffSpeedRatio(float driver_rating, float defender_rating) {
    // A defender rated 0 for speed is as slow as the ratio allows.
    if (defender_rating <= 0.0f) return 1.5f;
    return std::clamp(driver_rating / defender_rating, 0.5f, 1.5f);
}

float Defense_RateCutoff(AI_ACTOR* defender, AI_ACTOR* driver, const RANGE_MAP2& lateral, const RANGE_MAP2& angle,
                         float look_ahead) {
    AI_QBL_ACTOR* defender_actor = defender ? defender->AsQblActor() : nullptr;
    AI_QBL_ACTOR* driver_actor = driver ? driver->AsQblActor() : nullptr;
    if (defender_actor == nullptr || driver_actor == nullptr) return 0.0f;
    if (Guard_GetStateType(driver) == kReadsPostUpType && !Mvs_PassesPostTest(driver)) look_ahead = 0.0f;
    AI_PLAYER* driver_player = driver_actor->AsPlayer();
    AI_PLAYER* defender_player = defender_actor->AsPlayer();
    const float ratio = Defense_GetCutoffSpeedRatio(driver_player ? AI_GetPlayerAttribute(driver_player, 31) : 0.0f,
                                                    defender_player ? AI_GetPlayerAttribute(defender_player, 31) : 0.0f);
    KZVECTOR4 p{}, q{};
    AI_PredictActorFloorPosition(&p, defender, look_ahead);
    AI_PredictActorFloorPosition(&q, driver, ratio * look_ahead);
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    const int32_t facing_off = AI_AngleDifference(
        Mvs_GetActorDirection(defender) & 0xFFFFu,
        AI_HeadingOf(driver->position.x - defender->position.x, driver->position.z - defender->position.z));
    const int32_t basket_off =
        AI_AngleDifference(AI_HeadingOf(basket.x - p.x, basket.z - p.z), AI_HeadingOf(q.x - p.x, q.z - p.z));
    int32_t correction = 0;
    if ((facing_off < 0 && basket_off > 0) || (facing_off > 0 && basket_off < 0)) {
        const float degrees = std::abs(facing_off) * 360.0f / 65536.0f;
        correction = static_cast<int32_t>(
            std::lround(RangeMap2_Evaluate(g_defense_tuning.cutoffFacing, degrees) * 65536.0f / 360.0f));
    }
    // How far P stands off the line from Q to the basket.
    const float lx = basket.x - q.x, lz = basket.z - q.z;
    const float line = ReadsLength(lx, lz);
    const float off_line = line > 0.0f ? std::fabs((p.x - q.x) * lz - (p.z - q.z) * lx) / line
                                       : ReadsLength(p.x - q.x, p.z - q.z);
    const float a1 = static_cast<float>(AI_GetAngleOffBasketLine(p, q));
    const float a2 = static_cast<float>(AI_GetAngleOffBasketLine(q, p));
    const float across = RangeMap2_Evaluate(lateral, off_line);
    const float result = 0.7f * across * RangeMap2_Evaluate(angle, static_cast<float>(correction) + a1) +
                         0.3f * across * RangeMap2_Evaluate(angle, static_cast<float>(correction) - a2 + kReadsHalfTurn);
    return std::max(result, 0.0f);
}

AI_ACTOR* Defense_FindOpponentInCone(AI_ACTOR* player, uint32_t heading, int32_t half_angle) {
    AI_QBL_ACTOR* qbl = player ? player->AsQblActor() : nullptr;
    AI_TEAM* opponents = ReadsOpponentsOf(qbl ? qbl->team : nullptr);
    AI_ACTOR* best = nullptr;
    float best_distance = 0.0f;
    for (AI_PLAYER* other = opponents ? opponents->player_lists[0] : nullptr; other; other = other->next_teammate) {
        const float dx = other->position.x - player->position.x;
        const float dz = other->position.z - player->position.z;
        if (std::abs(AI_AngleDifference(AI_HeadingOf(dx, dz), heading)) >= half_angle) continue;
        const float distance = dx * dx + dz * dz;
        if (best == nullptr || distance < best_distance) {
            best = other;
            best_distance = distance;
        }
    }
    return best;
}
