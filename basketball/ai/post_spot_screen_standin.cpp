// Until the set-play steps and the screen behaviours answer: the spot
// toward the basket is the point 152.4 cm from the player toward his
// basket, and no screen engages anybody.
#include <cmath>

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/post_option_services.h"

bool AI_GetSpotTowardBasket(AI_QBL_ACTOR* player, KZVECTOR4* out) {
    if (!player) return false;
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(player);
    const float dx = basket.x - player->position.x, dz = basket.z - player->position.z;
    const float length = std::sqrt(dx * dx + dz * dz);
    const float t = length > 152.4f ? 152.4f / length : 1.0f;
    *out = KZVECTOR4{player->position.x + dx * t, 0, player->position.z + dz * t, 1};
    return true;
}

bool Bhv_IsEngagedWithScreen(AI_QBL_ACTOR* player, AI_QBL_ACTOR** teammate) {
    (void)player;
    if (teammate) *teammate = nullptr;
    return false;
}
