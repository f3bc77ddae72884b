#include "common/conversation/gamesaveblock.h"

#include <cstring>

// The current game does not pack itself yet: the block is a process block.
namespace {
uint8_t g_game_save_block[GAME_SAVE_BLOCK_BYTES];
}

void Game_WriteSaveBlock(uint8_t* destination) { std::memcpy(destination, g_game_save_block, sizeof g_game_save_block); }
void Game_ReadSaveBlock(const uint8_t* source) { std::memcpy(g_game_save_block, source, sizeof g_game_save_block); }
