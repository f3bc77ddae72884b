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

// How far past the centre line (cm, along the attack) the ball's centre
// must be before the whole ball has crossed.
constexpr float GAMEFLOW_BALL_CROSSING_DEPTH = 11.92548f;
