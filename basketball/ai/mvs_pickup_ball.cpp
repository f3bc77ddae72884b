#include "basketball/ai/mvs_pickup_ball.h"

#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/anim_nodes.h"
#include "basketball/ai/ball_queries.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/mvs_foot_flags.h"
#include "basketball/ai/mvs_requests.h"

namespace {

AI_ACTOR* g_let_roll_designated = nullptr;
constexpr float kLetRollSpeed = 91.44f;
constexpr float kLetRollOpponentRange = 762.0f;
constexpr int32_t kPickupRequest = 70;
constexpr uint32_t kCollisionControlsLocked = 1u << 3;

// The point between the hands: the picker takes the ball there.
KZVECTOR4 PickupHandPoint(AI_ACTOR* actor) {
    const KZVECTOR4 origin{0, 0, 0, 1};
    const KZVECTOR4 left = AnimActor_GetNodeWorldPoint(actor, 17, origin);
    const KZVECTOR4 right = AnimActor_GetNodeWorldPoint(actor, 13, origin);
    return KZVECTOR4{0.5f * (left.x + right.x), 0.5f * (left.y + right.y), 0.5f * (left.z + right.z), 1};
}

// A rival picker nearer the ball by more than the margin takes it instead.
bool PickupRivalIsNearer(AI_ACTOR* picker, const AI_BALL* ball, float distance) {
    static const int32_t kLooseBallTypes[] = {33, 18, 19, 20};
    for (AI_QBL_ACTOR* other = AI_GetFirstActorInList(0); other; other = AI_NextInList(other)) {
        if (other == picker) continue;
        const int32_t type = Mvs_GetCurrentStateType(other);
        bool loose = false;
        for (int32_t t : kLooseBallTypes) loose = loose || type == t;
        if (loose && LooseBall_FloorDistance(other->position, ball->body.position) < distance - MVS_PICKUP_RIVAL_MARGIN)
            return true;
    }
    return false;
}

}  // namespace

int32_t MVS_PICKUP_BALL_STATE::AcceptRequest(MVS_REQUEST_ID request) {
    return Mvs_IsPassRequest(request) || Mvs_IsShotRequest(request) || request == kPickupRequest;
}

int32_t MVS_PICKUP_BALL_STATE::HandleRequest(MVS_REQUEST_ID request, int32_t) {
    if (AI_GetGameBallHandler() != owner || AI_IsTimedFlagActive(owner->motion_data)) return 0;
    if (Mvs_IsPassRequest(request) || Mvs_IsShotRequest(request)) return 3;
    return request == kPickupRequest ? 5 : 0;
}

void MVS_PICKUP_BALL_STATE::End() {
    Mvs_ClearActorTimedFlag(owner);
    if (MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(owner)) data->air_timed_stamp = 3.402823466e+38;
    AI_QBL_ACTOR* qbl = owner->AsQblActor();
    if (qbl && qbl->collision) qbl->collision->flags |= kCollisionControlsLocked;
    MVS_QBL_STATE::End();
}

void Mvs_SetPickupTargetBall(AI_ACTOR* actor, AI_BALL* ball) {
    if (MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor)) data->loose_ball_target = ball;
}

AI_BALL* Mvs_GetPickupTargetBall(AI_ACTOR* actor) {
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    return data && data->loose_ball_target ? data->loose_ball_target : AI_GetGameBall();
}

void Mvs_PickupTryGrabBall(AI_ACTOR* actor) {
    AI_BALL* ball = Mvs_GetPickupTargetBall(actor);
    if (!actor || !ball) return;
    const bool handover = (ball->flags & MVS_BALL_FLAG_HANDOVER) != 0;
    if (ball->state == AIBALL_STATE_HELD && !handover) return;
    if (PickupRivalIsNearer(actor, ball, LooseBall_FloorDistance(actor->position, ball->body.position))) return;
    BallPickupRecord* record = Mvs_GetPickupRecord(actor->motion_data);
    if (record && record->contact_flag) {
        if (ball->owner && !handover) return;
        if (ball->owner) ball->state = AIBALL_STATE_DEAD;
        LooseBall_GiveToActor(ball, actor);
        return;
    }
    if (ball->owner && !handover) return;
    const KZVECTOR4 hands = PickupHandPoint(actor);
    const KZVECTOR4& b = ball->body.position;
    const float dx = b.x - hands.x, dy = b.y - hands.y, dz = b.z - hands.z;
    if (std::sqrt(dx * dx + dy * dy + dz * dz) > MVS_PICKUP_GRAB_REACH) {
        // Out of reach: the hands take the ball when it touches them.
        AI_QBL_ACTOR* qbl = actor->AsQblActor();
        if (qbl && qbl->collision) qbl->collision->flags |= kCollisionControlsLocked;
        return;
    }
    if (handover) ball->state = AIBALL_STATE_DEAD;
    LooseBall_GiveToActor(ball, actor);
    if (record) record->contact_flag = 1;
}

void Mvs_SetLetRollDesignatedActor(AI_ACTOR* actor) { g_let_roll_designated = actor; }

bool Mvs_ShouldLetBallRoll(AI_ACTOR* actor, AI_BALL* ball) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    if (!qbl || !qbl->AsPlayer() || !ball || !(ball->flags & MVS_BALL_FLAG_MAY_ROLL)) return false;
    if (!qbl->team || qbl->team != AI_GetOffenseTeam()) return false;
    if (actor == g_let_roll_designated) return true;
    KZVECTOR4 ahead = ball->body.position;
    KZVECTOR4 velocity = ball->body.linear_velocity;
    Ball_PredictStateAfter(&ahead, &velocity, ball->body, 1.0f);
    for (AI_QBL_ACTOR* other = AI_GetFirstActorInList(0); other; other = AI_NextInList(other)) {
        if (!other->AsPlayer() || !other->team || other->team == qbl->team) continue;
        if (LooseBall_FloorDistance(other->position, ahead) < kLetRollOpponentRange) return false;
    }
    const KZVECTOR4& v = ball->body.linear_velocity;
    return std::sqrt(v.x * v.x + v.z * v.z) > kLetRollSpeed;
}

float Mvs_GetPickupContactTime(AI_ACTOR* actor) {
    if (Mvs_GetCurrentStateType(actor) != 33) return 0.0f;
    const BallPickupRecord* record = Mvs_GetPickupRecord(actor->motion_data);
    return record ? record->contact_time : 0.0f;
}
