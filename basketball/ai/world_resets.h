// What the game start and end reset in the subsystems that keep per-game
// state: game flow, users, motion, behaviours, coaching, team AI, play calls
// and the career and tutorial hooks. Called in this order by the full
// world's start and end.
#pragma once

// Start.
void BallFuture_Reset();
void Mvs_ResetForGame();
void ActionSupport_ResetPositions();
void Bhv_ResetForGame();
void Coach_ResetRecords();
void TeamAi_ResetForGame();
void ActionSupport_ResetPlayerRecords();
void Locomotion_ResetGameStats();
void TeamAi_InitClocks();
void TeamAi_ResetDefense();
void ActionSupport_ResetActorMoveData();
void Bhv_FindBehaviourResources();
void Bhv_PlaceActorsForStart();
void ActionSupport_BuildCollisionPrimitives();
void Mvs_ResetDribbleRecords();
void Mvs_ResetShotRecords();
void Mvs_InitSidelineStates();
void Coach_InitPlayerRoles();
void GameType_SaveStartState();
void AI_CreateInputFeedbackData();
void Tutorial_ClearDrillManager();
void GameFlow_ResetPresentationActions();
void GameFlow_ResetGameStats();
void Bhv_ResetDelayTimers();
void Coach_InitTeamAdjustments();
void AccoladeTracker_Create();
void Coach_ResetSubstitutionState();
void AI_ResetPlayCalls();
void Rhythm_ResetTimer();
void Badge_InitCourtPlayers();

// End.
void AccoladeTracker_Destroy();
void Coach_ClearTeamAdjustments();
void Bhv_ClearDelayFlag();
void TeamAi_ClearAssignments();
void TeamAi_ReleaseClocks();
void Bhv_ClearRecords();
void Mvs_EndGame();
void AI_DestroyInputFeedbackData();
