// The court's shot zones: one map of fourteen zones on the attacked half,
// shared by the hot zones, the shot charts and the user statistics. Zones
// are measured from the attacked basket, the point mirrored so that the
// basket lies at +z:
//   1       within 243.84 cm of the basket;
//   2-4     short range (to 487.68 cm), in three sectors of 60 degrees;
//   5-9     long range inside the arc, in five sectors of 36 degrees;
//   10-14   beyond the three-point distance, in the same five sectors.
// Sectors run from the +x baseline side (0 degrees) round to the -x
// baseline side (180 degrees); a point behind the basket's line counts in
// the baseline sector of its side. 0 is no zone: the other half, or outside
// the court.
#pragma once

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;

constexpr int SHOT_ZONE_NONE = 0;
constexpr int SHOT_ZONE_FIRST_BEYOND_ARC = 10;
constexpr float SHOT_ZONE_CLOSE_RANGE = 243.84f;
constexpr float SHOT_ZONE_SHORT_RANGE = 487.68f;

// The zone of a floor point (x, z) when the offense attacks along
// direction_sign (+1 the +z basket, -1 the -z basket).
int CourtRegion_FindShotZone(float x, float z, int direction_sign);
int CourtZone_FindShootingZone(const KZVECTOR4& point, int direction_sign);
// The zone of the actor's floor position toward the basket the offense
// attacks; 0 for a null actor.
int Court_GetActorZone(const AI_ACTOR* actor);
int Court_GetHotZoneAt(const AI_ACTOR* actor);
bool ShotZone_IsBeyondArc(int zone);
// The player's grade for the zone: 1 for zone 0, the record's 2-bit grade
// for zones 1-14, 0 for any other zone or an actor without a record.
int Player_GetZoneRating(const AI_ACTOR* actor, int zone);
int Player_GetHotZoneGrade(const AI_ACTOR* actor, int zone);
