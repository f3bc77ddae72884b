// Menu sounds and the overlay list's open entries, as the front-end code asks
// for them.
#pragma once

#include "kzlibrary/core/kztypes.h"

// Plays a menu sound by name hash when menu audio is on (no sound plays yet:
// the last one is kept).
void PlayMenuAudio(string_crc sound);
string_crc Menu_GetLastMenuAudio();
void Menu_ResetMenuAudio();

// True when an open entry of the overlay list carries the name (false for 0).
bool OverlayList_HasOpenEntry(string_crc name);
void OverlayList_SetOpenEntry(string_crc name, bool open);
