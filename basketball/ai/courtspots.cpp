#include "basketball/ai/courtspots.h"

#include <cmath>

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/animation_actor.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/settings/gamesettings.h"

namespace {

struct ARC {
    float straightDepth, sideDistance, radius;
};

ARC ArcOf(int32_t variant, float basket) {
    if (variant == 1) return {basket - 141.50972f, 660.0f, 675.0f};
    return {1005.84f, 670.56f, 723.89996f};
}

float Basket() { return CourtGeometry_Get()->BasketZ; }
float OffenseDirection() { return AI_GetOffenseDirection() < 0 ? -1.0f : 1.0f; }
int32_t RulesVariant() { return static_cast<int32_t>(GameSettings_GetWord(GAMESETTINGS_WORD_SHORT_THREE)); }

bool IsBeyond(const KZVECTOR4& point, float margin) {
    const ARC arc = ArcOf(RulesVariant(), Basket());
    const float depth = OffenseDirection() * point.z;
    if (depth > arc.straightDepth) return point.x - margin > arc.sideDistance || point.x + margin < -arc.sideDistance;
    const float dz = depth - Basket();
    const float limit = arc.radius + margin;
    return point.x * point.x + dz * dz > limit * limit;
}

// The restricted area's radius in inches, before the 121.92 cm base.
constexpr float kRestrictedAreaInches = 4.0f;

constexpr COURT_SPOT kSpots[COURT_SPOT_COUNT] = {
    {0, 0, 0},          {0, 1041, 0},         {0, 1272, 0},          {0, 853, 0},         {241, 300, 0},
    {-241, 300, 0},     {0, 480, 0x8180},     {320, 555, 0x10240},   {-320, 555, 0},      {590, 745, 0x10880},
    {-590, 745, 0},     {730, 990, 0x2200},   {-730, 990, 0},        {730, 1272, 0x40800}, {-730, 1272, 0},
    {0, 720, 0x300040}, {455, 900, 0x100280}, {-455, 900, 0},        {530, 1272, 0x402000}, {-530, 1272, 0},
    {250, 900, 0x418000}, {-250, 900, 0},     {250, 1170, 0x140000}, {-250, 1170, 0},
};

float FloorDistanceSquared(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

bool InMask(uint32_t mask, int32_t index) { return (mask >> index) & 1u; }

}  // namespace

float Court_GetDistanceBeyondArc(float direction, const KZVECTOR4& point, int32_t variant) {
    const ARC arc = ArcOf(variant, Basket());
    const float depth = direction * point.z;
    if (depth > arc.straightDepth) return std::fabs(point.x) - arc.sideDistance;
    const float dz = depth - Basket();
    return std::sqrt(point.x * point.x + dz * dz) - arc.radius;
}

float Court_GetDistanceBeyondArcFor(float direction, const KZVECTOR4& point) {
    return Court_GetDistanceBeyondArc(direction, point, RulesVariant());
}

float Court_GetOffenseDistanceBeyondArc(const KZVECTOR4& point) {
    return Court_GetDistanceBeyondArcFor(OffenseDirection(), point);
}

bool Court_IsPointOutsideShootingArea(const KZVECTOR4& point, float margin) { return IsBeyond(point, margin); }

bool Court_IsActorBeyondArc(const AI_ACTOR* actor) {
    KZVECTOR4 feet[4];
    AnimActor_GetFootPoints(actor, feet);
    for (const KZVECTOR4& foot : feet)
        if (!IsBeyond(foot, 0.0f)) return false;
    return true;
}

bool Court_IsActorOnArc(const AI_ACTOR* actor) {
    KZVECTOR4 feet[4];
    AnimActor_GetFootPoints(actor, feet);
    int32_t beyond = 0;
    for (const KZVECTOR4& foot : feet) beyond += IsBeyond(foot, 0.0f) ? 1 : 0;
    return beyond > 0 && beyond < 4;
}

float Court_GetRestrictedAreaRadius() { return kRestrictedAreaInches * 2.54f + 121.92f; }

bool Court_IsPointInRestrictedArea(const KZVECTOR4& point) {
    const float direction = OffenseDirection();
    if (direction * point.z < 0.0f) return false;
    const float radius = Court_GetRestrictedAreaRadius();
    if (std::fabs(point.z) > Basket()) return std::fabs(point.x) < radius;
    const KZVECTOR4 basket{0.0f, 0.0f, direction * Basket(), 1.0f};
    return FloorDistanceSquared(point, basket) < radius * radius;
}

bool Court_IsShotPointMidRange(float x, float z, float attack_direction) {
    const float ax = -attack_direction * x;
    const float az = attack_direction * z - Basket();
    const float feet = std::sqrt(ax * ax + az * az) * 0.0328084f;
    return feet >= 12.0f && feet <= 20.0f;
}

const COURT_SPOT* CourtSpot_Get(int32_t index) {
    return index >= 0 && index < COURT_SPOT_COUNT ? &kSpots[index] : nullptr;
}

void CourtSpot_GetPoint(KZVECTOR4* out, int32_t index, float direction) {
    const COURT_SPOT* spot = CourtSpot_Get(index);
    if (!out || !spot) return;
    if (direction == 0.0f) direction = OffenseDirection();
    const KZVECTOR4& origin = CourtGeometry_Get()->PlayOrigin;
    *out = {(spot->x + origin.x) * direction, 0.0f, (spot->z + origin.z) * direction, 1.0f};
}

int32_t CourtSpot_FindNearestToPoint(const KZVECTOR4& point, uint32_t mask, float direction) {
    int32_t best = 0;
    float best_distance = 0.0f;
    bool found = false;
    for (int32_t index = 0; index < COURT_SPOT_COUNT; ++index) {
        if (!InMask(mask, index)) continue;
        KZVECTOR4 spot;
        CourtSpot_GetPoint(&spot, index, direction);
        const float distance = FloorDistanceSquared(point, spot);
        if (!found || distance < best_distance) {
            best = index;
            best_distance = distance;
            found = true;
        }
    }
    return best;
}

bool CourtSpot_FindBestForActor(int32_t* out, AI_QBL_ACTOR* actor, uint32_t mask, bool restrict) {
    if (!actor) return false;
    AI_PLAYER* player = actor->AsPlayer();
    bool found = false;
    float best_distance = 0.0f;
    for (int32_t index = 0; index < COURT_SPOT_COUNT; ++index) {
        if (!InMask(mask, index)) continue;
        if (restrict && InMask(COURT_SPOTS_PERIMETER, index) && AI_GetActorAttribute(actor, 76) < 0.1f) continue;
        if (restrict && InMask(COURT_SPOTS_INSIDE, index) && !(player && player->position_slot > 3)) continue;
        KZVECTOR4 spot;
        CourtSpot_GetPoint(&spot, index, 0.0f);
        const float distance = FloorDistanceSquared(actor->position, spot);
        if (!found || distance < best_distance) {
            if (out) *out = index;
            best_distance = distance;
            found = true;
        }
    }
    return found;
}

int32_t CourtSpot_GetBestForActor(AI_QBL_ACTOR* actor, uint32_t mask) {
    int32_t index = 0;
    CourtSpot_FindBestForActor(&index, actor, mask, false);
    return index;
}

bool CourtSpot_FindNearestForActor(int32_t* out, const AI_ACTOR* actor, uint32_t mask, int32_t current) {
    if (!actor) return false;
    bool found = false;
    float best_cost = 0.0f;
    for (int32_t index = 0; index < COURT_SPOT_COUNT; ++index) {
        if (!InMask(mask, index)) continue;
        KZVECTOR4 spot;
        CourtSpot_GetPoint(&spot, index, 0.0f);
        float cost = std::sqrt(FloorDistanceSquared(actor->position, spot));
        // Corners are worth a detour; staying put is worth a little.
        if (index == 13 || index == 14) cost -= 91.44f;
        if (index == current) cost -= 30.48f;
        if (cost < 0.0f) cost = 0.0f;
        if (!found || cost < best_cost) {
            if (out) *out = index;
            best_cost = cost;
            found = true;
        }
    }
    return found;
}
