// What the restart flow asks of the game flow, the team AI, the coaching,
// the substitutions, the officials and the free-throw behaviours: the
// handlers of the other game states, the steps it runs between
// possessions and a few settable facts.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;
class AI_TEAM;

// The handlers of the game states other Parts own.
void GameFlow_UpdateJumpBall();
void GameFlow_UpdateLivePlay();
void GameFlow_UpdateState11();
void GameFlow_UpdateFreeThrows();
void GameFlow_UpdateInjuryStoppage();
void GameFlow_UpdateTimeout();
void GameFlow_UpdateDeadBall();

// Steps of the frame and of the restart.
bool Team_ApplyPendingLineupChanges();
void GameFlow_RestartFreeThrowPractice();
void GameFlow_UpdateDefensiveMatchups();
void GameFlow_StartFreeStylePractice();
void Coach_UpdateFrameStep();
void TeamAi_DecideTimeout();
void Substitution_UpdateFrame(float dt);
void Official_RunRestartStep();
// Sets the new possession up and restarts every court actor's stack.
void GameFlow_ReleaseRestart(AI_TEAM* offense, AI_TEAM* defense);

// Behaviours the restart pushes.
void Bhv_PushShooterGetToPosition(AI_QBL_ACTOR* shooter, float delay = 0.0f);
void FreeThrow_StartLaneStance(AI_QBL_ACTOR* actor, int32_t slot);
// A player's spot off the lane during a kind-8 free throw.
KZVECTOR4 FreeThrow_GetStandingSpot(AI_QBL_ACTOR* actor);
float FreeThrow_GetShooterSetupOffset(AI_QBL_ACTOR* shooter);
AI_QBL_ACTOR* GameFlow_GetDesignatedUserDefender();

// Settable facts: the free-throw kind, the defence restart during the
// inbound wait, the offense AI switched off and the substitution window.
int32_t GameFlow_GetFreeThrowKind();
void GameFlow_SetFreeThrowKind(int32_t kind);
bool GameFlow_IsDefenseRestartOn();
void GameFlow_SetDefenseRestartOn(bool on);
bool GameFlow_IsOffenseAiOff();
void GameFlow_SetOffenseAiOff(bool off);
bool Substitution_IsWindowClosed();
void Substitution_SetWindowClosed(bool closed);
void GameFlowRestartServices_Reset();
