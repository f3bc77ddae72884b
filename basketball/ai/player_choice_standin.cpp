// Stand-ins until the movement record and the controllers' switch rule are
// built: a player's movement target is his position plus one second of his
// velocity; a user may switch to any teammate.
#include "basketball/ai/player_choice_services.h"

#include "basketball/ai/ai_player.h"

KZVECTOR4 Mvs_GetMovementTarget(const AI_PLAYER* player) {
    return KZVECTOR4{player->position.x + player->velocity.x, 0.0f, player->position.z + player->velocity.z, 1.0f};
}
bool Con_MaySwitchTo(const AI_PLAYER* /*player*/, const AI_PLAYER* /*teammate*/) { return true; }
