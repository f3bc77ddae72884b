// Services of the behaviours, motion states, team AI, game events and
// presentation that the game flow's stoppages, restarts and possession
// changes call. The ones whose subsystems are not built yet answer through
// stand-ins that record each call in the AI call trace; their queries answer
// "nothing going on" unless a test sets them.
#pragma once

#include <cstdint>

#include "basketball/ai/game_situation.h"
#include "basketball/ai/gameflow_possession.h"
#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;
class AI_TEAM;

// Input: whether a user pressed the skip button (consumed when asked to).
bool AI_IsSkipPressed(bool consume);
void AI_SetSkipPressed(bool pressed);

// Behaviours.
bool Bhv_IsStoppageReactionActive();
void Bhv_SetStoppageReactionActive(bool active);
// Every player ends his action; the whistle reaction starts when asked.
void Bhv_StopPlay(int32_t start_whistle_reaction);
void Bhv_StartWhistleReaction(int32_t kind);
void AI_SetAllActorsPhase(int32_t phase);
void Bhv_ResetJumpCounter();
void Behaviours_ArmPendingRestart(int32_t a, int32_t b);
void Behaviours_ApplyPendingRestart();
// The behaviours' inbound notice and shot-clock-reset notice.
void Bhv_OnInboundStaged(int32_t value);
void Bhv_OnShotClockReset();
void Bhv_ResetForPeriod(int32_t period);
// The ball's restart handling of free throws and of live play.
void Ball_RunRestart(int32_t argument);
void Ball_RunLivePlayRestart(int32_t argument);

// Motion states.
// (Whether an actor is in a shooting move: mvs_shot_queries.h.)
bool Mvs_IsInPumpFakeState(const AI_QBL_ACTOR* actor);
bool AI_IsTimedFlagActive(const AI_QBL_ACTOR* actor);
void Mvs_StartJumpBallStates();

// Officials and the public-address announcer.
void Referee_Signal(int32_t signal);
int32_t Referee_GetCurrentSignal();
void Announcer_TellRestart();

// Presentation holds: the practice presentation hold, the presentation
// flow's busy check, the score overlay's slots and the ambient hold tokens.
bool Presentation_IsHeld();
bool PresentationFlow_IsBusy();
bool ScoreOverlay_IsSlotBusy(int32_t slot);
bool Ambient_IsHoldTokenActive();
bool Ambient_IsWithinThreeSeconds();

// Team AI: restarts and possession.
// The restart action of the dead-ball stoppages: ends the stoppage and sets
// up the next restart (free throws when the restart record holds them,
// else an inbound).
void GameFlow_RestartAfterDeadBall();
void GameFlow_ComputeRestartSpot(KZVECTOR4* out, int32_t spot_kind, AI_TEAM* team, int32_t flags);
void GameFlow_StartCentreJumpBall();
// The inbound is caught: live play.
void GameFlow_CompleteInbound(AI_QBL_ACTOR* receiver, AI_QBL_ACTOR* inbounder);
void TeamAi_OnPossessionGained(AI_TEAM* team, AI_TEAM* other);
void TeamAi_ResetForPeriod(AI_TEAM* team, int32_t period);
bool TeamAi_IsTimeoutRequested(const AI_TEAM* team);
// Whether the player's spot counts as a three-point spot.
bool TeamAi_IsThreePointSpot(const AI_QBL_ACTOR* player);
// A team's slider value (the shooting-foul slider among them).
float GameRules_GetTeamSliderValue(const AI_TEAM* team, int32_t slider);

void TeamAi_ResetInboundChoice();
// Officials take their standing behaviour (after a placement).
void Officials_StartStanding(AI_QBL_ACTOR* official);

// Presentation: the overlays stopped at a period break, the commentary's
// period break, the presentation's stoppage flag.
void Overlays_StopFromPriority(int32_t priority);
void Commentary_ReleasePeriodBreak();
void Presentation_SetStoppageFlag(int32_t raised);
void Bhv_StopPlayersMovement();

// Game events.
void EVT_ShotClockViolation();  // basketball/ai/evt_game_violations.h
// The made-shot handling of the two- and three-point variants.
void GameEvents_OnMadeShot(AI_QBL_ACTOR* shooter, bool three_point);
void GameEvents_RunDeferredAction(void* request, int32_t value);

// Situation hooks told of free throws and shot-clock resets.
void AiHooks_OnFreeThrowsSet(AI_QBL_ACTOR* shooter, int32_t count);
void AiHooks_OnShotClockReset();

// Resets the settable answers above (tests).
void FlowServices_Reset();

// The tip-off behaviours: the jumpers get the tip behaviour, everybody else
// watches the tip.
void Bhv_GiveTipBehaviour(AI_QBL_ACTOR* actor, int32_t is_jumper);
void Bhv_SetTipOffWord(int32_t value);

// The park games' overlays, park-result notices and park-mode report (the
// rec-center game's opening and end).
void BlacktopOverlay_Show();
void BlacktopOverlay_Hide();
bool BlacktopOverlay_IsBlocking();
bool BlacktopScoreOverlay_IsBlocking();
bool ParkMenuOverlay_IsBlocking();
void AIGame_ShowParkResult();
void AIGame_ShowParkWinner(int32_t away_won);
void AIGame_RecordParkCourtWinner(AI_TEAM* team);
bool Park_IsSessionRunning();
void Park_ReportGameResult(int32_t home_won);
// Marks the overlays blocking or not (tests).
void ParkOverlays_SetBlocking(bool blocking);

// The shot kind of a shooting move (kinds 1 and 2 of the motion states).
bool AI_IsShootingShotKind1(const AI_QBL_ACTOR* shooter);
bool AI_IsShootingShotKind2(const AI_QBL_ACTOR* shooter);
