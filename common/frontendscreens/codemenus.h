// The menus the front end defines in code, found by name hash.
#pragma once

#include "kzlibrary/core/kztypes.h"

struct MENUKIT_MENU;

// The menu defined in code under that name; null when there is none.
MENUKIT_MENU* Menu_FindCodeMenu(string_crc name);
// Adds (or with a null menu removes) a menu under its name; false when the
// table of 38 is full.
bool Menu_RegisterCodeMenu(string_crc name, MENUKIT_MENU* menu);
void Menu_ClearCodeMenus();
