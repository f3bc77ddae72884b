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
