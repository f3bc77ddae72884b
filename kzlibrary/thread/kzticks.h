// The engine's tick counter and sleeping.
#pragma once

#include "kzlibrary/core/kztypes.h"

// The current tick count; ticks per second are fixed before the program starts.
uint64_t KZSystem_GetTicks();
uint64_t KZSystem_GetTicksPerSecond();
float KZSystem_GetSecondsPerTick();

// Sleeps microseconds / 1,000 whole milliseconds; below 1,000 microseconds it
// only gives up the rest of the time slice.
void KZSystem_SleepMicroseconds(uint64_t microseconds);
// The sleep length in milliseconds that KZSystem_SleepMicroseconds uses (0: yield).
uint64_t KZSystem_SleepMilliseconds(uint64_t microseconds);
