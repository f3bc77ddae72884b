// Stand-ins of the per-game resets whose subsystems are not built yet: each
// records its call in the AI call trace and changes nothing else.
#include "basketball/ai/world_resets.h"

#include "basketball/ai/sideline_staging.h"
#include "common/ai/ai_calltrace.h"

void Mvs_ResetForGame() { AiTrace_Record("Mvs_ResetForGame"); }
void ActionSupport_ResetPositions() { AiTrace_Record("ActionSupport_ResetPositions"); }
void Bhv_ResetForGame() { AiTrace_Record("Bhv_ResetForGame"); }
void Coach_ResetRecords() { AiTrace_Record("Coach_ResetRecords"); }
void ActionSupport_ResetPlayerRecords() { AiTrace_Record("ActionSupport_ResetPlayerRecords"); }
void Locomotion_ResetGameStats() { AiTrace_Record("Locomotion_ResetGameStats"); }
void TeamAi_InitClocks() { AiTrace_Record("TeamAi_InitClocks"); }
void TeamAi_ResetDefense() { AiTrace_Record("TeamAi_ResetDefense"); }
void ActionSupport_ResetActorMoveData() { AiTrace_Record("ActionSupport_ResetActorMoveData"); }
void Bhv_PlaceActorsForStart() {
    AiTrace_Record("Bhv_PlaceActorsForStart");
    // The staging the behaviours' start placement runs for the bench staff
    // and the sideline actors.
    AI_PlaceCoachesOnSpots();
    AI_PlaceSidelineActors();
}
void ActionSupport_BuildCollisionPrimitives() { AiTrace_Record("ActionSupport_BuildCollisionPrimitives"); }
void Mvs_ResetDribbleRecords() { AiTrace_Record("Mvs_ResetDribbleRecords"); }
void Mvs_ResetShotRecords() { AiTrace_Record("Mvs_ResetShotRecords"); }
void Mvs_InitSidelineStates() { AiTrace_Record("Mvs_InitSidelineStates"); }
void Coach_InitPlayerRoles() { AiTrace_Record("Coach_InitPlayerRoles"); }
void AI_CreateInputFeedbackData() { AiTrace_Record("AI_CreateInputFeedbackData"); }
void Tutorial_ClearDrillManager() { AiTrace_Record("Tutorial_ClearDrillManager"); }
void GameFlow_ResetPresentationActions() { AiTrace_Record("GameFlow_ResetPresentationActions"); }
void GameFlow_ResetGameStats() { AiTrace_Record("GameFlow_ResetGameStats"); }
void Bhv_ResetDelayTimers() { AiTrace_Record("Bhv_ResetDelayTimers"); }
void Coach_InitTeamAdjustments() { AiTrace_Record("Coach_InitTeamAdjustments"); }
void AccoladeTracker_Create() { AiTrace_Record("AccoladeTracker_Create"); }
void Coach_ResetSubstitutionState() { AiTrace_Record("Coach_ResetSubstitutionState"); }
void AI_ResetPlayCalls() { AiTrace_Record("AI_ResetPlayCalls"); }
void Rhythm_ResetTimer() { AiTrace_Record("Rhythm_ResetTimer"); }
void Badge_InitCourtPlayers() { AiTrace_Record("Badge_InitCourtPlayers"); }
void AccoladeTracker_Destroy() { AiTrace_Record("AccoladeTracker_Destroy"); }
void Coach_ClearTeamAdjustments() { AiTrace_Record("Coach_ClearTeamAdjustments"); }
void Bhv_ClearDelayFlag() { AiTrace_Record("Bhv_ClearDelayFlag"); }
void TeamAi_ClearAssignments() { AiTrace_Record("TeamAi_ClearAssignments"); }
void TeamAi_ReleaseClocks() { AiTrace_Record("TeamAi_ReleaseClocks"); }
void Bhv_ClearRecords() { AiTrace_Record("Bhv_ClearRecords"); }
void Mvs_EndGame() { AiTrace_Record("Mvs_EndGame"); }
void AI_DestroyInputFeedbackData() { AiTrace_Record("AI_DestroyInputFeedbackData"); }
