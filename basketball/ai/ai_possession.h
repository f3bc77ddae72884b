// The reactions of the game to a new carrier of the ball: what the gain
// means (a rebound, a gain from the other team, a caught pass, a player
// catching his own pass or shot, a carrier out of bounds), the start of the
// transition with its behaviours on both teams, and the reactions to a
// possession change by a foul, a ball-screen call and a collision.
#pragma once

#include <cstdint>

class AI_BALL;
class AI_QBL_ACTOR;
class AI_TEAM;

// AI_OnBallAttached is declared with the ball (ai_ball.h).
void AI_OnRebound(AI_QBL_ACTOR* rebounder, AI_BALL* ball);
void AI_OnPossessionChange(AI_QBL_ACTOR* gainer, AI_BALL* ball);
void AI_StartTransitionAfterTurnover(AI_QBL_ACTOR* gainer);
void AI_StartTransitionAfterDefensiveRebound(AI_QBL_ACTOR* rebounder);
void TeamAi_StartTransition(AI_TEAM* team);
void TeamAi_StartTransitionFromRebound(AI_QBL_ACTOR* rebounder);
void TeamAi_PushTransitionBehaviours(AI_TEAM* team);
// Whether the team may run a transition at all (not a half-court or
// one-on-one game, more than one player).
bool TeamAi_MayRunTransition(const AI_TEAM* team);
void AI_ClearDefenseMarks(AI_QBL_ACTOR* actor);
void AI_OnBallScreenCalled(AI_QBL_ACTOR* caller, int32_t request_id, int32_t argument);
void AI_OnPossessionByFoul(AI_TEAM* team, AI_QBL_ACTOR* fouler, AI_QBL_ACTOR* fouled);
void AI_OnPlayerCollision(AI_QBL_ACTOR* player, AI_QBL_ACTOR* other, int32_t kind);

// The seconds a defender holds back after a turnover or steal, and after a
// defensive rebound (his attribute 27 and a fresh draw).
float AI_GetTurnoverDefenseDelay(AI_QBL_ACTOR* player);
float AI_GetReboundDefenseDelay(AI_QBL_ACTOR* player);
// The screen kind a ball-screen request asks for (-1 for any other id).
int32_t AI_GetBallScreenKind(int32_t request_id);
