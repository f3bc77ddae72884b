#include "basketball/ai/bhv_generic.h"

#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bench_services.h"
#include "basketball/ai/bhv_actor_queries.h"
#include "basketball/ai/bhv_bench.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/mvs_foot_flags.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/rangemap.h"
#include "basketball/ai/sideline_staging.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

AI_QBL_ACTOR* generic_pending_celebrant = nullptr;
bool generic_celebrations_enabled = true;
constexpr int32_t kGenericBallShot = 3;
constexpr int32_t kGenericSlowDownState = 38;

float GenericNow() { return Bhv_GetGameTime(); }
float GenericRandom() { return KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())); }

void GenericLockTop(AI_QBL_ACTOR* actor, bool locked) {
    if (!actor->behaviour_data) return;
    if (locked)
        Bhv_SetStackFlags(actor->behaviour_data, BHV_STACK_TOP_LOCKED);
    else
        Bhv_ClearStackFlags(actor->behaviour_data, BHV_STACK_TOP_LOCKED);
}

// Holds the actor for a locked behaviour: the control flag set, no command.
void GenericHoldController(AI_QBL_ACTOR* actor, uint32_t control_flag) {
    if (CON_CONTROLLER* controller = actor->controller) {
        controller->flags |= control_flag;
        controller->input.inputFlags = 0;
        controller->input.stickSpeed = 0.0f;
    }
}

void GenericReleaseController(AI_QBL_ACTOR* actor, uint32_t control_flag) {
    if (actor->controller) actor->controller->flags &= ~control_flag;
}

int32_t GenericTeamSide(const AI_QBL_ACTOR* actor) { return actor->team && actor->team == AI_GetTeam(1) ? 1 : 0; }

}  // namespace

// ---- send command ----

int32_t BHV_SENDCOMMAND::Update(AI_QBL_ACTOR* actor) {
    if (CON_CONTROLLER* controller = actor->controller) {
        controller->input.request = command_id;
        controller->input.requestArgument = command_argument;
    }
    return BHV_RESULT_FINISHED;
}

int32_t Bhv_SendCommand(AI_QBL_ACTOR* actor, int32_t command_id, int32_t argument) {
    if (!actor || Bhv_FindActorBehaviour(actor, Bhv_IsSendCommand)) return 0;
    if (BHV_SENDCOMMAND* send = AI_New<BHV_SENDCOMMAND>(command_id, argument)) Bhv_PushActorBehaviour(actor, send);
    return 1;
}

// ---- standing up ----

int32_t BHV_MOVETOSTANDINGPOSTURE::Update(AI_QBL_ACTOR* actor) {
    if (!Mvs_IsInMovingMotionMode(actor)) return BHV_RESULT_FINISHED;
    elapsed += AI_GetWorldClockLastStep();
    if (elapsed <= 10.0f) {
        if (actor->controller) actor->controller->input.request = BHV_STAND_UP_COMMAND;
        return 0;
    }
    // Still seated after 10 s: force the standing posture.
    Mvs_SetMotionModeType(actor->motion_data, 0);
    return BHV_RESULT_FINISHED;
}

void BHV_MOVETOSTANDINGPOSTURE::End(AI_QBL_ACTOR* actor) {
    if (Mvs_IsInMovingMotionMode(actor) && actor->controller) actor->controller->input.request = BHV_STAND_UP_COMMAND;
    GenericLockTop(actor, false);
    GenericReleaseController(actor, BHV_CONTROL_STANDING_UP);
}

void Bhv_PushMoveToStandingPosture(AI_QBL_ACTOR* actor) {
    if (!actor || Bhv_IsTopMoveToStandingPosture(actor)) return;
    BHV_MOVETOSTANDINGPOSTURE* stand = AI_New<BHV_MOVETOSTANDINGPOSTURE>();
    if (!stand || !Bhv_PushActorBehaviour(actor, stand)) return;
    GenericLockTop(actor, true);
    GenericHoldController(actor, BHV_CONTROL_STANDING_UP);
}

bool Bhv_IsTopMoveToStandingPosture(AI_QBL_ACTOR* actor) {
    return Bhv_IsActorTopBehaviour(actor, Bhv_IsClass<BHV_MOVETOSTANDINGPOSTURE>);
}

// ---- celebrations ----

BHV_CELEBRATEBASKET::BHV_CELEBRATEBASKET() : start_time(GenericNow()) {}

int32_t BHV_CELEBRATEBASKET::Update(AI_QBL_ACTOR* actor) {
    if (Mvs_GetCelebrationChoice(actor) != 0) {
        GenericLockTop(actor, false);
        return BHV_RESULT_FINISHED;
    }
    if (GenericNow() - start_time > BHV_CELEBRATE_GIVE_UP_TIME) {
        GenericLockTop(actor, false);
        return BHV_RESULT_FINISHED;
    }
    if (CON_CONTROLLER* controller = actor->controller) {
        if (GameType_GetRuleFlag(5)) {
            controller->input.stickSpeed = 0.0f;
        } else {
            controller->input.stickSpeed = 1.0f;
            controller->input.stickDirection = AI_GetHeadingToBasket(actor) & 0xffffu;
            if (MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor)) Mvs_SetActionRequest(motion, 3, 0);
        }
    }
    return 0;
}

void BHV_CELEBRATEBASKET::End(AI_QBL_ACTOR* actor) { GenericReleaseController(actor, BHV_CONTROL_CELEBRATING); }

void Bhv_StartCelebrateBasket(AI_QBL_ACTOR* actor) {
    if (!actor) return;
    const float age = History_GetActorBasketAge(actor);
    if (age < 0.0f || age > BHV_CELEBRATE_MAX_BASKET_AGE) return;
    if (Bhv_IsActorTopBehaviour(actor, Bhv_IsCelebrateBasket)) return;
    BHV_CELEBRATEBASKET* celebrate = AI_New<BHV_CELEBRATEBASKET>();
    if (!celebrate || !Bhv_PushActorBehaviour(actor, celebrate)) return;
    GenericLockTop(actor, true);
    GenericHoldController(actor, BHV_CONTROL_CELEBRATING);
}

void Bhv_RequestCelebrateBasket(AI_QBL_ACTOR* actor) {
    if (!generic_celebrations_enabled) return;
    const AI_BALL* ball = AI_GetGameBall();
    const bool shot_in_flight = ball && ball->state == kGenericBallShot && ball->previous_holder == actor;
    if (shot_in_flight) {
        generic_pending_celebrant = actor;
        return;
    }
    Bhv_StartCelebrateBasket(actor);
}

void Bhv_RunPendingCelebrateBasket(AI_QBL_ACTOR* actor) {
    const bool pending = actor && actor == generic_pending_celebrant;
    generic_pending_celebrant = nullptr;
    if (pending) Bhv_StartCelebrateBasket(actor);
}

void Bhv_SetCelebrationsEnabled(bool enabled) {
    generic_celebrations_enabled = enabled;
    generic_pending_celebrant = nullptr;
}

// ---- locker room ----

BHV_GOTOLOCKERROOM::BHV_GOTOLOCKERROOM(AI_QBL_ACTOR* actor) : BHV_BASE(0x40) {
    KZVECTOR4 first{};
    turn_first = !Court_IsActorInBounds(actor, 0.0f);
    if (turn_first && Bhv_GetLockerRoomWaypoint(actor, 0, &first) && first.z * actor->position.z >= 0.0f)
        turn_first = 0;
    wait_until_free = GameRules_IsFreeToLeave(actor) ? 0 : 1;
    if (turn_first) {
        turning_heading = static_cast<int32_t>(Actor_GetHeadingTo(actor, KZVECTOR4{0, 0, actor->position.z, 1}));
        turn_rate = RangeMap_Evaluate(RANGE_MAP{762.0f, 8192.0f, 1676.4f, 4551.0f}, std::fabs(actor->position.z));
    }
    if (BHV_ACTOR_DATA* stack = actor->behaviour_data) {
        const float long_ago = GenericNow() - 100.0f;
        stack->memory[8] = static_cast<int32_t>(long_ago);
        stack->memory[9] = static_cast<int32_t>(long_ago);
    }
}

int32_t BHV_GOTOLOCKERROOM::Update(AI_QBL_ACTOR* actor) {
    if (MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor)) Mvs_SetActionRequest(motion, 3, 0);
    CON_CONTROLLER* controller = actor->controller;
    if (wait_until_free && !GameRules_IsFreeToLeave(actor)) {
        if (controller) controller->input.stickSpeed = 0.0f;
        return 0;
    }
    wait_until_free = 0;
    KZVECTOR4 target{};
    if (!Bhv_GetLockerRoomWaypoint(actor, waypoint_index, &target)) {
        if (controller) controller->input.stickSpeed = 0.0f;
        return 0;
    }
    // The walk along the path belongs to the steering of the later updates.
    if (controller) {
        controller->flags &= ~0x1u;
        controller->input.stickSpeed = 0.624f;
        controller->input.stickDirection = Actor_GetHeadingTo(actor, target) & 0xffffu;
    }
    if (Actor_GetDistanceTo(actor, target) < 121.92f) ++waypoint_index;
    return 0;
}

int32_t BHV_WAITFORINTERVIEW::Update(AI_QBL_ACTOR* actor) {
    if (CON_CONTROLLER* controller = actor->controller) {
        const bool arrived = Actor_GetDistanceTo(actor, interview_spot) < 121.92f;
        controller->input.stickSpeed = arrived ? 0.0f : 0.4f;
        controller->input.stickDirection = Actor_GetHeadingTo(actor, interview_spot) & 0xffffu;
    }
    return 0;
}

void Bhv_PushGoToLockerRoom(AI_QBL_ACTOR* actor) {
    if (!actor || Bhv_IsActorTopBehaviour(actor, Bhv_IsGoToLockerRoom)) return;
    if (BHV_GOTOLOCKERROOM* walk = AI_New<BHV_GOTOLOCKERROOM>(actor)) Bhv_PushActorBehaviour(actor, walk);
}

bool Bhv_RestartAtLockerRoomEnd(AI_QBL_ACTOR* actor, KZVECTOR4* position) {
    if (actor->behaviour_data) Bhv_ClearStackFlags(actor->behaviour_data, BHV_STACK_TOP_LOCKED);
    Bhv_PopBehaviour(actor);
    Bhv_PushGoToLockerRoom(actor);
    AI_REF_PTR<BHV_BASE> top = Bhv_GetTopBehaviour(actor->behaviour_data);
    if (!Bhv_IsGoToLockerRoom(top)) return false;
    auto* walk = static_cast<BHV_GOTOLOCKERROOM*>(top.Get());
    KZVECTOR4 last = actor->position;
    int32_t index = 0;
    for (KZVECTOR4 point{}; Bhv_GetLockerRoomWaypoint(actor, index, &point); ++index) last = point;
    walk->waypoint_index = index;
    *position = last;
    return true;
}

void Bhv_WarpToLockerRoom(AI_QBL_ACTOR* actor) {
    KZVECTOR4 end{};
    if (!Bhv_RestartAtLockerRoomEnd(actor, &end)) return;
    AI_WarpActorTo(actor, end.x, end.z);
    Mvs_SetMotionModeType(actor->motion_data, 0);
    if (actor->motion_data) actor->motion_data->second_flags &= ~1u;
}

bool Bhv_GetLockerRoomWaypoint(AI_QBL_ACTOR* actor, int32_t index, KZVECTOR4* point) {
    return actor && Arena_GetLockerRoomWaypoint(GenericTeamSide(actor), index, point);
}

void Bhv_ClearTunnelAnnouncements() {}

// ---- slow down ----

BHV_SLOWDOWN::BHV_SLOWDOWN(AI_QBL_ACTOR* actor, const KZVECTOR4& spot) : ball_spot(spot) {
    (void)actor;
    const float now = GenericNow();
    wait_end = now + 1.0f + GenericRandom() * 0.5f;
    first_phase_end = now + 0.1f + GenericRandom() * 0.2f;
}

int32_t BHV_SLOWDOWN::Update(AI_QBL_ACTOR* actor) {
    CON_CONTROLLER* controller = actor->controller;
    if (controller) controller->input.inputFlags &= ~0x3u;
    if (actor->motion_data) actor->motion_data->flags |= 0x2000u;
    if (!AI_GetActorBall(actor)) return BHV_RESULT_FINISHED;
    if (slow_down_started) {
        if (controller) controller->input.stickSpeed = 0.0f;
        return Mvs_GetActorStateType(actor) != kGenericSlowDownState ? BHV_RESULT_FINISHED : 0;
    }
    // The slow-down motion itself starts with the later motion states.
    if (controller && GenericNow() > first_phase_end) controller->input.stickSpeed = 0.0f;
    return 0;
}

void BHV_SLOWDOWN::End(AI_QBL_ACTOR* actor) {
    if (actor->motion_data) actor->motion_data->flags &= ~0x2000u;
}

void Bhv_PushSlowDown(AI_QBL_ACTOR* actor, const KZVECTOR4& ball_spot) {
    if (!actor || Bhv_FindActorBehaviour(actor, Bhv_IsClass<BHV_SLOWDOWN>)) return;
    if (BHV_SLOWDOWN* slow = AI_New<BHV_SLOWDOWN>(actor, ball_spot)) Bhv_PushActorBehaviour(actor, slow);
}

bool Bhv_IsTopSlowDown(AI_QBL_ACTOR* actor) { return Bhv_IsActorTopBehaviour(actor, Bhv_IsClass<BHV_SLOWDOWN>); }

bool Bhv_IsSendCommand(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsOfClass(behaviour, BHV_SENDCOMMAND::ClassId); }
bool Bhv_IsCelebrateBasket(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsOfClass(behaviour, BHV_CELEBRATEBASKET::ClassId);
}
bool Bhv_IsGoToLockerRoom(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsOfClass(behaviour, BHV_GOTOLOCKERROOM::ClassId);
}
