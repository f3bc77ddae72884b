// The quick-game landing's entries the front-end host's start control opens:
// the running game mode's menu, or the landing's default target menu.
#pragma once

#include <cstdint>

struct MENUKIT_MENU_STACK;

void QuickGameLanding_OpenModeEntry(MENUKIT_MENU_STACK* stack);
void QuickGameLanding_OpenDefaultEntry(MENUKIT_MENU_STACK* stack);
// How often each entry was opened (the landing records its calls).
int32_t QuickGameLanding_GetModeEntryCount();
int32_t QuickGameLanding_GetDefaultEntryCount();
