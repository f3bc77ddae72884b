#include "basketball/ai/bhv_pickup.h"

#include <cmath>
#include <limits>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ball_queries.h"
#include "basketball/ai/ball_reach.h"
#include "basketball/ai/liveplay_services.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_locomotion.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/gameflow/gameflow_shots.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

constexpr int32_t kPickupLivePlay = 10;
constexpr int32_t kPickupFreeThrows = 14;
constexpr float kPickupRunSpeedSquared = 293536.38f;
constexpr float kPickupReachMargin = 30.48f;
constexpr float kPickupStandardHeight = 198.12f;
constexpr float kPickupCheckPeriod = 2.0f;
constexpr float kPickupGiveUpPeriod = 20.0f;
constexpr float kPickupProgressNeeded = 60.96f;
constexpr float kPickupArrived = 60.96f;
constexpr float kPickupTurboDistance = 365.76f;
constexpr float kPickupWalkerRange = 457.2f;
constexpr float kPickupWalkerScale = 0.625f;
constexpr float kPickupLookAhead = 0.35f;
constexpr float kPickupNonLiveLookAhead = 2.5f;
constexpr float kPickupKeptChaserWindow = 0.7f;
constexpr uint32_t kPickupCommandTurbo = 0x1;
constexpr uint32_t kPickupCommandClearOnSteer = 0x2114;
constexpr uint32_t kPickupCommandTakeCharge = 0x800;
constexpr uint32_t kPickupCommandEndBit = 1u << 12;
constexpr uint32_t kPickupCommandBit3 = 1u << 3;
constexpr uint32_t kPickupCommandBit4 = 1u << 4;
constexpr uint32_t kPickupStackChasing = 0x1;
constexpr uint32_t kPickupBallFlagCleared = 1u << 20;
constexpr uint32_t kPickupBallFlagExposedChase = 1u << 23;
constexpr float kPickupInfinity = std::numeric_limits<float>::infinity();

float PickupNow() { return Bhv_GetGameTime(); }

float PickupFloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

bool PickupIsPlayer(AI_QBL_ACTOR* actor) { return actor && actor->AsPlayer(); }
bool PickupIsOfficial(AI_QBL_ACTOR* actor) { return actor && actor->kind == AI_KIND_OFFICIAL; }

KZVECTOR4 PickupPredict(const AI_BALL* ball, float seconds) {
    KZVECTOR4 point = ball->body.position;
    if (!AI_PredictBallPosition(&point, ball, seconds)) point = ball->body.position;
    return point;
}

BHV_PICKUPBALL* PickupTopOf(AI_QBL_ACTOR* actor) { return Bhv_GetTopAs<BHV_PICKUPBALL>(actor); }

// The chasers of the same side: the actor's team-mates, or the officials.
bool PickupSameSide(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* other) {
    if (other == actor) return false;
    if (PickupIsPlayer(actor)) return PickupIsPlayer(other) && other->team == actor->team;
    return PickupIsOfficial(other);
}

// The releaser just after his release, the pass receiver until shortly
// after the expected catch, or the defender who just touched the ball.
bool PickupIsKeptChaser(AI_QBL_ACTOR* mate, const AI_BALL* ball) {
    const float now = PickupNow();
    if (AI_IsActorOnOffense(mate)) {
        if (ball->previous_holder == mate && now - static_cast<float>(ball->release_time) < kPickupKeptChaserWindow)
            return true;
        return Ball_GetPassReceiver() == mate && now < ball->expected_catch_time + kPickupKeptChaserWindow;
    }
    return ball->last_player == mate && now - static_cast<float>(ball->release_time) < kPickupKeptChaserWindow;
}

// Settles which of the side's chasers goes: false when this actor must not.
bool PickupSettleChasers(AI_QBL_ACTOR* actor, AI_BALL* ball, const KZVECTOR4& predicted, float distance, int32_t mode) {
    for (AI_QBL_ACTOR* mate = AI_GetFirstActorInList(0); mate; mate = AI_NextInList(mate)) {
        if (!PickupSameSide(actor, mate) || Bhv_IsUserDriven(mate)) continue;
        BHV_PICKUPBALL* chase = PickupTopOf(mate);
        if (chase == nullptr || chase->ball != ball) continue;
        if (!(mode & BHV_PICKUP_FORCE)) {
            if (!(mode & BHV_PICKUP_NEARER_WINS)) return false;
            if (PickupFloorDistance(mate->position, predicted) <= distance) return false;
            if ((mode & BHV_PICKUP_KEEP_PASSERS) && PickupIsPlayer(mate) && PickupIsKeptChaser(mate, ball)) continue;
        }
        BHV_ACTOR_DATA* stack = Bhv_GetStack(mate);
        if (stack && !(stack->stack_flags & BHV_STACK_TOP_LOCKED)) Bhv_PopTopBehaviour(mate);
    }
    return true;
}

float PickupReachHeight(AI_QBL_ACTOR* actor) {
    return kPickupStandardHeight * actor->body[5] + kPickupReachMargin;
}

CON_COMMAND* PickupCommand(AI_QBL_ACTOR* actor) { return actor->controller ? &actor->controller->input : nullptr; }

}  // namespace

bool Bhv_IsPickUpBall(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsClass<BHV_PICKUPBALL>(behaviour); }

// ---- the intercept

void AI_ComputeBallInterceptPoint(AI_QBL_ACTOR* actor, AI_BALL* ball, KZVECTOR4* point, float* time,
                                  int32_t boundary_flag) {
    const KZVECTOR4& b = ball->body.position;
    const KZVECTOR4 v{ball->body.linear_velocity.x, 0.0f, ball->body.linear_velocity.z, 0.0f};
    const float dx = actor->position.x - b.x;
    const float dz = actor->position.z - b.z;
    const float a = kPickupRunSpeedSquared - (v.x * v.x + v.z * v.z);
    const float half_b = v.x * dx + v.z * dz;
    const float c = -(dx * dx + dz * dz);
    float t = -1.0f;
    if (std::fabs(a) < 1e-6f) {
        if (half_b != 0.0f) t = -c / (2.0f * half_b);
    } else {
        const float discriminant = half_b * half_b - a * c;
        if (discriminant >= 0.0f) {
            const float root = std::sqrt(discriminant);
            const float t1 = (-half_b - root) / a;
            const float t2 = (-half_b + root) / a;
            const float low = std::fmin(t1, t2);
            const float high = std::fmax(t1, t2);
            t = low >= 0.0f ? low : high;
        }
    }
    if (t < 0.0f) {
        *point = KZVECTOR4{b.x + 0.5f * v.x, b.y, b.z + 0.5f * v.z, 1.0f};
        *time = 0.5f;
    } else if (t > 1.0f) {
        *point = KZVECTOR4{b.x + v.x, b.y, b.z + v.z, 1.0f};
        *time = 1.0f;
    } else {
        *point = PickupPredict(ball, t);
        *time = t;
    }
    if (PickupIsPlayer(actor) && point->y > PickupReachHeight(actor)) {
        // Wait for the ball to come down to his reach; none coming: stay.
        int32_t bounced = 0;
        const float down = Ball_PredictTimeToHeight(ball->body, PickupReachHeight(actor), *time, &bounced);
        if (down >= 0.0f) {
            *point = PickupPredict(ball, down);
            *time = down;
        } else {
            *point = actor->position;
            *time = 0.0f;
        }
    }
    point->y = 0.0f;
    if (boundary_flag && GameType_GetGameState() == kPickupLivePlay && GameType_GetRuleValue(1)) {
        AI_QBL_ACTOR* releaser = ball->previous_holder ? ball->previous_holder->AsQblActor() : nullptr;
        if (PickupIsPlayer(releaser) && PickupIsPlayer(actor) && releaser->team != actor->team) {
            const COURT_GEOMETRY* court = CourtGeometry_Get();
            const bool outside = std::fabs(point->x) > court->HalfWidth || std::fabs(point->z) > court->HalfLength;
            Court_ClampPointToBounds(point, outside ? -121.92f : -60.96f);
        }
    }
}

// ---- the push

int32_t Bhv_ShouldLeaveRolledBall(AI_QBL_ACTOR* player, AI_BALL* ball, const KZVECTOR4& point, float distance) {
    if (!(ball->flags & AIBALL_FLAG_ROLLED_IN)) return 0;
    if (AI_IsActorOnDefense(player)) {
        static const MATH_POINT kWait[] = {{0.0f, 2.0f}, {1219.2f, 9.0f}, {2438.4f, 12.0f}};
        return GameType_GetStateTime() < Math_LookupPiecewiseLinear(distance, kWait, 3) ? 1 : 0;
    }
    for (AI_QBL_ACTOR* other = AI_GetFirstActorInList(0); other; other = AI_NextInList(other)) {
        if (PickupIsPlayer(other) && other->team && other->team != player->team &&
            PickupFloorDistance(other->position, point) < distance)
            return 0;
    }
    return 1;
}

int32_t Bhv_PushPickUpBall(AI_QBL_ACTOR* actor, AI_BALL* ball, int32_t mode) {
    if (actor == nullptr || ball == nullptr) return 0;
    if (!(actor->ball_mask & (1u << (ball->ball_id & 31)))) return 0;
    BHV_ACTOR_DATA* stack = Bhv_GetStack(actor);
    if (stack == nullptr || (stack->stack_flags & BHV_STACK_TOP_LOCKED)) return 0;
    if (PickupTopOf(actor)) return 0;
    const KZVECTOR4 predicted = PickupPredict(ball, kPickupLookAhead);
    const float distance = PickupFloorDistance(actor->position, predicted);
    if ((mode & BHV_PICKUP_TEAMMATE_RULES) && (PickupIsPlayer(actor) || PickupIsOfficial(actor))) {
        if (!PickupSettleChasers(actor, ball, predicted, distance, mode)) return 0;
    }
    if (PickupIsPlayer(actor) && Bhv_ShouldLeaveRolledBall(actor, ball, predicted, distance)) return 0;
    return Bhv_PushBehaviour(stack, AI_New<BHV_PICKUPBALL>(actor, ball));
}

int32_t Bhv_PushPickUpGameBall(AI_QBL_ACTOR* actor, int32_t mode) {
    return Bhv_PushPickUpBall(actor, AI_GetGameBall(), mode);
}

// ---- the behaviour

BHV_PICKUPBALL::BHV_PICKUPBALL(AI_QBL_ACTOR* actor, AI_BALL* chased) : BHV_BASE(0x2), ball(chased) {
    if (CON_COMMAND* command = PickupCommand(actor)) command->inputFlags &= ~kPickupCommandBit3;
    target = ball->body.position;
    AI_ComputeBallInterceptPoint(actor, ball, &target, &meet_time, 0);
    if (PickupIsPlayer(actor) && GameType_GetGameState() == kPickupLivePlay && GameType_GetRuleValue(1))
        Court_ClampPointToBounds(&target, 0.0f);
    const float now = PickupNow();
    check_time = now + kPickupCheckPeriod;
    give_up_time = now + kPickupGiveUpPeriod;
    start_time = now;
    reference_distance = PickupFloorDistance(actor->position, ball->body.position);
}

float BHV_PICKUPBALL::GetSpeedScale(AI_QBL_ACTOR* actor) const {
    if (PickupIsPlayer(actor)) return 1.0f;
    return PickupFloorDistance(actor->position, ball->body.position) <= kPickupWalkerRange ? kPickupWalkerScale : 1.0f;
}

void BHV_PICKUPBALL::End(AI_QBL_ACTOR* actor) {
    if (CON_COMMAND* command = PickupCommand(actor)) command->inputFlags &= ~kPickupCommandEndBit;
}

int32_t BHV_PICKUPBALL::Update(AI_QBL_ACTOR* actor) {
    BHV_ACTOR_DATA* stack = Bhv_GetStack(actor);
    CON_COMMAND* command = PickupCommand(actor);
    ball->flags &= ~kPickupBallFlagCleared;
    if (ball->holder && !(ball->flags & kPickupBallFlagExposedChase)) {
        if (stack) stack->stack_flags &= ~kPickupStackChasing;
        return BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN;
    }
    if (AI_GetActorBall(actor)) return BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN;
    const int32_t state = GameType_GetGameState();
    const bool live = state == kPickupLivePlay;
    if (!live && state != 4 && ball == AI_GetGameBall()) {
        const KZVECTOR4 ahead = PickupPredict(ball, kPickupNonLiveLookAhead);
        const float mine = PickupFloorDistance(actor->position, ahead);
        for (AI_QBL_ACTOR* other = AI_GetFirstActorInList(0); other; other = AI_NextInList(other)) {
            if (other == actor || !(PickupIsOfficial(other) || PickupIsPlayer(other)) || !PickupTopOf(other)) continue;
            if (PickupFloorDistance(other->position, ahead) < mine) {
                if (stack) stack->stack_flags &= ~kPickupStackChasing;
                return BHV_RESULT_FINISHED;
            }
        }
    }
    if (state != kPickupLivePlay && state != 4 && state != 15 && AI_IsActorOnDefense(actor)) {
        if (stack) stack->stack_flags &= ~kPickupStackChasing;
        return BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN;
    }
    if (stack) stack->stack_flags |= kPickupStackChasing;
    if (command) command->inputFlags &= ~kPickupCommandBit4;
    AI_ComputeBallInterceptPoint(actor, ball, &target, &meet_time, PickupIsOfficial(actor) ? 0 : 1);

    BHV_MOVE_REQUEST request;
    Bhv_SteerTowardPoint(&request, actor, target, GetSpeedScale(actor), BHV_MOVE_STEERED, BHV_AVOID_EVERYONE);
    if (command) {
        command->stickSpeed = request.speed;
        command->stickDirection = static_cast<uint32_t>(request.heading) & 0xFFFFu;
        command->inputFlags &= ~kPickupCommandClearOnSteer;
        if (!Bhv_IsUserDriven(actor)) command->inputFlags &= ~kPickupCommandTakeCharge;
    }
    const float to_target = PickupFloorDistance(actor->position, target);
    if (command && live && PickupIsPlayer(actor) && to_target > kPickupTurboDistance)
        command->inputFlags |= kPickupCommandTurbo;
    if (!live) {
        if (command) command->inputFlags &= ~kPickupCommandTurbo;
        UpdateProgress(actor);
    }
    if (command && to_target <= kPickupArrived) command->stickSpeed = 0.0f;
    return 0;
}

void BHV_PICKUPBALL::UpdateProgress(AI_QBL_ACTOR* actor) {
    const float now = PickupNow();
    const float current = PickupFloorDistance(actor->position, ball->body.position);
    if (ball->state != AIBALL_STATE_AT_REST) {
        give_up_time = now + kPickupGiveUpPeriod;
        reference_distance = current;
        check_time = now + kPickupCheckPeriod;
        return;
    }
    if (ball->holder || Court_IsPointInBounds(target, 0.0f)) {
        check_time = now + kPickupCheckPeriod;
        reference_distance = std::fmin(reference_distance, current);
        return;
    }
    if (now < check_time) return;
    if (reference_distance - current > kPickupProgressNeeded) {
        reference_distance = current;
        check_time = now + kPickupCheckPeriod;
        return;
    }
    // He no longer gains on a ball out of bounds: it is handed to him.
    ball->GiveTo(actor);
    give_up_time = check_time = kPickupInfinity;
}
