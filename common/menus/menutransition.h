// Menu transitions: the top screen is replaced behind an animated layout.
// The transition layout is pushed as a UI root above everything; its
// animation raises one game event when the screen underneath may change
// and another when it has finished, so the cut stays hidden. One
// transition runs at a time.
#pragma once

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/core/kztypes.h"

struct KZUIELEMENT;
struct MENUKIT_MENU_STACK;

// Replaces the top screen by the target (the default: the layout of the
// target's name).
using MENUTRANSITION_SWITCH = void (*)(MENUKIT_MENU_STACK* stack, string_crc target, uint32_t first, uint32_t second);

struct MENUTRANSITION {
    int32_t active = 0;
    string_crc layout = 0;
    KZUIELEMENT* root = nullptr;
    string_crc target = 0;
    MENUTRANSITION_SWITCH switch_function = nullptr;
    int32_t swipe = 0;  // 0 none, 1 left, 2 right
};
const MENUTRANSITION* MenuTransition_Get();

constexpr string_crc MENUTRANSITION_DEFAULT_LAYOUT = 0xd3ac7ab4u;
constexpr string_crc MENUTRANSITION_DEFAULT_KIND = KZStringCrcConst("DefaultTransition");
// The game event of the transition layout and its two arguments.
constexpr string_crc MENUTRANSITION_GAME_EVENT = 0xded8f38fu;
constexpr string_crc MENUTRANSITION_SWITCH_NOW = 0x28cd665bu;
constexpr string_crc MENUTRANSITION_FINISHED = 0x4742be5fu;
constexpr int8_t MENUTRANSITION_ROOT_PRIORITY = static_cast<int8_t>(246);
constexpr int32_t MENUTRANSITION_ROOT_FLAGS = 16;

// Queue a transition for after the menu update; false when it could not be
// queued (no heap, or the deferred queue is full).
bool MenuTransition_SwitchTo2(string_crc target, string_crc layout);
bool MenuTransition_SwitchTo3(string_crc target, string_crc layout, string_crc kind);
bool MenuTransition_Request(string_crc target);
bool MenuTransition_Start(string_crc target);
bool MenuTransition_IsActive();
bool MenuTransition_IsSwipingLeft();
bool MenuTransition_IsSwipingRight();
// The transition layout's game events (the handler's answer, 1 handled).
int MenuTransition_HandleGameEvent(string_crc event, string_crc argument, KZUIELEMENT* source);
// Ends a running transition at once and forgets it (tests and shut-down).
void MenuTransition_Reset();
