// Stand-ins of the court placements' neighbours: each records its call.
#include "basketball/ai/court_placement_services.h"

#include "basketball/ai/ai_qbl_actor.h"
#include "common/ai/ai_calltrace.h"

bool AiTeam_GetSchemeDefenderSpot(AI_TEAM*, AI_QBL_ACTOR*, AI_ACTOR*, KZVECTOR4*) { return false; }
void TeamAi_RestartCurrentMode(AI_TEAM*) { AiTrace_Record("TeamAi_RestartCurrentMode"); }
void TeamAi_RefreshPlayCalls() { AiTrace_Record("TeamAi_RefreshPlayCalls"); }
void CoachSatisfaction_ForEachActor(int32_t index) {
    AiTrace_Record("CoachSatisfaction_ForEachActor", static_cast<float>(index));
}
void Bench_ResetBenchReactions() { AiTrace_Record("Bench_ResetBenchReactions"); }
void GameFlow_ReplaceJumpBallWithInbound() { AiTrace_Record("GameFlow_ReplaceJumpBallWithInbound"); }
void Highlight_SuspendCapture(int32_t reason) {
    AiTrace_Record("Highlight_SuspendCapture", static_cast<float>(reason));
}
void AI_ClearTrackingRecord(AI_QBL_ACTOR* player) {
    AiTrace_Record("AI_ClearTrackingRecord", player ? static_cast<float>(player->actor_id) : -1.0f);
}
void AI_ResetSidelineActorsForScene() { AiTrace_Record("AI_ResetSidelineActorsForScene"); }
