#include "common/ai/animationstate.h"

#include <cstring>

// The animation system does not pack its state yet: the block is a process
// block, ready unless a test says otherwise.
namespace {
uint8_t g_animation_state_block[ANIMATION_STATE_BLOCK_BYTES];
bool g_animation_state_ready = true;
}  // namespace

bool Animation_IsStateReady() { return g_animation_state_ready; }
void Animation_SetStateReady(bool ready) { g_animation_state_ready = ready; }
void Animation_WriteStateBlock(uint8_t* destination) {
    std::memcpy(destination, g_animation_state_block, sizeof g_animation_state_block);
}
void Animation_ReadStateBlock(const uint8_t* source) {
    std::memcpy(g_animation_state_block, source, sizeof g_animation_state_block);
}
