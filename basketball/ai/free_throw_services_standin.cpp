// The least of the behaviours, game flow, team AI and presentation that the
// free-throw states call: settable answers and recorded calls.
#include <cstdlib>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/free_throw_services.h"
#include "basketball/gametypes/gametype.h"
#include "common/ai/ai_calltrace.h"

namespace {

constexpr int32_t FT_SERVICE_SLOTS = 10;
constexpr int32_t FT_SERVICE_LANE_ACTORS = 8;

FREE_THROW_TRIP ft_service_trip{nullptr, 0, 0, 0, 0};
int32_t ft_service_held = 0;
int32_t ft_service_lineup_pending[2] = {0, 0};
int32_t ft_service_hurry = 0;
AI_ACTOR* ft_service_lane_actors[FT_SERVICE_LANE_ACTORS] = {};
uint32_t ft_service_actions[FT_SERVICE_SLOTS] = {};
int32_t ft_service_step = 0;
int32_t ft_service_mode_flag = 0;
int32_t ft_service_set_up_on = 1;
float ft_service_value = 0.75f;
int32_t ft_service_clutch = 0;

}  // namespace

FREE_THROW_TRIP* FreeThrowTrip_Get() { return &ft_service_trip; }

void FreeThrowTrip_Begin(AI_QBL_ACTOR* shooter, int32_t awarded) {
    ft_service_trip = FREE_THROW_TRIP{shooter, awarded, 0, 0, 0};
}

int32_t FreeThrowTrip_GetRemaining() {
    const int32_t left = ft_service_trip.awarded - ft_service_trip.taken;
    return left > 0 ? left : 0;
}

void FreeThrow_MarkRoutineStarted() { ft_service_trip.routine_started = 1; }

int32_t FreeThrow_IsHeld() { return ft_service_held && GameType_GetGameState() != 17 ? 1 : 0; }
void FreeThrow_SetHeld(int32_t held) { ft_service_held = held; }

int32_t Team_IsLineupChangePending(int32_t team) {
    return team == 0 || team == 1 ? ft_service_lineup_pending[team] : 0;
}
void Team_SetLineupChangePending(int32_t team, int32_t pending) {
    if (team == 0 || team == 1) ft_service_lineup_pending[team] = pending;
}

int32_t FreeThrow_IsEntryPending() { return 0; }

void BhvFtShooter_SetHurryFlag(int32_t flag) { ft_service_hurry = flag; }
int32_t BhvFtShooter_GetHurryFlag() { return ft_service_hurry; }

int32_t Bhv_HasFtLane(AI_ACTOR* actor) {
    if (!actor) return 0;
    for (AI_ACTOR* lane : ft_service_lane_actors)
        if (lane == actor) return 1;
    return 0;
}

void Bhv_SetHasFtLane(AI_ACTOR* actor, int32_t has) {
    for (AI_ACTOR*& lane : ft_service_lane_actors) {
        if (has && !lane) {
            lane = actor;
            return;
        }
        if (!has && lane == actor) lane = nullptr;
    }
}

int32_t CoachPanel_IsSlotCaptured(int32_t slot) {
    (void)slot;
    return 0;
}

void OnlineRules_OnGameEvent(int32_t event) { AiTrace_Record("OnlineRules_OnGameEvent", static_cast<float>(event)); }

int32_t Input_IsSlotActionActive(int32_t slot, int32_t action) {
    if (slot < 0 || slot >= FT_SERVICE_SLOTS || action < 0 || action > 31) return 0;
    return (ft_service_actions[slot] >> action) & 1u;
}

void Input_SetSlotActionActive(int32_t slot, int32_t action, int32_t active) {
    if (slot < 0 || slot >= FT_SERVICE_SLOTS || action < 0 || action > 31) return;
    if (active)
        ft_service_actions[slot] |= 1u << action;
    else
        ft_service_actions[slot] &= ~(1u << action);
}

int32_t Situation_GetStep() { return ft_service_step; }
int32_t Situation_GetModeFlag() { return ft_service_mode_flag; }
void Situation_SetStepAndModeFlag(int32_t step, int32_t mode_flag) {
    ft_service_step = step;
    ft_service_mode_flag = mode_flag;
}

int32_t UserSettings_IsFreeThrowSetUpOn() { return ft_service_set_up_on; }
void UserSettings_SetFreeThrowSetUpOn(int32_t on) { ft_service_set_up_on = on; }

float AI_GetFreeThrowValue(AI_ACTOR* actor) {
    (void)actor;
    return ft_service_value;
}
void AI_SetFreeThrowValue(float value) { ft_service_value = value; }

float FreeThrow_AdjustForClutch(AI_ACTOR* shooter, float value) {
    (void)shooter;
    return value;
}
int32_t FreeThrow_GetMissIntent(AI_ACTOR* shooter) {
    (void)shooter;
    return ft_service_clutch;
}
void FreeThrow_SetMissIntent(int32_t answer) { ft_service_clutch = answer; }

void TeamAI_OnFreeThrowShot(AI_ACTOR* shooter) {
    (void)shooter;
    AiTrace_Record("TeamAI_OnFreeThrowShot");
}

int32_t Boxout_TryStartBattle(AI_ACTOR* defender, AI_ACTOR* attacker) {
    (void)defender, (void)attacker;
    AiTrace_Record("Boxout_TryStartBattle");
    return 0;
}

void AI_UpdateActorSpeedLimit(AI_ACTOR* actor) {
    (void)actor;
    AiTrace_Record("AI_UpdateActorSpeedLimit");
}

void MultiAnim_StartPairAnimation(AI_ACTOR* first, AI_ACTOR* second, uint32_t animation_id, int32_t facing) {
    (void)first, (void)second;
    AiTrace_Record("MultiAnim_StartPairAnimation", static_cast<float>(animation_id & 0xffffu),
                   static_cast<float>(facing));
}

void AI_NudgeActor(AI_ACTOR* actor, float dx, float dz) {
    if (!actor) return;
    actor->position.x += dx;
    actor->position.z += dz;
}

void FreeThrowServices_Reset() {
    ft_service_trip = FREE_THROW_TRIP{nullptr, 0, 0, 0, 0};
    ft_service_held = 0;
    ft_service_lineup_pending[0] = ft_service_lineup_pending[1] = 0;
    ft_service_hurry = 0;
    for (AI_ACTOR*& lane : ft_service_lane_actors) lane = nullptr;
    for (uint32_t& actions : ft_service_actions) actions = 0;
    ft_service_step = 0;
    ft_service_mode_flag = 0;
    ft_service_set_up_on = 1;
    ft_service_value = 0.75f;
    ft_service_clutch = 0;
}

int32_t GameType_GetSpecialMode() { return 0; }
