#include "basketball/ai/court_queries.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/specialevents/courtgeometry.h"

void AI_PredictActorPosition(KZVECTOR4* out, const AI_ACTOR* actor, float seconds) {
    const float t = std::min(seconds, 1.0f);
    *out = actor->position;
    out->x += actor->velocity.x * t;
    out->z += actor->velocity.z * t;
}

void AI_PredictActorFloorPosition(KZVECTOR4* out, const AI_ACTOR* actor, float seconds) {
    AI_PredictActorPosition(out, actor, seconds);
    out->y = 0.0f;
}

uint32_t AI_GetHeadingToOffenseBasket(const KZVECTOR4& point) {
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    return AI_HeadingOf(basket.x - point.x, basket.z - point.z);
}

uint32_t AI_GetAngleOffBasketLine(const KZVECTOR4& a, const KZVECTOR4& b) {
    const uint32_t to_basket = AI_GetHeadingToOffenseBasket(b);
    const uint32_t to_a = AI_HeadingOf(a.x - b.x, a.z - b.z);
    return static_cast<uint32_t>(std::abs(AI_AngleDifference(to_basket, to_a)));
}

void AI_GetTeamBasketFloorPoint(AI_QBL_ACTOR* actor, KZVECTOR4* out) { *out = AI_GetTeamBasketPosition(actor); }

float AI_GetDistanceToTeamBasket(AI_QBL_ACTOR* actor) {
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(actor);
    const float dx = basket.x - actor->position.x;
    const float dz = basket.z - actor->position.z;
    return std::sqrt(dx * dx + dz * dz);
}

namespace {

constexpr float kCourtQueryNoBasketDistance = 3048.0f;

float CourtQueryBasketZ(int32_t direction) { return static_cast<float>(direction) * CourtGeometry_Get()->BasketZ; }

// The attack direction of the team to use, or 0 when there is none.
int32_t CourtQueryDirection(const AI_TEAM* team) { return team != nullptr ? AiTeam_GetAttackDirection(team) : 0; }

}  // namespace

AI_TEAM* AI_GetOffenseTeam() {
    const int32_t direction = AI_GetOffenseDirection();
    for (int32_t side = 0; side < 2; ++side) {
        AI_TEAM* team = AI_GetTeam(side);
        if (team != nullptr && team->game_record != nullptr && AiTeam_GetAttackDirection(team) == direction)
            return team;
    }
    return nullptr;
}

float AI_GetDistanceToOffenseBasket(const KZVECTOR4& point) {
    const AI_TEAM* offense = AI_GetOffenseTeam();
    const int32_t direction = CourtQueryDirection(offense != nullptr ? offense : AI_GetTeam(0));
    if (direction == 0) return kCourtQueryNoBasketDistance;
    const float dz = CourtQueryBasketZ(direction) - point.z;
    return std::sqrt(point.x * point.x + dz * dz);
}

void AI_GetVectorToAttackedBasket(const AI_ACTOR* actor, KZVECTOR4* out) {
    int32_t direction = AI_GetOffenseTeam() != nullptr ? AI_GetOffenseDirection() : 0;
    if (direction == 0) {
        const AI_QBL_ACTOR* player = KZ_Cast<AI_QBL_ACTOR>(const_cast<AI_ACTOR*>(actor));
        const AI_TEAM* team = player != nullptr && player->kind == AI_KIND_COURT_PLAYER ? player->team : AI_GetTeam(0);
        direction = team != nullptr ? AiTeam_GetAttackDirection(team) : 1;
    }
    *out = KZVECTOR4{-actor->position.x, 0.0f, CourtQueryBasketZ(direction) - actor->position.z, 0.0f};
}

float AI_GetDistanceSquaredToAttackedBasket(const AI_ACTOR* actor) {
    KZVECTOR4 v{};
    AI_GetVectorToAttackedBasket(actor, &v);
    return v.x * v.x + v.z * v.z;
}

float AI_GetDistanceToAttackedBasket(const AI_ACTOR* actor) {
    return std::sqrt(AI_GetDistanceSquaredToAttackedBasket(actor));
}

void AI_GetActorMoveHeadingAndSpeed(AI_ACTOR* actor, float* speed_fraction, uint32_t* heading) {
    const float top = Motion_GetTopRunningSpeed(actor);
    const float speed = std::hypot(actor->velocity.x, actor->velocity.z);
    const float fraction = top > 0.0f ? speed / top : 0.0f;
    if (fraction > 0.0f) {
        *heading = AI_HeadingOf(actor->velocity.x, actor->velocity.z);
        *speed_fraction = std::min(fraction, 1.0f);
        return;
    }
    *heading = Mvs_GetActorDirection(actor);
    *speed_fraction = 0.0f;
}
