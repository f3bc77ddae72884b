// The animation state a game saved in its middle keeps (0x12000 bytes), and
// whether it may be taken now.
#pragma once

#include <cstdint>

constexpr uint32_t ANIMATION_STATE_BLOCK_BYTES = 0x12000;
bool Animation_IsStateReady();
void Animation_WriteStateBlock(uint8_t* destination);
void Animation_ReadStateBlock(const uint8_t* source);
// Until the animation system packs its state: whether it is ready (tests).
void Animation_SetStateReady(bool ready);
