// The online module: sessions, store, uploads and synchronisation with the
// online services. This platform has no online services, so the module
// starts, turns and answers "offline".
#pragma once

#include <cstdint>

struct MENUKIT_MENU_STACK;

// The module and its stat service (counted).
void Online_InitModule();
bool Online_IsStarted();
// Registers the module's secondary frame callback with the screen (once).
void Online_RegisterFrameCallback();
// The secondary frame callback itself.
void Online_FrameCallback();
// Per-frame update with the main menu stack.
void Online_UpdateModule(MENUKIT_MENU_STACK* stack);
// The wait tracking of lockstep polls (status of the last poll).
void Online_TrackLockstepWait(int32_t poll_status);
// The reaction to slots that reported a disconnect (bit set of slots).
void Online_HandleDisconnectedSlots(uint32_t slots);
// Forgets the state (tests).
void Online_Reset();
