// The per-frame rule checks that turn the game-flow clocks into violations:
// bringing the ball over the centre line and back, the backcourt count, a
// post player's count with his back to the basket, three seconds in the
// lane and a ball handler out of bounds.
#pragma once

#include <cstdint>

class AI_QBL_ACTOR;

// The checks of full-court games, in order; a violation ends the frame's
// checks.
void GameFlow_UpdateViolations();
// The checks of half-court games (bounds and the shot clock).
void GameFlow_UpdateViolationsHalfCourt();
// Flags bit 0: the backcourt rule applies at once, not only once the ball
// has been in the frontcourt for a second.
void GameFlow_UpdateBackcourt(AI_QBL_ACTOR* handler, uint32_t flags);
void GameFlow_UpdateBallHandlerBounds(AI_QBL_ACTOR* handler);
void GameFlow_UpdateBackToBasket(AI_QBL_ACTOR* handler);
void GameFlow_UpdateLaneCounts();

// Whether the foul of x on the fouled player f denies a clear path to the
// basket: an open break far from it, or a handler in his own backcourt
// fouled from behind while his team breaks.
bool GameFlow_IsClearPathFoul(AI_QBL_ACTOR* fouled, AI_QBL_ACTOR* fouler);
// Whether the player is turned toward the ball (never its holder, nor the
// player it has just left, nor a player catching).
class AI_BALL;
bool AiBall_IsPlayerTurnedToBall(AI_QBL_ACTOR* player, const AI_BALL* ball);

// How far past the centre line (cm, along the attack) the ball's centre
// must be before the whole ball has crossed.
constexpr float GAMEFLOW_BALL_CROSSING_DEPTH = 11.92548f;
