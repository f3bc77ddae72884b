#include "basketball/ai/actor_queries.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/anim_nodes.h"
#include "basketball/ai/world_start.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

// A raised foot over the line does not put the player out.
constexpr float kFootLiftTolerance = 5.08f;
constexpr float kAngleUnitsPerDegree = 65536.0f / 360.0f;
constexpr float kAngleUnitsToRadians = 6.28318530718f / 65536.0f;

struct FOOT_POINT {
    int32_t node;
    KZVECTOR4 local;
};
constexpr FOOT_POINT kFootPoints[4] = {
    {ANIM_NODE_LEFT_FOOT, {3, -8, 24, 1}},   // toe
    {ANIM_NODE_LEFT_FOOT, {-1, -8, -7, 1}},  // heel
    {ANIM_NODE_RIGHT_FOOT, {-3, -8, 24, 1}},
    {ANIM_NODE_RIGHT_FOOT, {1, -8, -7, 1}},
};

float FloorDistanceSquared(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = b.x - a.x;
    const float dz = b.z - a.z;
    return dx * dx + dz * dz;
}

AI_PLAYER* NearestInList(AI_TEAM* team, const AI_QBL_ACTOR* from, const AI_QBL_ACTOR* skip) {
    if (!team) return nullptr;
    AI_PLAYER* best = nullptr;
    float best_distance = FLT_MAX;
    for (AI_PLAYER* player = team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; player; player = player->next_teammate) {
        if (player == from || player == skip) continue;
        const float distance = FloorDistanceSquared(from->position, player->position);
        if (distance < best_distance) {
            best = player;
            best_distance = distance;
        }
    }
    return best;
}

// How far a coordinate lies beyond +limit (positive) or -limit (negative).
float Overshoot(float value, float limit) {
    if (value > limit) return value - limit;
    if (value < -limit) return value + limit;
    return 0.0f;
}

float LargerMagnitude(float kept, float candidate) { return std::fabs(candidate) > std::fabs(kept) ? candidate : kept; }

}  // namespace

uint32_t Actor_GetHeadingToActor(const AI_ACTOR* a, const AI_ACTOR* b) { return Actor_GetHeadingTo(a, b->position); }
float Actor_GetDistanceToActor(const AI_ACTOR* a, const AI_ACTOR* b) {
    return std::sqrt(Actor_GetDistanceSquaredToActor(a, b));
}
float Actor_GetDistanceSquaredToActor(const AI_ACTOR* a, const AI_ACTOR* b) {
    return FloorDistanceSquared(a->position, b->position);
}

KZVECTOR4 Actor_GetVectorToActor(const AI_ACTOR* a, const AI_ACTOR* b) {
    return {b->position.x - a->position.x, 0.0f, b->position.z - a->position.z, 0.0f};
}

int32_t AI_GetVectorToOffenseBasket(const AI_ACTOR* actor, KZVECTOR4* out) {
    const int32_t direction = AI_GetOffenseDirection() < 0 ? -1 : 1;
    const float basket_z = static_cast<float>(direction) * CourtGeometry_Get()->BasketZ;
    *out = {-actor->position.x, 0.0f, basket_z - actor->position.z, 1.0f};
    return direction;
}

AI_PLAYER* AI_GetNearestOpponent(const AI_QBL_ACTOR* actor, const AI_QBL_ACTOR* skip) {
    if (!actor || !actor->team) return nullptr;
    return NearestInList(actor->team->opponent ? actor->team->opponent
                                               : AI_GetTeam(actor->team == AI_GetTeam(0) ? 1 : 0),
                         actor, skip);
}

AI_PLAYER* AI_GetNearestTeammate(const AI_QBL_ACTOR* actor) {
    return actor ? NearestInList(actor->team, actor, nullptr) : nullptr;
}

bool AI_AreFeetInBounds(const AI_ACTOR* actor, float margin, KZVECTOR4* out) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float a = court->HalfWidth - margin;
    const float c = court->HalfLength - margin;
    bool in_bounds = true;
    KZVECTOR4 overshoot{0, 0, 0, 0};
    for (const FOOT_POINT& foot : kFootPoints) {
        const KZVECTOR4 point = AnimActor_GetNodeWorldPoint(actor, foot.node, foot.local);
        const float over_x = Overshoot(point.x, a);
        const float over_z = Overshoot(point.z, c);
        overshoot.x = LargerMagnitude(overshoot.x, over_x);
        overshoot.z = LargerMagnitude(overshoot.z, over_z);
        if ((over_x != 0.0f || over_z != 0.0f) && point.y <= kFootLiftTolerance) in_bounds = false;
    }
    if (out) *out = overshoot;
    return in_bounds;
}

bool AI_AreFeetInsideMargin(const AI_ACTOR* actor, float margin) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    for (const FOOT_POINT& foot : kFootPoints) {
        const KZVECTOR4 point = AnimActor_GetNodeWorldPoint(actor, foot.node, foot.local);
        if (Overshoot(point.x, court->HalfWidth - margin) != 0.0f) return false;
        if (Overshoot(point.z, court->HalfLength - margin) != 0.0f) return false;
    }
    return true;
}

KZVECTOR4 AI_GetRandomPointNearBasket(const AI_ACTOR* actor) {
    KZVECTOR4 to_basket{};
    AI_GetVectorToOffenseBasket(actor, &to_basket);
    const KZVECTOR4 basket{actor->position.x + to_basket.x, 0.0f, actor->position.z + to_basket.z, 1.0f};
    KZRANDOM* random = AI_GetRandom();
    const auto degrees = static_cast<int32_t>(20 + KZRandom_Next(random) % 31u);
    const bool left = (KZRandom_Next(random) & 1u) != 0;
    const float units = std::round(static_cast<float>(degrees) * kAngleUnitsPerDegree) * (left ? -1.0f : 1.0f);
    const float u = KZRandom_ToUnitFloat(KZRandom_Next(random));
    const float length = (4.0f * u - 1.0f) * 30.48f + 121.92f;
    float vx = -to_basket.x;
    float vz = -to_basket.z;
    const float norm = std::hypot(vx, vz);
    if (norm > 0.0f) {
        vx /= norm;
        vz /= norm;
    } else {
        vz = -static_cast<float>(AI_GetOffenseDirection() < 0 ? -1 : 1);
    }
    const float s = std::sin(units * kAngleUnitsToRadians);
    const float c = std::cos(units * kAngleUnitsToRadians);
    const float rx = vx * c + vz * s;
    const float rz = -vx * s + vz * c;
    return {basket.x + rx * length, 0.0f, basket.z + rz * length, 1.0f};
}

void AI_AddPropToPhysicsWorld(AI_PROP* prop) {
    AI_WORLD_FULL* world = AI_GetGameWorld();
    if (!prop || !world || prop->body.world) return;
    world->physics.AddBody(&prop->body);
}
