#include "basketball/ai/mvs_pickup_start.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "basketball/ai/ai_actor_iterator.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/mvs_pickup_ball.h"
#include "basketball/gametypes/gametype.h"
#include "common/ai/ai_calltrace.h"

namespace {

constexpr int32_t kPickupStateType = 33;
constexpr float kPickupMinimumReach = 30.48f;
constexpr float kPickupMaximumTurn = 45.0f;
constexpr float kPickupPlacementSpeed = 60.96f;
constexpr int32_t kPickupLiveState = 10;
constexpr uint32_t kPickupHandOverFlag = 0x800000u;
// How high a standing default body reaches for a ball; the body's height
// factor (proportion 5) scales it.
constexpr float kPickupStandingReach = 243.84f;
constexpr int32_t kPickupBodyHeight = 5;

float PickupFloorDistanceTo(const AI_ACTOR* actor, const KZVECTOR4& point) {
    const float dx = point.x - actor->position.x, dz = point.z - actor->position.z;
    return std::sqrt(dx * dx + dz * dz);
}

int32_t PickupStateType(AI_ACTOR* actor) {
    MVS_STATE* state = Mvs_GetCurrentState(actor);
    return state ? state->GetStateType() : 0;
}

// The team's player nearest the ball (the team AI's own candidate choice is
// not built yet).
AI_PLAYER* PickupTeamCandidate(AI_TEAM* team, const KZVECTOR4& ball_point, float* distance) {
    AI_PLAYER* best = nullptr;
    *distance = FLT_MAX;
    AI_ACTOR_ITERATOR it{};
    for (AI_QBL_ACTOR* actor = it.First(); actor; actor = it.Next()) {
        AI_PLAYER* player = actor->AsPlayer();
        if (!player || player->team != team || !player->IsActive()) continue;
        const float d = PickupFloorDistanceTo(player, ball_point);
        if (d < *distance) {
            *distance = d;
            best = player;
        }
    }
    return best;
}

}  // namespace

float Pickup_GetCloseDistance(int32_t heading_difference) {
    static const MATH_POINT kPickupCloseTable[] = {{0.0f, 97.536f}, {8192.0f, 91.44f}, {16384.0f, 60.96f}};
    return Math_LookupPiecewiseLinear(static_cast<float>(std::abs(heading_difference)), kPickupCloseTable, 3);
}

bool Mvs_IsPickUpClose(AI_ACTOR* actor, AI_BALL* ball) {
    if (!actor || !ball) return false;
    const KZVECTOR4 point = ball->body.position;
    const uint32_t to_ball = AI_HeadingOf(point.x - actor->position.x, point.z - actor->position.z);
    const int32_t difference = AI_AngleDifference(to_ball, static_cast<uint32_t>(actor->direction) & 0xffffu);
    return PickupFloorDistanceTo(actor, point) < Pickup_GetCloseDistance(difference);
}

uint32_t Pickup_MirrorFlags(uint32_t flags) {
    return (flags & ~0xF0C0u) | ((flags & 0x5040u) << 1) | ((flags & 0xA080u) >> 1);
}

bool Pickup_PassesReach(float sideways_error, float forward_error, float distance, float turn_degrees,
                        float placement_distance, float time_to_pick_up, float reach_factor) {
    const float limit = std::max(kPickupMinimumReach, distance) * reach_factor;
    if (std::fabs(sideways_error) > limit || std::fabs(forward_error) > limit) return false;
    if (turn_degrees > kPickupMaximumTurn) return false;
    return time_to_pick_up > 0.0f && placement_distance / time_to_pick_up <= reach_factor * kPickupPlacementSpeed;
}

bool Pickup_IsBetterCandidate(float best_cost, bool best_slides, float cost, bool slides) {
    if (best_slides && !slides) return true;
    if (!best_slides && !slides) return cost < best_cost;
    if (best_slides) return cost < best_cost;
    return false;
}

int32_t MVS_PickUpBall(AI_ACTOR* actor, AI_BALL* ball, int32_t forced, float rate_limit) {
    (void)rate_limit;
    if (!actor || !ball || !actor->motion_data) return 0;
    if (PickupStateType(actor) == kPickupStateType) return 0;
    if ((actor->motion_data->flags & MVS_FLAG_REQUEST_LOCK) && PickupStateType(actor) != 1) return 0;
    if (!forced && ball->holder) return 0;
    // The pick-up animation table is not authored yet: no candidate is
    // found and the pick-up does not start.
    AiTrace_Record("MVS_PickUpBall: no pick-up animation", static_cast<float>(forced));
    return 0;
}

int32_t Mvs_StartLooseBallPickup(AI_QBL_ACTOR* player, AI_BALL* ball, int32_t forced, float factor) {
    if (!player || !ball) return 0;
    AiTrace_Record("Mvs_StartLooseBallPickup", static_cast<float>(player->actor_id), static_cast<float>(forced));
    if (!(player->ball_mask & (1u << (ball->ball_id & 31)))) return 0;
    if (!forced) {
        if (ball->holder) return 0;
        const float height_factor = player->body[kPickupBodyHeight] > 0.0f ? player->body[kPickupBodyHeight] : 1.0f;
        if (ball->body.position.y > kPickupStandingReach * height_factor) return 0;
    }
    return MVS_PickUpBall(player, ball, forced, factor);
}

int32_t Mvs_StartLooseBallPickup(AI_QBL_ACTOR* player, int32_t forced, float factor) {
    return Mvs_StartLooseBallPickup(player, AI_GetGameBall(), forced, factor);
}

void MVS_DeadBallPickUp() {
    AI_BALL* ball = AI_GetGameBall();
    if (!ball || GameType_GetGameState() != kPickupLiveState) return;
    if (ball->state != AIBALL_STATE_DEAD && !(ball->flags & kPickupHandOverFlag)) return;
    AI_TEAM* first = AI_GetTeam(0);
    AI_TEAM* second = AI_GetTeam(1);
    float first_distance = FLT_MAX, second_distance = FLT_MAX;
    AI_PLAYER* a = first ? PickupTeamCandidate(first, ball->body.position, &first_distance) : nullptr;
    AI_PLAYER* b = second ? PickupTeamCandidate(second, ball->body.position, &second_distance) : nullptr;
    if (second_distance < first_distance) {
        std::swap(a, b);
    }
    if (a && MVS_PickUpBall(a, ball, 0, FLT_MAX)) return;
    if (b) MVS_PickUpBall(b, ball, 0, FLT_MAX);
}
