// The player slot id: how game events, history records, box-score rows and
// menus name a player of the game in progress without holding a pointer.
// Bits 16-31 are the side (0 home, 1 away), bits 0-15 the roster index of
// that game team; the all-ones word names no player.
#pragma once

#include <cstdint>

struct PLAYERDATA;

using PLAYER_SLOT_ID = uint32_t;
constexpr PLAYER_SLOT_ID PLAYER_SLOT_ID_NONE = 0xFFFFFFFFu;

constexpr PLAYER_SLOT_ID PlayerSlotId_Make(uint32_t side, uint32_t roster_index) {
    return (side << 16) | (roster_index & 0xFFFFu);
}

// The roster entry the id names, or null for no player, an invalid side, an
// index beyond the roster count or the roster itself, or an empty entry.
PLAYERDATA* Game_GetTeamPlayerBySlotId(PLAYER_SLOT_ID id);
// The id of a player of either game team (home searched first), or
// PLAYER_SLOT_ID_NONE for a player of neither.
PLAYER_SLOT_ID Game_GetPlayerSlotId(const PLAYERDATA* player);
// 1 when the primary user plays on the away side, else 0.
int32_t Game_IsUserOnAwaySide();
