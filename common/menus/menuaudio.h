// Menu sounds, the menus' asynchronous worker thread and the navigation
// icon packages.
#pragma once

#include "kzlibrary/core/kztypes.h"

class KZASYNCTHREAD;
class KZUIGAMEEVENTHANDLER;

// Other subsystems switch menu sounds off around screens that must stay
// silent, and back on afterwards.
void MenuAudio_SetEnabled(int32_t enabled);
int32_t MenuAudio_IsEnabled();

// Plays a menu sound by name hash while menu audio is on and the sound
// exists (also the script native "void PlayMenuAudio(string_crc)").
void PlayMenuAudio(string_crc sound);
// The standard sounds 0-9 (move, forward, back, refusal, boundary, reveal,
// back out, ...); an index above 9 plays nothing.
void Menu_PlaySound(uint32_t index);
constexpr int32_t MENU_STANDARD_SOUNDS = 10;
string_crc Menu_GetStandardSound(uint32_t index);
// The sound of menu event 39 when menu audio is on, the main stack exists and
// its top entry has not silenced it (state flag bit 2); other events make no sound.
void MenuAudio_EventSound(int32_t event);
constexpr string_crc MENU_EVENT_39_SOUND = 0x42f74623u;
// The UI game-event handler that answers "PlayMenuAudio" events; added to
// the UI's handler list when the UI starts.
KZUIGAMEEVENTHANDLER* MenuAudio_GetEventHandler();
void MenuAudio_RegisterEventHandler();

// The last sound menu audio played (0 after a reset), for tests.
string_crc Menu_GetLastMenuAudio();
void Menu_ResetMenuAudio();

// The menus' asynchronous thread "MenuAsyncThread", started on first use; its
// first start queues the request that lowers its priority for the work.
KZASYNCTHREAD* Menu_GetAsyncThread();
int32_t Menu_GetAsyncThreadStartCount();

// Loads "iconnav.iff" and "quicknav.iff" into their contexts (the second
// also clears the current quick-navigation icon); 0 when nothing was queued.
int32_t MenuNav_LoadIconPackage();
int32_t MenuNav_LoadQuickNavPackage();
string_crc MenuNav_GetQuickNavIcon();
void MenuNav_SetQuickNavIcon(string_crc icon);

// True when an open entry of the overlay list carries the name (false for 0).
bool OverlayList_HasOpenEntry(string_crc name);
void OverlayList_SetOpenEntry(string_crc name, bool open);
