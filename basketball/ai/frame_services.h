// Services of the basketball simulation that the full world's frame update
// calls, row by row. The ones whose subsystems are not built yet answer
// through stand-ins that record each call in the AI call trace.
#pragma once

#include <cstdint>

#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/gametypes/gametype.h"

class AI_QBL_ACTOR;

// Players (frame steps of the players not yet built).
void AI_UpdatePlayerBallHotspots();
// Replay recording.
// Animation.
void FacialState_UpdateActors(float step, float total_step);
// Motion states.
void Mvs_UpdateCourtPlayerTimers();
int32_t Mvs_StateBlocksFocus(AI_QBL_ACTOR* actor);
void* Mvs_FindMultiActorFocus(AI_QBL_ACTOR* actor, int32_t a, int32_t b, int32_t c, int32_t d);
// Behaviours.
void Bhv_UpdateUserCommands(float step);
void Bhv_UpdateGameStateBehaviours(float step);
void Bhv_UpdateUserPrompts();
void Bhv_UpdateDelayTimers(float step);
void AI_UpdateBalls();
// Resets an actor's motion and pose for a jump to a new place.
void AI_ResetActorForWarp(AI_QBL_ACTOR* actor);
// Action support.
void ActionSupport_UpdateTeamCounters();
// Invalidates the next player's attribute cache in turn, one per frame.
void ActionSupport_UpdateRatingCache();
// Starts the turn again at the first player (a new world).
void ActionSupport_ResetRatingCacheCursor();
void ActionSupport_UpdatePadFeedback();
void ActionSupport_UpdatePlayerFatigue();
void ActionSupport_UpdatePassLeads();
void AI_UpdateBallOwnership();
// Controllers and their feedback.
void Con_UpdatePlayerControllers(float step);
void AI_UpdateInputFeedback();
// Team AI and defence.
void TeamAi_UpdateDefense(float step);
void TeamAi_UpdateTeamStats(float step);
void Defense_UpdateRotationTimer(float step);
bool TeamAi_IsClockPaused();
// Coaching.
void StreetHub_UpdateGameHooks();
void Coach_UpdateTeamDirectives(float step);
void Coach_UpdatePlayerRecords();
void Coach_ApplyPendingAdjustments();
void Coach_UpdateAdjustments(float step);
class COACH_SATISFACTION_MANAGER {
public:
    void Update();
};
COACH_SATISFACTION_MANAGER* CoachSatisfaction_GetManager();
// Game flow and statistics.
void GameFlow_UpdateGameStats(float step);
void GameFlow_UpdatePresentationActions(float step);
void Rhythm_UpdateTimer(float step);
void AccoladeTracker_Update(float step);
// Game types, badges and situations.
void Badge_UpdateCourtPlayers();
void GameType_OnWorldCountdownExpired();
void Situation_UpdateClockPause(float step);
// Whether a training situation runs; settable until situations exist.
bool Situation_IsRunning();
void Situation_SetRunning(bool running);
// The running situation's two rule-flag words (never set outside situation
// mode), and the setter the situations will use.
bool Situation_HasRuleFlag(uint32_t bit);
bool Situation_HasRuleFlag2(uint32_t bit);
void Situation_SetRuleFlags(uint32_t first, uint32_t second);
// The shot value of the shooter's side for the make roll: 1 or 0 when a
// scripted sequence forces the shot, else the side's next random value.
class AI_ACTOR;
float TeamShotSequence_GetShotValue(AI_ACTOR* shooter, float quality);
// The presentation clock routine, and the notice of a game-state change to
// behaviours, presentation and badges.
void GameFlow_UpdatePresentationClock();
void GameState_NotifyChange(int32_t old_state, int32_t new_state);
void AI_UpdatePracticeDrill();
