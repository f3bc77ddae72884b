// What the substitutions and the injury stoppage ask of coaching, game flow,
// the officials, the controllers, the bench and the presentation: the
// coach's plan, whether substitutions may happen now, the free throws left
// and their shooter, the actor swap and bench walks, the accept presses of
// the controller slots and the resume of play after an injury.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;
class AI_TEAM;

// The coach AI fills the team's planned lineup for this dead ball.
void Coach_MakeSubstitutionPlan(AI_TEAM* team);
void Coach_RunSubstitutionAdjustments(AI_TEAM* team);
void Coach_PrepareSubstitutionRecords();
void Coach_ReportPeriodFraction();
// Substitutions are allowed at this moment (the game flow's test).
bool GameFlow_AreSubstitutionsAllowed();
void GameFlow_SetSubstitutionsAllowed(bool allowed);
// The game-flow substitution flag and its counter, set again when an injury
// stoppage ends.
void GameFlow_AllowSubstitutionsAgain();
void GameFlow_RefreshSubstitutionMarks();
// A user substitution screen or the coach's clipboard panel 5 is up.
bool Subs_IsUserScreenUp();
void Subs_SetUserScreenUp(bool up);
// A court actor is in a motion that must not be interrupted by a swap.
bool AI_DoesCourtActorBlockSubstitutions();
void AI_SetCourtActorBlocksSubstitutions(bool blocks);
// The lead official is making a call (motion type 58).
bool Official_IsLeadMakingCall();
// The time-out lets substitutions happen.
bool GameFlow_TimeoutAllowsSubstitutions();
// Free throws of the current trip still to shoot, and their shooter.
int32_t FreeThrow_GetRemaining();
AI_QBL_ACTOR* FreeThrow_GetShooter();
void FreeThrow_SetShooter(AI_QBL_ACTOR* shooter);
void FreeThrow_SetRemaining(int32_t remaining);
// The incoming bench actor takes over the outgoing court actor's role.
void AI_ReplaceCourtActor(AI_QBL_ACTOR* outgoing, AI_QBL_ACTOR* incoming);
// The walk of a player to the bench (flag 1: the injured walk-off).
void Bench_StartDepartureWalk(AI_QBL_ACTOR* actor, int32_t flag);
// Accept presses: consumes a new press of the mask on the controller slot.
bool Input_TakeNewPress(int32_t slot, uint32_t mask);
void Input_QueuePressForTests(int32_t slot, uint32_t mask);
// Director variable 70 (the injury scene is over).
bool Director_IsInjurySceneDone();
void Director_SetInjurySceneDone(bool done);
// The injured player's motion keeps the stoppage going.
bool Mvs_IsInjuryMotionRunning(AI_QBL_ACTOR* actor);
// The possession set-up of the team and the end-of-injury presentation step.
void AI_TEAM_BeginPossessionSetup(AI_TEAM* team, int32_t option);
void Presentation_EndInjury();
// The bench reaction of the actor (27: the walk back to the bench).
void Bench_StartReaction(AI_QBL_ACTOR* actor, int32_t reaction);
// The quick substitution's cut on to the court.
void Mvs_StartQuickSubCut(AI_QBL_ACTOR* actor);
// Two court players change places.
void AI_SwapCourtPlayers(AI_QBL_ACTOR* a, AI_QBL_ACTOR* b);
// The smallest |z| of the team's recorded shot events (+infinity: none).
float GameFlow_GetNearestShotEventZ(const AI_TEAM* team);
// A player arriving from off the court: the walk-on, or a place at the
// court edge.
void Bhv_StartWalkOn(AI_QBL_ACTOR* actor, int32_t furthest);
void Bhv_BringToCourtEdge(AI_QBL_ACTOR* actor);
void Subs_AnnounceCount(const AI_TEAM* team, int32_t count);
// The tip-off: each team's set-up, whether the away team starts on offense,
// and the coach-satisfaction notice.
void Team_PrepareTipOff(AI_TEAM* team);
bool GameFlow_TipOffGivesAwayOffense();
void Coach_NotifyGameStart();
// The free-throw placement phase and the officials' placement.
bool FreeThrow_IsPlacementPhase();
void FreeThrow_SetPlacementPhase(bool on);
void FreeThrow_StartOfficialsPlacement();
// The play practice starts over after a lineup change.
void Practice_RestartPlay();
// The restart record's possession set-up waits without a held actor; its
// clearing (the line-ups may have changed, so the set-up runs again).
bool GameFlow_IsPossessionSetUpPending();
void GameFlow_ClearRestartRecord();
// Something keeps the injury skip button from counting (a clipboard panel,
// the game-flow input block, a game type without flag 8, a heads-up menu).
bool Injury_IsSkipBlocked();
// The coach clipboard panels 6 of one side (0, 1) or both (-1) close.
void Coach_CloseInjuryPanels(int32_t side);
// A court player in a special stance leaves it.
bool Mvs_LeaveSpecialStance(AI_QBL_ACTOR* actor);
void SubsServices_Reset();
