// Stand-ins of the frame update's services whose subsystems are not built
// yet: each records its call in the AI call trace and changes nothing else.
#include "basketball/ai/frame_services.h"

#include "basketball/ai/ball_kinematics.h"
#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/ball_kinematics.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/ai/sideline_actors.h"
#include "common/ai/ai_calltrace.h"

namespace {
COACH_SATISFACTION_MANAGER g_satisfaction;
}  // namespace

void AI_UpdatePlayerBallHotspots() { AiTrace_Record("AI_UpdatePlayerBallHotspots"); }
void FacialState_UpdateActors(float step, float total_step) {
    AiTrace_Record("FacialState_UpdateActors", step, total_step);
}
void Mvs_UpdateCourtPlayerTimers() { AiTrace_Record("Mvs_UpdateCourtPlayerTimers"); }


int32_t Mvs_StateBlocksFocus(AI_QBL_ACTOR* actor) { return (void)actor, 0; }
void* Mvs_FindMultiActorFocus(AI_QBL_ACTOR* actor, int32_t a, int32_t b, int32_t c, int32_t d) {
    (void)actor, (void)a, (void)b, (void)c, (void)d;
    AiTrace_Record("Mvs_FindMultiActorFocus");
    return nullptr;
}
void Bhv_UpdateUserPrompts() { AiTrace_Record("Bhv_UpdateUserPrompts"); }
void Bhv_UpdateDelayTimers(float step) { AiTrace_Record("Bhv_UpdateDelayTimers", step); }
void AI_ResetActorForWarp(AI_QBL_ACTOR* actor) { (void)actor, AiTrace_Record("AI_ResetActorForWarp"); }
void ActionSupport_UpdateTeamCounters() { AiTrace_Record("ActionSupport_UpdateTeamCounters"); }
namespace {
// The world's player table holds at most this many players.
constexpr int32_t kRatingCachePlayers = 40;
int32_t g_rating_cache_cursor = 0;
}  // namespace

// Forgets one player's computed attributes per frame, in turn, so fatigue,
// rhythm and injuries reach the cached values without recomputing everyone
// every frame.
void ActionSupport_UpdateRatingCache() {
    AiTrace_Record("ActionSupport_UpdateRatingCache");
    if (g_rating_cache_cursor >= kRatingCachePlayers || !AI_GetPoolPlayer(g_rating_cache_cursor)) {
        g_rating_cache_cursor = 0;
    }
    AI_InvalidatePlayerAttributes(AI_GetPoolPlayer(g_rating_cache_cursor));
    ++g_rating_cache_cursor;
}

void ActionSupport_ResetRatingCacheCursor() { g_rating_cache_cursor = 0; }
void ActionSupport_UpdatePadFeedback() { AiTrace_Record("ActionSupport_UpdatePadFeedback"); }
void ActionSupport_UpdatePlayerFatigue() { AiTrace_Record("ActionSupport_UpdatePlayerFatigue"); }
void ActionSupport_UpdatePassLeads() { AiTrace_Record("ActionSupport_UpdatePassLeads"); }
void AI_UpdateBallOwnership() { AiTrace_Record("AI_UpdateBallOwnership"); }
void Con_UpdatePlayerControllers(float step) { AiTrace_Record("Con_UpdatePlayerControllers", step); }
void AI_UpdateInputFeedback() { AiTrace_Record("AI_UpdateInputFeedback"); }
void TeamAi_UpdateDefense(float step) { AiTrace_Record("TeamAi_UpdateDefense", step); }
void TeamAi_UpdateTeamStats(float step) { AiTrace_Record("TeamAi_UpdateTeamStats", step); }
void Defense_UpdateRotationTimer(float step) { AiTrace_Record("Defense_UpdateRotationTimer", step); }
bool TeamAi_IsClockPaused() { return false; }
void StreetHub_UpdateGameHooks() { AiTrace_Record("StreetHub_UpdateGameHooks"); }
void Coach_UpdateTeamDirectives(float step) { AiTrace_Record("Coach_UpdateTeamDirectives", step); }
void Coach_UpdatePlayerRecords() { AiTrace_Record("Coach_UpdatePlayerRecords"); }
void Coach_ApplyPendingAdjustments() { AiTrace_Record("Coach_ApplyPendingAdjustments"); }
void Coach_UpdateAdjustments(float step) { AiTrace_Record("Coach_UpdateAdjustments", step); }
void COACH_SATISFACTION_MANAGER::Update() { AiTrace_Record("COACH_SATISFACTION_MANAGER::Update"); }
COACH_SATISFACTION_MANAGER* CoachSatisfaction_GetManager() { return &g_satisfaction; }
void GameFlow_UpdateGameStats(float step) { AiTrace_Record("GameFlow_UpdateGameStats", step); }
void GameFlow_UpdatePresentationActions(float step) { AiTrace_Record("GameFlow_UpdatePresentationActions", step); }
void Rhythm_UpdateTimer(float step) { AiTrace_Record("Rhythm_UpdateTimer", step); }
void AccoladeTracker_Update(float step) { AiTrace_Record("AccoladeTracker_Update", step); }
void Badge_UpdateCourtPlayers() { AiTrace_Record("Badge_UpdateCourtPlayers"); }
void GameType_OnWorldCountdownExpired() { AiTrace_Record("GameType_OnWorldCountdownExpired"); }
void Situation_UpdateClockPause(float step) { AiTrace_Record("Situation_UpdateClockPause", step); }
namespace {
bool g_situation_running = false;
}  // namespace
bool Situation_IsRunning() { return g_situation_running; }
void Situation_SetRunning(bool running) { g_situation_running = running; }
namespace {
uint32_t g_situation_rule_flags[2] = {0, 0};
}  // namespace
bool Situation_HasRuleFlag(uint32_t bit) { return g_situation_running && (g_situation_rule_flags[0] & bit) != 0; }
bool Situation_HasRuleFlag2(uint32_t bit) { return g_situation_running && (g_situation_rule_flags[1] & bit) != 0; }
void Situation_SetRuleFlags(uint32_t first, uint32_t second) {
    g_situation_rule_flags[0] = first;
    g_situation_rule_flags[1] = second;
}
float TeamShotSequence_GetShotValue(AI_ACTOR*, float) { return Ball_RandomUnit(); }
void GameFlow_UpdatePresentationClock() { AiTrace_Record("GameFlow_UpdatePresentationClock"); }
void GameState_NotifyChange(int32_t old_state, int32_t new_state) {
    AiTrace_Record("GameState_NotifyChange", static_cast<float>(old_state), static_cast<float>(new_state));
}
void AI_UpdatePracticeDrill() { AiTrace_Record("AI_UpdatePracticeDrill"); }
