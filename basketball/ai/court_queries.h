// Where actors are relative to the baskets and where they will be shortly:
// asked many times a frame, so each is a few lines of arithmetic.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
class AI_QBL_ACTOR;

// The actor's position moved on by its floor velocity for t seconds; a
// prediction never reaches more than one second ahead.
void AI_PredictActorPosition(KZVECTOR4* out, const AI_ACTOR* actor, float seconds);
void AI_PredictActorFloorPosition(KZVECTOR4* out, const AI_ACTOR* actor, float seconds);
// The 16-bit heading from the point to the basket the offense attacks.
uint32_t AI_GetHeadingToOffenseBasket(const KZVECTOR4& point);
// |heading from b to the offense's basket - heading from b to a| (0..32768).
uint32_t AI_GetAngleOffBasketLine(const KZVECTOR4& a, const KZVECTOR4& b);
// The floor point under the basket the actor's own team attacks.
void AI_GetTeamBasketFloorPoint(AI_QBL_ACTOR* actor, KZVECTOR4* out);
float AI_GetDistanceToTeamBasket(AI_QBL_ACTOR* actor);

// Horizontal distance from the point to the basket the offense attacks; the
// home team's basket without an offense; 3048 cm with neither.
float AI_GetDistanceToOffenseBasket(const KZVECTOR4& point);
// From the actor to the basket the offense attacks (y and w 0); without an
// offense, to its own team's basket for a court player, else the home
// team's.
void AI_GetVectorToAttackedBasket(const AI_ACTOR* actor, KZVECTOR4* out);
float AI_GetDistanceSquaredToAttackedBasket(const AI_ACTOR* actor);
float AI_GetDistanceToAttackedBasket(const AI_ACTOR* actor);
// Speed as a fraction (at most 1) of the actor's top running speed and the
// heading of its floor velocity; a standing actor answers its facing and 0.
void AI_GetActorMoveHeadingAndSpeed(AI_ACTOR* actor, float* speed_fraction, uint32_t* heading);

// The side in possession: the team whose attack direction is the offense's;
// null while no team is set up.
class AI_TEAM;
AI_TEAM* AI_GetOffenseTeam();
// The actor's top running speed, cm/s.
float Motion_GetTopRunningSpeed(AI_ACTOR* actor);
