// The in-game state of a game saved in its middle: the set-up, the game
// type's settings, the current game, the animation state and the history,
// packed one after another into the data store's in-game buffer, so that a
// loaded mode can resume the game where it was suspended.
#pragma once

#include <cstdint>

constexpr uint32_t INGAMESTATE_BUFFER_SIZE = 0x1A0000u;
// The version word: three layout constants combined, so a change of any
// block's layout refuses older blobs.
constexpr uint32_t INGAMESTATE_VERSION = 0xE20C6E4Cu ^ 0xFAA8C56Eu ^ 0x3156C565u;
static_assert(INGAMESTATE_VERSION == 0x29F26E47u);

// The blocks in their stored order and sizes.
constexpr uint32_t INGAMESTATE_SETUP_BYTES = 332;
constexpr uint32_t INGAMESTATE_GAMETYPE_BYTES = 516;
constexpr uint32_t INGAMESTATE_GAME_BYTES = 4620;
constexpr uint32_t INGAMESTATE_ANIMATION_BYTES = 0x12000;
constexpr uint32_t INGAMESTATE_HISTORY_BYTES = 1444868;
// Size word, version word, the five blocks and one trailing byte.
constexpr uint32_t INGAMESTATE_TOTAL_BYTES = 4 + 4 + INGAMESTATE_SETUP_BYTES + INGAMESTATE_GAMETYPE_BYTES +
                                             INGAMESTATE_GAME_BYTES + INGAMESTATE_ANIMATION_BYTES +
                                             INGAMESTATE_HISTORY_BYTES + 1;
static_assert(INGAMESTATE_TOTAL_BYTES == 1524073);
constexpr uint32_t INGAMESTATE_HISTORY_OFFSET = INGAMESTATE_TOTAL_BYTES - 1 - INGAMESTATE_HISTORY_BYTES;

// Packs the state into the buffer; false (nothing written) when it would
// not fit.
bool InGameState_Write(uint8_t* buffer, uint32_t capacity);
// Restores the state from a buffer read back from a save. The buffer is
// outside input: it is refused (nothing restored) unless its size word and
// version are this layout's and it fits the capacity.
bool InGameState_Read(const uint8_t* buffer, uint32_t capacity);
