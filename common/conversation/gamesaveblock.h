// The current game's block as a game saved in its middle keeps it (4,620 bytes).
#pragma once

#include <cstdint>

constexpr uint32_t GAME_SAVE_BLOCK_BYTES = 4620;
void Game_WriteSaveBlock(uint8_t* destination);
void Game_ReadSaveBlock(const uint8_t* source);
