// The receiver's catch once the ball flies: where and how high the ball is
// met (an off-target pass is caught low, high or to a side by how far it is
// off and how long it flew), pacing the receiver so he meets it there, and
// the end of the catch when the motion layer takes over.
#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/bhv_actor_data.h"
#include "basketball/ai/bhv_catch.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_locomotion.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/catch_receive_services.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/mvs_ambient_stand.h"
#include "basketball/ai/mvs_catch_states.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/pass_setup.h"
#include "basketball/ai/player_queries.h"
#include "basketball/gametypes/gametype.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/roster/bodymeasures.h"

namespace {

// A height or side pair runs from a pass of 20 ft to one of 60 ft.
constexpr float kCatchShortPass = 609.6f;
constexpr float kCatchPassSpan = 1219.2f;
constexpr float kCatchDefaultHeight = 176.784f;
constexpr int32_t kCatchBehindAngle = 24576;     // 135 degrees
constexpr int32_t kCatchFromBehindAngle = 7282;  // 40 degrees
constexpr float kCatchCloseRadius = 60.96f;
constexpr float kCatchCloseDrop = 63.5f;
constexpr float kCatchFarRadius = 152.4f;
constexpr float kCatchSlowSpeed = 243.84f;
constexpr float kCatchDistanceLimit = 30480.0f;
constexpr uint32_t kCatchLateFlag = 0x800000;
constexpr uint32_t kCatchPassMarkFlag = 0x1000;
constexpr int32_t kCatchHintComing = 8;
constexpr int32_t kCatchBallLoose = 7;

struct CATCH_ERROR_PAIRS {
    float low[2];
    float high[2];
    float side[2];
};

// Rows by error level 0..3; the sides (3 and 4) are mirror images.
constexpr CATCH_ERROR_PAIRS kCatchErrorTable[4] = {
    {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}},
    {{-0.2f, -0.2f}, {0.1f, 0.2f}, {60.96f, 121.92f}},
    {{-0.45f, -0.6f}, {0.2f, 0.3f}, {91.44f, 182.88f}},
    {{-0.85f, -1.1f}, {0.35f, 0.35f}, {121.92f, 243.84f}},
};

// Chance that a side error is caught high, by level row (0-2 share one) and
// catch kind.
constexpr float kCatchHighChance[2][5] = {{0.5f, 0.0f, 0.75f, 0.75f, 0.5f}, {0.5f, 0.5f, 0.75f, 0.75f, 0.5f}};
constexpr float kCatchBaseHeight[5][2] = {{0.75f, 0.75f}, {0.6f, 0.6f}, {1.05f, 1.05f}, {1.0f, 0.95f}, {0.85f, 0.85f}};

float CatchPairAt(const float pair[2], float pass_length) {
    const float value = pair[0] + (pair[1] - pair[0]) * (pass_length - kCatchShortPass) / kCatchPassSpan;
    return std::clamp(value, std::min(pair[0], pair[1]), std::max(pair[0], pair[1]));
}

int32_t CatchLevelRow(int32_t level) { return std::clamp(level, 0, 3); }

float CatchFloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) { return std::hypot(b.x - a.x, b.z - a.z); }

uint32_t CatchHeading(const KZVECTOR4& from, const KZVECTOR4& to) { return AI_HeadingOf(to.x - from.x, to.z - from.z); }

float CatchReceiverHeight(AI_QBL_ACTOR* receiver) {
    const PLAYERDATA* data = AI_GetActorPlayerData(receiver);
    return data ? Player_GetHeight(data) : kCatchDefaultHeight;
}

MVS_QBL_ACTOR_DATA* CatchMotion(AI_QBL_ACTOR* actor) { return Mvs_GetQblData(actor); }

void CatchSetMotionBits(AI_QBL_ACTOR* actor, uint64_t bits, bool on) {
    if (MVS_QBL_ACTOR_DATA* motion = CatchMotion(actor)) {
        if (on)
            motion->qbl_flags |= bits;
        else
            motion->qbl_flags &= ~bits;
    }
}

int32_t CatchGaitClass(AI_QBL_ACTOR* actor) {
    const MVS_QBL_ACTOR_DATA* motion = CatchMotion(actor);
    return motion ? motion->gait_band : 1;
}

float CatchFloorSpeed(const AI_QBL_ACTOR* actor) { return std::hypot(actor->velocity.x, actor->velocity.z); }

bool CatchIsPassingState(AI_QBL_ACTOR* actor) {
    const int32_t type = Mvs_GetActorStateType(actor);
    return type == 12 || type == 20 || type == 29 || type == 30 || type == 31;
}

// The catch ends once the receiver has the ball, the ball went loose, or
// another holder stopped passing it.
bool CatchIsPassOver(AI_QBL_ACTOR* receiver, AI_BALL* ball) {
    if (AI_GetActorBall(receiver)) return true;
    if (!ball) return true;
    if (ball->state == kCatchBallLoose) return true;
    AI_ACTOR* holder = ball->holder;
    if (!holder || holder == receiver) return false;
    AI_QBL_ACTOR* qbl_holder = holder->AsQblActor();
    return qbl_holder && !CatchIsPassingState(qbl_holder);
}

void CatchClearPending(AI_QBL_ACTOR* receiver) {
    if (BHV_ACTOR_DATA* stack = Bhv_GetStack(receiver)) Bhv_ClearStackFlags(stack, BHV_STACK_CATCH_PENDING);
}

int32_t CatchArrivalMode(BHV_CATCH* catch_behaviour, AI_QBL_ACTOR* receiver) {
    if (catch_behaviour->option_flags & kCatchLateFlag) return 3;
    if (catch_behaviour->close_flag) return 1;
    const MVS_QBL_ACTOR_DATA* motion = CatchMotion(receiver);
    const int32_t current = motion ? motion->action_request_kind : 0;
    if (current != 0) return current;
    return AI_IsFacingWithin(receiver, 8192) ? 3 : 1;
}

}  // namespace

float Catch_GetErrorHeightOffset(int32_t level, int32_t direction, float pass_length) {
    const CATCH_ERROR_PAIRS& row = kCatchErrorTable[CatchLevelRow(level)];
    if (direction == CATCH_ERROR_LOW) return CatchPairAt(row.low, pass_length);
    if (direction == CATCH_ERROR_HIGH) return CatchPairAt(row.high, pass_length);
    return 0.0f;
}

float Catch_GetErrorSideLength(int32_t level, int32_t direction, float pass_length) {
    const CATCH_ERROR_PAIRS& row = kCatchErrorTable[CatchLevelRow(level)];
    if (direction == 3) return CatchPairAt(row.side, pass_length);
    if (direction == 4) return -CatchPairAt(row.side, pass_length);
    return 0.0f;
}

int32_t Catch_ResolveErrorDirection(int32_t level, int32_t direction, int32_t catch_kind) {
    if (direction != 3 && direction != 4) return direction;
    const float draw = KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal()));
    const float chance = kCatchHighChance[CatchLevelRow(level) == 3 ? 1 : 0][std::clamp(catch_kind, 0, 4)];
    return draw < chance ? CATCH_ERROR_HIGH : CATCH_ERROR_LOW;
}

float Catch_GetBaseHeightFraction(int32_t catch_kind, bool over_shoulder) {
    return kCatchBaseHeight[std::clamp(catch_kind, 0, 4)][over_shoulder ? 1 : 0];
}

bool AI_IsOverShoulderCatch(AI_QBL_ACTOR* receiver, const KZVECTOR4& catch_point, const KZVECTOR4& release_point) {
    const uint32_t to_receiver = CatchHeading(catch_point, receiver->position);
    const uint32_t facing = static_cast<uint32_t>(receiver->direction) & 0xffffu;
    if (std::abs(AI_AngleDifference(to_receiver, facing)) <= kCatchBehindAngle) return false;
    const uint32_t to_release = CatchHeading(catch_point, release_point);
    return std::abs(AI_AngleDifference(to_release, to_receiver)) <= kCatchFromBehindAngle;
}

int32_t Bhv_PushCatchForFlight(AI_QBL_ACTOR* receiver, AI_BALL* ball, const CATCH_FLIGHT_RECORD& flight,
                               KZVECTOR4* target) {
    AI_REF_PTR<BHV_CATCH> made = AI_New<BHV_CATCH>();
    BHV_CATCH* catch_behaviour = made.Get();
    catch_behaviour->catch_point = flight.catch_point;
    catch_behaviour->ball = ball;
    catch_behaviour->pass_length = CatchFloorDistance(flight.release_point, flight.catch_point);
    catch_behaviour->expected_catch_time = Bhv_GetGameTime() + flight.flight_time;
    catch_behaviour->speed_factor = 1.0f;
    catch_behaviour->option_flags = flight.catch_flags;
    catch_behaviour->parameters = flight.parameters;
    if (!Mvs_IsInFlaggedMotionNode(receiver)) Mvs_CancelArrivalRequest(receiver);

    const float length = catch_behaviour->pass_length;
    const CATCH_PARAMETERS& given = flight.parameters;
    const int32_t level = given.error_level;
    const int32_t direction = Catch_ResolveErrorDirection(level, given.error_direction, given.catch_kind);
    catch_behaviour->parameters.error_direction = direction;
    const bool over_shoulder = AI_IsOverShoulderCatch(receiver, flight.catch_point, flight.release_point);
    target->x = flight.catch_point.x;
    target->y = (Catch_GetErrorHeightOffset(level, direction, length) +
                 Catch_GetBaseHeightFraction(given.catch_kind, over_shoulder)) *
                CatchReceiverHeight(receiver);
    target->z = flight.catch_point.z;

    // A side miss lies square to the pass's line (kept for the error
    // directions that stay sideways).
    const float side = Catch_GetErrorSideLength(level, direction, length);
    const float dx = flight.release_point.x - flight.catch_point.x;
    const float dz = flight.release_point.z - flight.catch_point.z;
    const float along = std::hypot(dx, dz);
    catch_behaviour->side_offset =
        along > 0.0f ? KZVECTOR4{-dz / along * side, 0.0f, dx / along * side, 0.0f} : KZVECTOR4{0, 0, 0, 0};
    target->x += catch_behaviour->side_offset.x;
    target->z += catch_behaviour->side_offset.z;
    if (level == 0 && given.committed) Catch_AdjustCatchPoint(receiver, target, ball);

    Bhv_UpdateCatchApproach(catch_behaviour, receiver, 1);
    Mvs_SetLocomotionHint(receiver, kCatchHintComing, true);
    if (given.pass_flags & kCatchPassMarkFlag) {
        if (MVS_QBL_ACTOR_DATA* motion = CatchMotion(receiver)) motion->qbl_flags |= 1ull << 29;
    }

    BHV_ACTOR_DATA* stack = Bhv_GetStack(receiver);
    if (stack && Bhv_PushBehaviour(stack, made)) {
        Bhv_SetStackFlags(stack, BHV_STACK_CATCH_PENDING);
        if (receiver->controller) receiver->controller->aiOverride |= CATCH_PENDING_CONTROL_BIT;
    }
    return 1;
}

void Bhv_PushCatch(AI_ACTOR* receiver, AI_BALL* ball, const PassSetup& setup, const KZVECTOR4& target) {
    AI_QBL_ACTOR* qbl_receiver = receiver ? receiver->AsQblActor() : nullptr;
    if (!qbl_receiver) return;
    // The pass set-up carries no aiming error yet: its catches are on target.
    CATCH_FLIGHT_RECORD flight;
    flight.catch_point = setup.catch_point;
    flight.release_point = setup.release_point;
    flight.flight_time = std::max(setup.arrival_time - setup.release_time, 0.0f);
    flight.catch_flags = setup.flags;
    flight.parameters.pass_flags = setup.flags2;
    flight.parameters.catch_kind = setup.catch_kind;
    KZVECTOR4 corrected = target;
    Bhv_PushCatchForFlight(qbl_receiver, ball, flight, &corrected);
}

int32_t BHV_CATCH::Update(AI_QBL_ACTOR* actor) {
    CatchSetMotionBits(actor, CATCH_MOTION_RUNNING, true);
    if (Mvs_TryStartCatch(actor, ball, *this) || CatchIsPassOver(actor, ball)) {
        CatchClearPending(actor);
        return BHV_RESULT_FINISHED;
    }
    Bhv_UpdateCatchApproach(this, actor, 0);
    return 0;
}

void BHV_CATCH::End(AI_QBL_ACTOR* actor) {
    if (actor->controller) actor->controller->aiOverride &= ~CATCH_PENDING_CONTROL_BIT;
    Mvs_SetLocomotionHint(actor, kCatchHintComing, false);
    CatchSetMotionBits(actor, CATCH_MOTION_RUNNING | CATCH_MOTION_FAR, false);
}

void Bhv_UpdateCatchApproach(BHV_CATCH* catch_behaviour, AI_QBL_ACTOR* receiver, int32_t first) {
    const float time_left = catch_behaviour->expected_catch_time - Bhv_GetGameTime();
    const bool late = (catch_behaviour->option_flags & kCatchLateFlag) != 0;
    const bool free_roaming = !AI_IsInsideCourtLines(receiver) && GameType_GetRuleValue(1) != 0;
    const KZVECTOR4& point = catch_behaviour->catch_point;
    const float distance = CatchFloorDistance(receiver->position, point);
    if (first) {
        catch_behaviour->speed_factor = 1.0f;
        const bool standing = CatchFloorSpeed(receiver) <= 0.0f && CatchGaitClass(receiver) < 4;
        if (!free_roaming && !catch_behaviour->parameters.committed && standing && distance <= kCatchCloseRadius)
            catch_behaviour->close_flag = 1;
    }
    if (distance > kCatchFarRadius) CatchSetMotionBits(receiver, CATCH_MOTION_FAR, true);
    if (distance > kCatchCloseDrop) catch_behaviour->close_flag = 0;

    CON_CONTROLLER* controller = receiver->controller;
    if (catch_behaviour->close_flag) {
        if (controller) {
            controller->input.inputFlags &= ~CON_COMMAND_SPRINT;
            controller->input.stickSpeed = 0.0f;
        }
        catch_behaviour->speed_factor = 0.0f;
    } else {
        float ball_time = 0.0f, receiver_time = 0.0f;
        if (catch_behaviour->ball)
            Catch_GetArrivalTimes(&ball_time, &receiver_time, catch_behaviour->ball, point, receiver);
        const bool slow = CatchFloorSpeed(receiver) < kCatchSlowSpeed && CatchGaitClass(receiver) < 4;
        const float speed = Catch_AdaptSpeed(receiver, point, catch_behaviour->speed_factor, slow ? 1 : 0, first,
                                             ball_time, receiver_time);
        catch_behaviour->speed_factor = speed;
        if (speed > 0.0f) {
            BHV_MOVE_REQUEST request;
            const float radius = slow && !free_roaming ? kCatchCloseRadius : BHV_DEFAULT_ARRIVAL_RADIUS;
            Bhv_MoveTowardPoint(&request, receiver, point, speed, radius, BHV_MOVE_STRAIGHT, 0.0f);
            Bhv_WriteMoveCommand(receiver, request);
            if (catch_behaviour->ball)
                Catch_DecideJump(receiver, ball_time, receiver_time, catch_behaviour->ball,
                                 catch_behaviour->parameters.catch_kind == 3 ? 1 : 0, late ? 1 : 0);
        } else {
            catch_behaviour->close_flag = 1;
        }
    }
    if (!catch_behaviour->parameters.committed && catch_behaviour->close_flag) return;
    const int32_t mode = CatchArrivalMode(catch_behaviour, receiver);
    Mvs_RequestMoveToPoint(receiver, point, (catch_behaviour->option_flags & CATCH_FLAG_ARRIVAL_MODE) ? mode : 1,
                           time_left, kCatchDistanceLimit);
    if (MVS_QBL_ACTOR_DATA* motion = CatchMotion(receiver)) Mvs_SetActionRequest(motion, mode, 0);
}
