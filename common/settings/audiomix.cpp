#include "common/settings/audiomix.h"

#include <cstring>

#include "common/datastore/settingscontainers.h"
#include "common/settings/settingsaccess.h"
#include "common/settings/settingsdata.h"

namespace {

constexpr float kFactoryPresets[AUDIO_MIX_PRESET_COUNT][AUDIO_MIX_LEVEL_COUNT] = {
    {0.85f, 0.80f, 0.0f, 0.60f, 0.50f, 0.30f, 0.0f, 0.20f, 0.0f},
    {0.95f, 0.70f, 0.0f, 0.60f, 0.40f, 0.20f, 0.0f, 0.20f, 0.0f},
    {0.0f, 0.65f, 0.0f, 0.60f, 0.60f, 0.30f, 0.0f, 0.20f, 0.0f},
    {0.0f, 0.65f, 0.0f, 0.60f, 0.45f, 0.60f, 0.0f, 0.60f, 0.0f},
    {0.0f, 0.0f, 0.0f, 0.50f, 0.30f, 0.20f, 0.0f, 0.20f, 1.0f},
    {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    {0.50f, 0.90f, 1.00f, 0.45f, 0.20f, 0.20f, 0.0f, 0.50f, 0.0f},
};

// Only the custom preset changes at run time.
float g_custom[AUDIO_MIX_LEVEL_COUNT] = {};

// The mix volume index each level goes to, in the table's column order.
constexpr int kLevelVolumes[AUDIO_MIX_LEVEL_COUNT] = {0, 1, 2, 3, 11, 12, 13, 14, 10};

char g_login_name[LOGIN_TEXT_BYTES] = {};
char g_login_password[LOGIN_TEXT_BYTES] = {};

SETTINGS_PLAYLIST* Playlist() { return &GameDataStore_GetUserSavedItems()->Playlist; }

void CopyLoginText(char* buffer, const char* text) {
    std::memset(buffer, 0, LOGIN_TEXT_BYTES);
    if (text) std::strncpy(buffer, text, LOGIN_TEXT_BYTES - 1);
}

}  // namespace

float AudioMix_GetPresetLevel(int preset, int level) {
    if (preset < 0 || preset >= AUDIO_MIX_PRESET_COUNT || level < 0 || level >= AUDIO_MIX_LEVEL_COUNT) return 0.0f;
    if (preset == AUDIO_MIX_PRESET_CUSTOM) return g_custom[level];
    return kFactoryPresets[preset][level];
}

void AudioMix_ApplyPreset() {
    const int preset = Settings_GetAudioMixPreset();
    const bool tracking = Settings_IsCustomAudioTrackingOn();
    Settings_SetCustomAudioTracking(false);
    for (int level = 0; level < AUDIO_MIX_LEVEL_COUNT; ++level)
        Settings_SetVolume(kLevelVolumes[level], AudioMix_GetPresetLevel(preset, level));
    Settings_SetCustomAudioTracking(tracking);
}

void AudioMix_CaptureCustomPreset() {
    for (int level = 0; level < AUDIO_MIX_LEVEL_COUNT; ++level)
        g_custom[level] = Settings_GetVolume(kLevelVolumes[level]);
}

void AudioMix_ResetCustomPreset() { std::memset(g_custom, 0, sizeof g_custom); }

void Playlist_Clear() { std::memset(Playlist()->Tracks, 0, sizeof Playlist()->Tracks); }

int32_t Playlist_CountTracks() {
    int32_t count = 0;
    for (const SETTINGS_PLAYLIST_TRACK& track : Playlist()->Tracks)
        if (track.TrackId != 0 && track.Value != 0) ++count;
    return count;
}

bool Playlist_GetTrack(int index, uint32_t* id, uint32_t* value) {
    if (index < 0 || index >= SETTINGS_PLAYLIST_TRACKS) return false;
    const SETTINGS_PLAYLIST_TRACK& track = Playlist()->Tracks[index];
    if (id) *id = track.TrackId;
    if (value) *value = track.Value;
    return track.TrackId != 0 && track.Value != 0;
}

void Playlist_SetTrack(int index, uint32_t id, uint32_t value) {
    if (index < 0 || index >= SETTINGS_PLAYLIST_TRACKS) return;
    Playlist()->Tracks[index] = {id, value};
}

void Playlist_GetPair(uint32_t* a, uint32_t* b) {
    if (a) *a = Playlist()->PairA;
    if (b) *b = Playlist()->PairB;
}
void Playlist_SetPair(uint32_t a, uint32_t b) {
    Playlist()->PairA = a;
    Playlist()->PairB = b;
}
int32_t Playlist_GetMode() { return static_cast<int32_t>(Playlist()->Mode & 0xFFu); }
void Playlist_SetMode(int32_t mode) {
    Playlist()->Mode = (Playlist()->Mode & ~0xFFu) | (static_cast<uint32_t>(mode) & 0xFFu);
}
void Playlist_SetEnabled(uint32_t enabled) { Playlist()->Enabled = enabled; }

void Login_SetStoredName(const char* text) { CopyLoginText(g_login_name, text); }
void Login_SetStoredPassword(const char* text) { CopyLoginText(g_login_password, text); }
const char* Login_GetStoredName() { return g_login_name; }
const char* Login_GetStoredPassword() { return g_login_password; }
void Login_WipeStored() {
    // volatile so the wipe is not dropped as a dead store.
    volatile char* name = g_login_name;
    volatile char* password = g_login_password;
    for (int i = 0; i < LOGIN_TEXT_BYTES; ++i) {
        name[i] = 0;
        password[i] = 0;
    }
}
