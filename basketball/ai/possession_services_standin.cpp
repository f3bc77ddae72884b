// The possession reactions' neighbours until the game flow's calls, the
// statistics and the team AI's transition set-up are built: the calls and
// notices record themselves in the AI call trace; the designated handler is
// the point guard, the lanes follow the transition's lane order, and a live
// gain by the defence hands it the ball.
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/flow_services.h"
#include "basketball/ai/possession_services.h"
#include "basketball/ai/teamai_transition.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "common/ai/ai_calltrace.h"

namespace {
float PossessionStandInId(const AI_QBL_ACTOR* actor) { return actor ? static_cast<float>(actor->actor_id) : -1.0f; }
}  // namespace

void AI_CallSelfCatchViolation(AI_QBL_ACTOR* player) {
    AiTrace_Record("AI_CallSelfCatchViolation", PossessionStandInId(player));
}
int32_t AI_CallCarrierOutOfBounds(AI_QBL_ACTOR* carrier, AI_BALL* ball) {
    (void)ball;
    AiTrace_Record("AI_CallCarrierOutOfBounds", PossessionStandInId(carrier));
    return 1;
}
void GameStats_CreditTeamRebound(AI_TEAM* team, int32_t offensive) {
    AiTrace_Record("GameStats_CreditTeamRebound", team ? static_cast<float>(team->away) : -1.0f,
                   static_cast<float>(offensive));
}
void GameStats_OnRebound(AI_QBL_ACTOR* rebounder, int32_t offensive) {
    AiTrace_Record("GameStats_OnRebound", PossessionStandInId(rebounder), static_cast<float>(offensive));
}
void GameStats_OnTurnover(AI_QBL_ACTOR* gainer, AI_QBL_ACTOR* loser) {
    AiTrace_Record("GameStats_OnTurnover", PossessionStandInId(gainer), PossessionStandInId(loser));
}
void GameStats_OnCatch(AI_QBL_ACTOR* catcher) { AiTrace_Record("GameStats_OnCatch", PossessionStandInId(catcher)); }

AI_PLAYER* TeamAi_GetDesignatedBallHandler(AI_TEAM* team) { return team ? AiTeam_GetPlayerAtSlot(team, 1) : nullptr; }

void TeamAi_AssignTransitionLanes(AI_TEAM* team) {
    // Lane order: -x wing, middle, +x wing, then two trailers.
    static const int32_t kLanes[5] = {1, 2, 3, 4, 5};
    static const int32_t kKinds[5] = {0, 1, 0, 2, 3};
    TRANSITION_LANE_ENTRY order[5] = {};
    Transition_AssignLanes(order, team, TeamAi_GetDesignatedBallHandler(team));
    TRANSITION_PLAN* plan = Transition_GetPlan();
    for (int32_t i = 0; i < 5; ++i) {
        AI_PLAYER* player = order[i].player;
        if (player == nullptr) continue;
        int32_t index = player->position_slot - 1;
        index = index < 0 ? 0 : (index > 4 ? 4 : index);
        plan->positions[index].lane = kLanes[i];
        plan->positions[index].behaviour_word = kKinds[i];
    }
}

void Bhv_PushReceiveOutlet(AI_QBL_ACTOR* player) {
    AiTrace_Record("Bhv_PushReceiveOutlet", PossessionStandInId(player));
}

void GameFlow_OnBallGained(AI_BALL* ball, AI_QBL_ACTOR* actor) {
    (void)ball;
    AiTrace_Record("GameFlow_OnBallGained", PossessionStandInId(actor));
}
void TeamAi_OnBallGained(AI_QBL_ACTOR* player) {
    AiTrace_Record("TeamAi_OnBallGained", PossessionStandInId(player));
    GAME_FLOW_STATE* state = GameFlow_GetState();
    if (player && player->team && player->team == state->defense && GameType_GetGameState() == GAME_STATE_LIVE)
        GameFlow_ChangePossession();
}
void Bhv_OnBallGained(AI_QBL_ACTOR* actor) { AiTrace_Record("Bhv_OnBallGained", PossessionStandInId(actor)); }
void TeamAi_OnRebound(AI_QBL_ACTOR* rebounder, int32_t offensive) {
    AiTrace_Record("TeamAi_OnRebound", PossessionStandInId(rebounder), static_cast<float>(offensive));
}
void TeamAi_OnTurnover(AI_QBL_ACTOR* gainer) { AiTrace_Record("TeamAi_OnTurnover", PossessionStandInId(gainer)); }
void Commentary_OnGain(AI_QBL_ACTOR* actor) { AiTrace_Record("Commentary_OnGain", PossessionStandInId(actor)); }
void AiTeam_RaiseTeamEvent(AI_TEAM* team, int32_t event) {
    AiTrace_Record("AiTeam_RaiseTeamEvent", team ? static_cast<float>(team->away) : -1.0f, static_cast<float>(event));
}
bool Bhv_IsReceivingHalfCourtInbound(const AI_QBL_ACTOR* player) { return (void)player, false; }
void TeamAi_MoveUserControl(AI_QBL_ACTOR* from, AI_QBL_ACTOR* to) {
    AiTrace_Record("TeamAi_MoveUserControl", PossessionStandInId(from), PossessionStandInId(to));
}
void Mvs_ClearMotionFlagBit(AI_QBL_ACTOR* actor, int32_t bit) { (void)actor, (void)bit; }
void TeamAi_CallBallScreen(AI_QBL_ACTOR* caller, int32_t kind, int32_t request_id, int32_t argument) {
    (void)request_id, (void)argument;
    AiTrace_Record("TeamAi_CallBallScreen", PossessionStandInId(caller), static_cast<float>(kind));
}
int32_t Player_GetReboundTrait(const AI_PLAYER* player) { return (void)player, 0; }
namespace {
float g_possession_crash_tendency = 0.5f;
}  // namespace
float AI_GetTeamCrashTendency(const AI_TEAM* team) { return (void)team, g_possession_crash_tendency; }
void AI_SetTeamCrashTendency(float tendency) { g_possession_crash_tendency = tendency; }
float AI_GetReboundReaction(AI_QBL_ACTOR* player, AI_BALL* ball) { return (void)player, (void)ball, 0.0f; }
