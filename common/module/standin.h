// Services whose owners are not built yet answer through stand-ins (listed in
// docs/stand-ins.md). A stand-in that has nothing to do yet still notes each
// call here, so the boot's and the main loop's tests can see that the step
// calling it ran; the owner's real work replaces the note.
#pragma once

#include <cstdint>

// Notes one call of the named stand-in (a string literal: its address is kept).
void StandIn_NoteCall(const char* name);
// Calls noted so far under that name (compared by text).
int64_t StandIn_GetCallCount(const char* name);
// Forgets every count (tests).
void StandIn_ResetCounts();
