// Item menus: menus whose description carries a table of items shown as
// tiles or lines; nested levels of them put their stack in restricted mode.
#pragma once

#include "kzlibrary/core/kztypes.h"

struct MENUKIT_MENU;
struct MENUKIT_MENU_STACK;

// The item-menu callback; only menus with it may be pushed in restricted mode.
int MenuItems_Callback(MENUKIT_MENU_STACK* stack, int32_t event, MENUKIT_MENU* menu);
// Closes every open item level of the stack (restricted mode is ending).
void MenuItems_CloseAllLevels(MENUKIT_MENU_STACK* stack);
