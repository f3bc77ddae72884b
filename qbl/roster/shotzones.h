// The player's fourteen shot-zone grades (0 cold, 1 neutral, 2 hot), two bits
// each in packed words of the player record.
#pragma once

struct PLAYERDATA;

constexpr int PLAYER_SHOT_ZONE_COUNT = 14;

// Zone 1..14; 0 for a null player or another zone.
int Player_GetShotZone(const PLAYERDATA* player, int zone);
void Player_SetShotZone(PLAYERDATA* player, int zone, int grade);
