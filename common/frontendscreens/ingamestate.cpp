#include "common/frontendscreens/ingamestate.h"

#include <cstring>

#include "basketball/gametypes/gametype_savedsettings.h"
#include "common/ai/animationstate.h"
#include "common/conversation/gamesaveblock.h"
#include "common/history/historysave.h"
#include "qbl/gamemodes/setupsaveblock.h"

namespace {

void InGameStatePutWord(uint8_t* at, uint32_t value) { std::memcpy(at, &value, sizeof value); }
uint32_t InGameStateGetWord(const uint8_t* at) {
    uint32_t value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

}  // namespace

bool InGameState_Write(uint8_t* buffer, uint32_t capacity) {
    if (!buffer || INGAMESTATE_TOTAL_BYTES > capacity || INGAMESTATE_TOTAL_BYTES > INGAMESTATE_BUFFER_SIZE)
        return false;
    uint8_t* at = buffer;
    InGameStatePutWord(at, INGAMESTATE_TOTAL_BYTES);
    InGameStatePutWord(at + 4, INGAMESTATE_VERSION);
    at += 8;
    GameMode_WriteSetupSaveBlock(at);
    at += INGAMESTATE_SETUP_BYTES;
    GameType_CopySettings(at);
    at += INGAMESTATE_GAMETYPE_BYTES;
    Game_WriteSaveBlock(at);
    at += INGAMESTATE_GAME_BYTES;
    const uint8_t* animation = at;
    Animation_WriteStateBlock(at);
    at += INGAMESTATE_ANIMATION_BYTES;
    History_WriteSaveBlock(at, INGAMESTATE_HISTORY_BYTES);
    at += INGAMESTATE_HISTORY_BYTES;
    *at = animation[0];
    return true;
}

bool InGameState_Read(const uint8_t* buffer, uint32_t capacity) {
    if (!buffer || INGAMESTATE_TOTAL_BYTES > capacity || INGAMESTATE_TOTAL_BYTES > INGAMESTATE_BUFFER_SIZE)
        return false;
    // A blob of another size or layout would be restored field by field into
    // live game state: refuse it and let the mode load without the game.
    if (InGameStateGetWord(buffer) != INGAMESTATE_TOTAL_BYTES) return false;
    if (InGameStateGetWord(buffer + 4) != INGAMESTATE_VERSION) return false;
    const uint8_t* at = buffer + 8;
    GameMode_ReadSetupSaveBlock(at);
    at += INGAMESTATE_SETUP_BYTES;
    GameType_RestoreSettings(at);
    at += INGAMESTATE_GAMETYPE_BYTES;
    Game_ReadSaveBlock(at);
    at += INGAMESTATE_GAME_BYTES;
    Animation_ReadStateBlock(at);
    // The history reads its own block from here.
    History_SetLoadOffset(INGAMESTATE_HISTORY_OFFSET);
    return true;
}
