// When a set play gives way to free offense: the handler has drifted from
// his spot or held the ball too long with teammates crowding him, or the
// isolation logic has taken over. Also the order that makes a teammate
// receive the ball from a player (a pass to a slot).
#include <cmath>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_screen.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/command_step_services.h"
#include "basketball/ai/courtspots.h"
#include "basketball/ai/free_offense.h"
#include "basketball/ai/free_offense_services.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/pass_services.h"
#include "basketball/ai/play_roles.h"
#include "basketball/ai/teamai_phases.h"
#include "basketball/ai/teamai_setplay.h"
#include "basketball/ai/teamai_setplay_services.h"
#include "basketball/gametypes/gametype.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

constexpr int32_t kTriggersLiveState = 10;
constexpr int32_t kTriggersIsolationEngaged = 3;
constexpr int32_t kTriggersBackcourtKind = 6;
constexpr uint32_t kTriggersSituationFlag = 0x100;
constexpr int32_t kTriggersSpecialSituation = 19;
constexpr float kTriggersStepWait = 4.0f;
constexpr float kTriggersCallWait = 4.0f;
constexpr float kTriggersSpotDistance = 304.8f;
constexpr float kTriggersUserSpotDistance = 274.32f;
constexpr float kTriggersHoldTime = 7.0f;
constexpr float kTriggersUserHoldTime = 2.0f;
constexpr float kTriggersCrowdDistance = 274.32f;
constexpr float kTriggersReadiness = 0.5f;
constexpr float kTriggersPassWait = 5.5f;
constexpr int32_t kTriggersSpotMask = -64;

float g_free_offense_wait_time = 0.0f;
PASS_TO_SLOT_MEMORY g_pass_to_slot{};

float TriggersNow() { return Bhv_GetGameTime(); }

float TriggersFloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

bool TriggersInBackcourt(const AI_PLAYER* player) {
    return static_cast<float>(AiTeam_GetAttackDirection(player->team)) * player->position.z < 0.0f;
}

int32_t TriggersTeamCount(const AI_TEAM* team) {
    int32_t count = 0;
    for (AI_PLAYER* p = team ? team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; p; p = p->next_teammate)
        ++count;
    return count;
}

// The handler's play start spot while the play's spots are valid and he has
// a role; else his own position.
KZVECTOR4 TriggersBasePoint(const AI_PLAYER* handler) {
    const PLAY_STATE* state = Play_GetState();
    if (state->spots_valid)
        for (int32_t role = 0; role < PLAY_ROLE_COUNT; ++role)
            if (state->role_players[role] == handler) return state->start_spots[role];
    return handler->position;
}

bool TriggersIsFreeTeammate(AI_PLAYER* teammate) {
    if (Bhv_IsUserDriven(teammate) || !Player_IsFreeForTeamPlay(teammate)) return false;
    if (Bhv_IsActorTopBehaviour(teammate, Bhv_IsOffBallScreen)) return false;
    return Mvs_GetReadiness(teammate) > kTriggersReadiness;
}

bool TriggersBackcourtKindApplies() {
    if (GameMode_GetSetupMode() != 5) return true;
    return Situation_HasRuleFlag(kTriggersSituationFlag) ||
           (Situation_IsRunning() && Situation_GetCurrentType() == kTriggersSpecialSituation);
}

AI_PLAYER* TriggersNearestEligibleTeammate(AI_PLAYER* passer, int32_t lowest_index) {
    AI_PLAYER* best = nullptr;
    float best_distance = 0.0f;
    for (AI_PLAYER* p = passer->team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate) {
        if (p == passer || p->position_slot - 1 < lowest_index || Player_IsBusyForPass(p)) continue;
        const float distance = TriggersFloorDistance(p->position, passer->position);
        if (!best || distance < best_distance) best = p, best_distance = distance;
    }
    return best;
}

}  // namespace

float* FreeOffense_GetWaitTime() { return &g_free_offense_wait_time; }
PASS_TO_SLOT_MEMORY* FreeOffense_GetPassToSlotMemory() { return &g_pass_to_slot; }

bool TeamAi_UpdateFreeOffense() {
    AI_PLAYER* handler = AI_GetGameBallHoldingPlayer();
    Offense_UpdateHandlerTracker(handler);
    if (!handler || !handler->team) {
        g_free_offense_wait_time = 0.0f;
        return false;
    }
    if (TeamAi_GetKindWord(handler->team) == kTriggersBackcourtKind && TriggersBackcourtKindApplies() &&
        TriggersInBackcourt(handler)) {
        TeamAi_CallPlay(0, 0);
        return true;
    }
    if (!TeamAi_CanStartFreeOffense(handler)) return false;
    if (TriggersNow() < g_free_offense_wait_time) return false;
    FreeOffense_ReleaseUserTeammates(handler);
    const int32_t spot = CourtSpot_GetBestForActor(handler, static_cast<uint32_t>(kTriggersSpotMask));
    Coach_StartFreeOffenseSpacing(handler, spot);
    if (Offense_GetHandlerTrackerState() != kTriggersIsolationEngaged && !Bhv_IsUserDriven(handler))
        FreeOffense_TryCallPlay(handler, spot);
    return true;
}

bool TeamAi_CanStartFreeOffense(AI_PLAYER* handler) {
    if (!handler || TriggersTeamCount(handler->team) < 2) return false;
    if (!Bhv_IsUserDriven(handler) && !Player_MayStartFreeOffense(handler)) return false;
    if (TriggersInBackcourt(handler)) return false;
    const TEAMAI_CONTROL_RECORD* record = TeamAi_GetControlRecord(handler->team);
    if (!record) return false;
    const bool cpu_free = TeamAi_GetFreeOffenseSetting(handler->team) == 0 || record->play_option != 0 ||
                          GameSetup_GetTeamSetupWord(handler->team) == 0;
    const float now = TriggersNow();
    bool may = false;
    switch (record->phase) {
        case 6: may = true; break;
        case 2:
        case 4:
        case 5:
        case 7:
            if (cpu_free) {
                may = now - record->step_start_time >= kTriggersStepWait;
                break;
            }
            [[fallthrough]];
        case 3:
            may = !cpu_free ||
                  (Mvs_GetReadiness(handler) <= 0.0f && now - Play_GetState()->call_time >= kTriggersCallWait);
            break;
        default: may = false; break;
    }
    return may && TeamAi_CheckCrowding(handler, cpu_free);
}

bool TeamAi_CheckCrowding(AI_PLAYER* handler, bool cpu_free) {
    if (!handler) return false;
    if (!cpu_free && Offense_GetHandlerTrackerState() == kTriggersIsolationEngaged) {
        TeamAi_BreakOffPlay(handler);
        return true;
    }
    const float spot_distance = cpu_free ? kTriggersSpotDistance : kTriggersUserSpotDistance;
    if (TriggersFloorDistance(handler->position, TriggersBasePoint(handler)) <= spot_distance) return false;
    if (Mvs_GetBallHoldingTime(handler) <= (cpu_free ? kTriggersHoldTime : kTriggersUserHoldTime)) return false;
    for (AI_PLAYER* p = handler->team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate) {
        if (p == handler || !TriggersIsFreeTeammate(p)) continue;
        if (TriggersFloorDistance(p->position, handler->position) <= kTriggersCrowdDistance) {
            TeamAi_BreakOffPlay(p);
            return true;
        }
    }
    return false;
}

void TeamAi_OrderPassToSlot(AI_PLAYER* passer, int32_t order_value, int32_t extra, int32_t slot_choice) {
    if (!passer || !passer->team || GameType_GetGameState() != kTriggersLiveState) return;
    const int32_t count = TriggersTeamCount(passer->team);
    AI_PLAYER* receiver = nullptr;
    bool named = false;
    if (slot_choice >= 1 && slot_choice <= 9 && slot_choice - 1 < count) {
        if (slot_choice <= 5) receiver = AiTeam_GetPlayerAtSlot(passer->team, slot_choice);
        named = true;
    } else {
        const bool scene = AI_IsScriptedSceneActive();
        int32_t lowest = scene ? -1 : count - 2;
        if (passer->position_slot - 1 >= lowest) --lowest;
        receiver = TriggersNearestEligibleTeammate(passer, lowest);
    }
    if (!receiver || receiver == passer) return;
    const int32_t receiver_value = Player_GetOrderValue(receiver);
    if (!AI_IsScriptedSceneActive()) Bhv_PopBehaviour(receiver);
    TeamAi_BreakOffPlay(receiver);
    if (Bhv_OrderReceiveFrom(receiver, passer, receiver_value, order_value))
        g_free_offense_wait_time = TriggersNow() + kTriggersPassWait;
    g_pass_to_slot = PASS_TO_SLOT_MEMORY{receiver, named ? 1 : 0, TriggersNow()};
    if (slot_choice == 10) Offense_ForwardBallSideValue(extra);
}
