// What ending a game asks of the conversation engine's game state: the
// state word, leaving the game through the current context, and a value
// forwarded to the running game.
#pragma once

#include <cstdint>

void Game_SetState(int32_t state);
int32_t Game_GetState();
void Game_LeaveThroughContext();
void Game_ForwardValue(int32_t value);
// The last forwarded value and the number of leaves (tests).
int32_t Game_GetForwardedValue();
int32_t Game_GetLeaveCount();
