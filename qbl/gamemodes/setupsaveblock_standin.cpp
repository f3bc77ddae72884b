#include "qbl/gamemodes/setupsaveblock.h"

#include <cstring>

// The set-up is not packed for a suspended game yet (its records are
// pointers into the roster): the block is a process block.
namespace {
uint8_t g_setup_save_block[GAMEMODE_SETUP_SAVE_BLOCK_BYTES];
}

void GameMode_WriteSetupSaveBlock(uint8_t* destination) {
    std::memcpy(destination, g_setup_save_block, sizeof g_setup_save_block);
}
void GameMode_ReadSetupSaveBlock(const uint8_t* source) {
    std::memcpy(g_setup_save_block, source, sizeof g_setup_save_block);
}
