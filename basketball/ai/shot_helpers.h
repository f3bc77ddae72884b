// Small readings the shooting moves all take: the game clock, a draw from
// the AI's generator, the opposing team, floor distances and whether a
// user drives the actor.
#pragma once

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
class AI_TEAM;

double Shot_ClockNow();
// A uniform draw in [0, 1) from the AI's first stream.
float Shot_RandomUnit();
// The team the actor plays against; null for an actor without a team.
AI_TEAM* Shot_GetOpposingTeam(AI_ACTOR* actor);
float Shot_FloorDistanceSquared(const KZVECTOR4& a, const KZVECTOR4& b);
// A user's pad drives the actor: a slot in use and no AI override.
bool Shot_IsUserDriven(AI_ACTOR* actor);
