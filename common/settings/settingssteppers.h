// The steppers behind the option sliders and cycles of the user settings:
// the regional formats (height, weight, date order, clock, numbers), the
// volumes and the audio mix preset.
#pragma once

#include <cstdint>

enum SETTINGS_OPTION : int32_t {
    SETTINGS_OPTION_DISPLAY_A = 0,  // 0-3
    SETTINGS_OPTION_DISPLAY_B = 1,  // 0-2
    SETTINGS_OPTION_DATE_ORDER = 2,
    SETTINGS_OPTION_CLOCK = 3,
    SETTINGS_OPTION_DISPLAY_C = 4,
};

// One step up or down, wrapping at the option's ends; re-applies the
// display settings twice. Always true.
bool Settings_OptionUp(SETTINGS_OPTION option);
bool Settings_OptionDown(SETTINGS_OPTION option);

// Volumes 0, 1, 3, 10, 11, 12 and 14 have steppers of 0.05; false when the
// volume is already at its end (or has no stepper).
bool Settings_VolumeUp(int volume);
bool Settings_VolumeDown(int volume);
// Re-applies the volumes: the preset becomes custom and is applied.
void Settings_ApplyVolumes();

void Settings_SetVolumePreset(int32_t preset);
// Rebuilds the date, time and number formats from the options (counted).
void Settings_ApplyDisplaySettings();
int64_t Settings_GetDisplayApplyCount();
void Settings_NextVolumePreset();
void Settings_PrevVolumePreset();
