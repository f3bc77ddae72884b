#include "common/lockstep/lockstep.h"

// No online game runs yet: nothing to wait for.
void Lockstep_StartSyncPoint(int32_t) {}
bool Lockstep_IsSyncPointReached(int32_t) { return true; }
void Lockstep_MarkSyncPointReached(int32_t) {}

namespace {
int32_t g_frame_index = 0;
LOCKSTEP_QOS g_qos;
}  // namespace

void Lockstep_BeginFrame(float, int32_t, uint8_t, LOCKSTEP_INPUT_SOURCE*) {}

int32_t Lockstep_Poll(uint32_t* missing_slots, int32_t* frame_index) {
    if (missing_slots) *missing_slots = 0;
    if (frame_index) *frame_index = g_frame_index;
    return LOCKSTEP_POLL_ON_TIME;
}

uint32_t Lockstep_EndFrame(float) {
    ++g_frame_index;
    return 0;
}

int32_t Lockstep_GetMode() { return 0; }
int32_t Lockstep_GetLocalSlotValue() { return 0; }

void Lockstep_InitModule() {
    g_frame_index = 0;
    g_qos = LOCKSTEP_QOS{};
}

void LockstepQos_NoteFrame(bool late) {
    ++g_qos.frames;
    if (late && !g_qos.late) ++g_qos.spells;
    g_qos.late = late ? 1 : 0;
}

void LockstepQos_SetSlotValue(int32_t) {}
const LOCKSTEP_QOS* LockstepQos_Get() { return &g_qos; }
