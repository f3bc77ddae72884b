#include "common/audio/audiosounds.h"

#include <vector>

namespace {

// No sound tables are registered yet: every named sound is found, and
// playing one records its name.
constexpr int32_t kAudioRecordedSounds = 256;
std::vector<string_crc>& AudioPlayedSounds() {
    static std::vector<string_crc> played;
    return played;
}
AUDIO_SOUND_DESCRIPTION g_audio_found_sound;

}  // namespace

const AUDIO_SOUND_DESCRIPTION* Audio_FindSound(string_crc name) {
    if (!name) return nullptr;
    g_audio_found_sound.name = name;
    return &g_audio_found_sound;
}

uint32_t Audio_PlaySound(const AUDIO_SOUND_DESCRIPTION* sound, const float*, const float*, float, void*, uint32_t) {
    if (!sound) return 0;
    std::vector<string_crc>& played = AudioPlayedSounds();
    if (static_cast<int32_t>(played.size()) >= kAudioRecordedSounds) played.erase(played.begin());
    played.push_back(sound->name);
    return static_cast<uint32_t>(played.size());
}

void Audio_StopSound(uint32_t) {}

int32_t Audio_GetPlayedCount() { return static_cast<int32_t>(AudioPlayedSounds().size()); }
string_crc Audio_GetPlayed(int32_t index) {
    const std::vector<string_crc>& played = AudioPlayedSounds();
    return index >= 0 && index < static_cast<int32_t>(played.size()) ? played[static_cast<size_t>(index)] : 0;
}
void Audio_ResetPlayed() { AudioPlayedSounds().clear(); }
