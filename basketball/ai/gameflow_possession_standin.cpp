// Stand-ins until the arena's collision volumes, the game flow's pending
// records, the change-of-possession and game-stop fan-outs, the time-out
// presentation and rules, the special-move test and the free-throw start
// and the designated receiver are built: no arena volumes, no designated
// receiver; the fan-outs, hooks and clears record their
// calls; this flow counts the time-outs and no presentation refuses one
// (settable), no advance rule (settable), no special move; the free throws
// start.
#include "basketball/ai/gameflow_possession_services.h"

#include "basketball/ai/ai_qbl_actor.h"
#include "common/ai/ai_calltrace.h"

namespace {
bool g_possession_counts_elsewhere = false;
bool g_possession_advance_rule = false;
}  // namespace

bool Arena_GetSideVolumeLimit(float /*x_sign*/, float* /*limit*/) { return false; }
bool Arena_GetScorerVolumeX(float* /*x*/) { return false; }
void GameFlow_ClearPendingRecords(int32_t flag) { AiTrace_Record("GameFlow_ClearPendingRecords", static_cast<float>(flag)); }
bool FlowSystem_OwnsTimeoutCounts() { return g_possession_counts_elsewhere; }
bool TimeoutRules_AllowAfterDeepRestart() { return false; }
bool Presentation_RefusesTimeout() { return false; }
bool Mvs_IsInSpecialMove(const AI_QBL_ACTOR* /*actor*/) { return false; }
bool GameFlow_IsAdvanceRuleOn() { return g_possession_advance_rule; }
void Presentation_OnTimeoutKind(int32_t kind) { AiTrace_Record("Presentation_OnTimeoutKind", static_cast<float>(kind)); }
bool GameFlow_StartFreeThrows(int32_t argument) {
    AiTrace_Record("GameFlow_StartFreeThrows", static_cast<float>(argument));
    return true;
}
void GameFlow_LineUpFreeThrows() { AiTrace_Record("GameFlow_LineUpFreeThrows"); }
void SpeechPA_OnSituationStart(int32_t value) { AiTrace_Record("SpeechPA_OnSituationStart", static_cast<float>(value)); }
void PossessionServices_SetOwnsTimeoutCounts(bool owns) { g_possession_counts_elsewhere = owns; }
void PossessionServices_SetAdvanceRule(bool on) { g_possession_advance_rule = on; }
void PossessionServices_Reset() {
    g_possession_counts_elsewhere = false;
    g_possession_advance_rule = false;
}
AI_PLAYER* GameFlow_GetDesignatedReceiver(AI_TEAM* /*offense*/) { return nullptr; }
