// The store of user-created players (kept by the game data store): records
// of a player image with its own head, body and name storage and the value
// the draft class takes as the prospect's college id.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"
#include "qbl/roster/gamepackage.h"
#include "qbl/roster/rosterpacking.h"
#include "qbl/roster/rosterrecords.h"

constexpr uint16_t CREATED_PLAYER_FREE_ID = 0xFFFF;
constexpr int CREATED_PLAYER_NAME_CHARS = 16;

struct CREATED_PLAYER_RECORD {
    PLAYERDATA Player;
    uint8_t Head[HEAD_RECORD_SIZE];
    uint8_t Body[BODY_MEASURES_SIZE];
    uint32_t DraftValue;
    kzwchar NameText1[CREATED_PLAYER_NAME_CHARS];
    kzwchar NameText2[CREATED_PLAYER_NAME_CHARS];
    uint8_t Padding[12];
};
static_assert(sizeof(CREATED_PLAYER_RECORD) == 1624);

// Record i (0-149), else null.
CREATED_PLAYER_RECORD* CreatedPlayers_GetRecord(int i);
kzwchar* CreatedPlayers_GetNameText1(int i);
kzwchar* CreatedPlayers_GetNameText2(int i);
// A record is used while its player id is not 0xFFFF.
bool CreatedPlayers_IsUsed(int i);
// The index of the first free record (150 when none is free).
int CreatedPlayers_CountLeading();
// The first free record's index, or -1.
int CreatedPlayers_FindFree();
int CreatedPlayers_IndexOf(const CREATED_PLAYER_RECORD* record);
// Puts created player `created` into draft-class entry `entry`: 3 when that
// fails, else 0 with the prospect marked as not yet in the league.
int CreatedPlayers_AddToDraftClass(int entry, int created);
int CreatedPlayers_WaitForSave();

// The overall a player card shows: the in-game ratings' overall.
float Player_GetOverallForCard(const PLAYERDATA* player);
