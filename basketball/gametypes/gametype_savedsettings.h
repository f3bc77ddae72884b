// The game type's settings record as a game saved in its middle keeps it
// (516 bytes).
#pragma once

#include <cstdint>

constexpr uint32_t GAMETYPE_SAVED_SETTINGS_BYTES = 516;
void GameType_CopySettings(uint8_t* destination);
void GameType_RestoreSettings(const uint8_t* source);
