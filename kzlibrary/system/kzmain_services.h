// Facts of the main program that the engine reads but does not own: the main
// loop sets them, the engine's threads and reports read them.
#pragma once

#include "kzlibrary/core/kztypes.h"

// The processors of the process's affinity mask, at least 1.
uint32_t Main_GetProcessorCount();
// The mask with only bit (processor count - 1) set: the default affinity of a thread.
uint64_t Main_GetDefaultThreadAffinity();

// The number of graphics job workers for a machine with this many processors:
// min(n, 4), raised to n - 2 when n is at least that plus 2, at most 10.
int32_t Main_ComputeJobThreadCount(uint32_t processor_count);

// The main thread's id (0 until the main program records it).
uint32_t Main_MainThreadId();
void Main_SetMainThreadId(uint32_t id);

// The main loop's frame counter.
uint32_t Main_FrameCounter();
void Main_AdvanceFrameCounter();
void Main_ResetFrameCounter();

// True while a networked game runs.
bool Main_IsNetworkGame();
void Main_SetNetworkGame(bool running);

// The two switches of the file devices that the main program's configuration
// turns on: the platform devices and the network-files option (index 0 and 1).
// The file module's start calls it; the network file device itself still
// needs a development build and a developer-named server.
void Main_SetFileSystemSwitches(int32_t switches[2]);
