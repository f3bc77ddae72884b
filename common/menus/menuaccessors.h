// Small shared menu-state accessors that screens of several kinds use.
#pragma once

#include <cstdint>

struct MENUKIT_ENTRY_STATE;
struct MENUKIT_MENU_STACK;

// A word the stack's enter handling consults.
void MenuStack_SetEntryMarkFlag(int32_t value);
int32_t MenuStack_GetEntryMarkFlag();
// Always 0: screens test it, nothing sets it.
int32_t MenuStack_GetHoldFlag();
// Stores a new picker mode and answers the old one.
int32_t MenuPicker_ExchangeMode(int32_t mode);
// The callback the item menus' right input calls.
using MENU_RIGHT_HANDLER = void (*)(MENUKIT_MENU_STACK* stack);
void MenuStack_SetRightHandler(MENU_RIGHT_HANDLER handler);
MENU_RIGHT_HANDLER MenuStack_GetRightHandler();
// The state of the entry at that offset from the top (0: the top, -1 the one below).
MENUKIT_ENTRY_STATE* MenuStack_GetEntryStateAt(MENUKIT_MENU_STACK* stack, int32_t offset);
// True when the stack follows a pointer whose record lies on a clickable
// text, the top entry is not covered and the stack is not busy.
bool MenuLayout_IsPointerOnText(MENUKIT_MENU_STACK* stack);
