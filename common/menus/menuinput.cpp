#include "common/menus/menuinput.h"

#include "common/lockstep/lockstep.h"
#include "common/menus/menustack.h"

namespace {

constexpr uint32_t kDirections = MENU_BUTTON_UP | MENU_BUTTON_DOWN | MENU_BUTTON_LEFT | MENU_BUTTON_RIGHT;

struct SLOT_STATE {
    uint32_t previous_held;
    uint32_t repeating;  // the direction bits that are counting
    float timer;
    int32_t count;
    uint32_t pressed;
};
SLOT_STATE g_slots[LOCKSTEP_SLOT_COUNT];

struct BINDING {
    uint32_t mask;
    int32_t event;
};
constexpr BINDING kBindings[] = {{0x4, 12},      {0x20, 13},     {0x100000, 25}, {0x200000, 26}, {0x400000, 23},
                                 {0x800000, 24}, {0xf00000, 27}, {0x4000, 29},   {0x8000, 28}};

// Of up and down held together only up counts; of left and right only right.
uint32_t ResolveOpposites(uint32_t held) {
    if ((held & MENU_BUTTON_UP) && (held & MENU_BUTTON_DOWN)) held &= ~MENU_BUTTON_DOWN;
    if ((held & MENU_BUTTON_LEFT) && (held & MENU_BUTTON_RIGHT)) held &= ~MENU_BUTTON_LEFT;
    return held;
}

// The direction bits that fire this frame.
uint32_t RepeatDirections(SLOT_STATE* slot, uint32_t held, uint32_t pressed, float dt) {
    const uint32_t directions = held & kDirections;
    const uint32_t counting = directions & (pressed | slot->repeating);
    if (!counting) {
        slot->repeating = 0;
        return 0;
    }
    if (!slot->repeating || (pressed & kDirections)) {
        slot->repeating = counting;
        slot->timer = MENU_REPEAT_FIRST;
        slot->count = 0;
        return counting;
    }
    slot->repeating = counting;
    slot->timer -= dt;
    if (slot->timer > 0.0f) return 0;
    slot->timer += 0.1f - 0.07f * static_cast<float>(slot->count) / MENU_REPEAT_STEPS;
    if (slot->count < MENU_REPEAT_STEPS) ++slot->count;
    return counting;
}

// Sends the event from the slot; false when the top menu changed.
bool Send(MENUKIT_MENU_STACK* stack, int32_t slot, int32_t event) {
    const MENUKIT_MENU* top = stack->GetTopMenu();
    stack->active_controller = slot;
    stack->SendMenuEvent(event);
    return stack->GetTopMenu() == top;
}

// One slot's input; false when the handler ends for this frame.
bool HandleSlot(MENUKIT_MENU_STACK* stack, int32_t index) {
    SLOT_STATE& slot = g_slots[index];
    const uint32_t raw = Lockstep_GetSlotHeldButtons(index);
    const uint32_t pressed = raw & ~slot.previous_held;
    slot.previous_held = raw;
    slot.pressed = pressed;
    const uint32_t held = ResolveOpposites(raw);
    const uint32_t fired = RepeatDirections(&slot, held, pressed, stack->frame_time);
    for (const BINDING& binding : kBindings)
        if (pressed & binding.mask)
            if (!Send(stack, index, binding.event)) return false;
    static constexpr BINDING kDirectionEvents[] = {{MENU_BUTTON_LEFT, MENU_EVENT_LEFT},
                                                   {MENU_BUTTON_RIGHT, MENU_EVENT_RIGHT},
                                                   {MENU_BUTTON_UP, MENU_EVENT_UP},
                                                   {MENU_BUTTON_DOWN, MENU_EVENT_DOWN}};
    for (const BINDING& direction : kDirectionEvents)
        if (fired & direction.mask)
            if (!Send(stack, index, direction.event)) return false;
    const MENUKIT_MENU* menu = stack->GetTopMenu();
    if (menu && (menu->flags & MENUKIT_MENU_FLAG_BACK_POPS) && (pressed & MENU_BUTTON_BACK)) {
        stack->active_controller = index;
        stack->input_handled = 0;
        const bool same = Send(stack, index, MENU_EVENT_BACK);
        if (same && !stack->input_handled) stack->Pop();
        return false;
    }
    if (menu && (menu->flags & MENUKIT_MENU_FLAG_ACCEPT_ADVANCES) && (pressed & MENU_BUTTON_ACCEPT)) {
        Send(stack, index, MENU_EVENT_ADVANCE);
        return false;
    }
    return true;
}

}  // namespace

void MenuInput_Update(MENUKIT_MENU_STACK* stack) {
    if (!stack) return;
    MENUKIT_ENTRY_STATE* state = stack->GetEntryState(0);
    if (state && (state->flags & MENUKIT_ENTRY_FLAG_INPUT_BLOCKED)) return;
    for (int32_t slot = 0; slot < LOCKSTEP_SLOT_COUNT; ++slot) {
        if (!(stack->controller_mask & (1u << slot))) continue;
        if (!HandleSlot(stack, slot)) break;
    }
}

void MenuInput_Reset() {
    for (SLOT_STATE& slot : g_slots) slot = SLOT_STATE{};
}

uint32_t MenuInput_GetPressed(int32_t slot) {
    return slot >= 0 && slot < LOCKSTEP_SLOT_COUNT ? g_slots[slot].pressed : 0;
}
