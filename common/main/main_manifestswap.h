// The manifest swap: when the content manifest changes while the game runs,
// the roster part of the global load is repeated by an update function that
// steps through four states, one per frame at most:
//   1  waits for the loading thread; leaves the front end, clears the set-up's
//      teams, takes the manifest and asks the data store for the roster;
//   2  waits for the data store; finishes the load (a failed load in a
//      development run tries the next manifest), sets the default teams;
//   3  waits for the loading thread; queues the front-end packages;
//   4  waits for the loading thread; rebuilds the game-mode data heap, starts
//      the front end's second start and the loading animations, and ends.
#pragma once

#include <cstdint>

// Starts a swap when one can start and none runs; false otherwise.
bool Main_RequestManifestSwap();
// The sync service and the content device are ready.
bool Main_IsManifestSwapAvailable();
// No swap runs.
bool Main_IsManifestSwapIdle();
// The swap's state (0 when idle).
int32_t Main_GetManifestSwapState();
