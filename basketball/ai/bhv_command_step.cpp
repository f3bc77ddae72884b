#include "basketball/ai/bhv_command_step.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_offense_decision.h"
#include "basketball/ai/bhv_boxout.h"
#include "basketball/ai/bhv_shoot.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/command_step_services.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/con_feedback.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/inbound_flow_services.h"
#include "qbl/gamemodes/gamemode.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/mvs_shot_readiness.h"
#include "basketball/ai/shot_helpers.h"
#include "basketball/ai/frame_services.h"
#include "common/ai/ai_calltrace.h"
#include "basketball/gametypes/gametype.h"

namespace {

constexpr int32_t kCommandScreenKinds[4] = {63, 115, 116, 117};
constexpr float kCommandOpenDistance = 182.88f;

AI_TEAM_CALL_RECORD g_command_team_calls[2];

int32_t CommandCourtPlayerCount(const AI_TEAM* team) {
    int32_t count = 0;
    for (AI_PLAYER* player = team->player_lists[0]; player; player = player->next_teammate) ++count;
    return count;
}

}  // namespace

AI_TEAM_CALL_RECORD* AI_GetTeamCallRecord(const AI_TEAM* team) {
    if (!team) return nullptr;
    // The home team (the world's first) uses the first record.
    return &g_command_team_calls[team == AI_GetTeam(0) ? 0 : 1];
}

void AI_ResetTeamCallRecords() {
    for (AI_TEAM_CALL_RECORD& record : g_command_team_calls) record = AI_TEAM_CALL_RECORD{};
}

void AI_HandleTeamCallCommand(AI_TEAM* team, int32_t request, int32_t argument) {
    AI_TEAM_CALL_RECORD* record = AI_GetTeamCallRecord(team);
    if (!record) return;
    if (request == AI_TEAM_CALL_ARM) {
        if (record->state != 0) argument = record->value;
        AI_PLAYER* holder = AI_GetGameBallHoldingPlayer();
        if (!holder || holder->team != team) return;
        const int32_t players = CommandCourtPlayerCount(team);
        if (players <= 0) return;
        const int32_t slot = std::clamp(argument - 1, 0, players - 1) + 1;
        if (slot > 5) return;
        AI_PLAYER* called = AiTeam_GetPlayerAtSlot(team, slot);
        if (!called || called == holder) return;
        record->caller = holder;
        record->called = called;
        record->team = team;
        record->game_state = GameType_IsActive() ? GameType_GetGameState() : 0;
        record->state = 2;
        record->value = argument;
    } else if (request == AI_TEAM_CALL_FIRE) {
        if (record->state != 2) return;
        const int32_t kind = kCommandScreenKinds[std::clamp(argument - 1, 0, 3)];
        AI_PLAYER* caller = record->caller;
        const int32_t screener_slot = record->value;
        *record = AI_TEAM_CALL_RECORD{};
        AI_OnBallScreenCalled(caller, kind, screener_slot);
    }
}

int32_t AI_CountDefendersWithin(AI_QBL_ACTOR* player, float distance) {
    AI_TEAM* defenders = player ? Shot_GetOpposingTeam(player) : nullptr;
    if (!defenders) return 0;
    int32_t count = 0;
    for (AI_PLAYER* defender = defenders->player_lists[0]; defender; defender = defender->next_teammate) {
        const float dx = defender->position.x - player->position.x, dz = defender->position.z - player->position.z;
        if (std::sqrt(dx * dx + dz * dz) < distance) ++count;
    }
    return count;
}

int32_t Bhv_TryShootIfOpen(AI_QBL_ACTOR* player, int32_t shot_kind, int32_t shot_flag) {
    if (!player) return 0;
    const float distance = Bhv_GetDistanceToOwnBasket(player);
    const int32_t set = Mvs_IsSetForShot(player) ? 1 : 0;
    const float rating = AI_GetShotRatingAtDistance(player, distance, set);
    const float tendency = AI_GetShotTendencyAtDistance(player, distance, set);
    if (rating < 0.7f || tendency < 0.15f || AI_CountDefendersWithin(player, kCommandOpenDistance) != 0) return 0;
    Bhv_PushShoot(player, shot_kind, shot_flag);
    return 1;
}

// ---- the per-frame step

namespace {

constexpr int32_t kCommandLivePlay = 10;
constexpr int32_t kCommandInbound = 8;
constexpr uint32_t kCommandTeamControlReason = 0x20000u;
constexpr uint32_t kCommandFoulNotice = 0x2A23A0A7u;

CON_COMMAND* CommandOf(AI_QBL_ACTOR* actor) { return actor && actor->controller ? &actor->controller->input : nullptr; }

bool CommandHasReason(const AI_QBL_ACTOR* actor, uint32_t reason) {
    return actor && actor->controller && (actor->controller->aiOverride & reason) != 0;
}

bool CommandHasNoUser(const AI_QBL_ACTOR* actor) { return !actor->controller || actor->controller->slot < 0; }

const AI_TEAM* CommandOtherTeam(const AI_TEAM* team) {
    if (!team) return nullptr;
    if (team->opponent) return team->opponent;
    return AI_GetTeam(0) == team ? AI_GetTeam(1) : AI_GetTeam(0);
}

// A user's call for the computer ball handler to shoot.
void CommandShotCall(AI_PLAYER* caller, AI_PLAYER* holder) {
    if (!holder || GameType_GetGameState() != kCommandLivePlay) return;
    const bool honoured = CommandHasReason(holder, kCommandTeamControlReason) || (caller != holder && CommandHasNoUser(holder));
    if (!honoured) return;
    if (GameMode_GetKind() == GAMEMODE_CAREERMODE) {
        if (Badges_HasShotCallEntry(caller)) Bhv_TryShootIfOpen(holder, 1, 0);
        Badges_NoteShotCall(caller);
        return;
    }
    Bhv_PushShoot(holder, 1, 0);
}

void CommandOffenseRequest(AI_PLAYER* player, AI_PLAYER* holder) {
    const CON_COMMAND* command = CommandOf(player);
    if (!command) return;
    const int32_t request = command->request, argument = command->requestArgument;
    if (request >= 9 && request <= 16) {
        if (player != holder && holder && GameType_GetGameState() == kCommandInbound && GameFlow_IsRestartPhase3())
            Bhv_PassToSlot(holder, request, argument);
        return;
    }
    switch (request) {
        case 63: case 115: case 116: case 117:
            if (player == holder) AI_OnBallScreenCalled(player, request, argument);
            break;
        case 64: case 65: case 66:
            if (player == holder) AiTeam_HandleOnTheFlyCall(player->team, player, request, argument);
            break;
        case AI_TEAM_CALL_FIRE: case AI_TEAM_CALL_ARM:
            if (player == holder) AI_HandleTeamCallCommand(player->team, request, argument);
            break;
        case 69:
            AiTeam_RunCoachCall(player->team, 54);
            break;
        case 108: case 109: case 110: case 114:
            Bhv_HandlePassRequest(player);
            break;
        case 111:
            if (GameType_GetGameState() == kCommandLivePlay) Bhv_CallForScreen(player);
            break;
        case 113:
            CommandShotCall(player, holder);
            break;
        default:
            break;
    }
}

void CommandFoulRequest(AI_PLAYER* defender) {
    if (GameType_GetRuleFlag(13) || (GameMode_GetKind() == GAMEMODE_CAREERMODE && Settings_CareerStartWord() != 0)) {
        Bhv_PushIntentionalFoul(defender);
        return;
    }
    AiTeam_CallFoulStrategy(defender->team);
    AiTeam_ShowNotice(defender->team, kCommandFoulNotice, 1);
}

void CommandDefenseRequest(AI_PLAYER* defender, AI_PLAYER* holder) {
    const CON_COMMAND* command = CommandOf(defender);
    if (!command) return;
    switch (command->request) {
        case 139:
            AiTeam_HandleDoubleTeamCall(defender);
            break;
        case 137:
            if (holder && Mvs_TryStartGrabFoul(holder, defender)) break;
            CommandFoulRequest(defender);
            break;
        case 136:
            CommandFoulRequest(defender);
            break;
        default:
            break;
    }
}

}  // namespace

void AI_DispatchCommandRequests() {
    // The holder is taken once: an action below that changes possession
    // does not redirect the rest of this frame's calls.
    AI_PLAYER* holder = AI_GetGameBallHoldingPlayer();
    const AI_TEAM* offense = AI_GetOffenseTeam();
    if (!offense) return;
    for (AI_PLAYER* player = offense->player_lists[0]; player; player = player->next_teammate)
        CommandOffenseRequest(player, holder);
    const AI_TEAM* defense = CommandOtherTeam(offense);
    for (AI_PLAYER* defender = defense ? defense->player_lists[0] : nullptr; defender; defender = defender->next_teammate)
        CommandDefenseRequest(defender, holder);
}

void AI_UpdateControllerCommands(float frame_time) {
    AI_SavePreviousCommands();
    AI_UpdateTouchPadSwipes();
    AI_ClearCommandsForScene();
    AI_UpdateControllerInput();
    AI_UpdateStickGestures();
    AI_ClearNonPlayerCommands();
    AI_UpdateControlSwitches();
    AI_DispatchCommandRequests();
    CallForPass_Update(frame_time);
}

void Bhv_CallForScreen(AI_QBL_ACTOR* caller) {
    if (!caller || GameType_GetGameState() != kCommandLivePlay || !caller->team) return;
    AI_PLAYER* holder = AI_GetGameBallHoldingPlayer();
    AI_PLAYER* screener = nullptr;
    float nearest = 0.0f;
    for (AI_PLAYER* mate = caller->team->player_lists[0]; mate; mate = mate->next_teammate) {
        if (mate == caller || mate == holder) continue;
        const float dx = mate->position.x - caller->position.x, dz = mate->position.z - caller->position.z;
        const float distance = std::sqrt(dx * dx + dz * dz);
        if (!screener || distance < nearest) {
            screener = mate;
            nearest = distance;
        }
    }
    if (!screener) return;
    if (!AI_IsScriptedSceneActive()) Bhv_PopBehaviour(screener);
    Bhv_PushOffBallScreen(screener, caller, AI_PickCallScreenType(caller));
    AI_EndTeamPlayForAction(screener);
}

void Bhv_UpdateUserCommands(float step) {
    // Recorded so that the order of the world's frame steps stays checkable.
    AiTrace_Record("Bhv_UpdateUserCommands", step);
    AI_UpdateControllerCommands(step);
}
