#include "kzlibrary/input/kzcontroller_mapping.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kzlibrary/input/kzcontroller.h"

void KZController_InitDefaultMapping(KZCONTROLLER_MAPPING* mapping) {
    std::memset(mapping, 0, sizeof *mapping);
    for (KZCONTROLLER_DIGITAL_AXIS& record : mapping->digital) record = {KZCONTROLLER_NO_AXIS, 1.0f, 0.0f};
    for (auto& pair : mapping->analog)
        for (KZCONTROLLER_ANALOG_AXIS& record : pair) record = {KZCONTROLLER_NO_AXIS, -1.0f, 1.0f, 1.0f, 0.0f};
    for (KZCONTROLLER_THRESHOLD& threshold : mapping->thresholds)
        threshold = {KZCONTROLLER_NO_ELEMENT, KZCONTROLLER_NO_ELEMENT, 0.6f, 0.4f};
    mapping->initial_delay = KZInput_SecondsToTicks(0.25);
    mapping->repeat_interval = KZInput_SecondsToTicks(0.1);
}

void KZController_MapElement(KZCONTROLLER_MAPPING* mapping, int32_t element, uint32_t buttons) {
    mapping->element_masks[element] = static_cast<int32_t>(buttons);
}

void KZController_MapDigitalAxis(KZCONTROLLER_MAPPING* mapping, int32_t element, int32_t axis, float down_value) {
    mapping->digital[element] = {axis, down_value, 0.0f};
}

void KZController_MapAnalogAxis(KZCONTROLLER_MAPPING* mapping, int32_t element, int32_t axis, float minimum,
                                float maximum, float scale, float offset) {
    auto& pair = mapping->analog[element];
    int which = pair[0].axis == KZCONTROLLER_NO_AXIS ? 0 : 1;
    pair[which] = {axis, minimum, maximum, scale, offset};
}

void KZController_MapThreshold(KZCONTROLLER_MAPPING* mapping, int32_t slot, int32_t positive, int32_t negative) {
    mapping->thresholds[slot].positive = positive;
    mapping->thresholds[slot].negative = negative;
}

void KZController_MapStickThresholds(KZCONTROLLER_MAPPING* mapping) {
    // Elements 16-23 are the stick-direction buttons (bit numbers of KZBUTTON_*_STICK_*).
    KZController_MapThreshold(mapping, 0, 17, 16);
    KZController_MapThreshold(mapping, 1, 18, 19);
    KZController_MapThreshold(mapping, 2, 21, 20);
    KZController_MapThreshold(mapping, 3, 22, 23);
}

namespace {

bool IsElement(int32_t element) { return element >= 0 && element < KZCONTROLLER_DIGITAL_ELEMENTS; }
bool IsAxis(int32_t axis) { return axis >= 0 && axis <= KZCONTROLLER_NO_AXIS; }
// Any slot a record may write; records reached through KZController_GetMapping
// can be edited in place, so the appliers check again.
bool IsSlot(int32_t slot) { return slot >= 0 && slot < KZCONTROLLER_ANALOG_SLOTS; }

}  // namespace

bool KZController_IsMappingValid(const KZCONTROLLER_MAPPING* mapping) {
    if (!mapping) return false;
    for (const KZCONTROLLER_DIGITAL_AXIS& r : mapping->digital)
        if (!IsAxis(r.axis) || !std::isfinite(r.down_value) || !std::isfinite(r.up_value)) return false;
    for (int32_t slot = 0; slot < KZCONTROLLER_ANALOG_SLOTS; ++slot) {
        for (const KZCONTROLLER_ANALOG_AXIS& r : mapping->analog[slot]) {
            if (!IsAxis(r.axis) && r.axis != slot) return false;
            if (!std::isfinite(r.minimum) || !std::isfinite(r.maximum) || !std::isfinite(r.scale) ||
                !std::isfinite(r.offset))
                return false;
        }
        const KZCONTROLLER_THRESHOLD& t = mapping->thresholds[slot];
        if (!IsElement(t.positive) || !IsElement(t.negative) || !std::isfinite(t.press) || !std::isfinite(t.hold))
            return false;
    }
    return true;
}

void KZController_InstallMapping(KZCONTROLLER_PORT* port, const KZCONTROLLER_MAPPING* mapping) {
    if (&port->mapping != mapping) std::memcpy(&port->mapping, mapping, sizeof port->mapping);
    if (port->controller) port->controller->Reset();
    for (int32_t e = 0; e < KZCONTROLLER_LOGICAL_BUTTONS; ++e) port->mapping.element_masks[e] |= int32_t(1u << e);
}

namespace {

// Adds one axis contribution and lets the threshold see it on its own.
void ApplyDigitalAxis(KZCONTROLLER* controller, const KZCONTROLLER_MAPPING* mapping,
                      const KZCONTROLLER_DIGITAL_AXIS& record, bool down) {
    if (record.axis == KZCONTROLLER_NO_AXIS || !IsSlot(record.axis)) return;
    float v = down ? record.down_value : record.up_value;
    controller->analog[record.axis] += v;
    KZController_ApplyThreshold(controller, mapping, v, record.axis);
}

}  // namespace

void KZController_ApplyDigitalElement(KZCONTROLLER* controller, const KZCONTROLLER_MAPPING* mapping,
                                      uint32_t source, int32_t bit, int32_t element) {
    if (!IsElement(element) || bit < 0 || bit > 31) return;
    bool down = (source >> bit) & 1u;
    uint32_t mask = static_cast<uint32_t>(mapping->element_masks[element]);
    if (down) controller->held |= mask;
    ApplyDigitalAxis(controller, mapping, mapping->digital[element], down);
    // A logical button drives its own axis record whatever element set it; up
    // values are added too.
    for (int32_t f = 0; f < 32; ++f)
        if ((mask >> f) & 1u) ApplyDigitalAxis(controller, mapping, mapping->digital[f], down);
}

void KZController_ApplyAnalogElement(KZCONTROLLER* controller, const KZCONTROLLER_MAPPING* mapping, float value,
                                     int32_t slot) {
    if (slot < 0 || slot >= KZCONTROLLER_ANALOG_SLOTS) return;
    controller->analog[slot] = value;
    KZController_ApplyThreshold(controller, mapping, value, slot);
    for (const KZCONTROLLER_ANALOG_AXIS& r : mapping->analog[slot]) {
        if (r.axis == KZCONTROLLER_NO_AXIS || !IsSlot(r.axis)) continue;
        float v = std::max(value, r.minimum);
        v = std::min(v, r.maximum);
        v = v * r.scale + r.offset;
        if (r.axis == slot) controller->analog[slot] = v;
        else controller->analog[r.axis] += v;
        KZController_ApplyThreshold(controller, mapping, v, r.axis);
    }
}

void KZController_ApplyThreshold(KZCONTROLLER* controller, const KZCONTROLLER_MAPPING* mapping, float value,
                                 int32_t slot) {
    if (!IsSlot(slot)) return;
    const KZCONTROLLER_THRESHOLD& t = mapping->thresholds[slot];
    if (!IsElement(t.positive) || !IsElement(t.negative)) return;
    if (value >= t.press) {
        controller->held |= static_cast<uint32_t>(mapping->element_masks[t.positive]);
    } else if (value > t.hold) {
        // The hold band keeps a button that was down at the last latch.
        controller->held |= static_cast<uint32_t>(mapping->element_masks[t.positive]) & controller->previous;
    } else if (value < -t.hold && value <= -t.press) {
        controller->held |= static_cast<uint32_t>(mapping->element_masks[t.negative]);
    }
}

// ---------------------------------------------------------------- hardware-held controller

KZCONTROLLER_HARDWARE_HELD::KZCONTROLLER_HARDWARE_HELD() : raw_elements{}, enable_masks{} {}

void KZCONTROLLER_HARDWARE_HELD::Reset() { std::memset(enable_masks, 0, sizeof enable_masks); }

int KZCONTROLLER_HARDWARE_HELD::IsRawElementDown(int32_t element) {
    if (!IsElement(element)) return 0;
    return (raw_elements[element / 32] >> (element % 32)) & 1u;
}

void KZCONTROLLER_HARDWARE_HELD::BeginFeed() {
    std::memset(raw_elements, 0, sizeof raw_elements);
    held = 0;
    std::memset(analog, 0, sizeof analog);
}

void KZCONTROLLER_HARDWARE_HELD::EndFeed() {
    for (int w = 0; w < 3; ++w) enable_masks[w] |= ~raw_elements[w];
}

void KZCONTROLLER_HARDWARE_HELD::Idle() {
    BeginFeed();
}

void KZController_SetRawElement(KZCONTROLLER_HARDWARE_HELD* controller, const KZCONTROLLER_MAPPING* mapping,
                                uint32_t source, int32_t source_bit, int32_t element) {
    if (!IsElement(element)) return;
    int32_t word = element / 32, bit = element % 32;
    controller->raw_elements[word] |= ((source >> source_bit) & 1u) << bit;
    KZController_ApplyDigitalElement(controller, mapping, controller->raw_elements[word] & controller->enable_masks[word],
                                     bit, element);
}

void KZController_SetCapability(uint32_t set[3], int32_t element) {
    if (IsElement(element)) set[element / 32] |= 1u << (element % 32);
}
