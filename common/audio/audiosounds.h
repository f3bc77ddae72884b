// Sounds by name: the lookup in the registered sound tables and playing a
// found sound.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

struct AUDIO_SOUND_DESCRIPTION {
    string_crc name = 0;
};

// The sound of that name hash, or null.
const AUDIO_SOUND_DESCRIPTION* Audio_FindSound(string_crc name);
// Plays the sound (position and orientation may be null); a playing handle,
// 0 for none.
uint32_t Audio_PlaySound(const AUDIO_SOUND_DESCRIPTION* sound, const float* position, const float* orientation,
                         float volume, void* user_data, uint32_t user_word);
void Audio_StopSound(uint32_t handle);

// What was played, oldest first (tests and diagnostics).
int32_t Audio_GetPlayedCount();
string_crc Audio_GetPlayed(int32_t index);
void Audio_ResetPlayed();
