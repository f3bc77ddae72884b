#include "basketball/specialevents/shotzones.h"

#include <cmath>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/player_queries.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/specialevents/courtgeometry.h"
#include "qbl/roster/playerfields.h"

namespace {

constexpr float kRadiansToDegrees = 57.29577951f;

// Which of n equal sectors of the half turn the angle falls in.
int Sector(float degrees, int n) {
    int sector = static_cast<int>(degrees / (180.0f / static_cast<float>(n)));
    return sector < 0 ? 0 : sector >= n ? n - 1 : sector;
}

}  // namespace

int CourtRegion_FindShotZone(float x, float z, int direction_sign) {
    const COURT_GEOMETRY& court = *CourtGeometry_Get();
    // Turning the point half a turn for the -z basket keeps a point and its
    // negation in one zone for the two directions.
    float s = direction_sign < 0 ? -1.0f : 1.0f;
    float mx = x * s, mz = z * s;
    if (!std::isfinite(mx) || !std::isfinite(mz)) return SHOT_ZONE_NONE;
    if (mz < 0.0f || mz > court.HalfLength || std::fabs(mx) > court.HalfWidth) return SHOT_ZONE_NONE;
    float out = court.BasketZ - mz;  // toward centre court
    float distance = std::sqrt(mx * mx + out * out);
    if (distance < SHOT_ZONE_CLOSE_RANGE) return 1;
    float degrees = std::atan2(std::fmax(out, 0.0f), mx) * kRadiansToDegrees;
    if (distance < SHOT_ZONE_SHORT_RANGE) return 2 + Sector(degrees, 3);
    if (distance < court.ThreePointDistance) return 5 + Sector(degrees, 5);
    return SHOT_ZONE_FIRST_BEYOND_ARC + Sector(degrees, 5);
}

int CourtZone_FindShootingZone(const KZVECTOR4& point, int direction_sign) {
    return CourtRegion_FindShotZone(point.x, point.z, direction_sign);
}

int Court_GetActorZone(const AI_ACTOR* actor) {
    if (!actor) return SHOT_ZONE_NONE;
    return CourtZone_FindShootingZone(actor->position, AI_GetOffenseDirection());
}

int Court_GetHotZoneAt(const AI_ACTOR* actor) { return Court_GetActorZone(actor); }

bool ShotZone_IsBeyondArc(int zone) { return zone >= SHOT_ZONE_FIRST_BEYOND_ARC && zone <= SHOT_ZONE_COUNT; }

int Player_GetZoneRating(const AI_ACTOR* actor, int zone) {
    if (zone == SHOT_ZONE_NONE) return 1;
    return Player_GetShotZone(AI_GetActorPlayerData(actor), zone);
}

int Player_GetHotZoneGrade(const AI_ACTOR* actor, int zone) { return Player_GetZoneRating(actor, zone); }
