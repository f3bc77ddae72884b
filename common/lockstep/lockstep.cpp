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

namespace {

constexpr uint32_t kSlotActiveBit = 0x80000000u;
constexpr int32_t kFrameCount = 2;

struct SLOT_FRAME {
    bool has_input = false;
    uint32_t pressed = 0;
};

struct SLOT_BINDING {
    uint32_t word = 0;
    SLOT_FRAME frames[kFrameCount];
};

SLOT_BINDING g_bindings[LOCKSTEP_SLOT_COUNT];
bool g_online = false;

bool IsSlot(int32_t slot) { return slot >= 0 && slot < LOCKSTEP_SLOT_COUNT; }

SLOT_FRAME* SlotFrame(int32_t slot, int32_t frame) {
    if (!IsSlot(slot) || frame < 0 || frame >= kFrameCount) return nullptr;
    return &g_bindings[slot].frames[frame];
}

constexpr uint32_t kPadNameTexts[8] = {0x2B8277A7u, 0x7D19B394u, 0x4F6F0F85u, 0xD02E3BF2u,
                                       0xE25887E3u, 0xB4C343D0u, 0x86B5FFC1u, 0x51302D7Fu};

}  // namespace

bool Lockstep_IsOnline() { return g_online; }
int32_t Lockstep_GetMachineIndex() { return 0; }
void Lockstep_SetOnline(bool online) { g_online = online; }

bool Lockstep_IsSlotActive(int32_t slot) { return IsSlot(slot) && (g_bindings[slot].word & kSlotActiveBit); }

int32_t Lockstep_GetSlotPadIndex(int32_t slot) {
    return IsSlot(slot) ? static_cast<int32_t>((g_bindings[slot].word >> 16) & 0x7FFFu) : 0;
}

bool Lockstep_IsSlotInputValid(int32_t slot, int32_t frame) {
    const SLOT_FRAME* input = SlotFrame(slot, frame);
    return input && input->has_input;
}

uint32_t Lockstep_GetSlotPressedButtons(int32_t slot, int32_t frame) {
    const SLOT_FRAME* input = SlotFrame(slot, frame);
    return input ? input->pressed : 0;
}

void Lockstep_ConsumeSlotButtons(int32_t slot, int32_t frame, uint32_t mask) {
    if (SLOT_FRAME* input = SlotFrame(slot, frame)) input->pressed &= ~mask;
}

uint32_t Lockstep_GetSlotPadNameText(int32_t slot) {
    if (!Lockstep_IsSlotActive(slot)) return LOCKSTEP_INACTIVE_PAD_NAME_TEXT;
    const int32_t pad = Lockstep_GetSlotPadIndex(slot);
    return pad < 8 ? kPadNameTexts[pad] : LOCKSTEP_INACTIVE_PAD_NAME_TEXT;
}

void Lockstep_BindSlot(int32_t slot, bool active, int32_t pad_index) {
    if (!IsSlot(slot)) return;
    const uint32_t pad_bits = (static_cast<uint32_t>(pad_index) & 0x7FFFu) << 16;
    g_bindings[slot].word = (active ? kSlotActiveBit : 0u) | pad_bits;
}

void Lockstep_SetSlotFrame(int32_t slot, int32_t frame, bool has_input, uint32_t pressed_buttons) {
    if (SLOT_FRAME* input = SlotFrame(slot, frame)) *input = {has_input, pressed_buttons};
}

void Lockstep_ResetSlots() {
    for (SLOT_BINDING& binding : g_bindings) binding = SLOT_BINDING{};
    g_online = false;
}
