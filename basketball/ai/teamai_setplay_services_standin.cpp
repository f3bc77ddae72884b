// Until the play layout, the inline motions, the clear-the-ball behaviours
// and the shot bookkeeping exist: a called play is laid out on its role
// players' own positions with the ball role on the ball holder, the other
// neighbours record their calls, and the rest answer what a test sets.
#include "basketball/ai/teamai_setplay_services.h"

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/play_roles.h"
#include "common/ai/ai_calltrace.h"

namespace {
SETPLAY_SERVICE_FACTS g_setplay_facts;
}

SETPLAY_SERVICE_FACTS* SetPlayServices_GetFacts() { return &g_setplay_facts; }
void SetPlayServices_Reset() { g_setplay_facts = SETPLAY_SERVICE_FACTS{}; }

bool GameFlow_IsPossessionEnding() { return g_setplay_facts.possession_ending; }
void GameFlow_SetPossessionEnding(bool ending) { g_setplay_facts.possession_ending = ending; }

bool Play_Prepare(AI_TEAM* team, uint32_t reference) {
    AiTrace_Record("Play_Prepare", static_cast<float>(reference));
    if (g_setplay_facts.prepare_fails || !team) return false;
    PLAY_STATE* state = Play_GetState();
    AI_PLAYER* holder = AI_GetGameBallHoldingPlayer();
    state->ball_role = 0;
    for (int32_t role = 0; role < PLAY_ROLE_COUNT; ++role) {
        AI_PLAYER* player = state->role_players[role];
        state->start_spots[role] = player ? player->position : KZVECTOR4{0, 0, 0, 1};
        if (player && player == holder) state->ball_role = role;
    }
    state->spots_valid = 1;
    return true;
}

int32_t PlayMotion_GetValue(uint32_t /*index*/) { return g_setplay_facts.motion_value; }
void PlayMotion_Run(AI_TEAM* /*team*/, int32_t motion) { AiTrace_Record("PlayMotion_Run", static_cast<float>(motion)); }
void Play_AnnounceCall(AI_TEAM* /*team*/, uint32_t reference) {
    AiTrace_Record("Play_AnnounceCall", static_cast<float>(reference));
}
void Play_StartSteps(AI_TEAM* /*team*/, float start_time) { AiTrace_Record("Play_StartSteps", start_time); }
bool Bhv_IsClearingBall(const AI_PLAYER* /*player*/) { return g_setplay_facts.clearing_ball; }
void Bhv_PushClearBall(AI_PLAYER* /*player*/) { AiTrace_Record("Bhv_PushClearBall"); }
void Bhv_PushClearOut(AI_PLAYER* /*player*/) { AiTrace_Record("Bhv_PushClearOut"); }
void Coach_LogFoulCall(AI_TEAM* /*team*/) { AiTrace_Record("Coach_LogFoulCall"); }
bool Defense_IsFoulVetoed(const AI_TEAM* /*defense*/) { return g_setplay_facts.foul_veto; }
int32_t GameSetup_GetTeamSetupWord(const AI_TEAM* team) {
    if (!team) return 0;
    return g_setplay_facts.team_setup_word[team == AI_GetTeam(1) ? 1 : 0];
}
