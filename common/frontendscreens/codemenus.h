// The older names of the look-up of menus defined in code (the front-end
// host owns the table: FrontEnd_FindCodeMenu).
#pragma once

#include "kzlibrary/core/kztypes.h"

struct MENUKIT_MENU;

// The menu defined in code under that name; null when there is none.
MENUKIT_MENU* Menu_FindCodeMenu(string_crc name);
// Adds a menu under its name for a while (tests, menus made at run time);
// a null menu withdraws the one of that name. False when the table is full.
bool Menu_RegisterCodeMenu(string_crc name, MENUKIT_MENU* menu);
// Withdraws every menu added through Menu_RegisterCodeMenu; the menus that
// registered themselves at start-up stay.
void Menu_ClearCodeMenus();
