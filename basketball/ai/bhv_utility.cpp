#include "basketball/ai/bhv_utility.h"

#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_locomotion.h"
#include "basketball/ai/bhv_services.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr int32_t kUtilityStateInbound = 8;
constexpr int32_t kUtilityStateLive = 10;
constexpr uint32_t kUtilityReasonInboundPositioning = 0x2;
constexpr uint32_t kUtilityReasonRestartTakeover = 0x80;
constexpr float kUtilitySpeedTable[5] = {1.0f, 1.0f, 0.751f, 0.65f, 0.41f};
constexpr int32_t kUtilityQuickMoves[5] = {0, 8, 24, 99, 102};
constexpr float kUtilityMoveDefaultRadius = 76.2f;

float UtilityNow() { return Bhv_GetGameTime(); }

float UtilityDistanceSquared(const AI_QBL_ACTOR* actor, const KZVECTOR4& point) {
    const float dx = point.x - actor->position.x;
    const float dz = point.z - actor->position.z;
    return dx * dx + dz * dz;
}

int32_t UtilityRandomQuickMove() {
    const uint64_t draw = KZRandom_Next(KZRandom_GetGlobal());
    return kUtilityQuickMoves[draw % 5u];
}

bool UtilityHoldsBall(AI_QBL_ACTOR* actor) { return AI_GetActorBall(actor) != nullptr; }

void UtilityClearActionRequest(AI_QBL_ACTOR* actor) {
    if (MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor)) Mvs_SetActionRequest(motion, 0, 0);
}

void UtilitySetActionRequest(AI_QBL_ACTOR* actor, int32_t kind, int32_t argument) {
    if (MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor)) Mvs_SetActionRequest(motion, kind, argument);
}

bool UtilityIsInBodyUp(const AI_QBL_ACTOR* actor) {
    const int32_t type = Mvs_GetActorStateType(actor);
    return type == 2 || type == 3 || type == 4;
}

// The point clamped `inside` centimetres inside the court lines.
KZVECTOR4 UtilityClampInside(KZVECTOR4 point, float inside) {
    Court_ClampPointToBounds(&point, -inside);
    return point;
}

bool UtilityIsInBounds(const AI_QBL_ACTOR* actor) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    return std::fabs(actor->position.x) <= court->HalfWidth && std::fabs(actor->position.z) <= court->HalfLength;
}

KZVECTOR4 UtilityAttackedBasket(AI_QBL_ACTOR* actor) {
    const float direction = static_cast<float>(AI_GetActorAttackDirection(actor));
    return KZVECTOR4{0.0f, 0.0f, direction * CourtGeometry_Get()->BasketZ, 1.0f};
}

}  // namespace

bool Bhv_IsInAttackedPaint(const KZVECTOR4& point, int32_t direction) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float depth = static_cast<float>(direction) * point.z;
    return std::fabs(point.x) < court->LaneHalfWidth && depth > court->FreeThrowLineZ && depth <= court->HalfLength;
}

// ---- BHV_MOVETOPOINT ----

BHV_MOVETOPOINT::BHV_MOVETOPOINT(AI_QBL_ACTOR* actor, const KZVECTOR4& point, int32_t speed_class_index,
                                 int32_t full_speed, int32_t face, int32_t face_arg, float radius)
    : target(point),
      speed_class(speed_class_index < 0 || speed_class_index > 4 ? 1 : speed_class_index),
      arrival_radius(radius > 0.0f ? radius : kUtilityMoveDefaultRadius),
      full_speed_wish(full_speed),
      face_mode(face),
      face_argument(face_arg) {
    target.y = 0.0f;
    target.w = 1.0f;
    const int32_t game_state = GameType_GetGameState();
    ambient_allowed = game_state != kUtilityStateLive;
    CON_CONTROLLER* controller = actor->controller;
    if (game_state == kUtilityStateInbound) {
        if (TeamAi_GetPhase() == 2) ambient_allowed = 0;
        if (controller) {
            controller->aiOverride |= kUtilityReasonInboundPositioning;
            controller->input.inputFlags = 0;
            controller->input.stickSpeed = 0.0f;
        }
    }
    from_backcourt = static_cast<float>(AI_GetActorAttackDirection(actor)) * actor->position.z < 0.0f;
    const MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor);
    const float distance = Bhv_FloorDistanceTo(actor, target);
    near_start = distance < 457.2f && !(motion && motion->action_request_kind == 3);
    if (distance > 0.0f) {
        start_direction = KZVECTOR4{(target.x - actor->position.x) / distance, 0.0f,
                                    (target.z - actor->position.z) / distance, 0.0f};
    }
    quick_move[1] = UtilityRandomQuickMove();
    if (controller) {
        controller->input.inputFlags &= ~0x10u;
        if (actor->behaviour_data) actor->behaviour_data->saved_command = controller->input;
    }
}

uint32_t BHV_MOVETOPOINT::GetParameterChecksum() const {
    const auto* first = reinterpret_cast<const uint8_t*>(&target);
    const auto* end = reinterpret_cast<const uint8_t*>(&sprint_latch) + sizeof(sprint_latch);
    return KZCrc32_Compute(first, static_cast<uint64_t>(end - first));
}

int32_t BHV_MOVETOPOINT::Update(AI_QBL_ACTOR* actor) {
    CON_CONTROLLER* controller = actor->controller;
    const int32_t game_state = GameType_GetGameState();
    UtilitySetActionRequest(actor, near_start || Bhv_IsUserDriven(actor) ? 0 : 3, 0);
    const float distance_squared = UtilityDistanceSquared(actor, target);
    if (controller) {
        const bool keep_positioning = game_state == kUtilityStateInbound && distance_squared >= 609.6f * 609.6f;
        if (!keep_positioning) controller->aiOverride &= ~kUtilityReasonInboundPositioning;
        if (TeamAi_GetPhase() == 3 && (controller->aiOverride & kUtilityReasonInboundPositioning)) {
            controller->aiOverride = (controller->aiOverride & ~kUtilityReasonInboundPositioning) |
                                     kUtilityReasonRestartTakeover;
            controller->input.inputFlags = 0;
            controller->input.stickSpeed = 0.0f;
        }
    }
    if (Bhv_RunOffenseDecision(actor, 0x200) == BHV_RESULT_RUN_AGAIN) return BHV_RESULT_RUN_AGAIN;
    if (Bhv_TryJoinPlaySetup(actor)) return 0;
    if (game_state != kUtilityStateLive && ambient_allowed && AI_TryAmbientMoveToPoint(actor, target, 0, 0))
        ambient_allowed = 0;
    if (distance_squared < arrival_radius * arrival_radius) {
        if (controller) controller->input.stickSpeed = 0.0f;
        return BHV_MOVE_ARRIVED;
    }
    const bool holds_ball = UtilityHoldsBall(actor);
    float speed = kUtilitySpeedTable[speed_class];
    bool far = false;
    if (distance_squared < 91.44f * 91.44f) {
        speed = std::fmin(speed, 0.4f);
    } else if (distance_squared < 243.84f * 243.84f) {
        speed = std::fmin(speed, near_start || holds_ball ? 0.5f : 0.625f);
    } else {
        far = true;
    }
    const float resume_window = game_state == kUtilityStateLive ? 2.0f : 5.0f;
    if (UtilityNow() - GameFlow_GetRestartEndTime() < resume_window) speed = std::fmin(speed, 0.635f);

    const float direction = static_cast<float>(AI_GetActorAttackDirection(actor));
    const bool in_frontcourt = holds_ball && direction * actor->position.z > 60.96f;
    if (in_frontcourt && Mvs_GetActorStateType(actor) == 3) sprint_latch = 1;
    bool sprint = false;
    if (in_frontcourt && sprint_latch) {
        sprint = true;
        speed = 1.0f;
    } else {
        sprint = far && speed_class == 0 && speed >= 1.0f;
    }

    BHV_MOVE_REQUEST request;
    if (Mvs_GetActorStateType(actor) == 42) {
        request.heading = static_cast<int32_t>(Actor_GetHeadingTo(actor, target) & 0xFFFFu);
        request.speed = speed;
    } else {
        const float inside_sideline = CourtGeometry_Get()->HalfWidth - std::fabs(actor->position.x);
        if (from_backcourt && inside_sideline <= 243.84f) from_backcourt = 0;
        const int32_t kind = from_backcourt ? BHV_MOVE_RUNNING : BHV_MOVE_STEERED;
        Bhv_SteerTowardPoint(&request, actor, target, speed, kind, BHV_AVOID_EVERYONE);
    }
    Bhv_WriteMoveCommand(actor, request);
    Bhv_WriteSprintFlag(actor, request.deny || sprint);
    if (controller) {
        const int32_t type = Mvs_GetActorStateType(actor);
        if (controller->input.request == 0 && (type == 34 || type == 35)) controller->input.request = 71;
    }
    return 0;
}

void BHV_MOVETOPOINT::End(AI_QBL_ACTOR* actor) {
    CON_CONTROLLER* controller = actor ? actor->controller : nullptr;
    if (!controller) return;
    controller->aiOverride &= ~kUtilityReasonInboundPositioning;
    if (!Bhv_IsUserDriven(actor)) controller->input.inputFlags &= ~CON_COMMAND_SPRINT;
    if (actor->behaviour_data) actor->behaviour_data->saved_command = controller->input;
}

void Bhv_PushMoveToPoint(AI_QBL_ACTOR* actor, const KZVECTOR4& point, int32_t speed_class, int32_t full_speed_wish,
                         int32_t face_mode, int32_t face_argument, float arrival_radius) {
    if (!actor) return;
    Bhv_PushActorBehaviour(actor, AI_New<BHV_MOVETOPOINT>(actor, point, speed_class, full_speed_wish, face_mode,
                                                          face_argument, arrival_radius));
}

// ---- BHV_LOOKBUSY ----

BHV_LOOKBUSY::BHV_LOOKBUSY(AI_QBL_ACTOR* actor) : BHV_BASE(BHV_FLAG_TRANSIENT), start_time(UtilityNow()) {
    (void)actor;
    queued_quick_move = UtilityRandomQuickMove();
}

void BHV_LOOKBUSY::End(AI_QBL_ACTOR* actor) {
    if (UtilityNow() != start_time) Bhv_StopCommand(actor);
}

int32_t BHV_LOOKBUSY::Update(AI_QBL_ACTOR* actor) {
    UtilityClearActionRequest(actor);
    if (UtilityNow() != start_time) Bhv_StopCommand(actor);
    if (Game_IsDunkContest()) return 0;
    const int32_t game_state = GameType_GetGameState();
    if (game_state == kUtilityStateInbound) {
        // Only once the inbound is set and the ball is in a player's hands.
        if (TeamAi_GetPhase() != 3 || !AI_GetGameBallHoldingPlayer()) return 0;
        const KZVECTOR4 spot = UtilityClampInside(actor->position, 91.44f);
        Bhv_MoveTowardPointSimple(actor, spot, 0.4f, 0.0f, BHV_MOVE_STEERED, 0.0f);
        return 0;
    }
    if (Bhv_RunOffenseDecision(actor, 0) == BHV_RESULT_RUN_AGAIN) return BHV_RESULT_RUN_AGAIN;
    if (Bhv_TryJoinPlaySetup(actor)) return 0;
    if (first_run_time < 0.0f) first_run_time = UtilityNow();
    // With the ball the decision above is all: no spacing spots are kept yet.
    if (UtilityHoldsBall(actor)) return 0;

    // No spacing spot: hold the player's ground, but not too far from the
    // basket his team attacks.
    KZVECTOR4 spot = actor->position;
    const KZVECTOR4 basket = UtilityAttackedBasket(actor);
    const float from_basket = Bhv_FloorDistanceTo(actor, basket);
    if (from_basket > 815.34f) {
        const float along = std::fmin(815.34f, from_basket - 91.44f) / from_basket;
        spot.x = basket.x + (actor->position.x - basket.x) * along;
        spot.z = basket.z + (actor->position.z - basket.z) * along;
    }
    spot = UtilityClampInside(spot, 45.72f);
    spot.y = 0.0f;
    const bool in_bounds = UtilityIsInBounds(actor);
    if (Bhv_FloorDistanceTo(actor, spot) > 243.84f) {
        Bhv_PushMoveToPoint(actor, spot, 1, 0, 1, 0, 0.0f);
        return 0;
    }
    if (!in_bounds) return 0;
    const int32_t direction = AI_GetActorAttackDirection(actor);
    KZVECTOR4 paint_probe = spot;
    const bool near_paint = Bhv_IsInAttackedPaint(paint_probe, direction);
    if (!near_paint) {
        const float radius = from_basket > 487.68f ? 121.92f : 243.84f;
        Bhv_CommandMoveTowardPoint(actor, spot, 0.625f, 0, radius, BHV_MOVE_STEERED);
    }
    return 0;
}

void Bhv_PushLookBusy(AI_QBL_ACTOR* actor) {
    if (!actor || Bhv_FindActorBehaviour(actor, Bhv_IsClass<BHV_LOOKBUSY>)) return;
    Bhv_PushActorBehaviour(actor, AI_New<BHV_LOOKBUSY>(actor));
}

// ---- BHV_STOPTURN ----

BHV_STOPTURN::BHV_STOPTURN(const KZVECTOR4& point, int32_t heading, float near_d, float far_d)
    : target(point), final_heading(heading), near_distance(near_d), far_distance(far_d > 0.0f ? far_d : 182.88f) {}

int32_t BHV_STOPTURN::Update(AI_QBL_ACTOR* actor) {
    if (started) {
        Bhv_StopCommand(actor);
        if (Mvs_GetActorStateType(actor) != 59) return BHV_RESULT_FINISHED;
    }
    const float distance = Bhv_FloorDistanceTo(actor, target);
    if (distance >= near_distance && distance <= far_distance) {
        if (Mvs_StartStopTurn(actor, target, final_heading)) {
            started = 1;
            Bhv_StopCommand(actor);
            return 0;
        }
    }
    return Bhv_MoveTowardPointSimple(actor, target, 1.0f, 0.0f, BHV_MOVE_STEERED, 0.0f);
}

void Bhv_PushStopTurn(AI_QBL_ACTOR* actor, const KZVECTOR4& point, int32_t final_heading, float near_distance,
                      float far_distance) {
    if (!actor) return;
    Bhv_PushActorBehaviour(actor, AI_New<BHV_STOPTURN>(point, final_heading, near_distance, far_distance));
}

// ---- BHV_WAITTIME ----

BHV_WAITTIME::BHV_WAITTIME(AI_QBL_ACTOR* actor, float duration) : end_time(duration) {
    if (const MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor)) {
        action_kind = motion->action_request_kind;
        action_argument = action_kind == 13 ? motion->action_request_argument : 0;
    }
}

void BHV_WAITTIME::End(AI_QBL_ACTOR* actor) { Bhv_StopCommand(actor); }

int32_t BHV_WAITTIME::Update(AI_QBL_ACTOR* actor) {
    Bhv_StopCommand(actor);
    UtilitySetActionRequest(actor, action_kind, action_argument);
    if (!started) {
        started = 1;
        end_time += UtilityNow();
    }
    if (UtilityNow() >= end_time || UtilityIsInBodyUp(actor)) return BHV_RESULT_FINISHED;
    Bhv_StopCommand(actor);
    return Bhv_RunOffenseDecision(actor, 0) == BHV_RESULT_RUN_AGAIN ? BHV_RESULT_RUN_AGAIN : 0;
}

void Bhv_PushWaitTime(AI_QBL_ACTOR* actor, float duration) {
    if (!actor || Bhv_FindActorBehaviour(actor, Bhv_IsClass<BHV_WAITTIME>)) return;
    Bhv_StopCommand(actor);
    Bhv_PushActorBehaviour(actor, AI_New<BHV_WAITTIME>(actor, duration));
}

// ---- BHV_GETOUTOFKEY ----

int32_t BHV_GETOUTOFKEY::Update(AI_QBL_ACTOR* actor) {
    const int32_t direction = AI_GetActorAttackDirection(actor);
    if (!Bhv_IsInAttackedPaint(actor->position, direction)) return BHV_RESULT_FINISHED;
    if (UtilityHoldsBall(actor) && Bhv_RunOffenseDecision(actor, 0x2280) == BHV_RESULT_RUN_AGAIN)
        return BHV_RESULT_FINISHED;
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float to_lane_side = 243.84f - std::fabs(actor->position.x);
    const float beyond_line = std::fabs(actor->position.z) - court->FreeThrowLineZ;
    KZVECTOR4 point = actor->position;
    if (to_lane_side >= beyond_line) {
        point.z = static_cast<float>(direction) * (court->FreeThrowLineZ - 121.92f);
    } else {
        point.x = actor->position.x >= 0.0f ? 365.76f : -365.76f;
    }
    BHV_MOVE_REQUEST request;
    Bhv_SteerTowardPoint(&request, actor, point, 1.0f, BHV_MOVE_STEERED, BHV_AVOID_EVERYONE);
    Bhv_WriteMoveCommand(actor, request);
    Bhv_WriteSprintFlag(actor, request.deny || request.speed >= 1.0f);
    return 0;
}

void Bhv_PushGetOutOfKey(AI_QBL_ACTOR* actor) {
    if (!actor || Bhv_FindActorBehaviour(actor, Bhv_IsClass<BHV_GETOUTOFKEY>)) return;
    Bhv_PushActorBehaviour(actor, AI_New<BHV_GETOUTOFKEY>());
}

// ---- BHV_WAITFORBALL ----

int32_t BHV_WAITFORBALL::Update(AI_QBL_ACTOR* actor) {
    Bhv_StopCommand(actor);
    if (actor->controller && actor->controller->input.request == 71) actor->controller->input.request = 0;
    if (UtilityHoldsBall(actor)) return BHV_RESULT_FINISHED;
    if (!(options & BHV_WAITFORBALL_STAY)) {
        const int32_t direction = AI_GetActorAttackDirection(actor);
        KZVECTOR4 point = actor->position;
        if (static_cast<float>(direction) * point.z < 152.4f) point.z = static_cast<float>(direction) * 152.4f;
        if (Bhv_IsInAttackedPaint(actor->position, direction)) {
            if (side == 0.0f) side = actor->position.x > 0.0f ? 1.0f : -1.0f;
            point.x = side * 335.28f;
        } else {
            side = 0.0f;
        }
        Bhv_CommandMoveTowardPoint(actor, point, 1.0f, 0, 0.0f, BHV_MOVE_STEERED);
    }
    return Bhv_RunOffenseDecision(actor, 0x200) == BHV_RESULT_RUN_AGAIN ? BHV_RESULT_RUN_AGAIN : 0;
}

void Bhv_PushWaitForBall(AI_QBL_ACTOR* actor, int32_t options) {
    if (!actor || !actor->behaviour_data) return;
    Bhv_ReplaceOrPushBehaviour(actor->behaviour_data, AI_New<BHV_WAITFORBALL>(options), Bhv_IsClass<BHV_WAITFORBALL>);
}

// ---- BHV_KEEPPASSING ----

int32_t BHV_KEEPPASSING::Update(AI_QBL_ACTOR* actor) {
    if (!UtilityHoldsBall(actor)) return BHV_RESULT_FINISHED;
    CON_CONTROLLER* controller = actor->controller;
    if (Bhv_CanPassTo(actor, receiver, 1)) {
        const AI_PLAYER* receiving_player = receiver ? receiver->AsPlayer() : nullptr;
        const int32_t slot = receiving_player ? receiving_player->position_slot : 0;
        if (alley_oop_flag) {
            // No alley-oop kinds are searched yet: the player decides afresh.
            return Bhv_RunOffenseDecision(actor, 0) == BHV_RESULT_RUN_AGAIN ? BHV_RESULT_RUN_AGAIN
                                                                             : BHV_RESULT_FINISHED;
        }
        if (command_pass_flag && controller) {
            controller->input.request = 4;
            controller->input.requestArgument = slot;
            controller->input.stickSpeed = 1.0f;
            controller->input.stickDirection = Actor_GetHeadingTo(actor, receiver->position) & 0xFFFFu;
        } else {
            Bhv_SetPassKind(actor, receiver, 0);
        }
    }
    frame_count += 1.0f;
    if (frame_count > 5.0f && controller) controller->input.stickSpeed = 0.0f;
    return 0;
}

int32_t Bhv_PushKeepPassing(AI_QBL_ACTOR* passer, AI_QBL_ACTOR* receiver, int32_t pass_option, int32_t command_pass,
                            int32_t alley_oop) {
    if (!passer || !UtilityHoldsBall(passer)) return 0;
    if (Bhv_FindActorBehaviour(passer, Bhv_IsClass<BHV_KEEPPASSING>)) return 0;
    Bhv_PushActorBehaviour(passer, AI_New<BHV_KEEPPASSING>(receiver, alley_oop, command_pass, pass_option));
    return 1;
}
