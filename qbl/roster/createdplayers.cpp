#include "qbl/roster/createdplayers.h"

#include "common/datastore/createdplayerstore.h"
#include "qbl/roster/draftclass.h"
#include "qbl/roster/ratings.h"

namespace {

// A stored record's player points at whatever storage it had when it was
// written; every use goes through the record's own buffers.
PLAYERDATA* CreatedPlayerAtOwnStorage(CREATED_PLAYER_RECORD* record) {
    record->Player.FirstName = record->NameText1;
    record->Player.LastName = record->NameText2;
    record->Player.HeadRecord = record->Head;
    record->Player.BodyValues = reinterpret_cast<float*>(record->Body);
    return &record->Player;
}

}  // namespace

CREATED_PLAYER_RECORD* CreatedPlayers_GetRecord(int i) {
    if (i < 0 || i >= CREATED_PLAYER_CAPACITY) return nullptr;
    return &GameDataStore_GetCreatedPlayers()[i];
}

kzwchar* CreatedPlayers_GetNameText1(int i) {
    CREATED_PLAYER_RECORD* record = CreatedPlayers_GetRecord(i);
    return record ? record->NameText1 : nullptr;
}

kzwchar* CreatedPlayers_GetNameText2(int i) {
    CREATED_PLAYER_RECORD* record = CreatedPlayers_GetRecord(i);
    return record ? record->NameText2 : nullptr;
}

bool CreatedPlayers_IsUsed(int i) {
    const CREATED_PLAYER_RECORD* record = CreatedPlayers_GetRecord(i);
    return record && record->Player.PlayerId != CREATED_PLAYER_FREE_ID;
}

int CreatedPlayers_CountLeading() {
    int free = CreatedPlayers_FindFree();
    return free < 0 ? CREATED_PLAYER_CAPACITY : free;
}

int CreatedPlayers_FindFree() {
    for (int i = 0; i < CREATED_PLAYER_CAPACITY; ++i)
        if (!CreatedPlayers_IsUsed(i)) return i;
    return -1;
}

int CreatedPlayers_IndexOf(const CREATED_PLAYER_RECORD* record) {
    const CREATED_PLAYER_RECORD* first = GameDataStore_GetCreatedPlayers();
    if (!record || record < first || record >= first + CREATED_PLAYER_CAPACITY) return -1;
    return static_cast<int>(record - first);
}

int CreatedPlayers_AddToDraftClass(int entry, int created) {
    CREATED_PLAYER_RECORD* record = CreatedPlayers_GetRecord(created);
    if (!record) return 3;
    PLAYERDATA* player = CreatedPlayerAtOwnStorage(record);
    if (!DraftClass_SetEntry(entry, player, static_cast<int>(record->DraftValue))) return 3;
    if (PLAYERDATA* prospect = DraftClass_GetPlayer(entry)) Bits_Set(&prospect->StatusWord, 11, 1, 1);
    return 0;
}

int CreatedPlayers_WaitForSave() {
    GameDataStore_WaitForFileIo(GAMEDATASTORE_SAVE_CREATED_PLAYERS);
    return 1;
}

float Player_GetOverallForCard(const PLAYERDATA* player) { return Player_GetGameOverall(player); }
