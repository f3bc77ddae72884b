// Synchronisation points between the machines of a lockstep game. Offline
// every point is reached at once.
#pragma once

#include <cstdint>

void Lockstep_StartSyncPoint(int32_t point);
bool Lockstep_IsSyncPointReached(int32_t point);
void Lockstep_MarkSyncPointReached(int32_t point);

// The per-frame input exchange. Offline the frame's input is complete at the
// first poll, which answers on time.
constexpr int32_t LOCKSTEP_POLL_WAITING = 0;
constexpr int32_t LOCKSTEP_POLL_ON_TIME = 1;
constexpr int32_t LOCKSTEP_POLL_BEHIND = 2;
constexpr int32_t LOCKSTEP_POLL_FAR_BEHIND = 3;

// Where the layer reads the local ports' controller state from.
class LOCKSTEP_INPUT_SOURCE {
public:
    virtual ~LOCKSTEP_INPUT_SOURCE() = default;
    // The state word of the local port (0 no input).
    virtual uint32_t ReadPort(int32_t port) = 0;
};

void Lockstep_BeginFrame(float dt, int32_t camera_flag, uint8_t random_byte, LOCKSTEP_INPUT_SOURCE* source);
// One poll: the status, the bit set of slots still missing input and the frame index.
int32_t Lockstep_Poll(uint32_t* missing_slots, int32_t* frame_index);
// Ends the frame; the bit set of slots that reported a disconnect.
uint32_t Lockstep_EndFrame(float dt);
// 0 offline; networked above 1.
int32_t Lockstep_GetMode();
// The local user's slot value handed to the quality-of-service tracker.
int32_t Lockstep_GetLocalSlotValue();
// The lockstep layer's start-up in the global load.
void Lockstep_InitModule();

// Times the spells of frames that were not on time.
struct LOCKSTEP_QOS {
    int32_t late = 0;
    int32_t spells = 0;
    int32_t frames = 0;
};
void LockstepQos_NoteFrame(bool late);
void LockstepQos_SetSlotValue(int32_t value);
const LOCKSTEP_QOS* LockstepQos_Get();

// The input slots of the frame: per slot the controller kind (0 no device,
// 3 keyboard and mouse), the held button word and analog values by index
// (0 and 1 the left stick, 12 and 13 mouse deltas, 14 a trigger).
constexpr int32_t LOCKSTEP_SLOT_COUNT = 10;
constexpr int32_t LOCKSTEP_AXIS_COUNT = 16;
int32_t Lockstep_GetSlotInputState(int32_t slot);
uint32_t Lockstep_GetSlotHeldButtons(int32_t slot);
float Lockstep_GetSlotAxis(int32_t slot, int32_t index);
// Until the frame exchange carries whole controller states, the slots are fed
// here (by the local input, or by a test). Out-of-range slots are ignored.
void Lockstep_SetSlotInput(int32_t slot, int32_t controller_kind, uint32_t held_buttons,
                           const float* axes, int32_t axis_count);

// Whether the lockstep layer runs with more than one machine.
bool Lockstep_IsOnline();
// This machine's index in the session (0 until sessions of several machines exist).
int32_t Lockstep_GetMachineIndex();
// The slot words of the ten input slots: bit 31 active, bits 16-30 the local
// pad index. Out-of-range slots are inactive.
bool Lockstep_IsSlotActive(int32_t slot);
int32_t Lockstep_GetSlotPadIndex(int32_t slot);
// Input frames of a slot: 0 the one applied this step, 1 the incoming one.
bool Lockstep_IsSlotInputValid(int32_t slot, int32_t frame);
uint32_t Lockstep_GetSlotPressedButtons(int32_t slot, int32_t frame);
// Removes the buttons from the frame's pressed mask (they are consumed).
void Lockstep_ConsumeSlotButtons(int32_t slot, int32_t frame, uint32_t mask);
// The pad-name text id of an active slot's pad; a fixed id for an inactive slot.
uint32_t Lockstep_GetSlotPadNameText(int32_t slot);
constexpr uint32_t LOCKSTEP_INACTIVE_PAD_NAME_TEXT = 0x58058FF1u;

// Until the frame exchange binds pads to slots, the slot words and frames are
// set here (by the local input, or by a test).
void Lockstep_SetOnline(bool online);
void Lockstep_BindSlot(int32_t slot, bool active, int32_t pad_index);
void Lockstep_SetSlotFrame(int32_t slot, int32_t frame, bool has_input, uint32_t pressed_buttons);
// Every slot inactive and without input, offline (tests).
void Lockstep_ResetSlots();
