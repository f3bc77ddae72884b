#include "common/settings/settingssteppers.h"

#include "common/datastore/settingscontainers.h"
#include "common/main/regionalformats.h"
#include "common/settings/audiomix.h"
#include "common/settings/settingsaccess.h"
#include "common/settings/settingsdata.h"

namespace {

constexpr float kVolumeStep = 0.05f;
constexpr int kSteppedVolumes[] = {0, 1, 3, 10, 11, 12, 14};
int64_t g_display_applies = 0;

// The display options are the regional formats of the user's settings.
int32_t* OptionWord(SETTINGS_OPTION option, int32_t* last) {
    GLOBAL_USER_DATA_RECORD* user = GameDataStore_GetUserSavedItems();
    switch (option) {
        case SETTINGS_OPTION_DISPLAY_A: *last = 3; return &user->HeightFormat;
        case SETTINGS_OPTION_DISPLAY_B: *last = 2; return &user->WeightFormat;
        case SETTINGS_OPTION_DATE_ORDER: *last = 1; return &user->DateFormat;
        case SETTINGS_OPTION_CLOCK: *last = 1; return &user->TimeFormat;
        case SETTINGS_OPTION_DISPLAY_C: *last = 1; return &user->NumberFormat;
    }
    return nullptr;
}

bool StepOption(SETTINGS_OPTION option, int32_t step) {
    int32_t last = 0;
    if (int32_t* word = OptionWord(option, &last)) {
        int32_t value = *word + step;
        *word = value > last ? 0 : value < 0 ? last : value;
    }
    Settings_ApplyDisplaySettings();
    Settings_ApplyDisplaySettings();
    return true;
}

bool HasStepper(int volume) {
    for (int stepped : kSteppedVolumes)
        if (stepped == volume) return true;
    return false;
}

void ApplyVolumesTwice() {
    Settings_ApplyVolumes();
    Settings_ApplyVolumes();
}

void StepPreset(int32_t step) {
    GLOBAL_USER_DATA_RECORD* user = GameDataStore_GetUserSavedItems();
    int32_t preset = user->AudioMixPreset + step;
    if (preset >= AUDIO_MIX_PRESET_COUNT) preset = 0;
    if (preset < 0) preset = AUDIO_MIX_PRESET_COUNT - 1;
    user->AudioMixPreset = preset;
    AudioMix_ApplyPreset();
    AudioMix_ApplyPreset();
}

// Stores a stepped volume without the custom-preset step: the stepper
// applies the custom preset itself once the value is in.
void StoreVolume(int volume, float value) {
    const bool tracking = Settings_IsCustomAudioTrackingOn();
    Settings_SetCustomAudioTracking(false);
    Settings_SetVolume(volume, value);
    Settings_SetCustomAudioTracking(tracking);
}

}  // namespace

void Settings_ApplyDisplaySettings() {
    ++g_display_applies;
    DateTime_ApplyFormats();
}
int64_t Settings_GetDisplayApplyCount() { return g_display_applies; }

bool Settings_OptionUp(SETTINGS_OPTION option) { return StepOption(option, 1); }
bool Settings_OptionDown(SETTINGS_OPTION option) { return StepOption(option, -1); }

bool Settings_VolumeUp(int volume) {
    if (!HasStepper(volume)) return false;
    const float value = Settings_GetVolume(volume);
    if (value == 1.0f) return false;
    StoreVolume(volume, value <= 1.0f - kVolumeStep ? value + kVolumeStep : 1.0f);
    ApplyVolumesTwice();
    return true;
}

bool Settings_VolumeDown(int volume) {
    if (!HasStepper(volume)) return false;
    const float value = Settings_GetVolume(volume);
    if (value == 0.0f) return false;
    StoreVolume(volume, value >= kVolumeStep ? value - kVolumeStep : 0.0f);
    ApplyVolumesTwice();
    return true;
}

void Settings_ApplyVolumes() {
    AudioMix_CaptureCustomPreset();
    GameDataStore_GetUserSavedItems()->AudioMixPreset = AUDIO_MIX_PRESET_CUSTOM;
    AudioMix_ApplyPreset();
}

void Settings_SetVolumePreset(int32_t preset) {
    GameDataStore_GetUserSavedItems()->AudioMixPreset = preset;
    AudioMix_ApplyPreset();
}
void Settings_NextVolumePreset() { StepPreset(1); }
void Settings_PrevVolumePreset() { StepPreset(-1); }
