// The restart flow's neighbours until they are built: the other game
// states' handlers and the steps between possessions record their calls in
// the AI call trace; a kind-8 free throw keeps each player where he stands;
// the facts are settable.
#include "basketball/ai/gameflow_restart_services.h"

#include "basketball/ai/ai_qbl_actor.h"
#include "common/ai/ai_calltrace.h"

namespace {

int32_t g_restart_free_throw_kind = 0;
bool g_restart_defense_restart_on = false;
bool g_restart_offense_ai_off = false;
bool g_restart_window_closed = true;

}  // namespace

void GameFlow_UpdateLivePlay() { AiTrace_Record("GameFlow_UpdateLivePlay"); }
void GameFlow_UpdateState11() { AiTrace_Record("GameFlow_UpdateState11"); }
void GameFlow_UpdateFreeThrows() { AiTrace_Record("GameFlow_UpdateFreeThrows"); }
void GameFlow_UpdateInjuryStoppage() { AiTrace_Record("GameFlow_UpdateInjuryStoppage"); }
void GameFlow_UpdateDeadBall() { AiTrace_Record("GameFlow_UpdateDeadBall"); }

bool Team_ApplyPendingLineupChanges() {
    AiTrace_Record("Team_ApplyPendingLineupChanges");
    return false;
}
void GameFlow_RestartFreeThrowPractice() { AiTrace_Record("GameFlow_RestartFreeThrowPractice"); }
void GameFlow_UpdateDefensiveMatchups() { AiTrace_Record("GameFlow_UpdateDefensiveMatchups"); }
void GameFlow_StartFreeStylePractice() { AiTrace_Record("GameFlow_StartFreeStylePractice"); }
void Coach_UpdateFrameStep() { AiTrace_Record("Coach_UpdateFrameStep"); }
void TeamAi_DecideTimeout() { AiTrace_Record("TeamAi_DecideTimeout"); }
void Official_RunRestartStep() { AiTrace_Record("Official_RunRestartStep"); }
void GameFlow_ReleaseRestart(AI_TEAM* offense, AI_TEAM* defense) {
    (void)offense, (void)defense;
    AiTrace_Record("GameFlow_ReleaseRestart");
}

void FreeThrow_StartLaneStance(AI_QBL_ACTOR* actor, int32_t slot) {
    AiTrace_Record("FreeThrow_StartLaneStance", static_cast<float>(actor ? actor->actor_id : -1),
                   static_cast<float>(slot));
}
KZVECTOR4 FreeThrow_GetStandingSpot(AI_QBL_ACTOR* actor) {
    return actor ? KZVECTOR4{actor->position.x, 0.0f, actor->position.z, 1.0f} : KZVECTOR4{0, 0, 0, 1};
}
float FreeThrow_GetShooterSetupOffset(AI_QBL_ACTOR* shooter) {
    (void)shooter;
    return 0.0f;
}
AI_QBL_ACTOR* GameFlow_GetDesignatedUserDefender() { return nullptr; }

int32_t GameFlow_GetFreeThrowKind() { return g_restart_free_throw_kind; }
void GameFlow_SetFreeThrowKind(int32_t kind) { g_restart_free_throw_kind = kind; }
bool GameFlow_IsDefenseRestartOn() { return g_restart_defense_restart_on; }
void GameFlow_SetDefenseRestartOn(bool on) { g_restart_defense_restart_on = on; }
bool GameFlow_IsOffenseAiOff() { return g_restart_offense_ai_off; }
void GameFlow_SetOffenseAiOff(bool off) { g_restart_offense_ai_off = off; }
bool Substitution_IsWindowClosed() { return g_restart_window_closed; }
void Substitution_SetWindowClosed(bool closed) { g_restart_window_closed = closed; }
void GameFlowRestartServices_Reset() {
    g_restart_free_throw_kind = 0;
    g_restart_defense_restart_on = false;
    g_restart_offense_ai_off = false;
    g_restart_window_closed = true;
}
