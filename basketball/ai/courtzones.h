// Areas of the court that the positioning code places and weighs players by:
// the 41 court zones (lane strips, wing and corner areas, backcourt bands)
// with their mirror images, the per-kind court spot tables that pick zones by
// the number of players to place, the court regions and the classifier that
// says where the ball is, and the home spots of the sideline actors.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;

constexpr int32_t AI_COURT_ZONE_COUNT = 41;
constexpr int32_t AI_SHARED_SPOT_COUNT = 72;

// A rectangle and the ellipse of its own proportions through its corners,
// widened by 91.44 cm on each axis.
struct AI_COURT_ZONE {
    float centreX, centreZ;
    float halfX, halfZ;
    float ellipseX, ellipseZ;
};

struct AI_COURT_REGION {
    float centreX, centreZ;
    float halfX, halfZ;
    float ellipseX, ellipseZ;
    int32_t slot;
};

struct AI_COURT_SPOT_ENTRY {
    int32_t spot;
    int32_t flags;
};

struct AI_REGION_STATE {
    float slotWeights[8];
    int32_t category;
    float changeTime;
    int32_t negativeDirection;
    int32_t lateralSide;
};

struct AI_RANDOM_INTERVAL {
    float minimum, maximum, value, period, nextDraw;
};

// Fills the zones from the current court's dimensions.
void AI_InitCourtZones();
const AI_COURT_ZONE* AI_GetCourtZone(int32_t id);
// Spots 0-40 are the zones; 41-71 mirror zones 10-40 across the long axis.
void AI_GetSharedCourtSpot(AI_COURT_ZONE* out, int32_t id);
void AI_MirrorSpotRecord(AI_COURT_ZONE* destination, const AI_COURT_ZONE* source);

void AI_GetCourtSpotOfKind(AI_COURT_SPOT_ENTRY* out, int32_t kind, int32_t count, int32_t index, bool mirror);

// Fills the half-court (8) and full-court (6) region sets.
void AI_InitCourtTuning();
const AI_COURT_REGION* AI_GetCourtRegion(bool full_court, int32_t index);
void AI_ClassifyCourtRegion(AI_REGION_STATE* state, const KZVECTOR4& position, float direction, bool full_court);
void AI_ClipToRect(KZVECTOR4* out, const float rect[4], const KZVECTOR4& from, const KZVECTOR4& to);

// 0 none, 1 the arena's spot, 2 the fallback spot of the kind and index.
int32_t AI_GetActorHomeSpot(AI_QBL_ACTOR* actor, KZVECTOR4* position, int32_t* direction);
int32_t AI_GetHomeSpotOfKind(int32_t kind, int32_t index, bool home_side, KZVECTOR4* position, int32_t* direction);
bool AI_IsValidBenchSpot(const KZVECTOR4& spot, bool home_side);

void AI_InitRandomInterval(AI_RANDOM_INTERVAL* record, float time, float period, float minimum, float maximum);
float AI_UpdateRandomInterval(AI_RANDOM_INTERVAL* record, float time);
