// Geometric questions behaviours, motion states and the team AI ask about
// actors many times a frame: nearest opponents and teammates, the way to
// the attacked basket, whether a player's feet are inside the court lines.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
class AI_PLAYER;
class AI_PROP;
class AI_QBL_ACTOR;

uint32_t Actor_GetHeadingToActor(const AI_ACTOR* a, const AI_ACTOR* b);
float Actor_GetDistanceToActor(const AI_ACTOR* a, const AI_ACTOR* b);
float Actor_GetDistanceSquaredToActor(const AI_ACTOR* a, const AI_ACTOR* b);
// b - a with y and w 0.
KZVECTOR4 Actor_GetVectorToActor(const AI_ACTOR* a, const AI_ACTOR* b);
// The attacked basket minus the actor's position (y 0); answers the offense direction.
int32_t AI_GetVectorToOffenseBasket(const AI_ACTOR* actor, KZVECTOR4* out);

// The nearest player of the other team's court list but skip; the first of
// equal distances; null when there is none.
AI_PLAYER* AI_GetNearestOpponent(const AI_QBL_ACTOR* actor, const AI_QBL_ACTOR* skip);
AI_PLAYER* AI_GetNearestTeammate(const AI_QBL_ACTOR* actor);

// False when a foot point lies beyond the lines moved in by the margin and
// no more than 5.08 cm above the floor; out keeps the largest overshoot on
// x and on z.
bool AI_AreFeetInBounds(const AI_ACTOR* actor, float margin, KZVECTOR4* out);
// True when every foot point is inside the lines moved in by the margin,
// however high.
bool AI_AreFeetInsideMargin(const AI_ACTOR* actor, float margin);

// A floor point 91.44 to 213.36 cm from the attacked basket, 20 to 50
// degrees off the line from the basket to the actor; drawn from the AI's
// stream.
KZVECTOR4 AI_GetRandomPointNearBasket(const AI_ACTOR* actor);
// Puts a prop's body into the game world's physics when it is in none.
void AI_AddPropToPhysicsWorld(AI_PROP* prop);
