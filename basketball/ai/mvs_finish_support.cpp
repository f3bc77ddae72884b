#include "basketball/ai/mvs_finish_support.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "basketball/ai/shot_helpers.h"
#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/injurytypes.h"
#include "basketball/ai/mvs_scoring_state.h"
#include "basketball/ai/mvs_state_catalogue.h"
#include "basketball/ai/player_queries.h"
#include "basketball/ai/rangemap.h"
#include "basketball/ai/shot_services.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/roster/bodymeasures.h"
#include "qbl/roster/player.h"

namespace {

constexpr float kFinishInfinity = std::numeric_limits<float>::infinity();
constexpr float kFinishBigHeight = 205.64f;
constexpr float kFinishBigWeight = 221.0f;
constexpr float kFinishTallHeight = 195.48f;
constexpr float kFinishCmToFeet = 0.0328084f;
constexpr float kFinishCollectRadiusSquared = 301005.88f;  // 548.64 cm
constexpr int32_t kFinishBlockRequest = 125;
constexpr float kFinishDunkTooFar = 91.44f;
constexpr float kFinishFarDunkChance = 0.1f;
constexpr float kFinishGravity = 975.36f;
constexpr float kFinishRimRadius = 23.495f;
constexpr float kFinishRimHeight = 304.165f;
constexpr float kFinishNearBasket = 182.88f;
constexpr float kFinishBlockerMargin = 15.24f;
constexpr int32_t kFinishPathAngle = 12743;
constexpr float kFinishNearBlockRadius = 152.4f;

AI_PLAYER* FinishPlayer(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    return qbl ? qbl->AsPlayer() : nullptr;
}

bool FinishIsAirborne(AI_ACTOR* actor) {
    const MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    return data && (data->qbl_flags & MVS_QBL_AIRBORNE);
}

float FinishPlayerHeight(AI_ACTOR* actor) { return Player_GetHeight(AI_GetActorPlayerData(actor)); }

// Whether the point lies in the cone from `from` along the unit floor
// direction (dx, dz), radius r0 at its start growing by `widening` per cm.
bool FinishInCone(const KZVECTOR4& from, float dx, float dz, float r0, float length, float widening,
                  const KZVECTOR4& point) {
    const float px = point.x - from.x;
    const float pz = point.z - from.z;
    const float along = px * dx + pz * dz;
    if (along < 0.0f || along > length) return false;
    const float across = std::fabs(px * dz - pz * dx);
    return across <= r0 + along * widening;
}

}  // namespace

uint32_t Mvs_GetDunkRatingClass(int32_t rating) {
    if (rating >= 85) return 14;
    if (rating >= 65) return 6;
    if (rating >= 26) return 2;
    return 1;
}

int32_t Mvs_SizeClassFor(float height, float weight) {
    if (height >= kFinishBigHeight && weight >= kFinishBigWeight) return 2;
    return height >= kFinishTallHeight ? 1 : 0;
}

int32_t Mvs_GetSizeClass(AI_ACTOR* player) {
    const PLAYERDATA* data = AI_GetActorPlayerData(player);
    if (!data) return 0;
    return Mvs_SizeClassFor(Player_GetHeight(data), data->Weight);
}

bool Mvs_IsBigPlayer(AI_ACTOR* player) { return Mvs_GetSizeClass(player) == 2; }

bool Mvs_IsWithinEightFeet(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    if (!qbl) return false;
    const float scale = actor->stride_scale > 0.0f ? actor->stride_scale : 1.0f;
    return Actor_GetDistanceTo(actor, AI_GetTeamBasketPosition(qbl)) / scale * kFinishCmToFeet < 8.0f;
}

bool Mvs_IsFreeDefender(AI_ACTOR* actor) {
    if (!actor || FinishIsAirborne(actor) || AI_ActorHasBall(actor)) return false;
    MVS_STATE* state = Mvs_GetCurrentState(actor);
    const int32_t type = state ? state->GetStateType() : 0;
    // Collision reactions (64), passes (43) and steals (80) keep him busy.
    if (type == 43 || type == 80 || type == 64) return false;
    const MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    return !data || data->motion_mode_type == 0;
}

bool Mvs_WillContestShot(AI_ACTOR* defender) {
    if (!defender) return false;
    const CON_CONTROLLER* controller = defender->controller;
    if (controller && (controller->input.request == kFinishBlockRequest ||
                       ConQueue_Contains(controller, kFinishBlockRequest)))
        return true;
    MVS_STATE* state = Mvs_GetCurrentState(defender);
    if (state && !FinishIsAirborne(defender) && state->IsKindOf(MVS_BLOCK_BASE_STATE::ClassId)) return true;
    if (state && state->IsKindOf(MVS_CONTACT_SHOT_DEFENSE_STATE::ClassId)) return true;
    if (Shot_IsUserDriven(defender)) return false;
    AI_PLAYER* player = FinishPlayer(defender);
    if (!player) return false;
    const float rating =
        (AI_GetPlayerAttribute(player, 21) + 2.0f * AI_GetPlayerAttribute(player, 27)) / 3.0f;
    const float will = RangeMap_Evaluate(RANGE_MAP{0.4f, 0.2f, 0.9f, 0.7f}, rating);
    const AI_CLOCK* clock = AI_GetGameClock();
    return will > MvsActorData_GetReactionNoise(defender->motion_data, clock ? clock->time : 0.0);
}

void Mvs_CollectShotDefenders(AI_ACTOR* shooter, FINISH_SITUATION* situation) {
    situation->defender_count = 0;
    AI_TEAM* opponents = Shot_GetOpposingTeam(shooter);
    if (!opponents) return;
    const int32_t shooter_class = Mvs_GetSizeClass(shooter);
    const uint32_t to_basket = Actor_GetHeadingTo(shooter, AI_GetTeamBasketPosition(shooter->AsQblActor()));
    for (AI_PLAYER* p = opponents->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate) {
        if (situation->defender_count >= FINISH_MAX_DEFENDERS) break;
        if (!Mvs_IsFreeDefender(p)) continue;
        if (Shot_FloorDistanceSquared(p->position, shooter->position) > kFinishCollectRadiusSquared) continue;
        if (shooter_class == 2 && Mvs_GetSizeClass(p) == 0) continue;
        const uint32_t heading = Actor_GetHeadingTo(shooter, p->position);
        FINISH_DEFENDER& entry = situation->defenders[situation->defender_count++];
        entry.defender = p;
        entry.body_heading = Mvs_GetActorDirection(p);
        entry.heading_from_shooter = AI_AngleDifference(heading, to_basket);
        entry.court_heading = AI_AngleDifference(heading, 0);
        entry.contests = Mvs_WillContestShot(p) ? 1 : 0;
        entry.user_controlled = Shot_IsUserDriven(p) ? 1 : 0;
        entry.pair_measure = std::sqrt(Shot_FloorDistanceSquared(p->position, shooter->position));
    }
}

bool Mvs_IsLaneClear(AI_ACTOR* actor, float start_radius, float length, float widening) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    if (!qbl) return true;
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(qbl);
    float dx = basket.x - actor->position.x;
    float dz = basket.z - actor->position.z;
    const float norm = std::sqrt(dx * dx + dz * dz);
    if (norm <= 0.0f) return true;
    dx /= norm;
    dz /= norm;
    for (int32_t side = 0; side < 2; ++side) {
        AI_TEAM* team = AI_GetTeam(side);
        if (!team) continue;
        for (AI_PLAYER* p = team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate) {
            if (p == actor) continue;
            const bool teammate = p->team == qbl->team;
            const bool busy = p->motion_data && (p->motion_data->flags & MVS_FLAG_REQUEST_LOCK);
            if (teammate && !busy) continue;
            if (FinishInCone(actor->position, dx, dz, start_radius, length, widening, p->position)) return false;
        }
    }
    return true;
}

bool Mvs_IsChaserBehind(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    AI_TEAM* opponents = Shot_GetOpposingTeam(actor);
    if (!qbl || !opponents) return false;
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(qbl);
    const uint32_t to_basket = Actor_GetHeadingTo(actor, basket);
    float dx = actor->position.x - basket.x;
    float dz = actor->position.z - basket.z;
    const float norm = std::sqrt(dx * dx + dz * dz);
    if (norm <= 0.0f) return false;
    dx /= norm;
    dz /= norm;
    constexpr float kLength = 243.84f;
    constexpr float kStart = 60.96f;
    const float widening = (106.68f - kStart) / kLength;
    for (AI_PLAYER* p = opponents->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate) {
        if (!FinishInCone(actor->position, dx, dz, kStart, kLength, widening, p->position)) continue;
        const bool facing = std::abs(AI_AngleDifference(Mvs_GetActorDirection(p), to_basket)) < 10923;
        const float speed = std::sqrt(p->velocity.x * p->velocity.x + p->velocity.z * p->velocity.z);
        const bool moving = speed > 0.0f &&
                            std::abs(AI_AngleDifference(AI_HeadingOf(p->velocity.x, p->velocity.z), to_basket)) < 10923;
        if (facing && moving) return true;
    }
    return false;
}

float FinishSearch_GetStartTime(const FINISH_SITUATION* situation, float distance, float near_distance,
                                float far_distance, float near_time, float far_time, float last_time) {
    float start = near_time;
    if (near_time < far_time && near_distance < far_distance) {
        const float u = (distance - near_distance) / (far_distance - near_distance);
        start = far_time + (near_time - far_time) * u;
        start = std::fmin(std::fmax(start, near_time), far_time);
    }
    if (situation && situation->time_limit > 0.0f)
        start = std::fmax(start, std::fmin(last_time - situation->time_limit, last_time - 0.17f));
    return start;
}

float Layup_ComputeContactValue(AI_ACTOR* actor, float value, uint32_t flags) {
    (void)actor;
    const float u = std::fmin(std::fmax((value - 0.3f) * 1.5384616f, 0.0f), 1.0f);
    const float w = 1.0f - u;
    float best = w * 0.4f + u * 0.1f;
    if (flags & 2) best = std::fmax(best, w * 0.7f + u * 0.4f);
    if (flags & 4) best = std::fmax(best, u * 1.2f + w * 1.5f);
    if (flags & 8) best = std::fmax(best, u * 1.9f + w * 2.1f);
    if (flags & 16) best = std::fmax(best, 2.1f);
    if (flags & 1) best += 0.4f;
    return best;
}

DUNK_RELEASE_DECISION Dunk_DecideRelease(float ball_distance_to_basket, float make_chance, float roll) {
    if (ball_distance_to_basket >= kFinishDunkTooFar) return {true, false, kFinishFarDunkChance};
    return {false, roll < make_chance, make_chance};
}

float Jump_SolveLaunch(float* out_vertical_speed, float top_height, float start_height, float end_height,
                       float gravity) {
    const float g = std::fabs(gravity);
    const float rise = std::fmax(top_height - start_height, 0.0f);
    const float v = std::sqrt(rise * 2.0f * g);
    if (out_vertical_speed) *out_vertical_speed = v;
    const float fall = top_height - end_height;
    if (fall < 0.0f || g <= 0.0f) return g > 0.0f ? v / g : 0.0f;
    return v / g + std::sqrt(2.0f * fall / g);
}

float Finish_SolveTakeOffFlight(float* out_vertical_speed, float start_height, float target_height, float rise) {
    // v^2 = 2 g' (rise + target - start) with g' = 975.36: the hips reach
    // the target with some of the rise still to come.
    const float lift = std::fmax(rise + target_height - start_height, 0.0f);
    const float v = std::sqrt(2.0f * kFinishGravity * lift);
    if (out_vertical_speed) *out_vertical_speed = v;
    // start + v t - g'/2 t^2 = target, the later root; a take-off that
    // starts at or above the target has no rise to solve and flies to
    // its apex.
    if (target_height <= start_height) return v / kFinishGravity;
    const float disc = v * v - 2.0f * kFinishGravity * (target_height - start_height);
    if (disc < 0.0f) return v / kFinishGravity;
    return (v + std::sqrt(disc)) / kFinishGravity;
}

KZVECTOR4 Rim_GetEdgePoint(const KZVECTOR4& point, int32_t positive_basket) {
    const float basket_z = CourtGeometry_Get()->BasketZ * (positive_basket ? 1.0f : -1.0f);
    const float x = point.x;
    const float z = point.z - basket_z;
    const float length = std::sqrt(x * x + z * z);
    if (length <= 0.0f) return {kFinishRimRadius, 0.0f, 0.0f, 1.0f};
    return {x / length * kFinishRimRadius, 0.0f, z / length * kFinishRimRadius, 1.0f};
}

float Finish_IsPathBlocked(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    AI_TEAM* opponents = Shot_GetOpposingTeam(actor);
    if (!qbl || !opponents) return 0.0f;
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(qbl);
    const float to_basket_squared = Shot_FloorDistanceSquared(actor->position, basket);
    const bool near = to_basket_squared <= kFinishNearBasket * kFinishNearBasket;
    const uint32_t heading = Actor_GetHeadingTo(actor, basket);
    const float height = FinishPlayerHeight(actor);
    bool counted = false;
    for (AI_PLAYER* p = opponents->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate) {
        const float d = Shot_FloorDistanceSquared(actor->position, p->position);
        const bool counts = near ? d <= kFinishNearBlockRadius * kFinishNearBlockRadius
                                 : d < to_basket_squared &&
                                       std::abs(AI_AngleDifference(Actor_GetHeadingTo(actor, p->position), heading)) <
                                           kFinishPathAngle;
        if (!counts) continue;
        if (FinishPlayerHeight(p) > height + kFinishBlockerMargin) return kFinishInfinity;
        counted = true;
    }
    if (!counted) return 0.0f;
    AI_PLAYER* player = FinishPlayer(actor);
    const float rating = player ? std::floor(AI_GetPlayerAttribute(player, 29) * 100.0f) / 100.0f : 0.0f;
    const float chance = RangeMap2_Evaluate(RANGE_MAP2{0.5f, 0.0f, 0.7f, 0.3f, 0.99f, 0.8f}, rating);
    return Shot_RandomUnit() >= chance ? kFinishInfinity : 0.0f;
}

bool Shot_HasFlag10(AI_ACTOR* actor) {
    const MVS_SHOT_RECORD* record = Mvs_GetShotRecord(actor);
    return record && (record->flags & 0x10u);
}

int32_t Shot_GetKindCode(uint32_t flags) {
    return ((flags & 0xf0u) != 0x10u ? 1 : 0) + 2 * static_cast<int32_t>((flags >> 22) & 0xfu);
}
