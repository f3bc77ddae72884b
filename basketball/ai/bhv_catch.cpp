#include "basketball/ai/bhv_catch.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/bhv_actor_data.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/courtspots.h"
#include "basketball/ai/floor_geometry.h"
#include "basketball/ai/mvs_pass_states.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/mvs_support.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

constexpr float kCatchNoFloorMotionTime = 10.0f;
constexpr float kCatchFallbackRunSpeed = 3.048f;
// How far a receiver reaches for a ball beyond his feet.
constexpr float kCatchReach = 60.96f;
constexpr float kCatchSideStep = 30.48f;
constexpr float kCatchSidelineMargin = 91.44f;
constexpr int32_t kCatchAlignedWindow = 9101;
constexpr int32_t kCatchJumpWindow = 9102;
constexpr int32_t kCatchBehindWindow = 8192;
constexpr int32_t kCatchMovingWithFacing = 10922;

float CatchFloorDistanceSquared(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    return dx * dx + dz * dz;
}

int32_t CatchAbsAngle(uint32_t a, uint32_t b) { return std::abs(AI_AngleDifference(a & 0xffffu, b & 0xffffu)); }

uint32_t CatchFacing(const AI_ACTOR* actor) { return static_cast<uint32_t>(actor->direction) & 0xffffu; }

// The seconds the holder still needs before the ball leaves his hands: the
// rest of his pass wind-up, none when he is not passing.
float CatchReleaseDelay(AI_ACTOR* holder) {
    const PassData* pass = Mvs_GetPassData(holder);
    if (!pass || !pass->valid) return 0.0f;
    return std::max(static_cast<float>(pass->release_time - Bhv_GetGameTime()), 0.0f);
}

}  // namespace

bool Bhv_IsCatch(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsOfClass(behaviour, BHV_CATCH::ClassId); }
bool Bhv_IsCatchWait(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsOfClass(behaviour, BHV_CATCHWAIT::ClassId); }
BHV_CATCHWAIT* Bhv_AsCatchWait(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsCatchWait(behaviour) ? static_cast<BHV_CATCHWAIT*>(behaviour.Get()) : nullptr;
}

int32_t BHV_CATCHWAIT::Update(AI_QBL_ACTOR* actor) { return CatchWait_Update(this, actor); }

void BHV_CATCHWAIT::End(AI_QBL_ACTOR* actor) {
    if (actor->controller) actor->controller->flags &= ~CATCH_WAIT_CONTROL_BIT;
}

int32_t CatchWait_Update(BHV_CATCHWAIT* wait, AI_QBL_ACTOR* actor) {
    if (!wait->released && Bhv_GetGameTime() - wait->start_time <= CATCH_WAIT_LIMIT) return 0;
    if (BHV_ACTOR_DATA* stack = Bhv_GetStack(actor)) Bhv_ClearStackFlags(stack, BHV_STACK_TOP_LOCKED);
    return BHV_RESULT_FINISHED;
}

void Catch_PushCatchWait(AI_QBL_ACTOR* receiver) {
    if (!receiver) return;
    BHV_ACTOR_DATA* stack = Bhv_GetStack(receiver);
    if (!stack) return;
    if (!Bhv_PushBehaviour(stack, AI_New<BHV_CATCHWAIT>(Bhv_GetGameTime()))) return;
    Bhv_SetStackFlags(stack, BHV_STACK_TOP_LOCKED);
    if (CON_CONTROLLER* controller = receiver->controller) {
        controller->flags |= CATCH_WAIT_CONTROL_BIT;
        controller->input.inputFlags &= 0x1u;
    }
}

void Catch_ReleaseCatchWait(AI_QBL_ACTOR* receiver) {
    if (!receiver) return;
    BHV_ACTOR_DATA* stack = Bhv_GetStack(receiver);
    if (!stack) return;
    if (Bhv_IsTopBehaviour(stack, Bhv_IsCatchWait)) {
        Bhv_ClearStackFlags(stack, BHV_STACK_TOP_LOCKED);
        if (!(stack->stack_flags & BHV_STACK_TOP_LOCKED)) Bhv_PopTopBehaviour(receiver);
        return;
    }
    if (BHV_CATCHWAIT* wait = Bhv_AsCatchWait(Bhv_FindBehaviour(stack, Bhv_IsCatchWait))) wait->released = 1;
}

bool Catch_IsTopCatch(AI_QBL_ACTOR* actor) { return Bhv_IsTopBehaviour(Bhv_GetStack(actor), Bhv_IsCatch); }

bool Catch_GetExpectedCatchTime(AI_QBL_ACTOR* actor, float* out) {
    AI_REF_PTR<BHV_BASE> top = Bhv_GetTopBehaviour(Bhv_GetStack(actor));
    if (!Bhv_IsCatch(top)) return false;
    *out = static_cast<BHV_CATCH*>(top.Get())->expected_catch_time;
    return true;
}

void Catch_GetArrivalTimes(float* ball_time, float* receiver_time, AI_BALL* ball, const KZVECTOR4& point,
                           AI_QBL_ACTOR* receiver) {
    const PHYSICS_BODY_STATE body = ball->body.GetState();
    const float start = ball->holder ? CatchReleaseDelay(ball->holder) : 0.0f;
    const float vx = body.linear_velocity.x, vz = body.linear_velocity.z;
    const float floor_speed_squared = vx * vx + vz * vz;
    if (floor_speed_squared <= 0.0f) {
        *ball_time = kCatchNoFloorMotionTime;
    } else {
        const float along = ((point.x - body.position.x) * vx + (point.z - body.position.z) * vz) / floor_speed_squared;
        *ball_time = std::max(along, 0.0f) + start;
    }
    const float distance = std::sqrt(CatchFloorDistanceSquared(receiver->position, point));
    const float speed = std::sqrt(receiver->velocity.x * receiver->velocity.x +
                                  receiver->velocity.z * receiver->velocity.z);
    *receiver_time = std::fabs(distance - kCatchReach) / (speed > 0.0f ? speed : kCatchFallbackRunSpeed);
}

void Catch_DecideJump(AI_QBL_ACTOR* receiver, float ball_time, float receiver_time, AI_BALL* ball,
                      int32_t from_behind, int32_t late) {
    CON_CONTROLLER* controller = receiver->controller;
    if (!controller) return;
    const uint32_t stick = controller->input.stickDirection;
    const bool aligned = CatchAbsAngle(CatchFacing(receiver), stick) <= kCatchAlignedWindow &&
                         CatchAbsAngle(static_cast<uint32_t>(AnimActor_GetBoneHeading(receiver)), stick) <= kCatchAlignedWindow;
    // The locomotion's speed-class nodes (which keep the jump bit while the
    // receiver is still speeding up) are not read yet: every node is free.
    const bool timing = ball_time > 0.5f || receiver_time + 0.05f > std::max(ball_time, 0.0f) ||
                        (from_behind && ball->holder);
    const bool jump = AI_IsFacingWithin(receiver, kCatchJumpWindow) && aligned && !(from_behind && late) &&
                      controller->input.stickSpeed == 1.0f && timing;
    if (jump)
        controller->input.inputFlags |= 0x1u;
    else
        controller->input.inputFlags &= ~0x1u;
}

float Catch_AdaptSpeed(AI_QBL_ACTOR* receiver, const KZVECTOR4& point, float speed_factor, int32_t close_flag,
                       int32_t far_flag, float ball_time, float receiver_time) {
    const float c = std::max(ball_time, 0.0f);
    const float d2 = CatchFloorDistanceSquared(receiver->position, point);
    if (d2 < 929.0304f && close_flag) return 0.0f;
    if (d2 < 11380.622f) return 0.4f;
    if (c > 1.0f || far_flag) return 1.0f;
    const float early = c - receiver_time;
    if (std::fabs(early) < 0.1f) return std::max(speed_factor, 0.4f);
    if (early < -0.2f) return 1.0f;
    if (receiver_time < c) return speed_factor == 1.0f ? 0.99f : std::max(speed_factor - 0.03f, 0.43f);
    if (receiver_time == c) return speed_factor;
    return std::min(speed_factor + 0.05f, 1.0f);
}

bool Catch_NeedsSideStep(AI_QBL_ACTOR* receiver, const KZVECTOR4& to_point, const KZVECTOR4& to_ball,
                         const KZVECTOR4& point) {
    const uint32_t point_heading = AI_HeadingOf(to_point.x, to_point.z);
    const uint32_t ball_heading = AI_HeadingOf(to_ball.x, to_ball.z);
    if (CatchAbsAngle(point_heading - ball_heading - 0x8000u, 0) > kCatchBehindWindow) return false;
    const uint32_t path_heading = receiver->motion_data ? receiver->motion_data->desired_direction : CatchFacing(receiver);
    if (CatchAbsAngle(path_heading, CatchFacing(receiver)) <= kCatchMovingWithFacing) return false;
    if (!Court_IsPointOutsideShootingArea(point, 0.0f) || Court_IsPointOutsideShootingArea(point, 152.4f)) return true;
    const uint32_t offense_heading = AI_GetActorAttackDirection(receiver) > 0 ? 0u : 0x8000u;
    return CatchAbsAngle(CatchFacing(receiver), offense_heading) <= kCatchJumpWindow;
}

void Catch_AdjustCatchPoint(AI_QBL_ACTOR* receiver, KZVECTOR4* point, AI_BALL* ball) {
    if (receiver->kind == 1 && ball) {
        const KZVECTOR4 ball_position = ball->body.GetState().position;
        const KZVECTOR4 to_point{point->x - receiver->position.x, 0, point->z - receiver->position.z, 0};
        const KZVECTOR4 to_ball{ball_position.x - receiver->position.x, 0, ball_position.z - receiver->position.z, 0};
        if (Catch_NeedsSideStep(receiver, to_point, to_ball, *point)) {
            // Step to the side of the facing on which the ball lies.
            const uint32_t facing = CatchFacing(receiver);
            const uint32_t ball_heading = AI_HeadingOf(to_ball.x, to_ball.z);
            const uint32_t side = AI_AngleDifference(ball_heading, facing) >= 0 ? 0x4000u : 0xC000u;
            const KZVECTOR4 step = Math_RotateXZ((facing + side) & 0xffffu, KZVECTOR4{0, 0, kCatchSideStep, 0});
            point->x += step.x;
            point->z += step.z;
        }
    }
    const float limit = CourtGeometry_Get()->HalfWidth - kCatchSidelineMargin;
    point->x = std::clamp(point->x, -limit, limit);
}

int32_t Catch_LeadPassTarget(BHV_CATCH* catch_behaviour, AI_ACTOR* passer, AI_QBL_ACTOR* receiver, float time,
                             KZVECTOR4* pass_target) {
    if (catch_behaviour->catch_mode == CATCH_MODE_NO_LEAD) return 0;
    const float maximum = Motion_GetTopRunningSpeed(receiver);
    const float current = std::sqrt(receiver->velocity.x * receiver->velocity.x +
                                    receiver->velocity.z * receiver->velocity.z);
    float speed = maximum;
    if (current < maximum) {
        const bool from_behind_side = (catch_behaviour->option_flags & CATCH_OPTION_FROM_BEHIND) &&
                                      (passer->position.z > 0.0f) == (AI_GetActorAttackDirection(receiver) > 0);
        const float k = from_behind_side ? 0.55f : 0.8f;
        speed = (1.0f - k) * maximum + k * current;
    }
    const KZVECTOR4& point = catch_behaviour->catch_point;
    const float length = std::sqrt(CatchFloorDistanceSquared(receiver->position, point));
    if (length <= 0.0f || speed <= 0.0f) return 0;
    if (!(time < (length - kCatchReach) / speed)) return 0;
    const float travel = speed * time;
    if (travel >= length) return 0;
    const float ratio = travel / length;
    catch_behaviour->catch_point = {receiver->position.x + (point.x - receiver->position.x) * ratio, 0.0f,
                                    receiver->position.z + (point.z - receiver->position.z) * ratio, 1.0f};
    pass_target->x = receiver->position.x + (pass_target->x - receiver->position.x) * ratio;
    pass_target->z = receiver->position.z + (pass_target->z - receiver->position.z) * ratio;
    return 1;
}

int32_t Catch_LeadPassTargetForReceiver(AI_ACTOR* passer, AI_QBL_ACTOR* receiver, float time,
                                        KZVECTOR4* pass_target) {
    AI_REF_PTR<BHV_BASE> top = Bhv_GetTopBehaviour(Bhv_GetStack(receiver));
    if (!Bhv_IsCatch(top)) return 0;
    return Catch_LeadPassTarget(static_cast<BHV_CATCH*>(top.Get()), passer, receiver, time, pass_target);
}
