// Dead-ball stoppages and restarts. A whistle does not restart play at once:
// the game flow keeps a pending stoppage made of a condition, asked every
// frame whether play may resume, and an action that sets up the restart
// (a jump ball, a throw-in, free throws) and moves the game state on. Jump
// balls, free-throw set-up, shot counting at release, the practice
// possession reset and the deferred presentation request live here too.
#pragma once

#include <cstdint>

#include "basketball/gameflow/gameflow_state.h"

class AI_ACTOR;
class AI_BALL;

// "Now" of the stoppages and restarts: the game world's clock, seconds (0
// without a game world).
float GameFlow_GetWorldNow();

// Stoppage core.
// Keeps a stoppage already pending (its condition, action and record);
// a null record clears the actors, the resume time and the whistle word.
void GameFlow_BeginStoppage(GAMEFLOW_STOPPAGE_CONDITION condition, GAMEFLOW_STOPPAGE_ACTION action,
                            const STOPPAGE_RECORD* record);
void GameFlow_CancelStoppage();
// Once per frame: the delayed whistle reaction, then the condition and,
// when it lets play resume, the action.
void GameFlow_UpdateStoppage();
bool GameFlow_IsStoppagePending();
bool GameFlow_IsHeldBallPending();
void GameFlow_StartDelayedRestart();
void GameType_SetState14();
AI_QBL_ACTOR* AI_GetSpecialActor();
AI_QBL_ACTOR* AI_GetSpecialActor2();

// Conditions (true when play may resume) and actions.
bool GameFlow_IsPlaySettled();
bool GameFlow_CanResumeAfterWhistle();
bool GameFlow_IsStoppageOver();
bool GameFlow_CanResumePresentation();
bool GameFlow_CanResumeAfterCall();
bool GameFlow_CanRestartAfterDelay();
bool GameFlow_CanStartHeldBall();
void GameFlow_StartHeldBallJump();
void GameFlow_RestartToState14();
void GameFlow_RestartToState14WithPhase();

// Jump balls and set pieces.
void GameFlow_SetJumpBall(const KZVECTOR4& spot, AI_QBL_ACTOR* jumper_a, AI_QBL_ACTOR* jumper_b, int32_t kind);
void GameFlow_SetupOpeningTip();
// Without a spot the jump circle nearest the offense's jumper is used.
void GameFlow_CallHeldBall(const KZVECTOR4* spot, AI_QBL_ACTOR* jumper_a, AI_QBL_ACTOR* jumper_b);
void GameFlow_PlaceOfficials(int32_t warp);
// Without a shooter the team's best free-throw shooter takes them.
void GameFlow_SetupFreeThrows(AI_QBL_ACTOR* shooter, AI_TEAM* team, int32_t count);
// Whether a shot released now counts (ball flag bit 5), by the game state.
void GameFlow_MarkShotCounts(const AI_ACTOR* shooter, AI_BALL* ball);
bool GameFlow_IsAnyActorShooting();

// Period-break, jump-ball and technical-foul restarts.
void GameFlow_StartNextPeriodAction();
void GameFlow_SetupPeriodJumpBall();
void GameFlow_RestartAfterTechnicalFoul(AI_QBL_ACTOR* player, int32_t kind);

// Practice possession reset: the smallest requested delay wins.
void GameFlow_ArmPossessionReset(float delay, int32_t force);
void GameFlow_CheckPossessionReset(AI_TEAM* team);
bool GameFlow_IsPossessionResetArmed();
void GameFlow_SetPossessionResetArmed(int32_t armed);

// A presentation request held until a restart allows it; refused while
// another is pending.
bool GameFlow_QueueDeferredAction(GAMEFLOW_DEFERRED_REQUEST* request, int32_t value);
void GameFlow_RunDeferredAction();

void GameFlow_FireRestartEvent();
bool GameFlow_IsRestartEventWindow();
void GameFlow_OpenStoppageFlag();
void GameFlow_CloseStoppageFlag();
void GameFlow_StartInjuryStop();
void GameFlow_EndInjuryStop();
bool GameFlow_TryResetInboundChoice();
void GameFlow_StopOverlaysAtPeriodBreak();
