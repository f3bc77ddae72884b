#include "qbl/game/gamedata.h"

#include <algorithm>
#include <cstring>

#include "common/conversation/gamestate.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/team.h"

namespace {

GAME_DATA g_game_data;

void GameDataRecord_Init(GAMEDATA_PLAYER_RECORD* record) {
    for (int i = 0; i < GAMEDATA_PLAYER_RECORD_WORDS; ++i) record->words[i] = i < 6 ? 0 : (i < 8 ? 1 : -1);
}

void GameDataCopy_Team(TEAMDATA* copy, const TEAMDATA* source) {
    if (!source) {
        std::memset(static_cast<void*>(copy), 0, sizeof *copy);
        return;
    }
    std::memcpy(static_cast<void*>(copy), source, sizeof *copy);
    copy->RosterCount = static_cast<uint8_t>(std::min(Team_GetActiveRosterCount(source), GAMEDATA_DRESSED_PLAYERS));
}

uint8_t* GameSaveWrite_Words(uint8_t* dst, const int32_t* words, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t value = static_cast<uint32_t>(words[i]);
        for (int b = 0; b < 4; ++b) *dst++ = static_cast<uint8_t>(value >> (8 * b));
    }
    return dst;
}

}  // namespace

GAME_DATA* GameData_Get() { return &g_game_data; }

void GameData_Reset() {
    std::memset(static_cast<void*>(&g_game_data), 0, sizeof g_game_data);
    for (GAMEDATA_SIDE_TABLES& side : g_game_data.sides)
        for (GAMEDATA_PLAYER_RECORD& record : side.players) GameDataRecord_Init(&record);
}

void GameData_CopyTeams(const TEAMDATA* home, const TEAMDATA* away) {
    GameDataCopy_Team(&g_game_data.home, home);
    GameDataCopy_Team(&g_game_data.away, away);
    Game_SetTeams(&g_game_data.home, &g_game_data.away);
}

uint32_t GameSave_GetGameBlockSize() { return GAMESAVE_GAME_BLOCK_SIZE; }
uint32_t GameSave_GetGameBlockKind() { return GAMESAVE_GAME_BLOCK_KIND; }

void GameSave_WriteGameBlock(uint8_t* dst) {
    std::memset(dst, 0, GAMESAVE_SETUP_BLOCK_SIZE);
    // The set-up rules are the part of the set-up block a resumed game needs.
    const GAMEMODE_SETUP* setup = GameMode_GetSetup();
    std::memcpy(dst, &setup->Rules, std::min<size_t>(sizeof setup->Rules, GAMESAVE_SETUP_BLOCK_SIZE));
    uint8_t* cursor = dst + GAMESAVE_SETUP_BLOCK_SIZE;
    const int32_t ids[2] = {g_game_data.home.TeamId, g_game_data.away.TeamId};
    cursor = GameSaveWrite_Words(cursor, ids, 2);
    for (const GAMEDATA_SIDE_TABLES& side : g_game_data.sides) cursor = GameSaveWrite_Words(cursor, side.words5, 5);
    for (const GAMEDATA_SIDE_TABLES& side : g_game_data.sides)
        cursor = GameSaveWrite_Words(cursor, &side.players[0].words[0],
                                     GAMEDATA_DRESSED_PLAYERS * GAMEDATA_PLAYER_RECORD_WORDS);
    for (const GAMEDATA_SIDE_TABLES& side : g_game_data.sides) cursor = GameSaveWrite_Words(cursor, side.words12, 12);
    for (const GAMEDATA_SIDE_TABLES& side : g_game_data.sides) cursor = GameSaveWrite_Words(cursor, side.words8, 8);
}
