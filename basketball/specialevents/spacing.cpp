#include "basketball/specialevents/spacing.h"

#include <cmath>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/player_queries.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

KZVECTOR4 AttackedBasket() {
    return {0.0f, 0.0f, static_cast<float>(AI_GetOffenseDirection()) * CourtGeometry_Get()->BasketZ, 1.0f};
}

float FloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

bool AI_IsInPassingLane(const AI_ACTOR* actor, const AI_ACTOR* receiver, float distance, const KZVECTOR4& ball) {
    if (!actor || !receiver) return false;
    float lx = receiver->position.x - ball.x, lz = receiver->position.z - ball.z;
    float length = std::hypot(lx, lz);
    if (length <= PASSING_LANE_SHORT_OF_RECEIVER) return false;
    float ux = lx / length, uz = lz / length;
    float ax = actor->position.x - ball.x, az = actor->position.z - ball.z;
    float along = ax * ux + az * uz;
    if (along < 0.0f || along > length - PASSING_LANE_SHORT_OF_RECEIVER) return false;
    float across = std::fabs(ax * uz - az * ux);
    return across <= distance;
}

AI_ACTOR* AI_SpaceForClearBall(const AI_ACTOR* player, KZVECTOR4* spot) {
    int team = AI_GetActorTeamIndex(player);
    if (team < 0) return nullptr;
    KZVECTOR4 basket = AttackedBasket();
    AI_ACTOR* farthest = nullptr;
    float farthest_distance = -1.0f;
    for (int i = 0; i < AI_GetCourtPlayerCount(); ++i) {
        AI_ACTOR* other = AI_GetCourtPlayer(i);
        if (other == player || AI_GetActorTeamIndex(other) != team) continue;
        float d = FloorDistance(other->position, basket);
        if (d > farthest_distance) {
            farthest = other;
            farthest_distance = d;
        }
    }
    if (!farthest) return nullptr;
    if (spot) {
        float wanted = std::fmax(farthest_distance, CourtGeometry_Get()->ThreePointDistance + CLEAR_BALL_BEYOND_ARC);
        float dx = farthest->position.x - basket.x, dz = farthest->position.z - basket.z;
        // A teammate standing on the basket clears straight out to the top.
        if (farthest_distance < 1e-3f) dx = 0.0f, dz = -basket.z, farthest_distance = std::fabs(basket.z);
        float scale = farthest_distance > 0.0f ? wanted / farthest_distance : 0.0f;
        *spot = {basket.x + dx * scale, 0.0f, basket.z + dz * scale, 1.0f};
        Court_ClampPointToBounds(spot, CLEAR_BALL_COURT_MARGIN);
    }
    return farthest;
}
