// The game flow of a normal game: what runs every frame under a normal (or
// rec-center) game type and what a change of its game state sets off.
#pragma once

#include <cstdint>

// Once per frame after the game type's own update: the shown clock seconds,
// the restart-event flag, the shot-clock expiry, the pending stoppage, the
// deferred request, the end of a period and the late time-out allowance.
void GameFlow_UpdateNormalGame();
void GameFlow_OnNormalGameStateChange(int32_t new_state, int32_t old_state);
// The end of the game: the game-over flag, the period clock at 0.
void GameFlow_SetGameOver(int32_t flag);
bool GameFlow_IsGameOver();
