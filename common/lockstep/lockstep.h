// Synchronisation points between the machines of a lockstep game. Offline
// every point is reached at once.
#pragma once

#include <cstdint>

void Lockstep_StartSyncPoint(int32_t point);
bool Lockstep_IsSyncPointReached(int32_t point);
void Lockstep_MarkSyncPointReached(int32_t point);
