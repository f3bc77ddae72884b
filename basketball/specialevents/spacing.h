// Floor questions between players: who stands in a passing lane, and where
// a teammate goes to clear out for the ball handler.
#pragma once

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;

// How far short of the receiver the lane ends.
constexpr float PASSING_LANE_SHORT_OF_RECEIVER = 91.44f;
// How far beyond the three-point distance a clearing teammate stands.
constexpr float CLEAR_BALL_BEYOND_ARC = 60.96f;
// Kept inside the sidelines and the baseline by this much.
constexpr float CLEAR_BALL_COURT_MARGIN = -45.72f;

// True when the actor's floor projection on the line from the ball to the
// receiver lies between the ball and 91.44 cm short of the receiver, and the
// actor is within the distance of that line.
bool AI_IsInPassingLane(const AI_ACTOR* actor, const AI_ACTOR* receiver, float distance, const KZVECTOR4& ball);
// Picks the player's teammate farthest from the attacked basket and gives
// him his clear-ball spot: on the line from the basket through him, at
// least CLEAR_BALL_BEYOND_ARC beyond the three-point distance, inside the
// court. Returns the teammate (null when none) and writes the spot.
AI_ACTOR* AI_SpaceForClearBall(const AI_ACTOR* player, KZVECTOR4* spot);
