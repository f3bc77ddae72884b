#include "common/lockstep/lockstep.h"

// No online game runs yet: nothing to wait for.
void Lockstep_StartSyncPoint(int32_t) {}
bool Lockstep_IsSyncPointReached(int32_t) { return true; }
void Lockstep_MarkSyncPointReached(int32_t) {}
