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

namespace {
struct SLOT_INPUT {
    int32_t controller_kind = 0;
    uint32_t held_buttons = 0;
    float axes[LOCKSTEP_AXIS_COUNT] = {};
};
SLOT_INPUT g_slots[LOCKSTEP_SLOT_COUNT];

const SLOT_INPUT* SlotInput(int32_t slot) {
    return slot >= 0 && slot < LOCKSTEP_SLOT_COUNT ? &g_slots[slot] : nullptr;
}
}  // namespace

int32_t Lockstep_GetSlotInputState(int32_t slot) {
    const SLOT_INPUT* input = SlotInput(slot);
    return input ? input->controller_kind : 0;
}

uint32_t Lockstep_GetSlotHeldButtons(int32_t slot) {
    const SLOT_INPUT* input = SlotInput(slot);
    return input ? input->held_buttons : 0;
}

float Lockstep_GetSlotAxis(int32_t slot, int32_t index) {
    const SLOT_INPUT* input = SlotInput(slot);
    if (!input || index < 0 || index >= LOCKSTEP_AXIS_COUNT) return 0.0f;
    return input->axes[index];
}

void Lockstep_SetSlotInput(int32_t slot, int32_t controller_kind, uint32_t held_buttons, const float* axes,
                           int32_t axis_count) {
    if (slot < 0 || slot >= LOCKSTEP_SLOT_COUNT) return;
    SLOT_INPUT& input = g_slots[slot];
    input = SLOT_INPUT{};
    input.controller_kind = controller_kind;
    input.held_buttons = held_buttons;
    for (int32_t i = 0; axes && i < axis_count && i < LOCKSTEP_AXIS_COUNT; ++i) input.axes[i] = axes[i];
}
