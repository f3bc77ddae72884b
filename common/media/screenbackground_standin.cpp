#include "common/media/screenbackground.h"

// No background effect draws yet: the pair and the selected settings are kept.
namespace {
SCREENBACKGROUND_RECORD g_record = {};
}

void ScreenBackground_SetTextures(const void* first_texture, const void* second_texture) {
    g_record.first_texture = first_texture;
    g_record.second_texture = second_texture;
    ++g_record.texture_calls;
}

void FullScreenEffect_SelectSettings(string_crc settings_name) {
    g_record.selected_settings = settings_name;
    ++g_record.select_calls;
}

const SCREENBACKGROUND_RECORD* ScreenBackground_GetRecord() { return &g_record; }
void ScreenBackground_ResetRecord() { g_record = {}; }
