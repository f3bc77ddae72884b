// The screen's frame hooks: functions other modules hang on the start and the
// end of every presenting frame and on every applied mode change.
#pragma once

#include <atomic>

#include "kzlibrary/core/kztypes.h"

using KZSCREEN_HOOK = void (*)();

constexpr uint32_t KZSCREEN_HOOK_CAPACITY = 32;

struct KZSCREEN_HOOK_ENTRY {
    std::atomic<KZSCREEN_HOOK> function{nullptr};
    // Set while the hook runs, so a hook that starts a nested frame is not run
    // again inside it.
    std::atomic<int32_t> busy{0};
};

struct KZSCREEN_HOOK_LIST {
    std::atomic<uint32_t> count{0};
    KZSCREEN_HOOK_ENTRY entries[KZSCREEN_HOOK_CAPACITY];
};

// 1 when added; 0 when the list is full, already holds the function, or at_end
// is neither 0 (insert at the front) nor 1 (append).
int KZScreen_AddHook(KZSCREEN_HOOK_LIST* list, KZSCREEN_HOOK function, int at_end);
// 1 when found (later entries move up), else 0.
int KZScreen_RemoveHook(KZSCREEN_HOOK_LIST* list, KZSCREEN_HOOK function);
// Calls the hooks in list order, skipping busy ones; the count is read again
// after each call, so a hook appended meanwhile runs in the same pass.
void KZScreen_RunHooks(KZSCREEN_HOOK_LIST* list);

// The screen's three lists: start-of-frame, end-of-frame and mode-change hooks.
KZSCREEN_HOOK_LIST* KZScreen_GetFrameHooks();
KZSCREEN_HOOK_LIST* KZScreen_GetSecondaryFrameHooks();
KZSCREEN_HOOK_LIST* KZScreen_GetModeChangeHooks();

int KZScreen_AddFrameCallback(KZSCREEN_HOOK function, int at_end);
int KZScreen_RemoveFrameCallback(KZSCREEN_HOOK function);
int KZScreen_AddSecondaryFrameCallback(KZSCREEN_HOOK function, int at_end);
int KZScreen_RemoveSecondaryFrameCallback(KZSCREEN_HOOK function);
int KZScreen_AddModeChangeCallback(KZSCREEN_HOOK function, int at_end);
void KZScreen_RunFrameCallbacks();
void KZScreen_RunSecondaryFrameCallbacks();
void KZScreen_RunModeChangeCallbacks();

// The game's lock around the screen's critical work (a mode change resets
// the device and the swap chain): the game enters it so that its own
// critical work, such as writing its data store, never overlaps a reset.
// Either may be null (no lock); the screen calls them in balanced pairs.
void KZScreen_SetCriticalSectionCallbacks(KZSCREEN_HOOK enter, KZSCREEN_HOOK leave);
void KZScreen_EnterCriticalWork();
void KZScreen_LeaveCriticalWork();
