// What the possession reactions ask of the game flow, the statistics and
// the team AI: the calls of a self-catch and a carrier out of bounds, the
// team-rebound credit, the transition's designated ball handler and lanes,
// the outlet receiver's behaviour and the neighbours' gain notices.
#pragma once

#include <cstdint>

class AI_BALL;
class AI_PLAYER;
class AI_QBL_ACTOR;
class AI_TEAM;

// Calls the violation of a player catching his own pass or air ball.
void AI_CallSelfCatchViolation(AI_QBL_ACTOR* player);
// 1 when the carrier standing out of bounds is called.
int32_t AI_CallCarrierOutOfBounds(AI_QBL_ACTOR* carrier, AI_BALL* ball);
void GameStats_CreditTeamRebound(AI_TEAM* team, int32_t offensive);
void GameStats_OnRebound(AI_QBL_ACTOR* rebounder, int32_t offensive);
void GameStats_OnTurnover(AI_QBL_ACTOR* gainer, AI_QBL_ACTOR* loser);
void GameStats_OnCatch(AI_QBL_ACTOR* catcher);

// The player the team wants to bring the ball up after a change.
AI_PLAYER* TeamAi_GetDesignatedBallHandler(AI_TEAM* team);
// Writes every slot's lane and kind into the transition plan.
void TeamAi_AssignTransitionLanes(AI_TEAM* team);
// The designated handler comes back for the outlet pass.
void Bhv_PushReceiveOutlet(AI_QBL_ACTOR* player);

// The neighbours' gain notices: the game flow's, the team AI's (the team
// of a live gain by the defence takes the ball), the behaviour layer's, the
// team AI's rebound and turnover notices and the commentary's.
void GameFlow_OnBallGained(AI_BALL* ball, AI_QBL_ACTOR* actor);
void TeamAi_OnBallGained(AI_QBL_ACTOR* player);
void Bhv_OnBallGained(AI_QBL_ACTOR* actor);
void TeamAi_OnRebound(AI_QBL_ACTOR* rebounder, int32_t offensive);
void TeamAi_OnTurnover(AI_QBL_ACTOR* gainer);
void Commentary_OnGain(AI_QBL_ACTOR* actor);
void AiTeam_RaiseTeamEvent(AI_TEAM* team, int32_t event);
// Whether the player runs the half-court inbound receiver's behaviour.
bool Bhv_IsReceivingHalfCourtInbound(const AI_QBL_ACTOR* player);
// The user driving `from` drives `to` from now on.
void TeamAi_MoveUserControl(AI_QBL_ACTOR* from, AI_QBL_ACTOR* to);
// Clears one bit of the actor's motion flags.
void Mvs_ClearMotionFlagBit(AI_QBL_ACTOR* actor, int32_t bit);
// A user's ball-screen call reaches the team (screen kind 0..3).
void TeamAi_CallBallScreen(AI_QBL_ACTOR* caller, int32_t kind, int32_t request_id, int32_t argument);
// The player record's 3-bit rebound-reaction trait (0..7).
int32_t Player_GetReboundTrait(const AI_PLAYER* player);
// The team AI's crash tendency of the team (0..1).
float AI_GetTeamCrashTendency(const AI_TEAM* team);
// Sets the tendency every team answers with (tests).
void AI_SetTeamCrashTendency(float tendency);
// An attacker's reaction delay to a rebound (seconds after the come-down).
float AI_GetReboundReaction(AI_QBL_ACTOR* player, AI_BALL* ball);
