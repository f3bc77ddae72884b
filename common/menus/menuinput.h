// The standard menu input: turns the controller slots' buttons into menu
// events for the top menu (bindings, auto-repeated directions, back and
// accept), run by the menus on "Menu_Update".
#pragma once

#include "kzlibrary/core/kztypes.h"

struct MENUKIT_MENU_STACK;

constexpr uint32_t MENU_BUTTON_ACCEPT = 0x1;
constexpr uint32_t MENU_BUTTON_PRIMARY = 0x4;
constexpr uint32_t MENU_BUTTON_BACK = 0x8;
constexpr uint32_t MENU_BUTTON_UP = 0x1000000;
constexpr uint32_t MENU_BUTTON_DOWN = 0x2000000;
constexpr uint32_t MENU_BUTTON_LEFT = 0x4000000;
constexpr uint32_t MENU_BUTTON_RIGHT = 0x8000000;

constexpr int32_t MENU_EVENT_UP = 19;
constexpr int32_t MENU_EVENT_DOWN = 20;
constexpr int32_t MENU_EVENT_LEFT = 21;
constexpr int32_t MENU_EVENT_RIGHT = 22;
constexpr int32_t MENU_EVENT_PRIMARY_SELECT = 12;

// Auto-repeat of a held direction: first after 0.25 s, then every
// 0.1 - 0.07 x count / 18 s, the count growing to 18.
constexpr float MENU_REPEAT_FIRST = 0.25f;
constexpr int32_t MENU_REPEAT_STEPS = 18;

void MenuInput_Update(MENUKIT_MENU_STACK* stack);
// Forgets the held buttons and repeat timers of every slot (tests, transitions).
void MenuInput_Reset();
// The button edges of the slot in this frame (pressed since the last update).
uint32_t MenuInput_GetPressed(int32_t slot);
