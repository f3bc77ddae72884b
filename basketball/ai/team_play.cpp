#include "basketball/ai/team_play.h"

#include <algorithm>
#include <cstring>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/courtspots.h"
#include "basketball/ai/team_play_services.h"
#include "basketball/ai/team_tendency_services.h"
#include "basketball/ai/tendency_recording.h"
#include "basketball/ai/team_tendency_tables.h"
#include "basketball/ai/teamai_phases.h"
#include "basketball/ai/tendency_guarding.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"

namespace {

TEAM_PLAY_STATE g_team_play_states[2];

constexpr float kPlayNearBasket = 914.4f;

void PlayClearBlock(TEAM_PLAY_STATE& state) { state.block = TEAM_PLAY_BLOCK{}; }

}  // namespace

void TeamPlay_StartGame() {
    AI_TEAM* teams[2] = {AI_GetTeam(0), AI_GetTeam(1)};
    for (AI_TEAM* team : teams) {
        TendencyProfile_CheckAtGameStart(Team_GetTendencyProfile(team));
        TendencyRec_LoadRecordingBlock(team);
    }
    for (AI_TEAM* team : teams) {
        if (TEAM_TENDENCY_TABLES* tables = TeamTendency_GetTables(team)) TeamTendency_BuildTables(nullptr, team, tables);
        TeamTendency_RebuildTables(team);
    }
    for (AI_TEAM* team : teams) TeamPlay_FillState(team, Team_GetTendencyProfile(team), TeamPlay_GetState(team));
}

TEAM_PLAY_STATE* TeamPlay_GetState(const AI_TEAM* team) {
    if (!team) return nullptr;
    return &g_team_play_states[team == AI_GetTeam(0) ? 0 : 1];
}

void TeamPlay_UpdateOffense(AI_TEAM* team) {
    TEAM_PLAY_STATE* state = TeamPlay_GetState(team);
    if (!state || !TeamTendency_GetPlayingProfile(team)) return;
    TeamTendency_StepSpotClustering(team);
    if (!GameType_IsActive() || GameType_GetGameState() != GAME_STATE_LIVE || TeamTendency_IsTeamAiStopped(team)) return;
    const int32_t bucket = TeamTendency_GetCurrentBucket();
    if (bucket != state->current_bucket) {
        state->current_bucket = bucket;
        ++state->bucket_entries[bucket];
    }
    const int32_t pre_play = Ball_GetPrePlayPhase();
    if (pre_play == 3 || pre_play == 7) {
        state->block.play_state = 4;
        state->block.wait_timer = -1.0f;
        state->block.handover_state = TEAM_PLAY_HANDOVER_LEARNED;
    }
    // The hand-over ends the update whatever its state: after each restart
    // the offense goes to the regular team AI once, and the learned plan's
    // state machine is never reached from here.
    if (state->block.handover_state == TEAM_PLAY_HANDOVER_LEARNED) {
        state->block.handover_state = TEAM_PLAY_HANDOVER_ASKED;
    } else if (state->block.handover_state == TEAM_PLAY_HANDOVER_ASKED) {
        state->block.handover_state = TEAM_PLAY_HANDOVER_DONE;
        TeamAi_SetPhase(team, 3);
    }
}

void TeamPlay_ResetDefense(AI_TEAM* team) {
    TEAM_PLAY_STATE* state = TeamPlay_GetState(team);
    if (!state || !TeamTendency_GetPlayingProfile(team)) return;
    state->current_bucket = -1;
    PlayClearBlock(*state);
    state->block.play_state = 4;
    state->block.wait_timer = -1.0f;
    state->saved_inbound = TENDENCY_SPOT_ENTRY{};
    state->saved_drive = TENDENCY_SPOT_ENTRY{};
    TeamPlay_AccumulateGuardClock(team);
}

float TeamTendency_GetPassRate(const AI_TEAM* team, int32_t bucket, bool use_position) {
    const TEAM_TENDENCY_TABLES* tables = TeamTendency_GetTables(team);
    const TEAM_PLAY_STATE* state = TeamPlay_GetState(team);
    if (!tables || !state || bucket < 0 || bucket >= TENDENCY_BUCKETS) return 0.0f;
    AI_PLAYER* handler = TeamTendency_AsPlayer(AI_GetGameBallHandler());
    if (!handler || !use_position) return tables->moving_passer_rates[bucket];
    const int32_t position = std::min(std::max(handler->position_slot, 0), 6);
    return Court_IsActorBeyondArc(handler) ? state->pass_rates_beyond_arc[position] : state->pass_rates_inside[position];
}

void PlayStep_DecidePass(AI_PLAYER* passer, AI_PLAYER* receiver, int32_t type) {
    if (!passer || !receiver || Bhv_IsInSpecialState(passer)) return;
    const int32_t bucket = TeamTendency_GetCurrentBucket();
    const TEAM_TENDENCY_TABLES* tables = TeamTendency_GetTables(passer->team);
    const float quick = tables ? tables->quick_pass_rates[bucket] : 0.0f;
    const float near_rate = TeamTendency_GetPassRate(passer->team, bucket, type == 2);
    const bool both_near = AI_GetDistanceToAttackedBasket(passer) < kPlayNearBasket &&
                           AI_GetDistanceToAttackedBasket(receiver) < kPlayNearBasket;
    if (both_near && TeamTendency_Draw() < near_rate) {
        Bhv_RequestLearnedPass(passer, receiver, 2);
    } else if (type == 1) {
        Bhv_RequestLearnedPass(passer, receiver, 1);
    } else {
        const bool quick_pass = TeamTendency_Draw() < quick;
        Bhv_RequestLearnedPass(passer, receiver, 0);
        if (quick_pass) Bhv_SetPassTiming(passer, 0.5f);
    }
}
