#include "common/menus/menuaudio.h"

namespace {
string_crc g_last_menu_audio = 0;
constexpr int kOverlaySlots = 16;
string_crc g_open_overlays[kOverlaySlots] = {};
}  // namespace

void PlayMenuAudio(string_crc sound) { g_last_menu_audio = sound; }
string_crc Menu_GetLastMenuAudio() { return g_last_menu_audio; }
void Menu_ResetMenuAudio() { g_last_menu_audio = 0; }

bool OverlayList_HasOpenEntry(string_crc name) {
    if (!name) return false;
    for (string_crc open : g_open_overlays)
        if (open == name) return true;
    return false;
}

void OverlayList_SetOpenEntry(string_crc name, bool open) {
    if (!name) return;
    for (string_crc& entry : g_open_overlays) {
        if (open && entry == 0) {
            entry = name;
            return;
        }
        if (!open && entry == name) entry = 0;
    }
}
