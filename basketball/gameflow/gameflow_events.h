// The game-flow events and the possession changes: period starts and ends
// announced through the world's game-flow event manager, the reactions to
// the game ball changing hands (jump-ball catches, live-play catches, made
// baskets, inbound catches), the free throws a personal foul gives and the
// dead-ball restarts after violations and technical or flagrant fouls.
#pragma once

#include <cstdint>

class AI_BALL;
class AI_QBL_ACTOR;
class AI_TEAM;

// The other team of the game (null for none).
AI_TEAM* GameFlow_GetOpponent(const AI_TEAM* team);

// Sends an event through the game world's game-flow event manager (nothing
// without a game world).
void GameFlow_SendQuarterStarted(int32_t period);
void GameFlow_SendQuarterEnded(int32_t period);
void GameFlow_SendGameEnded(int32_t word);

// A player caught an object; only the game ball matters.
void GameFlow_OnPossessionGained(AI_QBL_ACTOR* player, const void* object);
// The game ball went through the basket; direction +1 or -1 along z (0 to
// take it from the ball's side of the court).
void GameFlow_OnBasketScored(AI_QBL_ACTOR* shooter, AI_BALL* ball, int32_t direction);
// Starts the period whose number the game-flow state already holds.
void GameFlow_StartPeriod();
void GameFlow_OnInboundPassCaught(AI_QBL_ACTOR* receiver, AI_QBL_ACTOR* inbounder);
// 1 when free throws follow (the restart record then holds them); the out
// flag says whether it was a shooting foul.
int32_t GameFlow_AwardFoulShots(AI_QBL_ACTOR* fouled, AI_QBL_ACTOR* fouler, int32_t shooting,
                                int32_t* out_free_throws_follow, int32_t forced);
// Kinds 0 violation, 1 and 2 technical, 3 team-AI restart, 4 flagrant.
void GameFlow_StartDeadBallRestart(int32_t kind, AI_QBL_ACTOR* offender, AI_QBL_ACTOR* other);
void GameFlow_StartStoppage(int32_t kind, AI_QBL_ACTOR* offender, AI_QBL_ACTOR* other);
// The backcourt clock's length (8 or 10 s by the set-up's backcourt word).
float GameFlow_GetBackcourtLength();
