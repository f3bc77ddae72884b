// The audio engine's start and the per-frame hooks the main loop calls. Until
// a sound device exists the engine runs over a null device: it starts, keeps
// its state and plays nothing.
#pragma once

#include <cstdint>

namespace AUDIO {
// Starts the engine and its effect graph once; 1 on the first call, 0 later.
int Init();
bool IsInitialised();
// Back to the state before Init (tests).
void Reset();
}  // namespace AUDIO

// Marks whether the main loop's update pass is complete (cleared before and
// set after the update list).
void Audio_SetUpdatePassDone(int done);
int Audio_IsUpdatePassDone();
// The timed fade and its delayed callback; the crowd and ambience loops; the
// menu time (all dt).
void Audio_UpdateFade(float dt);
void Audio_UpdateLoops(float dt);
void Audio_UpdateMenuTime(float dt);
void Audio_DrawDebug();

// The audio state as a fixed-size block that game snapshots carry, and back.
constexpr uint32_t AUDIO_STATE_BLOCK_BYTES = 46636;
void Audio_WriteStateBlock(uint8_t* out);
void Audio_ReadStateBlock(const uint8_t* in);
