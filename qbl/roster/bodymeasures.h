// The player's body measures as the simulation reads them.
#pragma once

struct PLAYERDATA;

constexpr float PLAYER_MIN_HEIGHT = 137.0f;
constexpr float PLAYER_MAX_HEIGHT = 231.2f;
constexpr float PLAYER_DEFAULT_HEIGHT = 184.1f;

// Height in cm from the body-value record (value 0), held to 137.0..231.2
// (not a number reads 137.0); 184.1 without a record or a player.
float Player_GetHeight(const PLAYERDATA* player);
