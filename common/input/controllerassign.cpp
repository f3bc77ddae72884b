#include "common/input/controllerassign.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "common/input/controllerassignui.h"
#include "common/kzui/kzui.h"
#include "common/lockstep/lockstep.h"
#include "common/main/main_frame.h"
#include "common/menus/menuaudio.h"
#include "common/menus/menustack.h"
#include "common/userdata/userprofile.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

CONTROLLER_ASSIGN_STATE g_state = [] {
    CONTROLLER_ASSIGN_STATE state{};
    std::fill(std::begin(state.participants), std::end(state.participants), -1);
    return state;
}();
CONTROLLERASSIGN_EVENT_SINK g_sink = nullptr;

bool IsSlot(int32_t slot) { return slot >= 0 && slot < CONTROLLERASSIGN_SLOTS; }
bool HasInput(int32_t slot) { return Lockstep_IsSlotInputValid(slot, 0); }
bool HasSide(int32_t side) { return side == 1 || side == 2; }

int32_t ParticipantCount() {
    int32_t count = 0;
    while (count < CONTROLLERASSIGN_PARTICIPANTS && g_state.participants[count] >= 0) ++count;
    return count;
}

void Append(int32_t slot) {
    const int32_t count = ParticipantCount();
    if (count < CONTROLLERASSIGN_PARTICIPANTS) g_state.participants[count] = slot;
}

void ClearRecordSide(int32_t slot) {
    if (!IsSlot(slot)) return;
    g_state.records[slot].side = 0;
    g_state.records[slot].shown = 0;
}

void RemoveParticipantAt(int32_t place) {
    for (int32_t i = place; i + 1 < CONTROLLERASSIGN_PARTICIPANTS; ++i) g_state.participants[i] = g_state.participants[i + 1];
    g_state.participants[CONTROLLERASSIGN_PARTICIPANTS - 1] = -1;
}

void SendToElements(int32_t slot, string_crc event) {
    for (string_crc element : g_state.elements[slot].element) {
        if (!element) continue;
        if (g_sink)
            g_sink(element, event);
        else
            KZUI_Get()->SendEventToElement(element, event);
    }
}

void RebuildWithReset() {
    std::fill(std::begin(g_state.participants), std::end(g_state.participants), -1);
    for (int32_t slot = 0; slot < CONTROLLERASSIGN_SLOTS; ++slot) {
        const CONTROLLER_ASSIGN_RECORD& record = g_state.records[slot];
        if (record.shown && HasSide(record.side)) Append(slot);
    }
    for (int32_t slot = 0; slot < CONTROLLERASSIGN_SLOTS; ++slot)
        if (!ControllerAssign_IsParticipant(slot) && HasInput(slot)) Append(slot);
    if (ParticipantCount() < CONTROLLERASSIGN_PARTICIPANTS) return;
    for (int32_t slot = 0; slot < CONTROLLERASSIGN_SLOTS; ++slot)
        if (!ControllerAssign_IsParticipant(slot) && HasInput(slot)) ClearRecordSide(slot);
}

void RebuildKeepingTheList() {
    for (int32_t place = 0; place < CONTROLLERASSIGN_PARTICIPANTS && g_state.participants[place] >= 0;) {
        const int32_t slot = g_state.participants[place];
        if (IsSlot(slot) && HasInput(slot)) {
            ++place;
            continue;
        }
        ClearRecordSide(slot);
        RemoveParticipantAt(place);
    }
    for (int32_t slot = 0; slot < CONTROLLERASSIGN_SLOTS && ParticipantCount() < CONTROLLERASSIGN_PARTICIPANTS; ++slot) {
        if (ControllerAssign_IsParticipant(slot) || !HasInput(slot)) continue;
        Append(slot);
        g_state.records[slot].side = GameMode_GetUserSlotSide(slot);
        g_state.records[slot].shown = 1;
    }
}

// Columns 0 none, 1 home, 2 away: each place holds a slot (-1 empty).
struct COLUMN {
    int32_t count;
    int32_t places[CONTROLLERASSIGN_SLOTS];
};

void PlaceInColumns(COLUMN columns[4]) {
    for (int32_t slot = 0; slot < CONTROLLERASSIGN_SLOTS; ++slot) {
        CONTROLLER_ASSIGN_RECORD& record = g_state.records[slot];
        if (!HasInput(slot) || !ControllerAssign_IsParticipant(slot)) {
            record.shown = 0;
            continue;
        }
        record.shown = 1;
        const int32_t n = UserData_IsMultiUser() ? slot : Lockstep_GetSlotPadIndex(slot);
        const int32_t place = n + 1;
        if (record.side < 0 || record.side > 3 || place >= CONTROLLERASSIGN_SLOTS) continue;
        columns[record.side].places[place] = slot;
        ++columns[record.side].count;
    }
}

void SetColumnTargets(const COLUMN& column) {
    const int32_t n = column.count;
    const float base_a = n >= 2 ? float(n - 1) * 27.5f : 0.0f;
    const float base_b = n >= 2 ? float(n - 1) * 23.5f : 0.0f;
    int32_t d = 0;
    for (int32_t slot : column.places) {
        if (slot < 0) continue;
        g_state.records[slot].offset_a_target = base_a - float(d) * 55.0f;
        g_state.records[slot].offset_b_target = base_b - float(d) * 47.0f;
        ++d;
    }
}

float Approach(float current, float target, float t) {
    if (current == target) return current;
    const float next = current - (current - target) * 12.0f * t;
    // A long frame must not carry the icon past its place.
    return current < target ? std::min(next, target) : std::max(next, target);
}

// A step of the active controller between the columns.
void Move(const int32_t (&next_side)[3], const string_crc (&events)[3]) {
    MENUKIT_MENU_STACK* stack = Main_GetMainMenuStack();
    const int32_t slot = stack ? stack->GetActiveController() : -1;
    if (!IsSlot(slot) || !ControllerAssign_IsParticipant(slot)) return;
    CONTROLLER_ASSIGN_RECORD& record = g_state.records[slot];
    if (record.side < 0 || record.side > 2 || next_side[record.side] == record.side) return;
    const string_crc event = events[record.side];
    record.side = next_side[record.side];
    record.shown = 1;
    GameMode_SetUserSlotSide(slot, record.side);
    SendToElements(slot, event);
    PlayMenuAudio(CONTROLLERASSIGN_MOVE_SOUND);
}

}  // namespace

CONTROLLER_ASSIGN_STATE* ControllerAssign_GetState() { return &g_state; }
void ControllerAssign_SetEventSink(CONTROLLERASSIGN_EVENT_SINK sink) { g_sink = sink; }

void ControllerAssign_Init() {
    if (!g_state.open) {
        g_state.open = 1;
        ControllerAssignUi_Attach(&g_state);
    }
    std::memset(g_state.records, 0, sizeof g_state.records);
    std::memset(g_state.elements, 0, sizeof g_state.elements);
}

void ControllerAssign_Deinit() {
    if (!g_state.open) return;
    g_state.open = 0;
    ControllerAssignUi_Detach();
}

void ControllerAssign_SetControllerSide(int32_t slot, int32_t side) {
    if (!IsSlot(slot)) return;
    g_state.records[slot].side = side;
    g_state.records[slot].shown = 1;
    GameMode_SetUserSlotSide(slot, side);
}

void ControllerAssign_CommitSides() {
    for (int32_t slot = 0; slot < CONTROLLERASSIGN_SLOTS; ++slot) GameMode_SetUserSlotSide(slot, g_state.records[slot].side);
}

void ControllerAssign_RebuildParticipants(bool reset) {
    if (reset)
        RebuildWithReset();
    else
        RebuildKeepingTheList();
}

bool ControllerAssign_IsParticipant(int32_t slot) {
    for (int32_t i = 0; i < CONTROLLERASSIGN_PARTICIPANTS && g_state.participants[i] >= 0; ++i)
        if (g_state.participants[i] == slot) return true;
    return false;
}

void ControllerAssign_AnimateOffsets(float t) {
    for (CONTROLLER_ASSIGN_RECORD& record : g_state.records) {
        record.offset_a = Approach(record.offset_a, record.offset_a_target, t);
        record.offset_b = Approach(record.offset_b, record.offset_b_target, t);
    }
}

void ControllerAssign_Update() {
    COLUMN columns[4];
    for (COLUMN& column : columns) {
        column.count = 0;
        std::fill(std::begin(column.places), std::end(column.places), -1);
    }
    ControllerAssign_RebuildParticipants(false);
    PlaceInColumns(columns);
    for (const COLUMN& column : columns) SetColumnTargets(column);
    MENUKIT_MENU_STACK* stack = Main_GetMainMenuStack();
    ControllerAssign_AnimateOffsets(stack ? stack->frame_time : 0.0f);
}

void ControllerAssign_Left() {
    static const int32_t kNext[3] = {2, 0, 2};
    static const string_crc kEvents[3] = {KZStringCrcConst("NoneToAway"), KZStringCrcConst("HomeToNone"), 0};
    Move(kNext, kEvents);
}

void ControllerAssign_Right() {
    static const int32_t kNext[3] = {1, 1, 0};
    static const string_crc kEvents[3] = {KZStringCrcConst("NoneToHome"), 0, KZStringCrcConst("AwayToNone")};
    Move(kNext, kEvents);
}

int32_t ControllerAssign_HandleGameEvent(string_crc event, int32_t controller, int32_t index, uint32_t value) {
    const bool registering = event == KZStringCrcConst("controller") || event == KZStringCrcConst("REGISTER_CONTROLLER");
    if (registering) {
        if (controller < 0 || controller > 9) return 0;
        if (index == 0 || index == 1) g_state.elements[controller].element[index] = value;
        return 1;
    }
    if (event != KZStringCrcConst("controller_ready")) return 0;
    if (controller < 0 || controller > 9 || index < 0 || index > 1) return 1;
    CONTROLLER_ASSIGN_ELEMENTS& elements = g_state.elements[controller];
    const bool first_ready = !elements.ready[0] && !elements.ready[1];
    elements.ready[index] = 1;
    if (first_ready) {
        static const string_crc kEntry[3] = {KZStringCrcConst("Show"), KZStringCrcConst("NoneToHome"),
                                             KZStringCrcConst("NoneToAway")};
        const int32_t side = g_state.records[controller].side;
        if (side >= 0 && side <= 2) SendToElements(controller, kEntry[side]);
    }
    return 1;
}

// ---------------------------------------------------------------------------
// The database keys

namespace {

constexpr uint32_t kAssignedKeys[16] = {0x3A602B4Fu, 0xF6CA2BD1u, 0x78452C32u, 0xB4EF2CACu, 0xBE2A25B5u, 0x7280252Bu,
                                        0xFC0F22C8u, 0x30A52256u, 0xE98530FAu, 0x252F3064u, 0xE58F1F59u, 0x29251FC7u,
                                        0xA7AA1824u, 0x6B0018BAu, 0x61C511A3u, 0xAD6F113Du};
constexpr uint32_t kShownKeys[16] = {0x4CABEB7Du, 0x4D69814Au, 0x4F2F3F13u, 0x4EED5524u, 0x4BA243A1u, 0x4A602996u,
                                     0x482697CFu, 0x49E4FDF8u, 0x42B8BAC5u, 0x437AD0F2u, 0x7655C604u, 0x7797AC33u,
                                     0x75D1126Au, 0x7413785Du, 0x715C6ED8u, 0x709E04EFu};
constexpr uint32_t kShownSecondKeys[16] = {0xB84785C0u, 0xB985EFF7u, 0xBBC351AEu, 0xBA013B99u, 0xBF4E2D1Cu,
                                           0xBE8C472Bu, 0xBCCAF972u, 0xBD089345u, 0xB654D478u, 0xB796BE4Fu,
                                           0xC371E55Bu, 0xC2B38F6Cu, 0xC0F53135u, 0xC1375B02u, 0xC4784D87u,
                                           0xC5BA27B0u};
constexpr uint32_t kOffsetAKeys[10] = {0x637D632Cu, 0x62BF091Bu, 0x60F9B742u, 0x613BDD75u, 0x6474CBF0u,
                                       0x65B6A1C7u, 0x67F01F9Eu, 0x663275A9u, 0x6D6E3294u, 0x6CAC58A3u};
constexpr uint32_t kOffsetBKeys[10] = {0xB33933F1u, 0xB2FB59C6u, 0xB0BDE79Fu, 0xB17F8DA8u, 0xB4309B2Du,
                                       0xB5F2F11Au, 0xB7B44F43u, 0xB6762574u, 0xBD2A6249u, 0xBCE8087Eu};
constexpr uint32_t kKnownKeys[12] = {0x586AF37Fu, 0x59A89948u, 0x5CE78FCDu, 0x5D25E5FAu, 0x5EA13194u, 0x5F635BA3u,
                                     0xA0D81946u, 0xA11A7371u, 0xA45565F4u, 0xA5970FC3u, 0xA613DBADu, 0xA7D1B19Au};

template <size_t N>
int32_t IndexOf(const uint32_t (&keys)[N], string_crc key) {
    for (size_t i = 0; i < N; ++i)
        if (keys[i] == key) return static_cast<int32_t>(i);
    return -1;
}

void SetInt(CONTROLLERASSIGN_VALUE* out, int32_t value) { *out = {KZStringCrcConst("INT"), value, 0.0f}; }
void SetFloat(CONTROLLERASSIGN_VALUE* out, float value) { *out = {KZStringCrcConst("FLOAT"), 0, value}; }

}  // namespace

int32_t ControllerAssign_GetValue(string_crc key, CONTROLLERASSIGN_VALUE* out) {
    if (!out) return 0;
    if (int32_t i = IndexOf(kAssignedKeys, key); i >= 0) {
        const CONTROLLER_ASSIGN_RECORD* record = i < CONTROLLERASSIGN_SLOTS ? &g_state.records[i] : nullptr;
        SetInt(out, record && record->shown && HasSide(record->side) ? 1 : 0);
        return 1;
    }
    int32_t shown = IndexOf(kShownKeys, key);
    if (shown < 0) shown = IndexOf(kShownSecondKeys, key);
    if (shown >= 0) {
        SetInt(out, shown < CONTROLLERASSIGN_SLOTS && g_state.records[shown].shown ? 1 : 0);
        return 1;
    }
    if (int32_t i = IndexOf(kOffsetAKeys, key); i >= 0) {
        SetFloat(out, g_state.records[i].offset_a);
        return 1;
    }
    if (int32_t i = IndexOf(kOffsetBKeys, key); i >= 0) {
        SetFloat(out, g_state.records[i].offset_b);
        return 1;
    }
    return IndexOf(kKnownKeys, key) >= 0 ? 1 : 0;
}
