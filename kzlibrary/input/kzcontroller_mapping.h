// The mapping record: how a device's raw elements become logical buttons and
// axes, and the repeat timing of the latch. One record per port, copied whole
// between ports, callers and saved control settings.
#pragma once

#include "kzlibrary/core/kztypes.h"

class KZCONTROLLER;
class KZCONTROLLER_PORT;

constexpr int32_t KZCONTROLLER_DIGITAL_ELEMENTS = 93;
constexpr int32_t KZCONTROLLER_ANALOG_SLOTS = 59;
constexpr int32_t KZCONTROLLER_LOGICAL_BUTTONS = 30;
constexpr int32_t KZCONTROLLER_LOGICAL_AXES = 15;
constexpr int32_t KZCONTROLLER_NO_AXIS = 15;
constexpr int32_t KZCONTROLLER_NO_ELEMENT = 30;

// Digital elements by source.
constexpr int32_t KZELEMENT_HAT0_UP = 31;        // also the up-arrow key slot
constexpr int32_t KZELEMENT_HAT1_UP = 35;
constexpr int32_t KZELEMENT_DINPUT_BUTTON0 = 39;  // also key slot 1
constexpr int32_t KZELEMENT_MOUSE_BUTTON0 = 71;
constexpr int32_t KZELEMENT_XINPUT_DPAD_UP = 79;

// Analog elements by source.
constexpr int32_t KZANALOG_DINPUT_X = 16;
constexpr int32_t KZANALOG_DINPUT_EXTRA0 = 22;
constexpr int32_t KZANALOG_DINPUT_SLIDER0 = 46;
constexpr int32_t KZANALOG_POINTER_X = 48;
constexpr int32_t KZANALOG_MOTION_X = 50;
constexpr int32_t KZANALOG_WHEEL = 52;
constexpr int32_t KZANALOG_XINPUT_LEFT_TRIGGER = 53;

struct KZCONTROLLER_DIGITAL_AXIS {
    int32_t axis;
    float down_value;
    float up_value;
};

struct KZCONTROLLER_ANALOG_AXIS {
    int32_t axis;
    float minimum;
    float maximum;
    float scale;
    float offset;
};

struct KZCONTROLLER_THRESHOLD {
    int32_t positive;
    int32_t negative;
    float press;
    float hold;
};

struct KZCONTROLLER_MAPPING {
    int32_t element_masks[KZCONTROLLER_DIGITAL_ELEMENTS];
    KZCONTROLLER_DIGITAL_AXIS digital[KZCONTROLLER_DIGITAL_ELEMENTS];
    KZCONTROLLER_ANALOG_AXIS analog[KZCONTROLLER_ANALOG_SLOTS][2];
    KZCONTROLLER_THRESHOLD thresholds[KZCONTROLLER_ANALOG_SLOTS];
    uint64_t initial_delay;    // ticks
    uint64_t repeat_interval;  // ticks
};
static_assert(sizeof(KZCONTROLLER_MAPPING) == 4808, "the record is saved and copied whole");

// Fills the record with the default entries (no masks, no axes, thresholds
// press 0.6 / hold 0.4, repeat 0.25 s then 0.1 s in ticks).
void KZController_InitDefaultMapping(KZCONTROLLER_MAPPING* mapping);
// Sets the element mask and, optionally, binds a digital element to an axis.
void KZController_MapElement(KZCONTROLLER_MAPPING* mapping, int32_t element, uint32_t buttons);
void KZController_MapDigitalAxis(KZCONTROLLER_MAPPING* mapping, int32_t element, int32_t axis, float down_value);
// Sets record 0 (or 1 when record 0 is taken) of an analog element.
void KZController_MapAnalogAxis(KZCONTROLLER_MAPPING* mapping, int32_t element, int32_t axis, float minimum,
                                float maximum, float scale, float offset);
void KZController_MapThreshold(KZCONTROLLER_MAPPING* mapping, int32_t slot, int32_t positive, int32_t negative);
// The stick thresholds every default mapping carries (slots 0-3).
void KZController_MapStickThresholds(KZCONTROLLER_MAPPING* mapping);

// A record from outside (a save, a settings screen) is installed only when
// every axis, element and float is in range: axes 0-15 (15 none) or, for an
// analog record, its own slot; elements 0-92; finite floats.
bool KZController_IsMappingValid(const KZCONTROLLER_MAPPING* mapping);

// Copies the record into the port (unless it is the port's own), resets the
// attached controller and makes elements 0-29 set their own buttons.
void KZController_InstallMapping(KZCONTROLLER_PORT* port, const KZCONTROLLER_MAPPING* mapping);

void KZController_ApplyDigitalElement(KZCONTROLLER* controller, const KZCONTROLLER_MAPPING* mapping,
                                      uint32_t source, int32_t bit, int32_t element);
void KZController_ApplyAnalogElement(KZCONTROLLER* controller, const KZCONTROLLER_MAPPING* mapping, float value,
                                     int32_t slot);
void KZController_ApplyThreshold(KZCONTROLLER* controller, const KZCONTROLLER_MAPPING* mapping, float value,
                                 int32_t slot);
