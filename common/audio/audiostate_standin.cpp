#include <cstring>

#include "common/audio/audio.h"

// The engine runs over a null device and has no state of its own to save
// yet: the block last read is kept and written back, all zeros at start.
namespace {
uint8_t g_audio_state_block[AUDIO_STATE_BLOCK_BYTES] = {};
}

void Audio_WriteStateBlock(uint8_t* out) { std::memcpy(out, g_audio_state_block, AUDIO_STATE_BLOCK_BYTES); }

void Audio_ReadStateBlock(const uint8_t* in) { std::memcpy(g_audio_state_block, in, AUDIO_STATE_BLOCK_BYTES); }
