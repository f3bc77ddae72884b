// Audio mix presets (nine gains set at once), the music playlist held in
// the user's settings, and the stored online login texts.
#pragma once

#include <cstdint>

constexpr int AUDIO_MIX_PRESET_COUNT = 7;
constexpr int AUDIO_MIX_LEVEL_COUNT = 9;
// The preset that follows the user's own slider moves.
constexpr int32_t AUDIO_MIX_PRESET_CUSTOM = 5;

// Level i of a preset (0 outside the table).
float AudioMix_GetPresetLevel(int preset, int level);
// Writes the nine levels of the selected preset into the mix volumes with
// custom tracking switched off meanwhile.
void AudioMix_ApplyPreset();
// Copies the current nine mix gains into the custom preset.
void AudioMix_CaptureCustomPreset();
// The custom preset back to silence (start-up and tests).
void AudioMix_ResetCustomPreset();

void Playlist_Clear();
int32_t Playlist_CountTracks();
bool Playlist_GetTrack(int index, uint32_t* id, uint32_t* value);
void Playlist_SetTrack(int index, uint32_t id, uint32_t value);
void Playlist_GetPair(uint32_t* a, uint32_t* b);
void Playlist_SetPair(uint32_t a, uint32_t b);
int32_t Playlist_GetMode();
void Playlist_SetMode(int32_t mode);
void Playlist_SetEnabled(uint32_t enabled);

constexpr int LOGIN_TEXT_BYTES = 64;
// At most 63 characters, always terminated; the rest of the buffer zeroed.
void Login_SetStoredName(const char* text);
void Login_SetStoredPassword(const char* text);
const char* Login_GetStoredName();
const char* Login_GetStoredPassword();
// Overwrites both buffers with zeros once the login has used them.
void Login_WipeStored();
