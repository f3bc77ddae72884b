#include "common/settings/settingssteppers.h"

#include "common/settings/settingsrecords.h"

namespace {

constexpr float kVolumeStep = 0.05f;
constexpr int kSteppedVolumes[] = {0, 1, 3, 10, 11, 12, 14};

int32_t* OptionWord(SETTINGS_OPTION option, int32_t* last) {
    SETTINGS_USER_SAVED_ITEMS* items = Settings_GetUserSavedItems();
    switch (option) {
        case SETTINGS_OPTION_DISPLAY_A: *last = 3; return &items->displayOptionA;
        case SETTINGS_OPTION_DISPLAY_B: *last = 2; return &items->displayOptionB;
        case SETTINGS_OPTION_DATE_ORDER: *last = 1; return &items->dateOrder;
        case SETTINGS_OPTION_CLOCK: *last = 1; return &items->clock;
        case SETTINGS_OPTION_DISPLAY_C: *last = 1; return &items->displayOptionC;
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

float* SteppedVolume(int volume) {
    for (int stepped : kSteppedVolumes)
        if (stepped == volume) return &Settings_GetUserSavedItems()->volumes[volume];
    return nullptr;
}

void ApplyVolumesTwice() {
    Settings_ApplyVolumes();
    Settings_ApplyVolumes();
}

void StepPreset(int32_t step) {
    int32_t preset = Settings_GetUserSavedItems()->volumePreset + step;
    if (preset >= SETTINGS_VOLUME_PRESET_COUNT) preset = 0;
    if (preset < 0) preset = SETTINGS_VOLUME_PRESET_COUNT - 1;
    Settings_GetUserSavedItems()->volumePreset = preset;
    Settings_ApplyVolumePreset();
    Settings_ApplyVolumePreset();
}

}  // namespace

bool Settings_OptionUp(SETTINGS_OPTION option) { return StepOption(option, 1); }
bool Settings_OptionDown(SETTINGS_OPTION option) { return StepOption(option, -1); }

bool Settings_VolumeUp(int volume) {
    float* value = SteppedVolume(volume);
    if (!value || *value == 1.0f) return false;
    *value = *value <= 1.0f - kVolumeStep ? *value + kVolumeStep : 1.0f;
    ApplyVolumesTwice();
    return true;
}

bool Settings_VolumeDown(int volume) {
    float* value = SteppedVolume(volume);
    if (!value || *value == 0.0f) return false;
    *value = *value >= kVolumeStep ? *value - kVolumeStep : 0.0f;
    ApplyVolumesTwice();
    return true;
}

void Settings_ApplyVolumes() {
    Settings_GetUserSavedItems()->volumePreset = SETTINGS_VOLUME_PRESET_CUSTOM;
    Settings_ApplyVolumePreset();
}

void Settings_SetVolumePreset(int32_t preset) {
    Settings_GetUserSavedItems()->volumePreset = preset;
    Settings_ApplyVolumePreset();
}
void Settings_NextVolumePreset() { StepPreset(1); }
void Settings_PrevVolumePreset() { StepPreset(-1); }
