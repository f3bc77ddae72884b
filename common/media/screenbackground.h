// The screen background (a pair of textures the background effect blends)
// and the choice of the full-screen effect settings by name. The effects
// that draw them arrive with the scene and effect modules; until then each
// request is recorded so that the callers can be seen at work.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

// Stores both textures (the second may be null) as the background's pair.
void ScreenBackground_SetTextures(const void* first_texture, const void* second_texture);
// Selects the full-screen effect settings of that name.
void FullScreenEffect_SelectSettings(string_crc settings_name);

struct SCREENBACKGROUND_RECORD {
    const void* first_texture;
    const void* second_texture;
    int32_t texture_calls;
    string_crc selected_settings;
    int32_t select_calls;
};
const SCREENBACKGROUND_RECORD* ScreenBackground_GetRecord();
// Forgets the pair, the selection and the counts (tests).
void ScreenBackground_ResetRecord();
