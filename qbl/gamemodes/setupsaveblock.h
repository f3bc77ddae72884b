// The game set-up as a game saved in its middle keeps it (332 bytes).
#pragma once

#include <cstdint>

constexpr uint32_t GAMEMODE_SETUP_SAVE_BLOCK_BYTES = 332;
void GameMode_WriteSetupSaveBlock(uint8_t* destination);
void GameMode_ReadSetupSaveBlock(const uint8_t* source);
