// Stand-ins for the parties the game-event reactions notify: director,
// presentation, officials, coaching, career and the game events; each
// records its call so that the order of a reaction can be read back.
#include "basketball/ai/game_reactions_services.h"

#include "common/ai/ai_calltrace.h"

void Director_OnWhistle() { AiTrace_Record("Director_OnWhistle"); }
void GameEvents_ChargeCall(AI_QBL_ACTOR*, int32_t kind) {
    AiTrace_Record("GameEvents_ChargeCall", static_cast<float>(kind));
}
void Presentation_OnCall(AI_QBL_ACTOR*, int32_t kind) { AiTrace_Record("Presentation_OnCall", static_cast<float>(kind)); }
void GameEvents_PauseForCall() { AiTrace_Record("GameEvents_PauseForCall"); }
void Officials_ReactToCall(AI_QBL_ACTOR*, int32_t kind) {
    AiTrace_Record("Officials_ReactToCall", static_cast<float>(kind));
}
bool TeamAi_AcceptsCallState(AI_TEAM*) { return false; }
void GameEvents_StopTeamCover(AI_TEAM*) { AiTrace_Record("GameEvents_StopTeamCover"); }
bool GameType_IsScriptedSceneActive() { return false; }
void Tutorial_OnOutOfBoundsCall(AI_QBL_ACTOR*) { AiTrace_Record("Tutorial_OnOutOfBoundsCall"); }
bool GameType_IsScenePermissionSet() { return true; }
bool Mvs_IsCatching(const AI_QBL_ACTOR*) { return false; }
bool Mvs_IsInShootingMove(const AI_QBL_ACTOR*) { return false; }
void TeamAi_RefreshDefensiveAssignments() { AiTrace_Record("TeamAi_RefreshDefensiveAssignments"); }
void TeamAi_MarkAllPlayersDirty() { AiTrace_Record("TeamAi_MarkAllPlayersDirty"); }
void Presentation_OnGameStateChanged(int32_t new_state, int32_t old_state) {
    AiTrace_Record("Presentation_OnGameStateChanged", static_cast<float>(new_state), static_cast<float>(old_state));
}
void GameReaction_NotifyPeriodEndParties(int32_t end_kind) {
    AiTrace_Record("GameReaction_NotifyPeriodEndParties", static_cast<float>(end_kind));
}
void GameReaction_NotifyGameEndParties() { AiTrace_Record("GameReaction_NotifyGameEndParties"); }
void CoachSatisfaction_OnPeriodEnd(int32_t end_kind) {
    AiTrace_Record("CoachSatisfaction_OnPeriodEnd", static_cast<float>(end_kind));
}
void SpecialEvents_OnBallDead(AI_QBL_ACTOR*) { AiTrace_Record("SpecialEvents_OnBallDead"); }
void Presentation_OnJumpBallToss() { AiTrace_Record("Presentation_OnJumpBallToss"); }
void TeamAi_RefreshBallHandlerMarkers(AI_TEAM*) { AiTrace_Record("TeamAi_RefreshBallHandlerMarkers"); }
void Director_ResetVariable(int32_t variable) { AiTrace_Record("Director_ResetVariable", static_cast<float>(variable)); }
void Facial_ResetAll() { AiTrace_Record("Facial_ResetAll"); }
void HeadTrack_ResetAll() { AiTrace_Record("HeadTrack_ResetAll"); }
void TeamAi_OnPeriodStarted(AI_TEAM*) { AiTrace_Record("TeamAi_OnPeriodStarted"); }
void Presentation_OnPeriodStarted(AI_TEAM*) { AiTrace_Record("Presentation_OnPeriodStarted"); }
void Presentation_ReleaseHold() { AiTrace_Record("Presentation_ReleaseHold"); }
void TeamAi_ProcessSubstitutionRequests(AI_TEAM*) { AiTrace_Record("TeamAi_ProcessSubstitutionRequests"); }
void GameFlow_RestartForBallPosition() { AiTrace_Record("GameFlow_RestartForBallPosition"); }
void Coach_OnBallCaught(AI_QBL_ACTOR*) { AiTrace_Record("Coach_OnBallCaught"); }
void TeamAi_RestartDefenceMode(AI_TEAM*) { AiTrace_Record("TeamAi_RestartDefenceMode"); }
void Director_OnBallCaught(AI_QBL_ACTOR*, const void*) { AiTrace_Record("Director_OnBallCaught"); }
void Situation_OnTrainingEvent(int32_t event, AI_QBL_ACTOR*) {
    AiTrace_Record("Situation_OnTrainingEvent", static_cast<float>(event));
}
void Stats_OnBallSecured(AI_QBL_ACTOR*) { AiTrace_Record("Stats_OnBallSecured"); }
void Coach_ClearShotAssist() { AiTrace_Record("Coach_ClearShotAssist"); }
void Coach_PostMessage(AI_QBL_ACTOR*, int32_t message) { AiTrace_Record("Coach_PostMessage", static_cast<float>(message)); }
void TeamAi_OnOwnShot(AI_TEAM*, AI_QBL_ACTOR*) { AiTrace_Record("TeamAi_OnOwnShot"); }
void TeamAi_OnDefenceShotReaction(AI_QBL_ACTOR*) { AiTrace_Record("TeamAi_OnDefenceShotReaction"); }
