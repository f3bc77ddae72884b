// What the game-event reactions ask of the officials, the presentation,
// the director, the benches, the coaching and the other notified parties.
#pragma once

#include <cstdint>

class AI_QBL_ACTOR;
class AI_TEAM;

void Director_OnWhistle();
// The call kind charged to the player (presentation, commentary, career,
// statistics and the event history hear it).
void GameEvents_ChargeCall(AI_QBL_ACTOR* player, int32_t kind);
void Presentation_OnCall(AI_QBL_ACTOR* player, int32_t presentation_kind);
void GameEvents_PauseForCall();
void Officials_ReactToCall(AI_QBL_ACTOR* player, int32_t kind);
bool TeamAi_AcceptsCallState(AI_TEAM* team);
void GameEvents_StopTeamCover(AI_TEAM* team);
bool GameType_IsScriptedSceneActive();
void Tutorial_OnOutOfBoundsCall(AI_QBL_ACTOR* player);
bool GameType_IsScenePermissionSet();
bool Mvs_IsCatching(const AI_QBL_ACTOR* player);
bool Mvs_IsInShootingMove(const AI_QBL_ACTOR* player);
void TeamAi_RefreshDefensiveAssignments();
void TeamAi_MarkAllPlayersDirty();
void Presentation_OnGameStateChanged(int32_t new_state, int32_t old_state);
// The period-end and game-end notices of the parties that hear them.
void GameReaction_NotifyPeriodEndParties(int32_t end_kind);
void GameReaction_NotifyGameEndParties();
void CoachSatisfaction_OnPeriodEnd(int32_t end_kind);
void SpecialEvents_OnBallDead(AI_QBL_ACTOR* player);

// The jump ball's, period start's, restart's, catch's and shot's parties.
void Presentation_OnJumpBallToss();
void TeamAi_RefreshBallHandlerMarkers(AI_TEAM* team);
void Director_ResetVariable(int32_t variable);
void Facial_ResetAll();
void HeadTrack_ResetAll();
void TeamAi_OnPeriodStarted(AI_TEAM* team);
void Presentation_OnPeriodStarted(AI_TEAM* team);
void Presentation_ReleaseHold();
void TeamAi_ProcessSubstitutionRequests(AI_TEAM* team);
void GameFlow_RestartForBallPosition();
void Coach_OnBallCaught(AI_QBL_ACTOR* player);
void TeamAi_RestartDefenceMode(AI_TEAM* team);
void Director_OnBallCaught(AI_QBL_ACTOR* player, const void* data);
void Situation_OnTrainingEvent(int32_t event, AI_QBL_ACTOR* player);
void Stats_OnBallSecured(AI_QBL_ACTOR* player);
void Coach_ClearShotAssist();
void Coach_PostMessage(AI_QBL_ACTOR* player, int32_t message);
void TeamAi_OnOwnShot(AI_TEAM* team, AI_QBL_ACTOR* shooter);
void TeamAi_OnDefenceShotReaction(AI_QBL_ACTOR* shooter);
