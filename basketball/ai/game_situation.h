// The questions behaviours, team AI, coaching and game flow ask about the
// game over and over (who has the ball, how much of the possession is left,
// who inbounds, what the transition plan gives a player), and the small
// shared values of game flow that those questions read and write.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;
class AI_PLAYER;
class AI_TEAM;

// Inbound actors: slot 0 the inbounder, 1-3 the others of the inbound play.
constexpr int32_t GAMEFLOW_INBOUND_SLOTS = 4;
// Null while the ball is live (game state 10).
AI_QBL_ACTOR* AI_GetInbounder();
AI_QBL_ACTOR* AI_GetInboundActor(int32_t index);
void AI_SetInboundActor(int32_t index, AI_QBL_ACTOR* actor);
// Every inbound slot and both designated actors holding `old_actor` take
// `new_actor`.
void AI_ReplaceInboundActor(const AI_QBL_ACTOR* old_actor, AI_QBL_ACTOR* new_actor);
void GameFlow_SetDesignatedActor(AI_QBL_ACTOR* actor);
AI_QBL_ACTOR* GameFlow_GetDesignatedActor();
void GameFlow_SetSecondDesignatedActor(AI_QBL_ACTOR* actor);
AI_QBL_ACTOR* GameFlow_GetSecondDesignatedActor();
void GameFlow_SetSideFlag(int32_t value);
bool GameFlow_IsSideFlagClear();
void GameFlow_SetSideRequest(int32_t value);
int32_t GameFlow_GetSideRequest();
int32_t GameFlow_GetCounter();
void GameFlow_ResetCounter();
void GameFlow_SetPhaseValue(int32_t value);
int32_t GameFlow_GetPhaseValue();
// Clears every shared value (the behaviour system's start).
void GameSituation_Reset();

// The seconds left to play this possession: the smaller of the period and
// shot clocks; without a shot clock the period time below the shot-clock
// length, else 10.
float GameClock_GetPossessionTimeLeft();
// The same rule from its inputs.
float GameClock_PossessionTimeLeftFor(bool shot_clock_on, float period_left, float shot_clock, float shot_length);
// The player with the game ball in his hands (or marked as holding it);
// null when nobody holds it.
AI_PLAYER* AI_GetGameBallHoldingPlayer();
// The player holding the ball, or during a pass between two team-mates its
// target; null in a dunk contest and otherwise.
AI_PLAYER* AI_GetBallPossessorPlayer();
// Players of the team whose squared distance to the basket they attack is
// below the value.
int32_t AI_CountPlayersNearerThan(const AI_TEAM* team, float squared_distance);
// A reservoir choice over the team's players (the first when none is drawn).
AI_PLAYER* AI_PickRandomTeamPlayer(const AI_TEAM* team);
bool AI_IsAnyActorUserDriven(const AI_TEAM* team);
// Regulation time left mapped through 5 s: 10, 120 s: 23, 600 s: 30,
// clamped at the ends and rounded.
int32_t TeamAi_GetClockScaledValue();
int32_t TeamAi_ClockScaledValueFor(float regulation_time_left);
// 0.2 <= period fraction <= 0.8, both teams have played 150 s and the team
// trails by 10 or more.
bool AI_IsLateDeficitSituation(const AI_TEAM* team);

// The transition plan: entries 0-4 by position slot {role, value X, value
// Y, count}, entry 5 {mode, kind}, entry 6 {hold deadline}, entry 7 {count
// threshold}, entry 8 two flags; and the lane of each slot.
struct TRANSITION_ENTRY {
    int32_t words[4];
};
constexpr int32_t TRANSITION_ENTRIES = 9;
TRANSITION_ENTRY* Transition_GetEntries();
int32_t* Transition_GetLaneTable();
bool Transition_IsSlotInLane(const AI_QBL_ACTOR* actor);
int32_t Transition_GetSlotValueX(const AI_QBL_ACTOR* actor);
int32_t Transition_GetSlotValueY(const AI_QBL_ACTOR* actor);
int32_t Transition_FindFirstRole2();
bool Transition_IsSlotRole12(const AI_QBL_ACTOR* actor);
// (Named apart from the screen transition's kind.)
int32_t Transition_GetPlanKind();
bool Transition_IsSlotWaiting(const AI_QBL_ACTOR* actor);
int32_t Transition_GetModeForOffense1();
void Transition_Clear();
void Transition_ClearInInbound();

// The basket at the end a team attacking along `direction` (+1 or -1) attacks.
KZVECTOR4 AI_GetBasketPosition(int32_t direction);
// The rectangle actors are kept in: corners (x0, 0, z0) and (x1, 0, z1).
void AI_SetPlayArea(float x0, float x1, float z0, float z1);
void AI_GetPlayArea(KZVECTOR4* first, KZVECTOR4* second);
// The whole play area of the arena; half-court games keep the attacked half.
void AI_ResetPlayAreaToCourt();
// True unless a court player shoots, has a timed flag running, or plays a
// motion state of type 80, 35 or 44.
bool AI_IsCourtQuiet();
// A ball-holding player driving or with a shot on his stack; without a
// holder, a ball in a pass or a shot.
bool AI_IsBallHandlerBusy();
// The roll of whether a team runs in transition from `x` (0..1) by the row
// (0-7) of the waiting or the normal table.
bool AiTeam_RollTransitionChance(const AI_TEAM* team, float x, int32_t row);
// The chance itself (before the roll).
float AiTeam_TransitionChance(bool waiting, float x, int32_t row);
// Whether a team may run team play: rule flags 5 and 10 off, more than one
// player and no dunk contest.
bool AiTeam_IsTeamPlayAllowed(const AI_TEAM* team);
// The distance from where the actor will be in 0.4 s to the basket his team
// defends; 914.4 cm more while he crashes the boards.
float AI_GetDistanceToOwnBasketPlusPenalty(AI_QBL_ACTOR* actor);

// The speed an actor accelerates to from `current` toward `wanted`, within
// [minimum, maximum], at the rate of his position slot and the game state.
float Bhv_GetAcceleratedSpeed(AI_QBL_ACTOR* actor, float current, float wanted, float minimum, float maximum);
