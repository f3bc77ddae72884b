// Stand-in for the game-state part of the players' move-request gate until
// the general-movement states are built: live play (states 9 and 10) and
// play without a game type let a player take a request; every other state
// holds him. The dunk contest, the half-court rules and the short grace
// after live play are not applied yet.
#include "basketball/ai/ai_player.h"
#include "basketball/ai/motion_interface.h"
#include "basketball/gametypes/gametype.h"

int32_t AI_PLAYER_CanTakeMoveRequestInGameState(AI_PLAYER* player) {
    if (!player) return 0;
    if (!GameType_IsActive()) return 1;
    const int32_t state = GameType_GetGameState();
    return state == 9 || state == 10 ? 1 : 0;
}
