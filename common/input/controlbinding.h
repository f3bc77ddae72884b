// Device binding profiles: on a PC the logical buttons and sticks can be
// rebound for the keyboard and mouse or a DirectInput device. Each device's
// bindings are a profile of 24 entries inside the control-binding block that
// is saved with the settings; applying a profile builds the device's mapping
// record. XInput pads keep their built-in mapping.
#pragma once

#include <cstdint>

#include "kzlibrary/input/kzcontroller_mapping.h"

constexpr int32_t CONTROLBINDING_ACTIONS = 24;
constexpr int32_t CONTROLBINDING_PROFILES = 4;
constexpr int32_t CONTROLBINDING_NO_KEY = 256;

struct DEVICE_PROFILE_ENTRY {
    int32_t action;           // logical button 0-23
    int32_t axis;             // logical axis of an analog action (0-9)
    int32_t digital;          // 1 a button, 0 moves its axis
    int32_t digital_element;  // 31-92; 30 none
    int32_t analog_element;   // 16-58; 15 none
    int32_t key;              // 0-255; 256 none
    int32_t side;             // analog element: 1 positive side, 0 negative
};

struct DEVICE_PROFILE {
    uint32_t identity[5];  // as KZController_GetDeviceInfo gives it
    uint32_t reserved;
    uint64_t runtime;
    DEVICE_PROFILE_ENTRY entries[CONTROLBINDING_ACTIONS];
};
static_assert(sizeof(DEVICE_PROFILE) == 704);

struct CONTROL_BINDING_DATA {
    float sensitivity;  // the keyboard-and-mouse analog range is (11 - whole part) x 0.01
    int32_t profile_count;
    KZCONTROLLER_MAPPING keyboard_mouse;  // saved keyboard-and-mouse mapping
    DEVICE_PROFILE profiles[CONTROLBINDING_PROFILES];
};
static_assert(sizeof(CONTROL_BINDING_DATA) == 7632);

// Saved repeat timings use this many ticks a second on every machine; the
// block in memory holds this machine's ticks.
constexpr uint64_t CONTROLBINDING_SAVED_TICKS_PER_SECOND = 10000000;

CONTROL_BINDING_DATA* ControlBinding_GetData();
const DEVICE_PROFILE_ENTRY* ControlBinding_GetDefaultEntries();
// The analog range of the keyboard and mouse for a sensitivity.
float ControlBinding_AnalogRange(float sensitivity);

// The settings save's block: validated field by field (a block that breaks
// any rule leaves the defaults in place and answers false), then applied.
bool ControlBinding_Load(const void* block, uint64_t size);
// The block as saved (repeat timings at the fixed tick rate).
void ControlBinding_Save(CONTROL_BINDING_DATA* out);
bool ControlBinding_IsBlockValid(const CONTROL_BINDING_DATA& block);
void ControlBinding_ResetDefaults();
// Every controller with its profile, the key table rebuilt; then key-state input.
void ControllerMapping_ResetAll();
void ControlBinding_ApplyToPad(int32_t controller, bool rebuild_key_table);
void ControlBinding_ApplyEntries(KZCONTROLLER_MAPPING* mapping, const DEVICE_PROFILE_ENTRY* entries);
void ControlBinding_BuildKeyboardMouseMapping(const DEVICE_PROFILE_ENTRY* entries);
void ControlBinding_RebuildKeyTable(const DEVICE_PROFILE_ENTRY* entries);
// Puts back the key table last built from a profile and the saved
// keyboard-and-mouse mapping (on the first keyboard-and-mouse controller),
// and consumes the buttons held in the ten input slots.
void Input_RestoreSavedControls();
void ControlBinding_ReadPadEntries(int32_t controller, DEVICE_PROFILE_ENTRY* out);
// The keyboard-and-mouse profile, created from its controller when missing
// and a slot is free; null otherwise.
DEVICE_PROFILE* ControlBinding_EnsureKeyboardProfile();
// Adds a profile for the controller's device from its current bindings
// (null when the controller is missing or all four slots are taken).
DEVICE_PROFILE* ControlBinding_CreateProfile(int32_t controller);
// The controller-connection listener (registered once by the global load).
void ControlBinding_OnControllerEvent(int32_t event, int32_t controller, void* context);
void ControlBinding_RegisterListener();
// The built-in mapping of a device (null when it has none).
const KZCONTROLLER_MAPPING* ControlBinding_GetBuiltInMapping(const uint32_t identity[5]);
