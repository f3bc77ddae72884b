#include "common/menus/menuaudio.h"

namespace {
constexpr int kOverlaySlots = 16;
string_crc g_open_overlays[kOverlaySlots] = {};
}  // namespace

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
