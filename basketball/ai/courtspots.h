// The court tests the game flow, the team AI and the statistics ask: beyond
// the three-point line, in the restricted area under the basket, at
// mid-range; and the 24 named floor spots the offense sets up on, with the
// searches for the nearest or best free spot. Every test works in the frame
// of the basket the offense attacks (depth = attack direction x z).
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
class AI_QBL_ACTOR;

constexpr int32_t COURT_SPOT_COUNT = 24;
constexpr uint32_t COURT_SPOTS_RIGHT = 0x552a90;
constexpr uint32_t COURT_SPOTS_LEFT = 0xaa5520;
constexpr uint32_t COURT_SPOTS_SIDES = 0xff7fb0;
constexpr uint32_t COURT_SPOTS_PERIMETER = 0x7fe0;
constexpr uint32_t COURT_SPOTS_INSIDE = 0xf00000;

struct COURT_SPOT {
    float x, z;
    uint32_t neighbours;
};

// Three-point line variant 1 is the 675 cm line, any other the 723.9 cm one.
float Court_GetDistanceBeyondArc(float direction, const KZVECTOR4& point, int32_t variant);
float Court_GetDistanceBeyondArcFor(float direction, const KZVECTOR4& point);
float Court_GetOffenseDistanceBeyondArc(const KZVECTOR4& point);
bool Court_IsPointOutsideShootingArea(const KZVECTOR4& point, float margin);
bool Court_IsActorBeyondArc(const AI_ACTOR* actor);
bool Court_IsActorOnArc(const AI_ACTOR* actor);
float Court_GetRestrictedAreaRadius();
bool Court_IsPointInRestrictedArea(const KZVECTOR4& point);
// A shot taken from (x, z) by a shooter attacking along attack_direction is
// from mid-range when it is 12 to 20 feet from the basket.
bool Court_IsShotPointMidRange(float x, float z, float attack_direction);

const COURT_SPOT* CourtSpot_Get(int32_t index);
// The spot's floor point for a direction (0: the offense's).
void CourtSpot_GetPoint(KZVECTOR4* out, int32_t index, float direction);
int32_t CourtSpot_FindNearestToPoint(const KZVECTOR4& point, uint32_t mask, float direction);
bool CourtSpot_FindBestForActor(int32_t* out, AI_QBL_ACTOR* actor, uint32_t mask, bool restrict);
int32_t CourtSpot_GetBestForActor(AI_QBL_ACTOR* actor, uint32_t mask);
bool CourtSpot_FindNearestForActor(int32_t* out, const AI_ACTOR* actor, uint32_t mask, int32_t current);
