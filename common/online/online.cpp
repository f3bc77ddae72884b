#include "common/online/online.h"

#include "common/module/standin.h"
#include "kzlibrary/graphics/kzscreenhooks.h"

namespace {

int32_t g_start_count = 0;

}  // namespace

void Online_InitModule() { ++g_start_count; }
bool Online_IsStarted() { return g_start_count > 0; }

// The screen refuses duplicates, so a second registration changes nothing.
void Online_RegisterFrameCallback() { KZScreen_AddSecondaryFrameCallback(&Online_FrameCallback, 1); }

void Online_FrameCallback() {}
// Offline: no timers, sessions, store, uploads or synchronisation to turn.
void Online_UpdateModule(MENUKIT_MENU_STACK*) { StandIn_NoteCall("Online_UpdateModule"); }
void Online_TrackLockstepWait(int32_t) {}
void Online_HandleDisconnectedSlots(uint32_t) {}

void Online_Reset() {
    KZScreen_RemoveSecondaryFrameCallback(&Online_FrameCallback);
    g_start_count = 0;
}
