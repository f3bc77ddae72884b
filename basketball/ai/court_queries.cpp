#include "basketball/ai/court_queries.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_qbl_actor.h"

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
