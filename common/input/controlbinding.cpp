#include "common/input/controlbinding.h"

#include <cmath>
#include <cstring>

#include "common/lockstep/lockstep.h"
#include "kzlibrary/input/kzcontroller.h"
#include "kzlibrary/input/kzcontroller_devices.h"
#include "kzlibrary/kzonline/kzkeybinding.h"

namespace {

CONTROL_BINDING_DATA g_data;

struct DEFAULT_ENTRY {
    int32_t action, axis, digital;
};
constexpr DEFAULT_ENTRY kDefaultOrder[CONTROLBINDING_ACTIONS] = {
    {2, 6, 0},  {3, 7, 0},  {5, 9, 0},  {4, 8, 0},  {6, 0, 1},  {7, 0, 1},  {8, 4, 0},  {9, 5, 0},
    {18, 1, 0}, {19, 1, 0}, {16, 0, 0}, {17, 0, 0}, {22, 3, 0}, {23, 3, 0}, {20, 2, 0}, {21, 2, 0},
    {1, 0, 1},  {0, 0, 1},  {10, 0, 1}, {11, 0, 1}, {13, 0, 1}, {12, 0, 1}, {14, 0, 1}, {15, 0, 1},
};
constexpr int32_t kKeySlotOfAction[CONTROLBINDING_ACTIONS] = {15, 16, 17, 18, 19, 20, 11, 12, 13, 14, 24, 22,
                                                              23, 21, 5,  10, 1,  3,  4,  2,  6,  8,  9,  7};
constexpr int32_t kFirstDigital = 31, kLastDigital = 92;
constexpr int32_t kFirstAnalog = 16, kLastAnalog = 58;
constexpr uint32_t kKeyboardMouseIdentity[5] = {0, 0, 0, 0, KZCONTROLLER_KIND_KEYBOARD_MOUSE};

const DEVICE_PROFILE_ENTRY* BuildDefaultEntries() {
    static DEVICE_PROFILE_ENTRY entries[CONTROLBINDING_ACTIONS];
    for (int32_t i = 0; i < CONTROLBINDING_ACTIONS; ++i)
        entries[i] = {kDefaultOrder[i].action, kDefaultOrder[i].axis, kDefaultOrder[i].digital, KZCONTROLLER_NO_ELEMENT,
                      KZCONTROLLER_NO_AXIS, CONTROLBINDING_NO_KEY, 1};
    return entries;
}

bool IsNegativeAction(int32_t action) { return action == 16 || action == 19 || action == 20 || action == 23; }
float ActionSign(int32_t action) { return IsNegativeAction(action) ? -1.0f : 1.0f; }

// The generic direction bits the d-pad actions also set.
int32_t DigitalMask(int32_t action) {
    int32_t mask = 1 << action;
    if (action == 10) mask |= 1 << 24;
    if (action == 11) mask |= 1 << 25;
    if (action == 12) mask |= 1 << 27;
    if (action == 13) mask |= 1 << 26;
    return mask;
}

constexpr KZCONTROLLER_ANALOG_AXIS kNoAnalog = {KZCONTROLLER_NO_AXIS, -1.0f, 1.0f, 1.0f, 0.0f};

// Fills the next free record of an analog element (at most two).
void AddAnalogRecord(KZCONTROLLER_MAPPING* m, int32_t element, const DEVICE_PROFILE_ENTRY& entry, float range) {
    const float sign = entry.side == 1 ? ActionSign(entry.action) : -ActionSign(entry.action);
    const KZCONTROLLER_ANALOG_AXIS record = entry.side == 1 ? KZCONTROLLER_ANALOG_AXIS{entry.axis, 0.0f, range, sign / range, 0.0f}
                                                            : KZCONTROLLER_ANALOG_AXIS{entry.axis, -range, 0.0f, sign / range, 0.0f};
    for (KZCONTROLLER_ANALOG_AXIS& slot : m->analog[element])
        if (slot.axis == KZCONTROLLER_NO_AXIS) {
            slot = record;
            return;
        }
}

void SetThresholdSide(KZCONTROLLER_MAPPING* m, int32_t element, const DEVICE_PROFILE_ENTRY& entry) {
    if (entry.side == 1)
        m->thresholds[element].positive = entry.action;
    else
        m->thresholds[element].negative = entry.action;
}

void SetFixedWords(KZCONTROLLER_MAPPING* m) {
    m->element_masks[16] = 1 << 26;
    m->element_masks[17] = 1 << 27;
    m->element_masks[18] = 1 << 24;
    m->element_masks[19] = 1 << 25;
    static constexpr int32_t kAxisThresholds[10][2] = {{17, 16}, {18, 19}, {21, 20}, {22, 23}, {8, 30},
                                                       {9, 30},  {2, 30},  {3, 30},  {4, 30},  {5, 30}};
    for (int32_t axis = 0; axis < 10; ++axis) {
        m->thresholds[axis].positive = kAxisThresholds[axis][0];
        m->thresholds[axis].negative = kAxisThresholds[axis][1];
    }
}

DEVICE_PROFILE* FindProfile(const uint32_t identity[5]) {
    for (int32_t i = 0; i < g_data.profile_count && i < CONTROLBINDING_PROFILES; ++i)
        if (std::memcmp(g_data.profiles[i].identity, identity, sizeof(uint32_t) * 5) == 0) return &g_data.profiles[i];
    return nullptr;
}

void InstallOn(int32_t controller, const KZCONTROLLER_MAPPING* mapping) {
    if (mapping) KZController_SetMapping(controller, mapping);
}

// Repeat timings between this machine's ticks and the saved rate.
uint64_t ToSaved(uint64_t ticks) {
    const double seconds = double(ticks) / double(KZInput_SecondsToTicks(1.0));
    return static_cast<uint64_t>(std::llround(seconds * double(CONTROLBINDING_SAVED_TICKS_PER_SECOND)));
}
uint64_t FromSaved(uint64_t saved) {
    return KZInput_SecondsToTicks(double(saved) / double(CONTROLBINDING_SAVED_TICKS_PER_SECOND));
}

bool IsEntryValid(const DEVICE_PROFILE_ENTRY& e) {
    const bool digital_ok = e.digital_element == KZCONTROLLER_NO_ELEMENT ||
                            (e.digital_element >= kFirstDigital && e.digital_element <= kLastDigital);
    const bool analog_ok = e.analog_element == KZCONTROLLER_NO_AXIS ||
                           (e.analog_element >= kFirstAnalog && e.analog_element <= kLastAnalog);
    return e.action >= 0 && e.action < CONTROLBINDING_ACTIONS && e.axis >= 0 && e.axis <= 9 &&
           (e.digital == 0 || e.digital == 1) && digital_ok && analog_ok && e.key >= 0 &&
           e.key <= CONTROLBINDING_NO_KEY && (e.side == 0 || e.side == 1);
}

}  // namespace

CONTROL_BINDING_DATA* ControlBinding_GetData() { return &g_data; }

const DEVICE_PROFILE_ENTRY* ControlBinding_GetDefaultEntries() {
    static const DEVICE_PROFILE_ENTRY* entries = BuildDefaultEntries();
    return entries;
}

float ControlBinding_AnalogRange(float sensitivity) {
    return float(11 - static_cast<int32_t>(sensitivity)) * 0.01f;
}

const KZCONTROLLER_MAPPING* ControlBinding_GetBuiltInMapping(const uint32_t identity[5]) {
    if (!identity || identity[4] != KZCONTROLLER_KIND_DINPUT) return nullptr;
    return KZController_GetKnownDeviceMapping(static_cast<uint16_t>(identity[0] & 0xFFFF),
                                              static_cast<uint16_t>(identity[0] >> 16));
}

void ControlBinding_ApplyEntries(KZCONTROLLER_MAPPING* m, const DEVICE_PROFILE_ENTRY* entries) {
    for (int32_t element = kFirstDigital; element <= kLastDigital; ++element) {
        m->element_masks[element] = 0;
        m->digital[element].axis = KZCONTROLLER_NO_AXIS;
    }
    for (int32_t element = kFirstAnalog; element <= kLastAnalog; ++element) {
        m->thresholds[element].positive = m->thresholds[element].negative = KZCONTROLLER_NO_ELEMENT;
        m->analog[element][0] = m->analog[element][1] = kNoAnalog;
    }
    for (int32_t i = 0; i < CONTROLBINDING_ACTIONS; ++i) {
        const DEVICE_PROFILE_ENTRY& e = entries[i];
        const bool on_digital = e.digital_element >= kFirstDigital && e.digital_element <= kLastDigital;
        const bool on_analog = e.analog_element >= kFirstAnalog && e.analog_element <= kLastAnalog;
        if (on_digital && e.digital) m->element_masks[e.digital_element] |= DigitalMask(e.action);
        if (on_digital && !e.digital) {
            m->digital[e.digital_element].axis = e.axis;
            m->digital[e.digital_element].down_value = ActionSign(e.action);
        }
        if (on_analog && e.digital) SetThresholdSide(m, e.analog_element, e);
        if (on_analog && !e.digital) AddAnalogRecord(m, e.analog_element, e, 1.0f);
    }
    SetFixedWords(m);
}

void ControlBinding_BuildKeyboardMouseMapping(const DEVICE_PROFILE_ENTRY* entries) {
    KZCONTROLLER_MAPPING m = g_data.keyboard_mouse;
    const float range = ControlBinding_AnalogRange(g_data.sensitivity);
    for (int32_t i = 0; i < CONTROLBINDING_ACTIONS; ++i) {
        const DEVICE_PROFILE_ENTRY& e = entries[i];
        const bool on_analog = e.analog_element >= kFirstAnalog && e.analog_element <= kLastAnalog;
        if (e.digital_element == KZCONTROLLER_NO_ELEMENT && on_analog) SetThresholdSide(&m, e.analog_element, e);
        if (e.digital_element >= kFirstDigital && e.digital_element <= kLastDigital) {
            if (e.digital) {
                m.element_masks[e.digital_element] |= DigitalMask(e.action);
            } else {
                m.digital[e.digital_element].axis = e.axis;
                m.digital[e.digital_element].down_value = ActionSign(e.action);
            }
        }
    }
    for (int32_t element = kFirstAnalog; element <= kLastAnalog; ++element) m.analog[element][0] = m.analog[element][1] = kNoAnalog;
    for (int32_t i = 0; i < CONTROLBINDING_ACTIONS; ++i) {
        const DEVICE_PROFILE_ENTRY& e = entries[i];
        if (!e.digital && e.analog_element >= kFirstAnalog && e.analog_element <= kLastAnalog)
            AddAnalogRecord(&m, e.analog_element, e, range);
    }
    m.analog[48][0] = {10, 0.0f, 1.0f, 1.0f, 0.0f};
    m.analog[49][0] = {11, 0.0f, 1.0f, 1.0f, 0.0f};
    for (int32_t element = 50; element <= 52; ++element) m.analog[element][0] = {element - 38, -1.0f, 1.0f, 1.0f, 0.0f};
    for (int32_t element = 48; element <= 52; ++element) m.analog[element][1] = kNoAnalog;
    for (int32_t controller = 0; controller < KZCONTROLLER_MAX; ++controller)
        if (KZController_GetPortKind(controller) == KZCONTROLLER_PORT_KEYBOARD_MOUSE) InstallOn(controller, &m);
}

namespace {

// The key table as last built from a profile: what leaving the control
// options puts back after the keys were tried out.
int32_t g_saved_key_table[256] = {};
bool g_saved_key_table_set = false;

}  // namespace

void ControlBinding_RebuildKeyTable(const DEVICE_PROFILE_ENTRY* entries) {
    KZKeyBinding_GetCurrentSet();  // the key tables exist from here on
    int32_t* table = KZKeyBinding_GetSet(1);
    if (table) {
        std::memset(table, 0, sizeof(int32_t) * 256);
        for (int32_t i = 0; i < CONTROLBINDING_ACTIONS; ++i) {
            const DEVICE_PROFILE_ENTRY& e = entries[i];
            if (e.key >= 0 && e.key < CONTROLBINDING_NO_KEY && e.action >= 0 && e.action < CONTROLBINDING_ACTIONS)
                table[e.key] = kKeySlotOfAction[e.action];
        }
        // Escape always pauses, whatever the profile says.
        table[1] = 15;
        KZKeyBinding_SelectSet(1);
        std::memcpy(g_saved_key_table, table, sizeof g_saved_key_table);
        g_saved_key_table_set = true;
    }
    ControlBinding_BuildKeyboardMouseMapping(entries);
}

void ControlBinding_ApplyToPad(int32_t controller, bool rebuild_key_table) {
    uint32_t identity[5];
    if (!KZController_GetDeviceInfo(controller, identity)) return;
    const DEVICE_PROFILE* profile = FindProfile(identity);
    if (!profile) {
        // XInput pads and devices without a profile keep or get their built-in mapping.
        if (identity[4] == KZCONTROLLER_KIND_DINPUT) InstallOn(controller, ControlBinding_GetBuiltInMapping(identity));
        return;
    }
    if (KZController_GetPortKind(controller) == KZCONTROLLER_PORT_KEYBOARD_MOUSE) {
        if (rebuild_key_table)
            ControlBinding_RebuildKeyTable(profile->entries);
        else
            ControlBinding_BuildKeyboardMouseMapping(profile->entries);
        return;
    }
    KZCONTROLLER_MAPPING mapping;
    // The default record keeps the 0.25 s / 0.1 s repeat: a held button repeats, not every pass.
    KZController_InitDefaultMapping(&mapping);
    for (int32_t element = 0; element < KZCONTROLLER_ANALOG_SLOTS; ++element) {
        mapping.analog[element][0] = mapping.analog[element][1] = kNoAnalog;
        mapping.thresholds[element] = {KZCONTROLLER_NO_ELEMENT, KZCONTROLLER_NO_ELEMENT, 0.6f, 0.4f};
    }
    for (int32_t element = 0; element < KZCONTROLLER_DIGITAL_ELEMENTS; ++element) {
        mapping.element_masks[element] = 0;
        mapping.digital[element] = {KZCONTROLLER_NO_AXIS, 1.0f, 0.0f};
    }
    ControlBinding_ApplyEntries(&mapping, profile->entries);
    InstallOn(controller, &mapping);
}

void ControlBinding_ReadPadEntries(int32_t controller, DEVICE_PROFILE_ENTRY* out) {
    std::memcpy(out, ControlBinding_GetDefaultEntries(), sizeof(DEVICE_PROFILE_ENTRY) * CONTROLBINDING_ACTIONS);
    const KZCONTROLLER_MAPPING* m = KZController_GetMapping(controller);
    if (!m) return;
    for (int32_t i = 0; i < CONTROLBINDING_ACTIONS; ++i) {
        DEVICE_PROFILE_ENTRY& e = out[i];
        if (e.digital) {
            for (int32_t element = kFirstDigital; element <= kLastDigital && e.digital_element == 30; ++element)
                if (m->element_masks[element] & (1 << e.action)) e.digital_element = element;
            if (e.digital_element != 30) continue;
            for (int32_t element = kFirstAnalog; element <= kLastAnalog; ++element) {
                if (m->thresholds[element].positive == e.action) e.analog_element = element, e.side = 1;
                if (m->thresholds[element].negative == e.action) e.analog_element = element, e.side = 0;
            }
            continue;
        }
        for (int32_t element = kFirstDigital; element <= kLastDigital && e.digital_element == 30; ++element)
            if (m->digital[element].axis == e.axis && m->digital[element].down_value * ActionSign(e.action) > 0)
                e.digital_element = element;
        if (e.digital_element != 30) continue;
        for (int32_t element = kFirstAnalog; element <= kLastAnalog && e.analog_element == 15; ++element)
            for (const KZCONTROLLER_ANALOG_AXIS& record : m->analog[element])
                if (record.axis == e.axis && e.analog_element == 15) {
                    e.analog_element = element;
                    e.side = record.scale * ActionSign(e.action) > 0 ? 1 : 0;
                }
    }
}

DEVICE_PROFILE* ControlBinding_CreateProfile(int32_t controller) {
    uint32_t identity[5];
    if (!KZController_GetDeviceInfo(controller, identity)) return nullptr;
    if (DEVICE_PROFILE* existing = FindProfile(identity)) return existing;
    if (g_data.profile_count < 0 || g_data.profile_count >= CONTROLBINDING_PROFILES) return nullptr;
    DEVICE_PROFILE& profile = g_data.profiles[g_data.profile_count];
    profile = DEVICE_PROFILE{};
    std::memcpy(profile.identity, identity, sizeof identity);
    ControlBinding_ReadPadEntries(controller, profile.entries);
    ++g_data.profile_count;
    return &profile;
}

DEVICE_PROFILE* ControlBinding_EnsureKeyboardProfile() {
    if (DEVICE_PROFILE* profile = FindProfile(kKeyboardMouseIdentity)) return profile;
    for (int32_t controller = 0; controller < KZCONTROLLER_MAX; ++controller)
        if (KZController_GetPortKind(controller) == KZCONTROLLER_PORT_KEYBOARD_MOUSE && KZController_IsPresent(controller))
            return ControlBinding_CreateProfile(controller);
    return nullptr;
}

void ControlBinding_ResetDefaults() {
    g_data = CONTROL_BINDING_DATA{};
    g_data.sensitivity = 3.0f;
    g_data.profile_count = 0;
    KZController_InitDefaultMapping(&g_data.keyboard_mouse);
    for (int32_t controller = 0; controller < KZCONTROLLER_MAX; ++controller)
        if (KZController_GetPortKind(controller) == KZCONTROLLER_PORT_KEYBOARD_MOUSE) {
            KZController_CopyMapping(controller, &g_data.keyboard_mouse);
            break;
        }
    ControlBinding_EnsureKeyboardProfile();
    for (int32_t controller = 0; controller < KZCONTROLLER_MAX; ++controller) ControlBinding_ApplyToPad(controller, false);
}

void ControllerMapping_ResetAll() {
    for (int32_t controller = 0; controller < KZCONTROLLER_MAX; ++controller) ControlBinding_ApplyToPad(controller, true);
    KZController_SetKeyboardMouseMode(1);
}

bool ControlBinding_IsBlockValid(const CONTROL_BINDING_DATA& block) {
    if (!std::isfinite(block.sensitivity) || block.sensitivity < 0.0f || block.sensitivity > 11.0f) return false;
    if (block.profile_count < 0 || block.profile_count > CONTROLBINDING_PROFILES) return false;
    if (!KZController_IsMappingValid(&block.keyboard_mouse)) return false;
    for (int32_t p = 0; p < block.profile_count; ++p)
        for (const DEVICE_PROFILE_ENTRY& entry : block.profiles[p].entries)
            if (!IsEntryValid(entry)) return false;
    return true;
}

bool ControlBinding_Load(const void* data, uint64_t size) {
    if (!data || size != sizeof(CONTROL_BINDING_DATA)) {
        ControlBinding_ResetDefaults();
        return false;
    }
    CONTROL_BINDING_DATA block;
    std::memcpy(&block, data, sizeof block);
    if (!ControlBinding_IsBlockValid(block)) {
        ControlBinding_ResetDefaults();
        return false;
    }
    block.keyboard_mouse.initial_delay = FromSaved(block.keyboard_mouse.initial_delay);
    block.keyboard_mouse.repeat_interval = FromSaved(block.keyboard_mouse.repeat_interval);
    g_data = block;
    for (int32_t controller = 0; controller < KZCONTROLLER_MAX; ++controller) ControlBinding_ApplyToPad(controller, false);
    for (DEVICE_PROFILE& profile : g_data.profiles) profile.runtime = 0;
    return true;
}

void ControlBinding_Save(CONTROL_BINDING_DATA* out) {
    if (!out) return;
    *out = g_data;
    out->keyboard_mouse.initial_delay = ToSaved(g_data.keyboard_mouse.initial_delay);
    out->keyboard_mouse.repeat_interval = ToSaved(g_data.keyboard_mouse.repeat_interval);
}

void ControlBinding_OnControllerEvent(int32_t event, int32_t controller, void*) {
    if (event == KZCONTROLLER_EVENT_ATTACHED) ControlBinding_ApplyToPad(controller, false);
}

namespace {
KZCONTROLLER_LISTENER g_listener = {ControlBinding_OnControllerEvent, nullptr, nullptr, nullptr};
bool g_listening = false;
}  // namespace

void ControlBinding_RegisterListener() {
    if (g_listening) return;
    KZController_AddListener(&g_listener);
    g_listening = true;
}

void Input_RestoreSavedControls() {
    KZKeyBinding_GetCurrentSet();  // the key tables exist from here on
    if (int32_t* live = KZKeyBinding_GetSet(1); live && g_saved_key_table_set) {
        std::memcpy(live, g_saved_key_table, sizeof g_saved_key_table);
        KZKeyBinding_SelectSet(1);
    }
    for (int32_t controller = 0; controller < KZCONTROLLER_MAX; ++controller) {
        if (KZController_GetPortKind(controller) != KZCONTROLLER_PORT_KEYBOARD_MOUSE) continue;
        InstallOn(controller, &ControlBinding_GetData()->keyboard_mouse);
        break;
    }
    // A key still held from the options screen is no new press.
    for (int32_t slot = 0; slot < 10; ++slot) Lockstep_ConsumeSlotButtons(slot, 0, 0xFFFFFFFFu);
}
