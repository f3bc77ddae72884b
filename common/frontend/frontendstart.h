// The front end's start: among other things it empties the table of screen
// resources whose release waits for the loading thread (the main loop
// releases them once the thread no longer reads them).
#pragma once

#include <cstdint>

constexpr int32_t FRONTEND_DEFERRED_RELEASE_CAPACITY = 10;

using FRONTEND_RELEASE_FUNCTION = void (*)(void* resource);

void FrontEnd_Start();
// The front-end packages ("frontend_sync.iff" among them) and the current
// mode's front-end data, queued at the end of the global load, and the
// front-end modules' second start. Neither package nor module exists yet:
// stand-ins that are only noted.
void FrontEnd_QueuePackages(int32_t mode_kind);
void FrontEnd_StartSecond();
// Queues a release; false when the table is full or nothing is given (the
// caller then releases at once).
bool FrontEnd_DeferRelease(FRONTEND_RELEASE_FUNCTION release, void* resource);
int32_t FrontEnd_GetDeferredReleaseCount();
// Runs and empties the queued releases in queue order.
void FrontEnd_RunDeferredReleases();
