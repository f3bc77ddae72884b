#include "common/input/controllermanager.h"
#include "common/input/scriptedinput.h"

#include <bit>
#include <cstring>

#include "common/conversation/gamestate.h"
#include "common/frontendscreens/options.h"
#include "common/lockstep/lockstep.h"
#include "common/screen/screentransition.h"
#include "common/menus/dialog.h"
#include "common/menus/menustack.h"
#include "common/module/standin.h"
#include "common/online/online.h"
#include "kzlibrary/input/kzcontroller.h"
#include "kzlibrary/input/kzcontroller_devices.h"
#include "kzlibrary/text/kzformat.h"
#include "kzlibrary/text/kzglyphsets.h"
#include "kzlibrary/text/kzlocalize.h"
#include "kzlibrary/text/kztext.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/gamemodes/parkhandover.h"
#include "qbl/gamemodes/sidesettings.h"

// ---------------------------------------------------------------------------
// Filters and the manager object

CONTROLLERMANAGER_FILTER::CONTROLLERMANAGER_FILTER(string_crc filter_name)
    : name(filter_name), next(this), previous(this) {}

CONTROLLERMANAGER_FILTER::~CONTROLLERMANAGER_FILTER() { Unlink(); }

void CONTROLLERMANAGER_FILTER::ReadPad(int32_t, PAD_STATE*) {}

void CONTROLLERMANAGER_FILTER::LinkAfter(CONTROLLERMANAGER_FILTER* other) {
    Unlink();
    previous = other;
    next = other->next;
    other->next->previous = this;
    other->next = this;
}

void CONTROLLERMANAGER_FILTER::Unlink() {
    next->previous = previous;
    previous->next = next;
    next = previous = this;
}

CONTROLLERMANAGER_FILTER_KZCONTROLLER::CONTROLLERMANAGER_FILTER_KZCONTROLLER()
    : CONTROLLERMANAGER_FILTER(KZStringCrcConst("KZController")) {}

void CONTROLLERMANAGER_FILTER_KZCONTROLLER::ReadPad(int32_t pad, PAD_STATE* state) {
    if (!state) return;
    state->port_tag = KZController_GetPortTag(pad);
    state->device_kind = KZController_GetKind(pad);
    state->buttons = KZController_GetButtons(pad);
    for (int32_t i = 0; i < 15; ++i) state->analog[i] = KZController_GetAnalogValue(pad, i);
    // This platform supplies no auxiliary vectors.
    state->auxiliary_count = 0;
    std::memset(state->auxiliary, 0, sizeof(state->auxiliary));
}

namespace {
CONTROLLERMANAGER* g_manager = nullptr;
}  // namespace

CONTROLLERMANAGER::CONTROLLERMANAGER() {
    filter = ControllerManager_GetFilter();
    g_manager = this;
}

CONTROLLERMANAGER::~CONTROLLERMANAGER() {
    if (g_manager == this) g_manager = nullptr;
}

void CONTROLLERMANAGER::ReadPad(int32_t pad, PAD_STATE* state) {
    if (filter) filter->previous->ReadPad(pad, state);
}

CONTROLLERMANAGER_FILTER* ControllerManager_GetFilter() {
    static CONTROLLERMANAGER_FILTER_KZCONTROLLER filter;
    return &filter;
}

namespace {
CONTROLLERMANAGER g_manager_object;
}  // namespace

CONTROLLERMANAGER* ControllerManager_GetGlobal() { return g_manager; }

// ---------------------------------------------------------------------------
// Ports, requests and the listener

namespace {

CONTROLLERMANAGER_REQUEST_BLOCK g_requests = {};
uint32_t g_present_mask = 0;
int64_t g_update_count = 0;
int32_t g_pending_events = 0;

void OnControllerEvent(int32_t, int32_t, void*) { ++g_pending_events; }
KZCONTROLLER_LISTENER g_manager_listener = {OnControllerEvent, nullptr, nullptr, nullptr};
bool g_manager_listening = false;

bool IsValidPort(int32_t port) { return port >= 0 && port < CONTROLLERMANAGER_PORT_COUNT; }

class CONTROLLERMANAGER_INPUT final : public LOCKSTEP_INPUT_SOURCE {
    uint32_t ReadPort(int32_t port) override {
        // A scripted device presses as a pad would, present or not.
        const uint32_t scripted = ScriptedInput_ReadPort(port);
        CONTROLLERMANAGER* manager = ControllerManager_GetGlobal();
        if (!manager || !IsValidPort(port) || !(g_present_mask & (1u << port))) return scripted;
        PAD_STATE state{};
        manager->ReadPad(port, &state);
        return state.buttons | scripted;
    }
};
CONTROLLERMANAGER_INPUT g_input;

void UpdatePresentPorts() {
    uint32_t mask = 0;
    for (int32_t port = 0; port < CONTROLLERMANAGER_PORT_COUNT; ++port)
        if (KZController_IsPresent(port)) mask |= 1u << port;
    g_present_mask = mask;
    g_pending_events = 0;
    ++g_update_count;
}

}  // namespace

void ControllerManager_RequestEnumeration() { StandIn_NoteCall("ControllerManager_RequestEnumeration"); }

void ControllerManager_ResetRequestBlock() {
    g_requests = {};
    g_requests.active = 1;
}

const CONTROLLERMANAGER_REQUEST_BLOCK* ControllerManager_GetRequestBlock() { return &g_requests; }

void ControllerManager_RegisterControllerListener() {
    // A shutdown of the controller module empties its listener list: the
    // manager is listening only while its node is still linked there.
    const bool linked = g_manager_listener.previous && g_manager_listener.previous->next == &g_manager_listener;
    if (g_manager_listening && linked) return;
    KZController_AddListener(&g_manager_listener);
    g_manager_listening = true;
}

int32_t ControllerManager_GetPendingControllerEvents() { return g_pending_events; }
uint32_t ControllerManager_GetPresentMask() { return g_present_mask; }
int64_t ControllerManager_GetUpdateCount() { return g_update_count; }
LOCKSTEP_INPUT_SOURCE* ControllerManager_GetInputSource() { return &g_input; }

// ---------------------------------------------------------------------------
// Watching the slots

namespace {

struct WATCH_STATE {
    int32_t enabled = 0;
    int32_t busy = 0;
    uint32_t watched = 0;
    uint32_t missing = 0;
    int32_t acting_slot = -1;
    int32_t last_missing_slot = 0;
};
WATCH_STATE g_watch;

constexpr int32_t kCareerModeKind = 2;
constexpr uint32_t kStartButton = 1u;

// Text ids by missing count 0-7; eight or more share one id.
constexpr uint32_t kFrontEndTexts[8] = {0x8A9A0F49u, 0xD1A49978u, 0x2FD98260u, 0x5D8FDFC2u,
                                        0x99E84B18u, 0xD3C62009u, 0xE57DE2A7u, 0x06F4547Au};
constexpr uint32_t kInGameTexts[8] = {0x8A9A0F49u, 0x99D74D26u, 0xB644330Du, 0xF6D15CE9u,
                                      0xF9C3D41Fu, 0x7DB31B94u, 0x9BBBAB56u, 0x0532B1CBu};
constexpr uint32_t kTextObjectTexts[8] = {0x8A9A0F49u, 0x92534C7Cu, 0xAC2C9708u, 0x684BB437u,
                                          0xF7385AA8u, 0x204292E9u, 0x1C640058u, 0x168DCB2Eu};
constexpr uint32_t kManyMissingText = 0x9B6E2175u;

uint32_t SlotsWithoutInput() {
    uint32_t mask = 0;
    for (int32_t slot = 0; slot < CONTROLLERMANAGER_SLOT_COUNT; ++slot)
        if (!Lockstep_IsSlotInputValid(slot, 0)) mask |= 1u << slot;
    return mask;
}

uint32_t ComputeMissing() { return g_watch.watched & CONTROLLERMANAGER_SLOT_BITS & SlotsWithoutInput(); }

bool IsOfflineGame() { return Game_IsActive() && !Lockstep_IsOnline(); }

int32_t HighestSlot(uint32_t mask) { return 31 - std::countl_zero(mask); }

// Writes the pad names of the missing slots, in ascending order, through the
// callback; answers the message id from the column for the count.
template <class WRITE_NAME>
uint32_t SelectText(const uint32_t (&column)[8], uint32_t missing, WRITE_NAME write_name) {
    const int32_t count = std::popcount(missing);
    if (count == 0) return column[0];
    if (count >= 8) return kManyMissingText;
    int32_t index = 0;
    for (int32_t slot = 0; slot < CONTROLLERMANAGER_SLOT_COUNT; ++slot)
        if (missing & (1u << slot)) write_name(index++, Lockstep_GetSlotPadNameText(slot));
    return column[count];
}

void StopVibrationOfActiveSlots() {
    for (int32_t slot = 0; slot < CONTROLLERMANAGER_SLOT_COUNT; ++slot) {
        if (!Lockstep_IsSlotActive(slot)) continue;
        const int32_t pad = Lockstep_GetSlotPadIndex(slot);
        KZController_SetVibration(pad, 0.0f, 0.0f);
        KZController_SetTriggerVibration(pad, 0.0f, 0.0f);
    }
}

int32_t FirstSlotPressingStart(uint32_t candidates) {
    for (int32_t slot = 0; slot < CONTROLLERMANAGER_SLOT_COUNT; ++slot)
        if ((candidates & (1u << slot)) && (Lockstep_GetSlotPressedButtons(slot, 0) & kStartButton)) return slot;
    return -1;
}

// The dialog's task: 1 keeps the dialog open, 0 closes it (to reopen with a
// new text, or for good once a controller answered).
int32_t ReconnectTask(void*) {
    if (Online_IsEndingSession()) {
        g_watch.acting_slot = 0;
        return 0;
    }
    StopVibrationOfActiveSlots();
    KZController_RequestDeviceScan();
    if (ComputeMissing() != g_watch.missing) return 0;
    if (g_watch.missing == 0) {
        const int32_t slot = FirstSlotPressingStart(g_watch.watched & CONTROLLERMANAGER_SLOT_BITS);
        if (slot < 0) return 1;
        Lockstep_ConsumeSlotButtons(slot, 0, kStartButton);
        g_watch.acting_slot = slot;
        return 0;
    }
    if (std::popcount(g_watch.missing) == 1) g_watch.last_missing_slot = HighestSlot(g_watch.missing);
    if (IsOfflineGame()) {
        // During a game any controller may take over from a lost one.
        const int32_t slot = FirstSlotPressingStart(CONTROLLERMANAGER_SLOT_BITS);
        if (slot < 0) return 1;
        g_watch.acting_slot = slot;
        if (!Lockstep_IsSlotInputValid(Options_GetPrimaryController(), 0)) Options_SetPrimaryController(slot);
        return 0;
    }
    return 1;
}

// A slot whose controller stays lost hands its side over and is released.
void ReleaseLostSlot(int32_t slot) {
    Park_HandOverUserSlot(slot, g_watch.acting_slot, 0);
    UserSlot_ReleaseIfNoInput(slot);
    Park_HandOverUserSlot(slot, g_watch.acting_slot, 1);
}

void ReleaseDroppedSlots() {
    if (!IsOfflineGame()) return;
    const bool career = GameMode_GetModeKind() == kCareerModeKind;
    uint32_t kept = 0;
    for (int32_t slot = 0; slot < CONTROLLERMANAGER_SLOT_COUNT; ++slot) {
        const uint32_t bit = 1u << slot;
        if (g_watch.watched & bit) {
            if (Lockstep_IsSlotInputValid(slot, 0))
                kept |= bit;
            else if (!career)
                ReleaseLostSlot(slot);
        }
        if (GameMode_GetUserSlotSide(slot) != 0 && !Lockstep_IsSlotInputValid(slot, 0)) {
            Park_HandOverUserSlot(slot, g_watch.acting_slot, 0);
            if (!Lockstep_IsSlotInputValid(slot, 0)) {
                GameMode_SetUserSlotProfile(slot, nullptr);
                GameMode_SetUserSlotSide(slot, 0);
            }
            Park_HandOverUserSlot(slot, g_watch.acting_slot, 1);
        }
    }
    if (career) {
        for (int32_t slot = 0; slot < CONTROLLERMANAGER_SLOT_COUNT; ++slot) {
            if (GameMode_GetUserSlotSide(slot) == 0) continue;
            kept |= 1u << slot;
            break;
        }
    }
    g_watch.watched = kept;
}

void RunReconnectDialog(MENUKIT_MENU_STACK* stack) {
    // The dialog runs its own loop: the transition draws in the dialog's pass
    // and stands still until the controller is back.
    const int32_t saved_layer = ScreenTransition_GetLayer();
    const bool was_paused = ScreenTransition_GetState()->paused != 0;
    ScreenTransition_SetLayer(1);
    ScreenTransition_Pause();
    while (g_watch.acting_slot < 0) {
        DIALOG_TEXT_PARAMETERS parameters;
        DialogParams_Clear(&parameters);
        const uint32_t text = ControllerManager_SelectMissingText(&parameters, g_watch.missing, IsOfflineGame());
        DIALOG_CONTEXT context;
        Dialog_ShowStandard(&context, text, nullptr, ReconnectTask, stack, 0, -1, &parameters);
        g_watch.missing = ComputeMissing();
    }
    if (stack) stack->SendMenuEvent(CONTROLLERMANAGER_MENU_EVENT_RECONNECTED);
    ScreenTransition_SetLayer(saved_layer);
    if (!was_paused) ScreenTransition_Resume();
}

}  // namespace

void ControllerManager_InitWatch() {
    g_watch = WATCH_STATE{};
    g_watch.acting_slot = 0;
    g_watch.enabled = 1;
}

void ControllerManager_SetAllowedMask(uint32_t mask) { g_watch.watched = mask; }
uint32_t ControllerManager_GetAllowedMask() { return g_watch.watched; }
uint32_t ControllerManager_GetMissingMask() { return g_watch.missing; }

uint32_t ControllerManager_SelectMissingText(DIALOG_TEXT_PARAMETERS* parameters, uint32_t missing, bool in_game) {
    return SelectText(in_game ? kInGameTexts : kFrontEndTexts, missing & CONTROLLERMANAGER_SLOT_BITS,
                      [&](int32_t index, uint32_t name) { DialogParams_SetTextId(parameters, name, index); });
}

uint32_t ControllerManager_GetMissingTextObjectId(uint32_t mask, uint32_t parameters[8]) {
    for (int32_t i = 0; i < 8; ++i) parameters[i] = 0;
    return SelectText(kTextObjectTexts, mask & CONTROLLERMANAGER_SLOT_BITS,
                      [&](int32_t index, uint32_t name) { parameters[index] = name; });
}

void ControllerManager_PrintMissingText(KZTEXT* text, uint32_t mask) {
    if (!text) return;
    uint32_t names[8];
    const uint32_t id = ControllerManager_GetMissingTextObjectId(mask, names);
    KZFORMAT_ARGUMENT entries[8];
    for (int32_t i = 0; i < 8; ++i) entries[i] = {&names[i], KZLocalize_ProcessIdParameter, 4, KZFORMAT_VALUE_UNSIGNED};
    KZFORMAT_ARGUMENT_PACK pack;
    pack.count = 8;
    pack.entries = entries;
    text->Print(id, &pack);
}

int32_t ControllerManager_Update(MENUKIT_MENU_STACK* stack) {
    UpdatePresentPorts();
    if (!g_watch.enabled || g_watch.busy) return -1;
    g_watch.busy = 1;
    g_watch.missing = ComputeMissing();
    if (g_watch.missing == 0) {
        g_watch.busy = 0;
        return -1;
    }
    g_watch.acting_slot = -1;
    g_watch.last_missing_slot = HighestSlot(g_watch.missing);
    if (Lockstep_IsOnline()) {
        // The missing mask stays for the online layer's stall overlay.
        g_watch.busy = 0;
        return -1;
    }
    RunReconnectDialog(stack);
    ReleaseDroppedSlots();
    g_watch.busy = 0;
    return g_watch.acting_slot;
}

int32_t ControllerManager_GetGlyphFamily() {
    int32_t kinds[CONTROLLERMANAGER_SLOT_COUNT];
    for (int32_t slot = 0; slot < CONTROLLERMANAGER_SLOT_COUNT; ++slot)
        kinds[slot] = Lockstep_IsSlotActive(slot) ? KZController_GetKind(Lockstep_GetSlotPadIndex(slot)) : -1;
    return GameText_FamilyOfKinds(kinds, CONTROLLERMANAGER_SLOT_COUNT);
}
